#include "app/MainWindow.h"

#include "about/HelpPart.h"
#include "app/LocateDatabase.h"
#include "app/PageView.h"
#include "app/Settings.h"
#include "app/SettingsStore.h"
#include "base/FlagGuard.h"
#include "base/Module.h"
#include "book/BookDatabase.h"
#include "book/DataControl.h"
#include "book/HistoryPart.h"
#include "book/NavigationPart.h"
#include "bookmarks/BookmarkPart.h"
#include "feast/FeastPart.h"
#include "jet/JetBookOpen.h"
#include "notes/NotePart.h"
#include "notes/NotesBackup.h"
#include "output/CommonDialog.h"
#include "output/DisplayPart.h"
#include "output/FullScreenPart.h"
#include "output/OutputPart.h"
#include "search/FindPart.h"
#include "search/HeadersPart.h"
#include "search/QueryPart.h"
#include "search/ResultsPart.h"
#include "shelf/OpenBookPart.h"
#include "shelf/RecentBooks.h"
#include "ui/FirstPaint.h"
#include "ui/Fonts.h"
#include "ui/Frame.h"
#include "ui/Hourglass.h"
#include "ui/MenuEntry.h"
#include "ui/Messages.h"
#include "ui/TextBox.h"
#include "ui/Twips.h"

#include <algorithm>
#include <cstdio>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QMenuBar>

