#pragma once

#include "app/LocateDatabase.h"
#include "app/MainWindow.h"
#include "app/SettingsStore.h"
#include "book/RecordCursor.h"
#include "support/BookFixture.h"
#include "support/FakeMessages.h"
#include "support/MainControls.h"

#include <memory>
#include <QTemporaryDir>

namespace orv::test {

// A main window loaded and shown on a fixture book, with its own settings file and recorded
// messages: what a reader sees after start-up.
class MainHarness {
public:
    explicit MainHarness(const std::vector<Row>& rows, bool show = true);
    ~MainHarness();

    MainWindow& window() { return *m_window; }
    RecordCursor& cursor();
    BookFixture& book() { return *m_book; }
    SettingsStore& settings() { return *m_settings; }
    FakeMessages& messages() { return m_messages; }
    QString settingsPath() const { return m_settingsDir.path() + QStringLiteral("/vardel.ini"); }

    bool loaded() const { return m_loaded; }
    QString pageText() const;
    QString caption() const;

    // Runs a query the way the reader does: the Query button, the terms in the dialog's first
    // boxes, joined by AND (all) or OR (any), then Ok. The boxes it shows are recorded like any
    // other. False when the dialog did not open, or is still open after Ok.
    enum class Join { All, Any };
    bool runQuery(const QStringList& terms, Join join = Join::All);

private:
    QTemporaryDir m_settingsDir;
    FakeMessages m_messages;
    std::unique_ptr<BookFixture> m_book;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<MainWindow> m_window;
    bool m_loaded = false;
};

// Shows and activates a window, and waits until it is the active one with one of its own
// controls in the focus: an activation still on its way from the window system has then landed.
bool settlesActive(QWidget* window);

// A locate context that finds only the given path.
LocateContext onlyPath(const QString& path);

// One start of the program on a settings file: the module is loaded from it as at start, then
// the main window is loaded and, when that succeeds and show is set, shown.
struct ProgramStart {
    ProgramStart(const QString& settingsFile, const LocateContext& locate, bool show = true);
    SettingsStore store;
    MainWindow window;
    bool loaded = false;
};

// The keys stored in the group Settings of a settings file.
QStringList storedSettingKeys(const QString& settingsFile);

} // namespace orv::test
