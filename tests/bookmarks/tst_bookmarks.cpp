// Bookmarks as the reader uses them: the Add dialog, the editor, the BookMark menu and its
// jumps, and the slots on disk as soon as a dialog's Ok changes them.
#include "app/Settings.h"
#include "base/Module.h"
#include "book/DataControl.h"
#include "bookmarks/AddBookmarkDialog.h"
#include "bookmarks/BookmarkEditor.h"
#include "search/QueryDialog.h"
#include "support/MainHarness.h"
#include "support/TestMain.h"
#include "ui/TextBox.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

using namespace orv;
using namespace orv::test;

namespace {

// Shown when a jump cannot land, whether the section is outside the current query's selection or
// the stored ID is not a plain number.
const QString kMiss = QStringLiteral("No more text found with your attributes.");
const QString kNoDescription =
    QStringLiteral("Please enter a description for this section's bookmark.");
// Expected when all nine slots are taken. The tests compare this whole text, so a change of
// wording in the program has to be made here too.
const QString kFull = QStringLiteral(
    "There are no more free spaces for your bookmarks. Use the BOOKMARK menu to delete one.");

// Thirty sections two to a page, labels in runs of five; section 12 has a Null label.
std::vector<Row> bookRows() {
    // The expected labels and pages follow from the ID: section 9 is on page 5 with label 2,
    // section 18 on page 9 with label 4, section 25 on page 13 with label 5.
    std::vector<Row> rows = BookFixture::simpleRows(30);
    // Rows count from 0 and IDs from 1, so index 11 is section 12.
    rows[11].roman = QVariant();
    return rows;
}

// The cast gives null when there is no dialog or it is of another type. Callers trigger the menu
// entry first and then fetch the dialog here.
AddBookmarkDialog* addDialog(MainWindow& w) {
    return qobject_cast<AddBookmarkDialog*>(part<BookmarkPart>(w).addDialog());
}

BookmarkEditor* editor(MainWindow& w) {
    return qobject_cast<BookmarkEditor*>(part<BookmarkPart>(w).editor());
}

// Null counts as not open, so this also works for a QPointer whose dialog has been deleted after
// closing.
bool isOpen(const QWidget* window) {
    return window && window->isVisible();
}

// A file that cannot be opened reads as empty text, so a later check for a key in it fails instead
// of crashing.
QString fileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The visible bookmark entries of the menu, as "index:caption".
QStringList menu(MainWindow& w) {
    QStringList entries;
    // Entries 3 to 11 stand for slots 0 to 8, so the slot is the entry minus 3. Entry 0 opens the
    // Add dialog and entry 1 the editor.
    for (int i = 3; i <= 11; ++i) {
        // A literal ampersand is doubled in an action's text, since a single one marks a shortcut
        // letter. The doubling is undone here, so "Grace && light" is compared as "Grace & light".
        const QAction* a = controls(w).mnuBookMark[static_cast<size_t>(i)];
        if (a->isVisible())
            entries << QString::number(i) + ":" + a->text().replace("&&", "&");
    }
    return entries;
}

// Moves the cursor by ID and reports nothing. A test that depends on the place reached checks it
// with currentId.
void moveTo(MainHarness& h, int id) {
    h.cursor().findFirst(QStringLiteral("ID = %1").arg(id));
}

// Gives -1 when there is no current record, a value that matches none of the book's IDs.
int currentId(MainHarness& h) {
    return h.cursor().current() ? h.cursor().current()->id : -1;
}

// Adds a bookmark as the reader does: to the page shown, through the dialog.
void addBookmark(MainHarness& h, int id, const QString& text) {
    // The move has to come before Ok, because the bookmark is taken from the record that is
    // current at that moment.
    moveTo(h, id);
    controls(h.window()).mnuBookMark[0]->trigger();
    AddBookmarkDialog* d = addDialog(h.window());
    // QVERIFY returns from the enclosing function on failure, which is why this helper returns
    // nothing.
    QVERIFY(d);
    d->txtAddBookMark->setText(text);
    d->cmdAddBookMark[0]->click();
    QVERIFY(!isOpen(d));
    // Deferred deletions normally wait for the event loop, which does not run between two calls
    // here. Delivering them now lets a closed dialog that is due for deletion go before the next
    // one is asked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A start of the program from a settings file, as the start sequence does it: settings first.
struct Start {
    // Members are built in the order they are declared, so store exists before window uses it. The
    // comma expression then clears the shared module state, loads the settings into it and passes
    // on store, all before the MainWindow constructor runs. Without the reset, a second start in
    // the same process could show bookmarks left in memory instead of those on disk.
    Start(const QString& settingsFile, const QString& bookPath)
        : store(settingsFile),
          window((resetModule(), loadSettings(mod(), store), store), onlyPath(bookPath)) {
        loaded = window.load();
        window.show();
        QCoreApplication::processEvents();
    }
    // Must stay declared before window: it is built first and destroyed last, so the window never
    // outlives the store it was given.
    SettingsStore store;
    MainWindow window;
    bool loaded = false;
};

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one it is named after. Every test sets up its own book and settings file, so none relies on
// bookmarks left by another.
class TestBookmarks : public QObject {
    Q_OBJECT

private slots:
    void addTakesTheRecordCurrentAtOk() {
        MainHarness h(bookRows());
        moveTo(h, 5);
        h.messages().clear();
        controls(h.window()).mnuBookMark[0]->trigger();
        AddBookmarkDialog* d = addDialog(h.window());
        QVERIFY(isOpen(d));
        QCOMPARE(d->windowTitle(), QStringLiteral("Add BookMark to Section: 1, page 3"));
        // Choosing Add again brings the same dialog forward.
        controls(h.window()).mnuBookMark[0]->trigger();
        // The same pointer shows that no second dialog was made.
        QCOMPARE(addDialog(h.window()), d);

        d->txtAddBookMark->setText(QStringLiteral("  Grace & light  "));
        // The title was checked for section 5 on page 3, but Ok must store section 9, with label 2
        // and page 5.
        moveTo(h, 9); // the reader turns pages while the dialog is open
        d->cmdAddBookMark[0]->click();

        QVERIFY(!isOpen(d));
        QVERIFY(h.messages().texts().isEmpty());
        // The fields are text, label, page and ID, all held as strings. The blanks around the
        // description are trimmed by the Add dialog.
        QCOMPARE(mod().bookmarks[0], (Bookmark{"Grace & light", "2", "5", "9"}));
        QCOMPARE(menu(h.window()), QStringList{"3:2 Grace & light"});
        // On disk at once, not only at exit.
        const QString file = fileText(h.settingsPath());
        QVERIFY(file.contains("BookMarkText0=Grace & light"));
        QVERIFY(file.contains("BookMarkID0=9"));
    }

    // Ctrl+A is Add Bookmark, even while the note pane has the focus; Enter is Ok.
    void byKeysFromTheNotePane() {
        MainHarness h(bookRows());
        controls(h.window()).txtNote->setFocus();
        QTest::keyClick(controls(h.window()).txtNote, Qt::Key_A, Qt::ControlModifier);
        // A QPointer turns null if the dialog is deleted once Enter has closed it, so the isOpen
        // check at the end never touches a dead object.
        QPointer<AddBookmarkDialog> d = addDialog(h.window());
        QVERIFY(isOpen(d));
        // Ctrl+A usually selects all in a text box. An empty selection shows that the menu
        // shortcut got the key and the note pane did not.
        QCOMPARE(controls(h.window()).txtNote->selLength(), 0);

        // Typed and Enter: Ok is the default button.
        d->activateWindow();
        // Activation is up to the window system and may come late, so the test waits up to two
        // seconds before it types.
        QVERIFY(QTest::qWaitFor([&d] { return d->isActiveWindow(); }, 2000));
        QTest::keyClicks(d->txtAddBookMark, QStringLiteral("By keys"));
        QTest::keyClick(d->txtAddBookMark, Qt::Key_Return);
        QCOMPARE(menu(h.window()), QStringList{"3:1 By keys"});
        QVERIFY(!isOpen(d));
    }

    // The bookmark is kept for the run, and the reader learns it is not on disk yet.
    void aSettingsFileThatCannotBeWritten() {
        MainHarness h(bookRows());
        QFile::remove(h.settingsPath());
        // A directory under the settings file's name makes the write fail whatever rights the test
        // runs with, which a read-only file would not guarantee.
        QVERIFY(QDir().mkdir(h.settingsPath()));
        h.messages().clear();
        addBookmark(h, 4, QStringLiteral("Kept"));
        QCOMPARE(h.messages().shown.size(), 1);
        QCOMPARE(h.messages().shown[0].icon, Messages::Icon::Exclamation);
        QVERIFY(h.messages().shown[0].text.startsWith(
            QStringLiteral("Your bookmarks could not be written to the settings file.")));
        QCOMPARE(menu(h.window()), QStringList{"3:1 Kept"});
    }

    // A settings file with lines the reader takes apart: the bookmark is written all the same,
    // the file as it was is kept beside it, and the reader is told where, once.
    void aSettingsFileThatCannotBeRead() {
        MainHarness h(bookRows());
        const QByteArray earlier = "[Settings]\nMail=@me, you\n";
        {
            // The window is already running, so the odd line gets into the file behind its back
            // and is met when the bookmark is saved. The inner block closes the file first, so
            // that the bytes are on disk by then.
            QFile file(h.settingsPath());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(earlier), earlier.size());
        }
        h.messages().clear();
        addBookmark(h, 4, QStringLiteral("Kept"));
        const QFileInfo settings(h.settingsPath());
        const QStringList kept = settings.dir().entryList(
            {settings.fileName() + QStringLiteral(".unreadable-*")}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        // The copy must match the earlier content byte for byte, including the line that could not
        // be read.
        QCOMPARE(fileText(settings.dir().filePath(kept.first())).toUtf8(), earlier);
        QCOMPARE(h.messages().shown.size(), 1);
        QCOMPARE(h.messages().shown[0].icon, Messages::Icon::Information);
        QCOMPARE(h.messages().shown[0].text,
                 QStringLiteral("The settings file %1 held lines that could not be read. It was "
                                "kept as it was in %2, and the settings were saved without "
                                "those lines.")
                     .arg(h.settingsPath(), settings.dir().filePath(kept.first())));
        QVERIFY(fileText(h.settingsPath()).contains(QStringLiteral("Kept")));

        h.messages().clear();
        // The first save replaced the file with a readable one, so a second save has nothing to
        // set aside: no message, and still one kept copy.
        addBookmark(h, 7, QStringLiteral("Again"));
        QCOMPARE(h.messages().texts(), QStringList());
        QCOMPARE(settings.dir().entryList({QStringLiteral("*.unreadable-*")}).size(), 1);
    }

    // Each row gives the number of bookmarks already held, the description typed and the refusal
    // expected. "Tenth" is a valid description, so in that row only the lack of a free slot can be
    // the reason.
    void addRefusals_data() {
        QTest::addColumn<int>("held");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << 0 << "" << kNoDescription;
        QTest::newRow("blanks only") << 2 << "    " << kNoDescription;
        QTest::newRow("nine held") << 9 << "Tenth" << kFull;
    }
    void addRefusals() {
        QFETCH(int, held);
        QFETCH(QString, description);
        QFETCH(QString, message);
        MainHarness h(bookRows());
        for (int i = 0; i < held; ++i)
            addBookmark(h, 1 + 3 * i, QStringLiteral("Mark %1").arg(i));
        // This is a copy, not a reference, so it keeps the state from before the refused Ok for
        // the comparisons below.
        const auto before = mod().bookmarks;
        const QString fileBefore = fileText(h.settingsPath());
        h.messages().clear();

        controls(h.window()).mnuBookMark[0]->trigger();
        AddBookmarkDialog* d = addDialog(h.window());
        d->txtAddBookMark->setText(description);
        d->cmdAddBookMark[0]->click();

        QCOMPARE(h.messages().texts(), QStringList{message});
        QCOMPARE(h.messages().shown[0].icon, Messages::Icon::Information);
        // A refused Ok leaves the dialog open, and the slots, the file and the menu are as they
        // were.
        QVERIFY(isOpen(d));
        QVERIFY(mod().bookmarks == before);
        QCOMPARE(fileText(h.settingsPath()), fileBefore);
        QCOMPARE(menu(h.window()).size(), qsizetype(held));

        d->cmdAddBookMark[1]->click(); // Cancel
        QVERIFY(!isOpen(d));
        QVERIFY(mod().bookmarks == before);
    }

    // The program ends without its exit (killed, a power cut): the next start has the bookmarks.
    void bookmarksSurviveAnEndWithoutExit() {
        BookFixture book(bookRows());
        QTemporaryDir dir;
        const QString settings = dir.path() + "/vardel.ini";
        // Declared ahead of both starts, so it is still there while their windows are being
        // destroyed.
        FakeMessages messages;
        {
            Start first(settings, book.path());
            controls(first.window).datMain->cursor().findFirst(QStringLiteral("ID = 12"));
            controls(first.window).mnuBookMark[0]->trigger();
            auto* d = addDialog(first.window);
            d->txtAddBookMark->setText(QStringLiteral("No label"));
            d->cmdAddBookMark[0]->click();
            controls(first.window).datMain->cursor().findFirst(QStringLiteral("ID = 20"));
            controls(first.window).mnuBookMark[0]->trigger();
            d = addDialog(first.window);
            d->txtAddBookMark->setText(QStringLiteral("x"));
            d->cmdAddBookMark[0]->click();
            // The window goes without its unload: nothing is written at the end.
        }
        const QString file = fileText(settings);
        QVERIFY(file.contains("BookMarkText1=x"));
        // The font setting is absent, so the general settings were not written and the bookmark
        // keys can only have come from the two Oks.
        QVERIFY(!file.contains("FontName"));

        Start second(settings, book.path());
        QVERIFY(second.loaded);
        // A caption is the label, a blank and the description. The Null label of section 12 is
        // kept as one blank, hence two blanks before "No label".
        QCOMPARE(menu(second.window), (QStringList{"3:  No label", "4:4 x"}));
        // Entry 4 is slot 1, which holds section 20.
        controls(second.window).mnuBookMark[4]->trigger();
        QCOMPARE(controls(second.window).datMain->cursor().current()->id, 20);
    }

    void everyEntryJumps() {
        MainHarness h(bookRows());
        // One-character descriptions must not push the last bookmarks off the menu.
        for (int i = 0; i < 9; ++i)
            addBookmark(h, 3 * i + 2, QString(QChar('a' + i)));
        QCOMPARE(menu(h.window()).size(), 9);
        // The ninth bookmark is section 3 * 8 + 2 = 26, with label 6, and sits in slot 8, which is
        // entry 11.
        QCOMPARE(menu(h.window()).last(), QStringLiteral("11:6 i"));
        // Section 30 has no bookmark, so even the first jump has to move the cursor to pass.
        moveTo(h, 30);
        h.messages().clear();
        for (int entry = 3; entry <= 11; ++entry) {
            controls(h.window()).mnuBookMark[static_cast<size_t>(entry)]->trigger();
            QCOMPARE(currentId(h), 3 * (entry - 3) + 2);
            // The cursor and the page are checked separately, since a jump must also show the text
            // of the section it reaches.
            QVERIFY(h.pageText().startsWith(QStringLiteral("Section %1 text.").arg(currentId(h))));
        }
        QVERIFY(h.messages().texts().isEmpty());
    }

    void jumpUnderAQueryWithoutTheSection() {
        MainHarness h(bookRows());
        addBookmark(h, 7, QStringLiteral("Seven"));
        addBookmark(h, 21, QStringLiteral("Twenty-one"));
        controls(h.window()).cmdQuery[0]->click();
        auto* q = qobject_cast<QueryDialog*>(part<QueryPart>(h.window()).dialog());
        // "Section 2" is also the beginning of "Section 21" and "Section 23", so those two are in
        // the selection while section 7 is not.
        q->txtQuery[0]->setText(QStringLiteral("Section 2"));
        q->cmdQuery[0]->click();
        QVERIFY(!h.cursor().isWholeTable());
        // Section 23 is selected but not bookmarked, so staying put after the miss and moving on
        // the hit can be told apart.
        moveTo(h, 23);
        h.messages().clear();

        controls(h.window()).mnuBookMark[3]->trigger(); // section 7 is not in the selection
        QCOMPARE(h.messages().texts(), QStringList{kMiss});
        QCOMPARE(currentId(h), 23);
        h.messages().clear();
        controls(h.window()).mnuBookMark[4]->trigger();
        QVERIFY(h.messages().texts().isEmpty());
        QCOMPARE(currentId(h), 21);
    }

    void handEditedIdJumpsNowhere() {
        BookFixture book(bookRows());
        QTemporaryDir dir;
        const QString settings = dir.path() + "/vardel.ini";
        {
            SettingsStore store(settings);
            store.setValue("BookMarkText0", "Odd");
            store.setValue("BookMarkSection0", "3");
            store.setValue("BookMarkPage0", "7");
            // Section 13 exists and really has label 3 and page 7. A reading that stopped at the
            // first non-digit would jump there, so the test would notice it.
            store.setValue("BookMarkID0", "13; DROP");
            store.sync();
        }
        FakeMessages messages;
        Start start(settings, book.path());
        QCOMPARE(menu(start.window), QStringList{"3:3 Odd"});
        RecordCursor& cursor = controls(start.window).datMain->cursor();
        cursor.findFirst(QStringLiteral("ID = 4"));
        messages.clear();
        controls(start.window).mnuBookMark[3]->trigger();
        QCOMPARE(messages.texts(), QStringList{kMiss});
        // The menu still lists the bookmark, but choosing it gives the message and leaves the
        // cursor where it was.
        QCOMPARE(cursor.current()->id, 4);
    }

    void editorOkKeepsWhatItDidNotList() {
        // The menu lists a bookmark whose ID was edited by hand; the editor cannot list it, so
        // its Ok must leave it alone, also when the reader changed another row.
        BookFixture book(bookRows());
        QTemporaryDir dir;
        const QString settings = dir.path() + "/vardel.ini";
        {
            SettingsStore store(settings);
            store.setValue("BookMarkText0", "Mine");
            store.setValue("BookMarkSection0", "1");
            store.setValue("BookMarkPage0", "2");
            store.setValue("BookMarkID0", "4");
            store.setValue("BookMarkText1", "Odd");
            store.setValue("BookMarkSection1", "3");
            store.setValue("BookMarkPage1", "7");
            store.setValue("BookMarkID1", "13; DROP");
            store.sync();
        }
        FakeMessages messages;
        Start start(settings, book.path());
        QCOMPARE(menu(start.window), (QStringList{"3:1 Mine", "4:3 Odd"}));

        controls(start.window).mnuBookMark[1]->trigger();
        BookmarkEditor* e = editor(start.window);
        QVERIFY(isOpen(e));
        // The odd bookmark in slot 1 has no visible row, so the reader can neither edit nor clear
        // it here.
        QVERIFY(!e->txtBookmark[1]->isVisible());
        // In the editor button 1 is Ok and button 0 is Cancel, the reverse of the Add dialog.
        e->cmdBookmark[1]->click();
        QCOMPARE(menu(start.window), (QStringList{"3:1 Mine", "4:3 Odd"}));
        // A fresh store reads the value back from disk, so the check does not rest on what the
        // running program holds in memory.
        QCOMPARE(SettingsStore(settings).value("BookMarkID1"), QStringLiteral("13; DROP"));

        controls(start.window).mnuBookMark[1]->trigger();
        e = editor(start.window);
        e->cmdClear[0]->click();
        e->cmdBookmark[1]->click();
        // Clearing the first row frees slot 0, and the unlisted bookmark moves up into it with its
        // ID text unchanged.
        QCOMPARE(mod().bookmarks[0], (Bookmark{"Odd", "3", "7", "13; DROP"}));
        QCOMPARE(menu(start.window), QStringList{"3:3 Odd"});
    }

    // There are two ways to drop a row, the Clear button and an emptied description, and both must
    // end in the same slots.
    void editorPacksTheKeptRows_data() {
        QTest::addColumn<bool>("withClear");
        QTest::newRow("Clear") << true;
        QTest::newRow("description emptied") << false;
    }
    void editorPacksTheKeptRows() {
        QFETCH(bool, withClear);
        MainHarness h(bookRows());
        const int ids[] = {3, 7, 12, 18, 25};
        for (int i = 0; i < 5; ++i)
            addBookmark(h, ids[i], QStringLiteral("Mark %1").arg(i));
        h.messages().clear();

        controls(h.window()).mnuBookMark[1]->trigger();
        BookmarkEditor* e = editor(h.window());
        QVERIFY(isOpen(e));
        QVERIFY(h.messages().texts().isEmpty());
        for (int r = 0; r < 9; ++r) {
            QCOMPARE(e->txtBookmark[r]->isVisible(), r < 5);
            QCOMPARE(e->lblSection[r]->isVisible(), r < 5);
            QCOMPARE(e->cmdClear[r]->isVisible(), r < 5);
            // The ID boxes are never shown, yet they carry each row's ID, as the check on row 3
            // further down shows.
            QVERIFY(!e->txtID[r]->isVisible());
        }
        QCOMPARE(e->lblSection[2]->text(), QStringLiteral(" ")); // Null label
        QCOMPARE(e->Label1[2]->text(), QStringLiteral("6"));
        QCOMPARE(e->txtBookmark[3]->text(), QStringLiteral("Mark 3"));
        QCOMPARE(e->txtID[3]->text(), QStringLiteral("18"));
        QVERIFY(e->lblSection[0]->font().bold());
        QCOMPARE(e->lblSection[0]->palette().color(QPalette::WindowText), QColor(Qt::red));

        if (withClear) {
            e->cmdClear[2]->click();
            QVERIFY(!e->txtBookmark[2]->isVisible());
            QVERIFY(!e->cmdClear[2]->isVisible());
            // Clear hides the row and empties its label at once, while the slots and the menu wait
            // for Ok.
            QCOMPARE(e->lblSection[2]->text(), QString());
        } else {
            e->txtBookmark[2]->setText(QString());
        }
        e->txtBookmark[4]->setText(QStringLiteral(" Last, edited "));
        // Nothing changes before Ok.
        QCOMPARE(mod().bookmarks[2].text, QStringLiteral("Mark 2"));
        QCOMPARE(menu(h.window()).size(), 5);

        e->cmdBookmark[1]->click();
        QVERIFY(!isOpen(e));
        // With row 2 gone, slot 3 moves to slot 2 and slot 4 to slot 3, each with its own label,
        // page and ID.
        QCOMPARE(mod().bookmarks[2], (Bookmark{"Mark 3", "4", "9", "18"}));
        // Unlike the Add dialog, the editor keeps the blanks around the description.
        QCOMPARE(mod().bookmarks[3], (Bookmark{" Last, edited ", "5", "13", "25"}));
        // A free slot has empty texts and the ID "-1". It is written to the file as well, so the
        // old fifth bookmark does not come back at the next start.
        QCOMPARE(mod().bookmarks[4], (Bookmark{"", "", "", "-1"}));
        QCOMPARE(menu(h.window()),
                 (QStringList{"3:1 Mark 0", "4:2 Mark 1", "5:4 Mark 3", "6:5  Last, edited "}));
        const QString file = fileText(h.settingsPath());
        QVERIFY(file.contains("BookMarkID2=18"));
        QVERIFY(file.contains("BookMarkID4=-1"));

        addBookmark(h, 30, QStringLiteral("Next"));
        // The next bookmark goes into the first free slot, which is slot 4 after packing and
        // therefore entry 7 in the menu.
        QCOMPARE(mod().bookmarks[4].id, QStringLiteral("30"));
        QCOMPARE(menu(h.window()).last(), QStringLiteral("7:6 Next"));
    }

    void editorCancelChangesNothing() {
        MainHarness h(bookRows());
        addBookmark(h, 3, QStringLiteral("One"));
        addBookmark(h, 5, QStringLiteral("Two"));
        const auto before = mod().bookmarks;
        const QString fileBefore = fileText(h.settingsPath());
        controls(h.window()).mnuBookMark[1]->trigger();
        BookmarkEditor* e = editor(h.window());
        // One row is cleared and the other edited, so Cancel has both kinds of change to throw
        // away.
        e->cmdClear[0]->click();
        e->txtBookmark[1]->setText(QStringLiteral("Changed"));
        e->cmdBookmark[0]->click();
        QVERIFY(!isOpen(e));
        QVERIFY(mod().bookmarks == before);
        QCOMPARE(fileText(h.settingsPath()), fileBefore);
    }

    void emptyEditorSaysSo() {
        MainHarness h(bookRows());
        h.messages().clear();
        controls(h.window()).mnuBookMark[1]->trigger();
        QCOMPARE(h.messages().texts(),
                 QStringList{QStringLiteral(
                     " There are no Bookmarks to edit/remove. Please add at least one.")});
        BookmarkEditor* e = editor(h.window());
        // The message does not stop the editor: it still opens, with none of its nine rows
        // visible.
        QVERIFY(isOpen(e));
        for (int r = 0; r < 9; ++r)
            QVERIFY(!e->txtBookmark[r]->isVisible());
    }

    // A bookmark added while the editor is open must survive the editor's Ok.
    void addWhileTheEditorIsOpen() {
        MainHarness h(bookRows());
        addBookmark(h, 3, QStringLiteral("One"));
        controls(h.window()).mnuBookMark[1]->trigger();
        BookmarkEditor* e = editor(h.window());
        // The editor stays open through this. It has to take up the new bookmark as its second
        // row, because its Ok writes the slots from what it holds.
        addBookmark(h, 9, QStringLiteral("Two"));
        QVERIFY(e->txtBookmark[1]->isVisible());
        QCOMPARE(e->txtBookmark[1]->text(), QStringLiteral("Two"));
        e->cmdBookmark[1]->click();
        QCOMPARE(menu(h.window()), (QStringList{"3:1 One", "4:2 Two"}));
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated moc
// code has to be included after it.
ORV_TEST_MAIN(TestBookmarks)
#include "tst_bookmarks.moc"