namespace orv {

namespace {

constexpr int PublishedLastPage = 116;

} // namespace

MainWindow::MainWindow(SettingsStore& settings, const LocateContext& locate)
    : Form(QStringLiteral("frmMain")), m_settings(settings),
      m_locate(std::make_unique<LocateContext>(locate)) {
    m_dialogs = std::make_unique<CommonDialog>();
    setWindowTitle(QStringLiteral("Tallowmere Product"));
    createParts();
    createMenus();
    placeTwips(this, 315, 2055, 11085, 3600);
    connect(this, &Form::resized, this, &MainWindow::resizeHandling);

    RecordCursor::setWaitShown([] { return std::make_shared<Hourglass>(); });
    RecordCursor& cursor = this->cursor();
    cursor.setRepositionHandler([this] { m_page->reposition(); });
    cursor.setWriteFailureHandler([this](const QString& reason) {
        // An end from outside waits for no reader: the note is kept in a file instead.
        if (!m_endingFromOutside)
            reportNoteNotSaved(reason);
    });
    cursor.bindNote(m_notes->pane());
    // The placeholder stands until the cursor first positions on a record.
    m_notes->pane()->showValue(QStringLiteral("Enter Your Note Here\r\n"));
    // The first page comes from the book's opening sections; the rest is read by a worker once
    // that page is on the screen, while the reader reads it. An action that needs it waits.
    AfterFirstPaint::run(pageText().viewport(), [this] { startReadingBook(); });
}

void MainWindow::startReadingBook() {
    const std::shared_ptr<BookDatabase> book = cursor().book();
    if (!book)
        return;
    // A book refused there (a repeated ID, a page out of range further on) ends the program as a
    // refusal at open does, without writing the settings. A book the window has left since is
    // no concern of it.
    book->whenRead([window = QPointer<MainWindow>(this),
                    read = std::weak_ptr<BookDatabase>(book)](const QString& error) {
        const std::shared_ptr<BookDatabase> done = read.lock();
        if (!window || !done || window->cursor().book() != done)
            return;
        if (error.isEmpty()) {
            window->fitPageScrollBar();
            if (window->m_whenRead)
                window->m_whenRead(*done);
            return;
        }
        window->reportUnreadableBook(error);
        // A note typed while the book was read is stored first; one that cannot be keeps
        // the program open if the reader wants to keep it.
        if (!window->cursor().savePending() &&
            Messages::current().ask(QStringLiteral("Your note could not be saved. Stay in "
                                                   "the program so that you can keep it?")))
            return;
        window->m_unloaded = true;
        QCoreApplication::exit(1);
    });
    book->startReading();
}

// Defined here, where CommonDialog and LocateContext are complete types; the unique_ptr members
// need that to delete them.
MainWindow::~MainWindow() = default;

void MainWindow::createParts() {
    QWidget* c = client();
    m_page = new PageView(*this, c);
    m_notes = new NotePart(*this, m_page->area());
    m_find = new FindPart(*this, c);
    m_results = new ResultsPart(*this, c);
    m_navigation = new NavigationPart(*this, c);
    m_query = new QueryPart(*this, c);
    m_navigation->addSectionList(c);
    m_headers = new HeadersPart(*this, m_navigation->sectionFrame());
    m_output = new OutputPart(*this, *m_dialogs);
    m_display = new DisplayPart(*this);
    m_feast = new FeastPart(*this, *m_dialogs);
    m_history = new HistoryPart(*this);
    m_query->addQueryLine(m_page->area());
    m_books = new OpenBookPart(*this);

    connect(m_find, &FindPart::textChanged, m_page, &PageView::setMarked);
    connect(m_find, &FindPart::needleChanged, m_page, &PageView::setMarks);
    connect(m_find, &FindPart::needleChanged, m_results, &ResultsPart::setNeedle);
    connect(m_results, &ResultsPart::layoutChanged, this, &MainWindow::resizeHandling);
    connect(m_query, &QueryPart::termChosen, m_find, &FindPart::setText);
    connect(m_query, &QueryPart::headersWanted, m_headers, &HeadersPart::open);
    connect(m_notes, &NotePart::layoutChanged, this, &MainWindow::resizeHandling);
    connect(m_display, &DisplayPart::changed, this, &MainWindow::applyDisplaySettings);
    connect(m_output, &OutputPart::bookUnreadable, this, [this] { reportUnreadableBook(); });
    connect(m_feast, &FeastPart::communityNameKept, this, &MainWindow::writeCommunityName);
    connect(m_query, &QueryPart::lineChanged, this, &MainWindow::resizeHandling);
    connect(m_query, &QueryPart::lineChanged, m_history, &HistoryPart::refreshEntries);
    // Back and Forward go through the places the reader jumped from.
    connect(m_navigation, &NavigationPart::jumped, m_history, &HistoryPart::noteJump);
    connect(m_find, &FindPart::jumped, m_history, &HistoryPart::noteJump);
    connect(m_query, &QueryPart::jumped, m_history, &HistoryPart::noteJump);
    connect(m_headers, &HeadersPart::jumped, m_history, &HistoryPart::noteJump);
    connect(m_notes, &NotePart::jumped, m_history, &HistoryPart::noteJump);
    connect(m_results, &ResultsPart::jumped, m_history, &HistoryPart::noteJump);
    connect(m_books, &OpenBookPart::bookChosen, this, &MainWindow::openBook);
}

void MainWindow::createMenus() {
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menuBar"));
    setMenuBar(bar);

    const char* mainCaptions[] = {"&File", "&Edit", "&View", "&Tools", "&BookMark", "&Help"};
    QMenu* menus[6] = {};
    for (int i = 0; i < 6; ++i) {
        menus[i] = bar->addMenu(QString::fromLatin1(mainCaptions[i]));
        menus[i]->setObjectName(arrayName("mnuMain", i));
        menus[i]->menuAction()->setObjectName(arrayName("mnuMain", i));
    }
    QMenu& file = *menus[0];
    QMenu& edit = *menus[1];
    QMenu& view = *menus[2];
    QMenu& tools = *menus[3];

    m_books->addFileEntries(file);
    m_output->addFileEntries(file);
    m_books->addRecentEntries(file, findChild<QAction*>(QStringLiteral("mnuFile(4)")));
    m_output->addEditEntries(edit);

    m_output->addViewEntries(view);
    m_headers->addViewEntries(view);
    m_notes->addViewEntries(view);
    m_results->addViewEntries(view);
    menuEntry(this, &view, "mnuView", 3, QStringLiteral("-"));
    m_display->addViewEntries(view);
    (new FullScreenPart(*this))->addViewEntries(view);
    view.addSeparator();
    m_history->addViewEntries(view);

    m_display->addToolsEntries(tools);
    menuEntry(this, &tools, "mnuTools", 2, QStringLiteral("-"));
    m_notes->addToolsEntries(tools);
    m_navigation->addToolsEntries(tools);
    menuEntry(this, &tools, "mnuTools", 5, QStringLiteral("-"));
    m_feast->addToolsEntries(tools);

    m_bookmarks = new BookmarkPart(*this, *menus[4]);
    connect(m_bookmarks, &BookmarkPart::slotsChanged, this, &MainWindow::bookmarksChanged);
    connect(m_bookmarks, &BookmarkPart::slotsWanted, this, &MainWindow::takeInOtherBookmarks);
    connect(m_bookmarks, &BookmarkPart::jumped, m_history, &HistoryPart::noteJump);
    new HelpPart(*this, *menus[5],
                 Places{m_settings.fileName(), notesBackupFolder(), bookFolder(*m_locate)});
    m_display->addWindowKeys();
}

RecordCursor& MainWindow::cursor() {
    return m_navigation->data().cursor();
}

void MainWindow::showPage() {
    m_page->showPage();
}

const Record* MainWindow::firstRecord() {
    return cursor().current();
}

QString MainWindow::typedNote() {
    return m_notes->pane()->text();
}

PageFlags& MainWindow::pageFlags() {
    return m_page->flags();
}

bool MainWindow::queryInForce() {
    return m_query->state().active;
}

TextBox& MainWindow::pageText() {
    return m_page->text();
}

void MainWindow::applyFontAndColors() {
    m_page->applyFontAndColors(*m_notes->pane());
}

void MainWindow::applyDisplaySettings() {
    applyFontAndColors();
    showPage();
}

void MainWindow::bookmarksChanged() {
    const bool saved = saveBookmarks(mod().bookmarks, m_settings);
    // The menu shows the slots as saved, those another instance wrote among them.
    m_bookmarks->refreshMenu();
    if (!saved)
        Messages::current().show(
            Messages::Icon::Exclamation,
            QStringLiteral("Your bookmarks could not be written to the settings file. They are "
                           "kept while the program runs and written again when it ends."));
    else if (const QString notice = m_settings.takeNotice(); !notice.isEmpty())
        inform(notice);
}

void MainWindow::takeInOtherBookmarks() {
    takeInBookmarks(mod().bookmarks, m_settings);
    m_bookmarks->refreshMenu();
}

std::shared_ptr<BookDatabase> MainWindow::openBookFile(const QString& path, QString& bookPath,
                                                       QString& error) {
    // A Jet file is read through the book converted from it.
    bookPath = bookFileFor(path, error);
    if (bookPath.isEmpty())
        return nullptr;
    return BookDatabase::open(bookPath, error);
}

bool MainWindow::load() {
    Module& m = mod();

    LocatedBook located = locateBook(*m_locate);
    const QString folder = bookFolder(*m_locate);
    if (located.nothingFound) {
        // The folder named as the place for the book is there to put it in, and to open from.
        if (!folder.isEmpty())
            QDir().mkpath(folder);
        if (!Messages::current().offer(Messages::Icon::Critical, located.stop,
                                       QStringLiteral("Open a book...")))
            return false;
        m_books->setFolder(folder);
        const QString chosen = m_books->chooseBook();
        if (chosen.isEmpty())
            return false;
        if (m_claim && m_claim(chosen)) {
            m_handedOver = true;
            return false;
        }
        located = {chosen, QString()};
    } else if (!located.stop.isEmpty()) {
        Messages::current().show(Messages::Icon::Critical, located.stop);
        return false;
    }
    const QString& path = located.path;
    // Read the book now, so that a file that is not a book stops the start with a clear word.
    QString error;
    QString bookPath;
    m_book = openBookFile(path, bookPath, error);
    if (!m_book) {
        if (!error.isEmpty())
            Messages::current().show(Messages::Icon::Critical, openStop(path, error));
        return false;
    }
    m_navigation->data().setDatabaseName(bookPath);
    m_openedPath = path;
    // Settings written before books were listed keep the one section for whatever book opens.
    if (!m.recentBooks.isEmpty())
        m.lastSectionId = sectionOf(m.recentBooks, path);
    putFirst(m.recentBooks, path);
    m_books->showRecent(m.recentBooks);
    m_books->setFolder(QFileInfo(path).absolutePath());

    centerForm();
    m_navigation->fillSectionList();
    m.display.noteHeight = 700;
    m_notes->checkNoteWindowEntry();
    m_results->checkResultsEntry();
    m_bookmarks->refreshMenu();
    m_navigation->setPageRange(1, PublishedLastPage);
    m_display->checkParagraphsEntry();
    placeTwips(this, 0, 0, screenWidthTwips() * 98 / 100, screenHeightTwips() * 95 / 100);
    applyFontAndColors();
    return true;
}

bool MainWindow::setNoteAside() {
    if (Messages::current().ask(QStringLiteral("Your note could not be saved. Stay in this book "
                                               "so that you can keep it?")))
        return false;
    const auto kept = keepUnsavedPendingNote();
    if (!kept)
        return true;
    if (!kept->error.isEmpty()) {
        Messages::current().show(
            Messages::Icon::Exclamation,
            QStringLiteral("Your note could not be kept in a file either (%1). The book stays "
                           "open so that you can keep it.")
                .arg(kept->error));
        return false;
    }
    inform(QStringLiteral("Your note is kept in this file:\r\n\r\n%1\r\n\r\nTo put it into the "
                          "book, run:\r\n%2 --restore-notes \"%1\"")
               .arg(kept->written, QCoreApplication::applicationFilePath()));
    return true;
}

bool MainWindow::openBook(const QString& path) {
    if (path.isEmpty() || m_unloaded || m_unloading)
        return false;
    if (sameBook(path, m_openedPath)) {
        activateWindow();
        return false;
    }
    // The note being typed is stored first, as at Exit; one that met another program's note is
    // stored with it.
    RecordCursor& cursor = this->cursor();
    if (!cursor.savePending() && !(cursor.lastWriteKeptBoth() && cursor.savePending()) &&
        !setNoteAside())
        return false;
    // An end from outside while the reader was asked has kept the note and ended.
    if (m_unloaded)
        return false;
    // The book is read before the window leaves its own: a file that is no book leaves the
    // window as it was.
    QString error;
    QString bookPath;
    std::shared_ptr<BookDatabase> book = openBookFile(path, bookPath, error);
    if (!book || m_unloaded) {
        if (!book && !error.isEmpty() && !m_unloaded)
            Messages::current().show(Messages::Icon::Critical, openStop(path, error));
        return false;
    }
    if (m_claim && m_claim(path))
        return false;
    if (const QString settingsError = writeSettingsAtEnd(); !settingsError.isEmpty())
        Messages::current().show(Messages::Icon::Exclamation, settingsError);
    else if (const QString notice = m_settings.takeNotice(); !notice.isEmpty())
        inform(notice);

    // The windows over the old book close: the headers index, the note search, the query and
    // the rest read the cursor, which now goes over to the new book.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != this && qobject_cast<Form*>(top) && top->isVisible())
            top->close();
    m_query->dropQuery();

    Module& m = mod();
    m.lastSectionId = sectionOf(m.recentBooks, path);
    putFirst(m.recentBooks, path);
    m_books->showRecent(m.recentBooks);
    m_books->setFolder(QFileInfo(path).absolutePath());
    m_openedPath = path;
    m_book = std::move(book);
    m_navigation->data().setDatabaseName(bookPath);
    m_navigation->setPageRange(1, PublishedLastPage);
    const bool opened = openAtLastSection();
    m_book.reset();
    if (!opened) {
        reportUnreadableBook();
        return false;
    }
    showPage();
    // The next start opens this book, even when this run does not reach its end.
    if (QString settingsError; !saveSettings(m, m_settings, settingsError))
        Messages::current().show(Messages::Icon::Exclamation, settingsError);
    startReadingBook();
    return true;
}

void MainWindow::fitPageScrollBar() {
    // The book as published ends on page 116; a longer one is reached to its last page.
    int last = PublishedLastPage;
    if (const auto book = cursor().book())
        last = std::max(last, book->lastPage());
    m_navigation->setLastPage(last);
}

void MainWindow::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    if (m_opened)
        return;
    m_opened = true;
    // The data control opens its record source when the window first shows.
    if (!openAtLastSection())
        reportUnreadableBook();
    m_book.reset();
}

