// The "Search Notes" window as the reader uses it: opened from Tools, First, Next and Previous,
// both messages of a miss with the page put back, the mark in the note pane, literal texts, a
// query's selection, the keys, and the error path.
#include "base/Module.h"
#include "book/DataControl.h"
#include "notes/NoteSearchWindow.h"
#include "search/QueryDialog.h"
#include "support/MainHarness.h"
#include "support/TestMain.h"
#include "support/WriteLock.h"
#include "ui/TextBox.h"

#include <QAction>
#include <QPushButton>
#include <QScreen>

using namespace orv;
using namespace orv::test;

namespace {

// First of the two messages a failed search shows. The second one names the text that was looked
// for.
const QString kMiss = QStringLiteral("No more text found with your attributes.");

// Notes come in three kinds: a null QVariant (2 and 7), a single blank (3 and 8) and real text.
// Changing a note shifts the ids and mark positions expected below. The words Odd and Even in the
// section texts let a query pick out half of the rows.
std::vector<Row> noteRows() {
    return {
        {1, 1, "1", "Odd one.", "Amazing GRACE"},
        {2, 1, "1", "Even two.", QVariant()},
        {3, 2, "1", "Odd three.", " "},
        {4, 2, "2", "Even four.", "It's a*b"},
        {5, 3, "2", "Odd five.", "so, grace at last"},
        {6, 3, "2", "Even six.", "nothing here"},
        {7, 4, "3", "Odd seven.", QVariant()},
        {8, 4, "3", "Even eight.", " "},
    };
}

// Starts a test with the search window already open. Messages raised during setup are dropped, so
// a test counts just those its own steps cause.
struct Searcher : MainHarness {
    Searcher() : MainHarness(noteRows()) {
        controls(window()).mnuPara[1]->trigger();
        controls(window()).mnuTools[3]->trigger();
        messages().clear();
    }
    // Looked up afresh on each call, and null when there is no such window.
    NoteSearchWindow* search() {
        return qobject_cast<NoteSearchWindow*>(part<NotePart>(window()).searchWindow());
    }
    // Button 0 is First, 2 is Next and 3 is Previous. The text is set before the click, so each
    // press searches for exactly what it was given.
    void press(int button, const QString& text) {
        search()->txtNoteSearch->setText(text);
        search()->cmdNoteSearch[static_cast<size_t>(button)]->click();
    }
    // Gives -1 when the cursor has no current section, a value no row uses.
    int id() { return cursor().current() ? cursor().current()->id : -1; }
    // The sections First and then Next bring up, until the first miss.
    QList<int> allFound(const QString& text) {
        // The message list must be empty on entry, or the loop ends at once with no ids. A miss is
        // recognised by its message. The limit of 20, well above the eight rows, ends the loop if
        // Next stops advancing.
        QList<int> ids;
        press(0, text);
        while (messages().shown.isEmpty() && ids.size() < 20) {
            ids << id();
            press(2, text);
        }
        messages().clear();
        return ids;
    }
    int selStart() { return controls(window()).txtNote->selStart(); }
    int selLength() { return controls(window()).txtNote->selLength(); }
};

} // namespace

class TestNoteSearchWindow : public QObject {
    Q_OBJECT

private slots:
    // The pane is switched off first, so that opening the search has to switch it back on, in the
    // menu check mark as well as in the stored setting.
    void opensFromToolsAtTheTopRight() {
        MainHarness h(noteRows());
        MainWindow& w = h.window();
        controls(w).mnuView[2]->trigger(); // note pane off
        QVERIFY(!mod().display.viewNote);

        controls(w).mnuTools[3]->trigger();
        QVERIFY(controls(w).mnuView[2]->isChecked());
        QVERIFY(mod().display.viewNote);
        auto* s = qobject_cast<NoteSearchWindow*>(part<NotePart>(w).searchWindow());
        QVERIFY(s && s->isVisible());
        QCOMPARE(s->windowTitle(), QStringLiteral("Search Notes"));
        const QRect screen = s->screen()->availableGeometry();
        QCOMPARE(s->frameGeometry().right(), screen.right());
        QCOMPARE(s->frameGeometry().top(), screen.top());

        // Again: the same window, and the pane stays on.
        controls(w).mnuTools[3]->trigger();
        QCOMPARE(part<NotePart>(w).searchWindow(), s);
        QVERIFY(mod().display.viewNote);
    }

