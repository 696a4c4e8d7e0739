#pragma once

#include "book/Reading.h"
#include "notes/NotesBackup.h"
#include "ui/Form.h"

#include <functional>
#include <memory>
#include <optional>

namespace orv {

class BookDatabase;
class BookmarkPart;
class CommonDialog;
class DisplayPart;
class FeastPart;
class FindPart;
class HeadersPart;
class HistoryPart;
class NavigationPart;
class NotePart;
class OpenBookPart;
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
    // Load ended because the book chosen at start is open in another window, now in front.
    bool handedOver() const { return m_handedOver; }

    // Reading.
    RecordCursor& cursor() override;
    void showPage() override;
    const Record* firstRecord() override;
    QString typedNote() override;
    bool queryInForce() override;
    PageFlags& pageFlags() override;
    TextBox& pageText() override;
    Form& window() override { return *this; }

    // Opens another book in the window, as File, Open Book does: the note being typed and the
    // settings are stored first, as at Exit, then the book shows on its saved section or its first
    // page. False when the window stays on its book (the reader kept a note that cannot be
    // stored, the file is no book, or another window has it open and came to the front).
    bool openBook(const QString& path);
    // The book file the reader opened (for a Jet book, the Jet file, not its converted copy).
    const QString& openedPath() const { return m_openedPath; }
    // Asked before the window takes a book: true when another window has it open and took it.
    void setBookClaim(std::function<bool(const QString&)> claim) { m_claim = std::move(claim); }
    // Called with each book the window opens, once the whole of it is read.
    void setWhenBookRead(std::function<void(BookDatabase&)> read) { m_whenRead = std::move(read); }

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
    // Starts the worker that reads the rest of the book shown; once it is read the scroll bar
    // reaches its last page and the book is handed to the caller's handling.
    void startReadingBook();
    // The book to read: the file itself or a Jet file's converted book, opened. Null when it
    // cannot be, with error set (empty when the reader cancelled a conversion).
    std::shared_ptr<BookDatabase> openBookFile(const QString& path, QString& bookPath,
                                               QString& error);
    // A note the book will not take is put into a file beside the backups when the reader leaves
    // the book anyway. False when the window is to stay on the book.
    bool setNoteAside();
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
    // Keeps a pending note the book did not take in a file beside the backups: none when there
    // is nothing to keep (no note, or an emptied one).
    std::optional<BackupOutcome> keepUnsavedPendingNote();
    // Notes the section the page begins with and writes the settings; empty, or what the reader
    // is to be told.
    QString writeSettingsAtEnd();

    SettingsStore& m_settings;
    std::unique_ptr<LocateContext> m_locate;
    std::shared_ptr<BookDatabase> m_book; // held from Load until the first refresh
    QString m_openedPath;
    std::function<bool(const QString&)> m_claim;
    std::function<void(BookDatabase&)> m_whenRead;
    bool m_handedOver = false;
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
    HistoryPart* m_history = nullptr;
    OpenBookPart* m_books = nullptr;
};

} // namespace orv