bool MainWindow::openAtLastSection() {
    Module& m = mod();
    if (!m.lastSectionId)
        return m_navigation->data().refresh();
    {
        // One page is shown: the one that begins with the section, or the first when the book
        // no longer holds it (a miss is silent, as when a page is sought). A section past the
        // opening ones is read with those after it, so that its page needs no more of the book.
        FlagGuard rendering(pageFlags().rendering);
        if (m_book)
            m_book->openOn(*m.lastSectionId);
        if (!m_navigation->data().refresh())
            return false;
        FlagGuard seeking(pageFlags().seekingPage);
        cursor().moveToId(*m.lastSectionId);
    }
    showPage();
    return true;
}

void MainWindow::writeCommunityName(const QString& name) {
    m_settings.setValue(QStringLiteral("Communityname"), name);
    if (!m_settings.sync())
        Messages::current().show(
            Messages::Icon::Exclamation,
            QStringLiteral("The community name could not be written to the settings file. "
                           "It is kept while the program runs and written again when it "
                           "ends."));
    else if (const QString notice = m_settings.takeNotice(); !notice.isEmpty())
        inform(notice);
}

void MainWindow::reportUnreadableBook() {
    reportUnreadableBook(cursor().lastError());
}

void MainWindow::reportUnreadableBook(const QString& reason) {
    Messages::current().show(Messages::Icon::Critical,
                             openStop(m_navigation->data().databaseName(), reason));
}

