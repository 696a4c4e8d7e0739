/*
 * Starts the main window on a fixture book or a given settings file and drives it through its own
 * controls. Both ways of starting reset the shared module state before the window is built, then
 * call load() and show the window only if that succeeds. The cursor, the page text and the query
 * button are looked up afresh on each call.
 */
#include "support/MainHarness.h"

#include "app/Settings.h"
#include "base/Module.h"
#include "book/DataControl.h"
#include "search/QueryDialog.h"
#include "ui/TextBox.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace orv::test {

LocateContext onlyPath(const QString& path) {
    LocateContext context;
    context.commandLinePath = path;
    return context;
}

// The comma expression resets the module, loads the settings from store, then yields store as the
// window's first argument, so both steps are done before the window is built. It relies on store
// being declared before window.
ProgramStart::ProgramStart(const QString& settingsFile, const LocateContext& locate, bool show)
    : store(settingsFile), window((resetModule(), loadSettings(mod(), store), store), locate) {
    loaded = window.load();
    if (loaded && show) {
        window.show();
        QCoreApplication::processEvents();
    }
}

QStringList storedSettingKeys(const QString& settingsFile) {
    QSettings s(settingsFile, QSettings::IniFormat);
    s.beginGroup(QStringLiteral("Settings"));
    return s.childKeys();
}

bool settlesActive(QWidget* window) {
    window->show();
    window->activateWindow();
    return QTest::qWaitFor(
        [window] {
            QCoreApplication::processEvents();
            const QWidget* focus = QApplication::focusWidget();
            // focusWidget() is null while no control has the focus, so being active alone does not
            // end the wait.
            return window->isActiveWindow() && focus && focus->window() == window;
        },
        2000);
}

MainHarness::MainHarness(const std::vector<Row>& rows, bool show) {
    resetModule();
    m_book = std::make_unique<BookFixture>(rows);
    m_settings = std::make_unique<SettingsStore>(settingsPath());
    m_window = std::make_unique<MainWindow>(*m_settings, onlyPath(m_book->path()));
    m_loaded = m_window->load();
    if (m_loaded && show) {
        m_window->show();
        // Let the window become the active one now, not in the middle of a test.
        m_window->activateWindow();
        if (!QTest::qWaitFor([this] { return m_window->isActiveWindow(); }, 2000))
            qWarning("the main window did not become active");
        QCoreApplication::processEvents();
    }
}

// The window goes first, while the book and settings it was built on still exist and before the
// module state is reset.
MainHarness::~MainHarness() {
    m_window.reset();
    resetModule();
}

RecordCursor& MainHarness::cursor() {
    return controls(*m_window).datMain->cursor();
}

QString MainHarness::pageText() const {
    return controls(*m_window).txtMain->text();
}

QString MainHarness::caption() const {
    return m_window->windowTitle();
}

bool MainHarness::runQuery(const QStringList& terms, Join join) {
    controls(*m_window).cmdQuery[0]->click();
    QPointer<QueryDialog> dialog = qobject_cast<QueryDialog*>(part<QueryPart>(*m_window).dialog());
    if (!dialog || terms.size() > static_cast<qsizetype>(dialog->txtQuery.size()))
        return false;
    for (qsizetype i = 0; i < terms.size(); ++i)
        dialog->txtQuery[static_cast<size_t>(i)]->setText(terms[i]);
    for (QComboBox* joiner : dialog->cboAndOr)
        joiner->setCurrentText(join == Join::Any ? QStringLiteral("OR") : QStringLiteral("AND"));
    dialog->cmdQuery[0]->click();
    // If Ok deletes the dialog, the QPointer becomes null, so a deleted dialog counts as closed
    // just as a hidden one does.
    return !dialog || !dialog->isVisible();
}

} // namespace orv::test
