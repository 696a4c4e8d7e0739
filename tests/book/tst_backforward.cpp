// Back and Forward in the main window: each way the reader jumps is noted, the arrows' steps are
// not, and the View entries, their keys and the mouse's buttons go through the places.
#include "base/Module.h"
#include "book/DataControl.h"
#include "book/GotoDialog.h"
#include "bookmarks/AddBookmarkDialog.h"
#include "notes/NoteSearchWindow.h"
#include "search/HeadersWindow.h"
#include "support/MainHarness.h"
#include "support/TestMain.h"
#include "support/WriteLock.h"
#include "ui/TextBox.h"

#include <algorithm>
#include <QComboBox>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

using namespace orv;
using namespace orv::test;

namespace {

// As the navigation tests' book: sections 7 and 8 begin on page 30, 9 on page 100; section 7
// alone holds "Seven" and a note with "grace".
std::vector<Row> pagedBook() {
    return {
        {1, 1, QStringLiteral("1"), QStringLiteral("One.")},
        {2, 2, QStringLiteral("1"), QStringLiteral("Two.")},
        {3, 5, QStringLiteral("2"), QStringLiteral("Three.")},
        {4, 5, QStringLiteral("2"), QStringLiteral("Four.")},
        {5, 8, QStringLiteral("3"), QStringLiteral("Five.")},
        {6, 12, QStringLiteral("3"), QStringLiteral("Six.")},
        {7, 30, QStringLiteral("4"), QStringLiteral("Seven."), QStringLiteral("grace here")},
        {8, 30, QStringLiteral("4"), QStringLiteral("Eight.")},
        {9, 100, QStringLiteral("5"), QStringLiteral("Nine.")},
    };
}

enum class Jump { Goto, SectionList, Thumb, Find, HeadersIndex, Bookmark, NoteSearch, ResultsRow };

qint64 at(MainHarness& h) {
    return h.cursor().current() ? h.cursor().current()->id : -1;
}

QAction* backEntry(MainWindow& w) {
    return w.findChild<QAction*>(QStringLiteral("mnuViewBack"));
}
QAction* forwardEntry(MainWindow& w) {
    return w.findChild<QAction*>(QStringLiteral("mnuViewForward"));
}

void pressKey(MainHarness& h, Qt::Key key) {
    QTest::keyClick(&h.window().pageText(), key, Qt::AltModifier);
}

void goTo(MainHarness& h, qint64 id) {
    h.cursor().findFirst(QStringLiteral("ID = %1").arg(id));
    QCOMPARE(at(h), id);
}

// The arrow of the data control: a step, never a jump.
void step(MainHarness& h, const char* arrow) {
    auto* button = controls(h.window()).datMain->findChild<QToolButton*>(QLatin1String(arrow));
    QVERIFY(button);
    button->click();
}

// Jumps as the reader does, to section 7.
void jump(MainHarness& h, Jump how) {
    MainWindow& w = h.window();
    switch (how) {
    case Jump::Goto: {
        controls(w).mnuTools[4]->trigger();
        auto* d = qobject_cast<GotoDialog*>(part<NavigationPart>(w).gotoDialog());
        QVERIFY(d);
        d->cmbPage->setEditText(QStringLiteral("30"));
        d->cmdGoto[0]->click();
        break;
    }
    case Jump::SectionList:
        QTest::keyClicks(controls(w).cmbGoto, QStringLiteral("4"));
        break;
    case Jump::Thumb: {
        QScrollBar* bar = controls(w).hsbMain;
        bar->setSliderDown(true);
        bar->setSliderPosition(30);
        bar->setSliderDown(false);
        break;
    }
    case Jump::Find:
        controls(w).txtFind->setText(QStringLiteral("Seven"));
        controls(w).cmdFind[2]->click(); // First
        break;
    case Jump::HeadersIndex: {
        controls(w).mnuView[1]->trigger();
        auto* index = qobject_cast<HeadersWindow*>(part<HeadersPart>(w).index());
        QVERIFY(index);
        const auto row = std::find(index->headerIds().begin(), index->headerIds().end(), 7) -
                         index->headerIds().begin();
        index->lstAll->setCurrentRow(static_cast<int>(row));
        index->openSelected();
        break;
    }
    case Jump::Bookmark:
        controls(w).mnuBookMark[3]->trigger();
        break;
    case Jump::NoteSearch: {
        controls(w).mnuTools[3]->trigger();
        auto* search = qobject_cast<NoteSearchWindow*>(part<NotePart>(w).searchWindow());
        QVERIFY(search);
        search->txtNoteSearch->setText(QStringLiteral("grace"));
        search->cmdNoteSearch[0]->click();
        search->close();
        break;
    }
    case Jump::ResultsRow: {
        w.findChild<QAction*>(QStringLiteral("mnuViewResults"))->trigger();
        controls(w).txtFind->setText(QStringLiteral("Seven"));
        auto* list = w.findChild<QListView*>(QStringLiteral("lstResults"));
        QVERIFY(list);
        QTRY_COMPARE(list->model()->rowCount(), 1);
        list->setCurrentIndex(list->model()->index(0, 0));
        QTest::keyClick(list, Qt::Key_Return);
        break;
    }
    }
    QCOMPARE(at(h), 7);
}

// A bookmark on section 7, added through the dialog as the reader does.
void addBookmarkOnSeven(MainHarness& h) {
    goTo(h, 7);
    controls(h.window()).mnuBookMark[0]->trigger();
    auto* d = qobject_cast<AddBookmarkDialog*>(part<BookmarkPart>(h.window()).addDialog());
    QVERIFY(d);
    d->txtAddBookMark->setText(QStringLiteral("Seven"));
    d->cmdAddBookMark[0]->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestBackForward : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { resetModule(); }

    void everyJumpComesBack_data() {
        QTest::addColumn<Jump>("how");
        QTest::newRow("Goto Page") << Jump::Goto;
        QTest::newRow("section list") << Jump::SectionList;
        QTest::newRow("the scroll bar's thumb let go") << Jump::Thumb;
        QTest::newRow("find First") << Jump::Find;
        QTest::newRow("headers index") << Jump::HeadersIndex;
        QTest::newRow("bookmark") << Jump::Bookmark;
        QTest::newRow("note search") << Jump::NoteSearch;
        QTest::newRow("results row") << Jump::ResultsRow;
    }
    void everyJumpComesBack() {
        QFETCH(Jump, how);
        MainHarness h(pagedBook());
        MainWindow& w = h.window();
        if (how == Jump::Bookmark)
            addBookmarkOnSeven(h);
        goTo(h, 5);
        const QString page = h.pageText();
        const QString caption = h.caption();
        // Nowhere to go yet, though the reader moved: a move by a test or a step is no jump.
        QVERIFY(!backEntry(w)->isEnabled());
        QVERIFY(!forwardEntry(w)->isEnabled());
        h.messages().clear();
        jump(h, how);
        QVERIFY(backEntry(w)->isEnabled());
        QVERIFY(!forwardEntry(w)->isEnabled());

        pressKey(h, Qt::Key_Left);
        QCOMPARE(at(h), 5);
        QCOMPARE(h.pageText(), page);
        QCOMPARE(h.caption(), caption);
        QVERIFY(!backEntry(w)->isEnabled());
        QVERIFY(forwardEntry(w)->isEnabled());
        pressKey(h, Qt::Key_Right);
        QCOMPARE(at(h), 7);
        QVERIFY(h.messages().shown.isEmpty());
    }

    void stepsAreNoJump() {
        MainHarness h(pagedBook());
        MainWindow& w = h.window();
        step(h, "next");
        controls(w).hsbMain->triggerAction(QAbstractSlider::SliderSingleStepAdd); // page 2
        controls(w).hsbMain->triggerAction(QAbstractSlider::SliderPageStepAdd);   // page 7
        QCOMPARE(at(h), 5);
        // A find that stays on the page shown moves nothing.
        controls(w).txtFind->setText(QStringLiteral("Five"));
        controls(w).cmdFind[0]->click();
        QCOMPARE(at(h), 5);
        QVERIFY(!backEntry(w)->isEnabled());
        pressKey(h, Qt::Key_Left);
        QCOMPARE(at(h), 5);
    }

    // Back keeps where the reader stood, so that Forward comes back there, not where the jump
    // landed; a new jump after Back leaves nothing ahead.
    void forwardComesBackWhereBackWasPressed() {
        MainHarness h(pagedBook());
        MainWindow& w = h.window();
        goTo(h, 5);
        jump(h, Jump::Goto);
        step(h, "next");
        QCOMPARE(at(h), 8);
        backEntry(w)->trigger();
        QCOMPARE(at(h), 5);
        forwardEntry(w)->trigger();
        QCOMPARE(at(h), 8);
        backEntry(w)->trigger();
        jump(h, Jump::Find);
        QVERIFY(!forwardEntry(w)->isEnabled());
        backEntry(w)->trigger();
        QCOMPARE(at(h), 5);
    }

    void mouseButtonsAnywhereOverTheWindow() {
        MainHarness h(pagedBook());
        MainWindow& w = h.window();
        goTo(h, 5);
        jump(h, Jump::Goto);
        QTest::mouseClick(w.pageText().viewport(), Qt::BackButton);
        QCOMPARE(at(h), 5);
        QTest::mouseClick(controls(w).cmdQuery[0], Qt::ForwardButton);
        QCOMPARE(at(h), 7);
    }

    // Back and Forward leave the section, so the note typed there is stored as on any move; one
    // that cannot be stored keeps the reader where the note is, and the way back stays.
    void noteTypedBeforeBack() {
        MainHarness h(pagedBook());
        MainWindow& w = h.window();
        goTo(h, 5);
        jump(h, Jump::Goto);
        controls(w).txtNote->setPlainText(QStringLiteral("Seen on page 30"));
        pressKey(h, Qt::Key_Left);
        QCOMPARE(at(h), 5);
        QCOMPARE(h.book().storedNote(7).toString(), QStringLiteral("Seen on page 30"));

        pressKey(h, Qt::Key_Right);
        QCOMPARE(at(h), 7);
        controls(w).txtNote->setPlainText(QStringLiteral("Keep me"));
        {
            WriteLock lock(h.book().path());
            QVERIFY(lock.held());
            h.messages().clear();
            pressKey(h, Qt::Key_Left);
            QCOMPARE(at(h), 7);
            QCOMPARE(h.messages().shown.size(), 1);
            QVERIFY(h.messages().shown.first().text.startsWith(
                QStringLiteral("Your note was not saved.")));
            QCOMPARE(controls(w).txtNote->toPlainText(), QStringLiteral("Keep me"));
            QVERIFY(backEntry(w)->isEnabled());
        }
        pressKey(h, Qt::Key_Left);
        QCOMPARE(at(h), 5);
        QCOMPARE(h.book().storedNote(7).toString(), QStringLiteral("Keep me"));
        pressKey(h, Qt::Key_Right);
        QCOMPARE(at(h), 7);
    }

    // Under a query the places outside its sections are passed over; UnQuery is a jump of its
    // own, and after it every place counts again.
    void underAQuery() {
        MainHarness h(pagedBook());
        MainWindow& w = h.window();
        goTo(h, 5);
        QVERIFY(h.runQuery({QStringLiteral("n")})); // One, Seven, Nine
        QCOMPARE(at(h), 1);
        jump(h, Jump::Find);
        backEntry(w)->trigger();
        QCOMPARE(at(h), 1);
        // Section 5 is outside the query: nowhere further back.
        QVERIFY(!backEntry(w)->isEnabled());
        forwardEntry(w)->trigger();
        QCOMPARE(at(h), 7);

        controls(w).cmdQuery[1]->click(); // UnQuery: the book's first page
        QCOMPARE(at(h), 1);
        backEntry(w)->trigger();
        QCOMPARE(at(h), 7);
        backEntry(w)->trigger();
        QCOMPARE(at(h), 1);
        backEntry(w)->trigger();
        QCOMPARE(at(h), 5);
        QVERIFY(!backEntry(w)->isEnabled());
    }
};

ORV_TEST_MAIN(TestBackForward)
#include "tst_backforward.moc"