// Only informs the reader; the choice between staying and leaving is put in unload().
void MainWindow::reportNoteNotSaved(const QString& reason) {
    Messages::current().show(
        Messages::Icon::Exclamation,
        QStringLiteral("Your note was not saved.\r\n\r\n") + reason +
            QStringLiteral("\r\n\r\nThe note stays in the note pane and is saved again when you "
                           "move to another page."));
}

bool MainWindow::unload() {
    if (m_unloaded)
        return true;
    // Asked again while the reader answers the question below (a signal came meanwhile): that
    // answer decides.
    if (m_unloading)
        return false;
    const FlagGuard unloading(m_unloading);
    // A note still being typed is stored before anything else; if it cannot be, the reader
    // decides whether to stay and keep it. One that met a note another program wrote meanwhile
    // is stored with that note below it, as the pane now shows them.
    RecordCursor& cursor = this->cursor();
    if (!cursor.savePending() && !(cursor.lastWriteKeptBoth() && cursor.savePending())) {
        if (Messages::current().ask(QStringLiteral("Your note could not be saved. Stay in the "
                                                   "program so that you can keep it?")))
            return m_unloaded;
        // The reader goes without the note in the book: it is kept in a file beside the backups
        // all the same, as an end from outside keeps it, and the next start says where. Where
        // no file takes it either, the program stays open so that the reader can keep it.
        if (!m_unloaded)
            if (const auto kept = keepUnsavedPendingNote(); kept && !kept->error.isEmpty()) {
                Messages::current().show(
                    Messages::Icon::Exclamation,
                    QStringLiteral("Your note could not be kept in a file either (%1). The "
                                   "program stays open so that you can keep it.")
                        .arg(kept->error));
                return m_unloaded;
            }
    }
    // An end from outside while the reader was told or asked has kept the note and ended.
    if (m_unloaded)
        return true;
    m_unloaded = true;
    // The reader is told once that the settings are lost; the program still ends.
    if (const QString error = writeSettingsAtEnd(); !error.isEmpty())
        Messages::current().show(Messages::Icon::Exclamation, error);
    else if (const QString notice = m_settings.takeNotice(); !notice.isEmpty())
        inform(notice);
    QCoreApplication::processEvents();
    return true;
}

