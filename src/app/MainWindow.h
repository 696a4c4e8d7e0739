#pragma once

#include "book/Reading.h"
#include "ui/Form.h"

#include <memory>

namespace orv {

class BookDatabase;
class BookmarkPart;
class CommonDialog;
class DisplayPart;
class FeastPart;
class FindPart;
class HeadersPart;
class NavigationPart;
class NotePart;
class OutputPart;
class PageView;
class QueryPart;
class ResultsPart;
class SettingsStore;
struct LocateContext;

// The reading window, as a frame: it builds its parts (the page view, the note pane, find,
// navigation, query, the headers index, bookmarks, page output, display options, the feast entry
// and help), lays them out, orders the menu bar, opens the book and holds the parts. Each part
// owns its controls, menu entries and handlers, and reaches the reading through Reading.
class MainWindow : public Form, public Reading {
    Q_OBJECT
public:
    MainWindow(SettingsStore& settings, const LocateContext& locate);
    ~MainWindow() override;

    // The window's Load. False when the program must end (no book found, or not a book); the
    // reader has then been told why and no settings are written.
    bool load();

    // Reading.
    RecordCursor& cursor() override;
    void showPage() override;
    const Record* firstRecord() override;
    QString typedNote() override;
    bool queryInForce() override;
    PageFlags& pageFlags() override;
    TextBox& pageText() override;
    Form& window() override { return *this; }

    // The print and save dialogs of the page's output and of the feast wizard.
    CommonDialog& commonDialog() { return *m_dialogs; }

    // Layout (app/MainLayout.cpp).
    void resizeHandling();
    void layoutMainWindow();

    // Load and unload (app/MainWindow.cpp). Unload stores a pending note, writes the settings and
    // ends the program.
    bool unload();
    // The end asked from outside (a logout, a shutdown, a signal): it asks the reader nothing and
    // waits for no box, whatever box is up. A note that cannot go into the book goes into a file
    // of its own beside the backups; the settings are written; the program ends with status 0.
    void endFromOutside();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The page scroll bar reaches the book's last page, once the whole book is read.
    void fitPageScrollBar();
    // Opens the book on the section the reader left off at, or on its first page.
    bool openAtLastSection();
    // Builds the parts in the order of their controls, which is the order of the keys' Tab.
    void createParts();
    void createMenus();
    void applyFontAndColors();
    // The display settings changed: the page and the note take the font and colours, and the
    // page is shown again.
    void applyDisplaySettings();
    void writeCommunityName(const QString& name);
    // A dialog changed the slots: they go to the settings file now, and the menu follows.
    void bookmarksChanged();
    // The slots another instance of the program saved meanwhile count too: Add fills a slot that
    // is free in the file, and the editor lists them all.
    void takeInOtherBookmarks();
    void reportNoteNotSaved(const QString& reason);
    void reportUnreadableBook();
    void reportUnreadableBook(const QString& reason);
    // Stores a pending note, or keeps it in a file beside the backups when it cannot be stored.
    void keepPendingNote();
    // Notes the section the page begins with and writes the settings; empty, or what the reader
    // is to be told.
    QString writeSettingsAtEnd();

    SettingsStore& m_settings;
    std::unique_ptr<LocateContext> m_locate;
    std::shared_ptr<BookDatabase> m_book; // held from Load until the first refresh
    bool m_opened = false;
    bool m_unloaded = false;
    bool m_unloading = false;
    bool m_endingFromOutside = false; // no box is shown from then on

    std::unique_ptr<CommonDialog> m_dialogs;
    PageView* m_page = nullptr;
    NotePart* m_notes = nullptr;
    FindPart* m_find = nullptr;
    NavigationPart* m_navigation = nullptr;
    QueryPart* m_query = nullptr;
    ResultsPart* m_results = nullptr;
    HeadersPart* m_headers = nullptr;
    BookmarkPart* m_bookmarks = nullptr;
    FeastPart* m_feast = nullptr;
    OutputPart* m_output = nullptr;
    DisplayPart* m_display = nullptr;
};

} // namespace orv