    void firstNextMissAndPrevious() {
        Searcher f;
        const QString text = QStringLiteral("grace");

        f.press(0, text);
        QCOMPARE(f.id(), 1);
        QVERIFY(f.pageText().startsWith(QStringLiteral("Odd one.")));
        // Only another case in the note: the mark starts at its first character.
        QVERIFY(controls(f.window()).txtNote->hasFocus());
        // Sections match regardless of case, but the mark looks for the exact case. "Amazing
        // GRACE" has no "grace", so the mark falls back to position 0 and keeps the length of the
        // search text.
        QCOMPARE(f.selStart(), 0);
        QCOMPARE(f.selLength(), 5);

        f.press(2, text);
        QCOMPARE(f.id(), 5);
        // In "so, grace at last" the exact text begins after four characters.
        QCOMPARE(f.selStart(), 4);
        QCOMPARE(f.selLength(), 5);
        QVERIFY(f.messages().texts().isEmpty());

        f.press(2, text);
        QCOMPARE(f.messages().texts(),
                 (QStringList{kMiss, QStringLiteral("No more notes contain the text: \n\ngrace")}));
        QCOMPARE(f.messages().shown[1].icon, Messages::Icon::Information);
        // A miss leaves the reader on the last hit, with its page and the normal mouse pointer
        // restored.
        QCOMPARE(f.id(), 5);
        QVERIFY(f.pageText().startsWith(QStringLiteral("Odd five.")));
        QVERIFY(!QApplication::overrideCursor());
        f.messages().clear();

        f.press(3, text);
        QCOMPARE(f.id(), 1);
        QVERIFY(f.messages().texts().isEmpty());
        QVERIFY(f.search()->isVisible());
    }