QString MainWindow::writeSettingsAtEnd() {
    // The next start opens where the reader is now: the section the page begins with.
    const Record* first = cursor().current();
    mod().lastSectionId = first ? std::optional<qint64>(first->id) : std::nullopt;
    keepSection(mod().recentBooks, m_openedPath, mod().lastSectionId);
    QString error;
    if (!saveSettings(mod(), m_settings, error))
        return error;
    return QString();
}

void MainWindow::keepPendingNote() {
    RecordCursor& cursor = this->cursor();
    if (!cursor.hasPendingNote() || cursor.savePending())
        return;
    // Another program's note met on the way: the pane now holds both texts, which the book takes.
    if (cursor.lastWriteKeptBoth() && cursor.savePending())
        return;
    const auto pending = cursor.pendingNote();
    const auto kept = keepUnsavedPendingNote();
    // With no box to show, the last place left for the note is the program's error output,
    // which the desktop keeps in its log.
    if (pending && kept && !kept->error.isEmpty())
        std::fprintf(stderr, "%s\n",
                     QStringLiteral("Your note for the section with the ID %1 could not be saved "
                                    "in the book (%2), nor kept in a file (%3). The note:\n%4")
                         .arg(pending->first)
                         .arg(cursor.lastError(), kept->error, pending->second)
                         .toLocal8Bit()
                         .constData());
}

