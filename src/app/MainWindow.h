#pragma once

#include "ui/Form.h"

#include <array>
#include <memory>
#include <optional>
#include <QPointer>

class QAction;
class QComboBox;
class QGroupBox;
class QMenu;
class QRadioButton;
class QPushButton;
class QScrollBar;

namespace orv {

class BookDatabase;
class Clock;
class CommonDialog;
class DataControl;
class LineBox;
class MouseButton;
class SettingsStore;
class TextBox;
struct LocateContext;
enum class Zoom;

// The reading window: the page text, the note pane, the find row, the page movement, the query
// buttons and the section list, and the menu bar.
class MainWindow : public Form {
    Q_OBJECT
public:
    MainWindow(SettingsStore& settings, const LocateContext& locate);
    ~MainWindow() override;

    // The window's Load. False when the program must end (no book found, or not a book); the
    // reader has then been told why and no settings are written.
    bool load();

    // Controls, by their names.
    QGroupBox* famHidden = nullptr;
    TextBox* txtMain = nullptr;
    MouseButton* cmdBar = nullptr;
    TextBox* txtNote = nullptr;
    QGroupBox* famTextToLookFor = nullptr;
    LineBox* txtFind = nullptr;
    std::array<QRadioButton*, 2> optFind{};
    std::array<QPushButton*, 4> cmdFind{};
    QGroupBox* famMove = nullptr;
    DataControl* datMain = nullptr;
    QScrollBar* hsbMain = nullptr;
    QPushButton* cmdLocate = nullptr;
    QGroupBox* famQuery = nullptr;
    std::array<QPushButton*, 2> cmdQuery{};
    QGroupBox* famGoTo = nullptr;
    QComboBox* cmbGoto = nullptr;
    QPushButton* cmdGoTo = nullptr;

    // Menu entries, by index (null where the index has no entry).
    std::array<QMenu*, 6> mnuMain{};
    std::array<QAction*, 5> mnuFile{};
    std::array<QAction*, 1> mnuEdit{};
    std::array<QAction*, 6> mnuView{};
    std::array<QAction*, 11> mnuPara{};
    std::array<QAction*, 5> mnuFont{};
    std::array<QAction*, 7> mnuTools{};
    std::array<QAction*, 12> mnuBookMark{};
    std::array<QAction*, 3> mnuHelp{};

    // Page view (app/PageView.cpp).
    void reposition();
    void showPage();
    void updateCaption(int firstPage, const QString& lastPage);
    void applyDisplaySettings();

    // Layout (app/MainLayout.cpp).
    void resizeHandling();
    void layoutMainWindow();

    // Page navigation: the scroll bar, the section list and the go-to-page dialog
    // (app/Navigation.cpp).
    void hsbMainScroll(int value);
    void hsbMainChange(int value);
    void cmbGotoClick();
    void openGotoDialog();
    QPointer<Form> frmGoto;

    // Text find (search/Find.cpp).
    void cmdFindClick(int index);
    bool findInPage(const QString& text);
    void txtFindKeyDown(int key);

    // Note pane, splitter bar and View, Note Window (notes/NotePane.cpp).
    void txtNotePlaceholder();
    void cmdBarMouseMove(QPoint position, Qt::MouseButtons buttons);
    void cmdBarMouseUp(Qt::MouseButton button);
    void toggleNoteWindow();
    // Tools, Find Your Note: the pane is turned on first.
    void findYourNote();

    // The note search window (notes/FindYourNote.cpp).
    void openNoteSearch();
    // Marks a found text in the note pane.
    void markFoundNote(const QString& text);
    QPointer<Form> frmNoteSearch;

    // Bookmarks: the BookMark menu and its two dialogs (bookmarks/BookmarkMenu.cpp).
    void refreshBookmarkMenu();
    void jumpToBookmark(int slot);
    void openAddBookmark();
    void openBookmarkEditor();
    // A dialog changed the slots: the menu follows, and the slots go to the settings file now.
    void bookmarksChanged();
    QPointer<Form> frmAddBookMark;
    QPointer<Form> frmBookMark;

    // Headers index (search/HeadersIndex.cpp).
    void openHeadersIndex();
    QPointer<Form> frmHeaders;

    // Query buttons and the filtered view (search/Query.cpp).
    void cmdQueryClick(int index);
    void unQuery();
    // The query dialog ran a query: the first term goes into the find box, and the result is
    // listed in the headers index or counted.
    void queryRan(const QString& firstTerm, bool listHeaders);
    void showQueryResults();
    // Closes the query dialog (its terms are kept) and opens it afresh in front.
    void reopenQueryDialog();
    QPointer<Form> frmQuery;

    // Tools, Feast Preparation Wizard (feast/FeastMenu.cpp).
    void openFeastWizard();
    QPointer<Form> frmFeast;
    // The day the wizard proposes a feast for; the system's date when null.
    const Clock* feastClock = nullptr;
    // File, Print and Exit, File, Export to Text File, Edit, Copy and View, This text in new
    // window (output/PageOutput.cpp). cdlPrint's print and save dialogs serve the feast output too.
    void printCurrentPage();
    void exportPage();
    // File, Export Notes and Print Notes: every note of the book as one journal.
    void exportNotes();
    void printNotes();
    // The journal's blocks; none when the book cannot be read, which it has said.
    std::optional<QStringList> journalBlocks();
    QAction* mnuExportNotes = nullptr;
    QAction* mnuPrintNotes = nullptr;
    void copyPageSelection();
    void openTextWindow();
    std::unique_ptr<CommonDialog> cdlPrint;
    QPointer<Form> frmTempWindow;

    // Display options: View, Sections per page and Font Size, and Tools, Options
    // (output/DisplayMenus.cpp).
    void mnuParaClick(int index);
    void mnuFontClick(int index);
    // Ctrl with =, +, - or 0, and Ctrl with the wheel: the same path as a Font Size entry.
    void zoom(Zoom step);
    void setFontSize(int points);
    QAction* actZoomIn = nullptr;
    QAction* actZoomOut = nullptr;
    QAction* actZoomNormal = nullptr;
    void openOptionsDialog();
    // Checks the Sections per page entry of the current number, and only that one.
    void checkParagraphsEntry();
    QPointer<Form> frmoptions;

    // The Help menu and the About box (about/HelpMenu.cpp).
    void mnuHelpClick(int index);
    QPointer<Form> frmAbout;

    // Load and unload (app/MainWindow.cpp). Unload stores a pending note, writes the settings and
    // ends the program.
    bool unload();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The page scroll bar reaches the book's last page, once the whole book is read.
    void fitPageScrollBar();
    // Opens the book on the section the reader left off at, or on its first page.
    bool openAtLastSection();
    void createControls();
    void createMenus();
    void applyFontAndColors();
    // Each feature connects its own controls and menu entries, in the file named above.
    void wireNavigation();
    void wireFind();
    void wireNotePane();
    void wireHeaders();
    void wireQuery();
    void wireBookmarks();
    void wireFeast();
    void wireOutput();
    void wireDisplayOptions();
    void wireHelp();
    void reportNoteNotSaved(const QString& reason);
    void reportUnreadableBook();

    SettingsStore& m_settings;
    std::unique_ptr<LocateContext> m_locate;
    std::shared_ptr<BookDatabase> m_book; // held from Load until the first refresh
    bool m_opened = false;
    bool m_unloaded = false;
    bool m_unloading = false;
};

} // namespace orv