    // Each row would give another result if its characters acted as wildcards or quotes: "*" must
    // find just the note containing a star, and a doubled apostrophe must not shrink to one. A
    // blank finds notes 3 and 8, but not the null notes.
    void textIsTakenLiterally_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("found");
        QTest::newRow("one blank") << " " << QList<int>{1, 3, 4, 5, 6, 8};
        QTest::newRow("apostrophe and star") << "It's a*b" << QList<int>{4};
        QTest::newRow("star alone") << "*" << QList<int>{4};
        QTest::newRow("doubled quote") << "It''s" << QList<int>{};
        QTest::newRow("question mark") << "?" << QList<int>{};
    }
    void textIsTakenLiterally() {
        QFETCH(QString, text);
        QFETCH(QList<int>, found);
        Searcher f;
        QCOMPARE(f.allFound(text), found);
    }

    void oneBlankMarksTheBlank() {
        Searcher f;
        f.press(0, QStringLiteral("a*"));
        QCOMPARE(f.id(), 4);
        QCOMPARE(f.selStart(), 5);
        QCOMPARE(f.selLength(), 2);
        // First goes to section 1, whose note has a blank between its words. Next then reaches
        // section 3, where the blank is the whole note.
        f.press(0, QStringLiteral(" "));
        f.press(2, QStringLiteral(" "));
        QCOMPARE(f.id(), 3);
        QCOMPARE(f.selStart(), 0);
        QCOMPARE(f.selLength(), 1);
    }

    void onlyTheQuerysSectionsAreSearched() {
        Searcher f;
        controls(f.window()).cmdQuery[0]->click();
        auto* q = qobject_cast<QueryDialog*>(part<QueryPart>(f.window()).dialog());
        q->txtQuery[0]->setText(QStringLiteral("Even"));
        q->cmdQuery[0]->click();
        // Makes sure the query took effect. Of the Even sections, 2 has a null note, which leaves
        // 4, 6 and 8; both "grace" notes are in Odd sections.
        QVERIFY(!f.cursor().isWholeTable());
        f.messages().clear();
        QCOMPARE(f.allFound(QStringLiteral(" ")), (QList<int>{4, 6, 8}));
        QCOMPARE(f.allFound(QStringLiteral("grace")), QList<int>{});
    }

    void emptyTextIsRefused() {
        Searcher f;
        f.cursor().findFirst(QStringLiteral("ID = 6"));
        f.messages().clear();
        f.press(2, QString());
        QCOMPARE(f.messages().texts(),
                 QStringList{QStringLiteral("Please enter text to search for.")});
        QCOMPARE(f.id(), 6);
        // focusWidget() reports the focus inside the window even when that window is not active,
        // so no activation is needed here.
        QCOMPARE(f.search()->focusWidget(), f.search()->txtNoteSearch);
    }

    void enterFindsFirstAndEscCloses() {
        Searcher f;
        // Starting at 7 shows that Enter searches from the beginning and not from the current
        // section.
        f.cursor().findFirst(QStringLiteral("ID = 7"));
        f.search()->txtNoteSearch->setText(QStringLiteral("GRACE"));
        f.search()->activateWindow();
        // Activation arrives through the event loop, so the test waits for it before sending keys.
        QTRY_VERIFY(f.search()->isActiveWindow());
        QTest::keyClick(f.search()->txtNoteSearch, Qt::Key_Return);
        QCOMPARE(f.id(), 1);
        QCOMPARE(f.selStart(), 8); // the exact case further on
        // The hit moved the focus to the note pane, so the search window has to be activated again
        // before Escape.
        f.search()->activateWindow();
        QTRY_VERIFY(f.search()->isActiveWindow());
        QTest::keyClick(f.search()->txtNoteSearch, Qt::Key_Escape);
        // Closing may either remove the window or just hide it; both pass.
        QVERIFY(!f.search() || !f.search()->isVisible());
    }

    // The note being typed is stored before the search; when it cannot be, it stays in the pane
    // and nothing moves.
    void aNoteBeingTypedIsStoredFirst() {
        Searcher f;
        f.cursor().findFirst(QStringLiteral("ID = 7"));
        controls(f.window()).txtNote->setPlainText(QStringLiteral("typed just now"));
        {
            // Holds the book against writing until the end of this block, so storing the note
            // fails inside it and works after it.
            WriteLock lock(f.book().path());
            QVERIFY(lock.held());
            f.messages().clear();
            f.press(0, QStringLiteral("just now"));
            // A single message means the search did not go on to report a miss.
            QCOMPARE(f.messages().shown.size(), 1);
            QVERIFY(
                f.messages().shown[0].text.startsWith(QStringLiteral("Your note was not saved.")));
            QCOMPARE(f.id(), 7);
            QCOMPARE(controls(f.window()).txtNote->text(), QStringLiteral("typed just now"));
            QVERIFY(f.search()->isVisible());
        }
        f.messages().clear();
        f.press(0, QStringLiteral("just now"));
        QVERIFY(f.messages().texts().isEmpty());
        // Row 7 began with a null note, so this hit is possible only if the typed text was stored
        // before the search ran.
        QCOMPARE(f.id(), 7);
        QCOMPARE(f.book().storedNote(7).toString(), QStringLiteral("typed just now"));
        QCOMPARE(f.selStart(), 6);
    }

    void anErrorClosesTheWindow() {
        Searcher f;
        // The book is no longer open under the cursor: the find itself fails.
        f.cursor().setDatabaseName(f.book().folder() + QStringLiteral("/gone.mdb"));
        f.messages().clear();
        NoteSearchWindow* s = f.search();
        f.press(0, QStringLiteral("grace"));
        QCOMPARE(f.messages().shown.size(), 1);
        QCOMPARE(f.messages().shown[0].icon, Messages::Icon::None);
        QVERIFY(
            f.messages().shown[0].text.startsWith(QStringLiteral("Error in Note Search: \n\n")));
        // The fixed opening is 24 characters long, so a longer text proves that a description of
        // the error follows it.
        QVERIFY(f.messages().shown[0].text.size() > 24);
        QVERIFY(!s->isVisible());
    }
};

// The Q_OBJECT class is defined in this source file, so the moc output has to be included after
// it.
ORV_TEST_MAIN(TestNoteSearchWindow)
#include "tst_notesearchwindow.moc"