std::optional<BackupOutcome> MainWindow::keepUnsavedPendingNote() {
    RecordCursor& cursor = this->cursor();
    const auto pending = cursor.pendingNote();
    // An emptied note that cannot be stored leaves the book's note as it was: no words are lost.
    if (!pending || pending->second.trimmed().isEmpty())
        return std::nullopt;
    const QString bookPath = cursor.book() ? cursor.book()->path() : cursor.databaseName();
    return keepUnsavedNote(bookPath, {pending->first, pending->second}, notesBackupFolder(),
                           QDateTime::currentDateTimeUtc());
}

void MainWindow::endFromOutside() {
    if (!m_unloaded) {
        m_endingFromOutside = true;
        keepPendingNote();
        m_unloaded = true;
        if (const QString error = writeSettingsAtEnd(); !error.isEmpty())
            std::fprintf(stderr, "%s\n",
                         QString(error)
                             .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                             .toLocal8Bit()
                             .constData());
        else if (const QString notice = m_settings.takeNotice(); !notice.isEmpty())
            std::fprintf(stderr, "%s\n", notice.toLocal8Bit().constData());
    }
    // Every event loop ends, a box's among them; one opened from now on ends at once.
    QCoreApplication::exit(0);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!unload()) {
        // The window stays open and the event loop goes on, with the unsaved note still in its
        // pane.
        event->ignore();
        return;
    }
    event->accept();
    // The program ends at once: other windows close without their own handling.
    QCoreApplication::exit(0);
}

} // namespace orv
