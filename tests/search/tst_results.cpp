// The results pane beside the page and the marks of the find text on the page: driven through
// the find box, View, Results and the pane's rows, found by their names.
#include "base/Module.h"
#include "book/BookDatabase.h"
#include "output/CommonDialog.h"
#include "search/HitList.h"
#include "search/ResultsModel.h"
#include "support/MainHarness.h"
#include "support/TestMain.h"
#include "ui/Twips.h"

#include <QFile>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QTemporaryDir>

using namespace orv;
using namespace orv::test;

namespace {

std::vector<Row> resultsBook() {
    return {
        {1, 1, QStringLiteral("1"), QStringLiteral("Grace opens. The word of grace is near.")},
        {2, 2, QStringLiteral("1"), QStringLiteral("Nothing to see.")},
        {3, 3, QStringLiteral("2"), QStringLiteral("A word and word again,\r\nword.")},
        {4, 4, QStringLiteral("2"), QStringLiteral("Nothing here either.")},
        {5, 5, QStringLiteral("3"), QStringLiteral("abcz words of Grace")},
        {6, 6, QStringLiteral("3"), QStringLiteral("Final grace.")},
    };
}

struct Pane : MainHarness {
    explicit Pane(bool shown = true) : MainHarness(resultsBook()) {
        // One section a page, so that each row opens a page of its own.
        controls(window()).mnuPara[1]->trigger();
        if (shown)
            entry()->trigger();
        messages().clear();
    }
    QAction* entry() { return window().findChild<QAction*>(QStringLiteral("mnuViewResults")); }
    QGroupBox* frame() { return window().findChild<QGroupBox*>(QStringLiteral("famResults")); }
    QListView* list() { return window().findChild<QListView*>(QStringLiteral("lstResults")); }
    QString caption() { return window().findChild<QLabel*>(QStringLiteral("lblResults"))->text(); }
    void type(const QString& text, bool wholeWord = false) {
        controls(window()).optFind[wholeWord ? 0 : 1]->setChecked(true);
        controls(window()).txtFind->clear();
        QTest::keyClicks(controls(window()).txtFind, text);
    }
    QStringList rows() {
        QStringList texts;
        const QAbstractItemModel* model = list()->model();
        for (int i = 0; i < model->rowCount(); ++i)
            texts << model->index(i, 0).data().toString();
        return texts;
    }
    int id() { return static_cast<int>(cursor().current()->id); }
    TextBox* page() { return controls(window()).txtMain; }
    // The marks on the page as "start+length", in the page's text.
    QStringList marks() {
        QStringList places;
        for (const QTextEdit::ExtraSelection& mark : page()->extraSelections())
            places << QStringLiteral("%1+%2")
                          .arg(mark.cursor.selectionStart())
                          .arg(mark.cursor.selectionEnd() - mark.cursor.selectionStart());
        return places;
    }
};

} // namespace

class TestResults : public QObject {
    Q_OBJECT

private slots:
    // The list follows every key typed: one row a section with its label, page and first hit,
    // the caption counting sections and hits; Whole Word narrows it; an empty box lists nothing.
    void followsTheFindBox() {
        Pane p;
        QVERIFY(p.frame()->isVisible());
        p.type(QStringLiteral("gr"));
        QCOMPARE(p.rows().size(), 3);
        p.type(QStringLiteral("grace"));
        QCOMPARE(p.caption(), QStringLiteral("3 sections hold “grace” (4 times)"));
        QCOMPARE(p.rows(), (QStringList{QStringLiteral("1  p.1  Grace opens. The word of grace is "
                                                       "near."),
                                        QStringLiteral("3  p.5  abcz words of Grace"),
                                        QStringLiteral("3  p.6  Final grace.")}));
        p.type(QStringLiteral("word"));
        QCOMPARE(p.caption(), QStringLiteral("3 sections hold “word” (5 times)"));
        p.type(QStringLiteral("word"), true);
        QCOMPARE(p.caption(), QStringLiteral("2 sections hold “word” (3 times)"));
        // A line break in the context shows as a blank.
        QCOMPARE(p.rows().last(), QStringLiteral("2  p.3  A word and word again, word."));
        p.type(QStringLiteral("   "));
        QCOMPARE(p.rows(), QStringList());
        QCOMPARE(p.caption(), QString());
        QVERIFY(p.messages().shown.isEmpty());
    }

    // Rows are made only while the pane is shown; shown, it lists what the box holds.
    void hiddenPaneListsNothing() {
        Pane p(false);
        QVERIFY(!p.frame()->isVisible());
        p.type(QStringLiteral("grace"));
        QCOMPARE(p.list()->model()->rowCount(), 0);
        QTest::keyClick(&p.window(), Qt::Key_R, Qt::ControlModifier);
        QVERIFY(p.frame()->isVisible());
        QCOMPARE(p.list()->model()->rowCount(), 3);
        QTest::keyClick(&p.window(), Qt::Key_R, Qt::ControlModifier);
        QVERIFY(!p.frame()->isVisible());
        QCOMPARE(p.list()->model()->rowCount(), 0);
        QVERIFY(!mod().display.viewResults);
    }

    // Enter or a double-click on a row shows its page with the hit selected, and Next goes on
    // from there as after a find.
    void openingARow_data() {
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<bool>("wholeWord");
        QTest::newRow("Enter") << true << false;
        QTest::newRow("double-click") << false << false;
        QTest::newRow("Enter, whole word") << true << true;
    }
    void openingARow() {
        QFETCH(bool, byEnter);
        QFETCH(bool, wholeWord);
        Pane p;
        p.type(QStringLiteral("GRACE"), wholeWord);
        const int row = wholeWord ? 0 : 2; // the last row when all three are listed
        QVERIFY(p.list()->model()->rowCount() > row);
        const QModelIndex index = p.list()->model()->index(row, 0);
        p.list()->setFocus();
        p.list()->setCurrentIndex(index);
        if (byEnter) {
            QTest::keyClick(p.list(), Qt::Key_Return);
        } else {
            QTRY_VERIFY(p.list()->visualRect(index).isValid());
            const QPoint at = p.list()->visualRect(index).center();
            QWidget* rows = p.list()->viewport();
            // The press of a double-click, then its second press as the window system sends it.
            QTest::mouseClick(rows, Qt::LeftButton, {}, at);
            QMouseEvent second(QEvent::MouseButtonDblClick, at, rows->mapToGlobal(at),
                               Qt::LeftButton, Qt::LeftButton, {});
            QApplication::sendEvent(rows, &second);
        }
        const QString needle = findNeedle(QStringLiteral("GRACE"), wholeWord);
        if (wholeWord) {
            // " grace " lies only inside the first section.
            QCOMPARE(p.id(), 1);
            QCOMPARE(p.page()->selStart(), 24);
        } else {
            QCOMPARE(p.id(), 6);
            QCOMPARE(p.page()->selStart(), 6);
        }
        QCOMPARE(p.page()->selText().toLower(), needle.toLower());
        QVERIFY(p.page()->hasFocus());
        const QString section = wholeWord ? QStringLiteral("1") : QStringLiteral("3");
        QVERIFY2(p.window().windowTitle().startsWith(QStringLiteral("Orvanel - Section: ") +
                                                     section + QStringLiteral("  p")),
                 qPrintable(p.window().windowTitle()));
        QVERIFY(p.messages().shown.isEmpty());
    }

    // After a row is opened, Next goes on in its page from the hit, then to the next section.
    void findButtonsGoOnFromARow() {
        Pane p;
        p.type(QStringLiteral("word"));
        QCOMPARE(p.rows().size(), 3);
        p.list()->setFocus();
        p.list()->setCurrentIndex(p.list()->model()->index(1, 0));
        QTest::keyClick(p.list(), Qt::Key_Return);
        QCOMPARE(p.id(), 3);
        QCOMPARE(p.page()->selStart(), 2);
        QPushButton* next = controls(p.window()).cmdFind[0];
        next->click();
        QCOMPARE(p.id(), 3);
        QCOMPARE(p.page()->selStart(), 11);
        next->click();
        QCOMPARE(p.page()->selStart(), 24); // past the CR LF
        next->click();
        QCOMPARE(p.id(), 5);
        QCOMPARE(p.page()->selText(), QStringLiteral("word"));
        QVERIFY(p.messages().shown.isEmpty());
    }

    // A hit past what a page can show is listed; its row shows the page, cut before the hit,
    // with nothing selected rather than the words of the warning where the hit would be.
    void aHitPastThePageLimit() {
        MainHarness h({{1, 1, QStringLiteral("1"), QStringLiteral("First.")},
                       {2, 2, QStringLiteral("2"),
                        QString(31549, QLatin1Char('x')) + QStringLiteral(" grace")}});
        h.window().findChild<QAction*>(QStringLiteral("mnuViewResults"))->trigger();
        QTest::keyClicks(controls(h.window()).txtFind, QStringLiteral("grace"));
        auto* list = h.window().findChild<QListView*>(QStringLiteral("lstResults"));
        QCOMPARE(list->model()->rowCount(), 1);
        list->setFocus();
        list->setCurrentIndex(list->model()->index(0, 0));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(h.cursor().current()->id, 2);
        QCOMPARE(controls(h.window()).txtMain->selLength(), 0);
        QVERIFY(!controls(h.window()).txtMain->text().contains(QLatin1String("grace")));
    }

    // Under a query the list holds the query's sections only; UnQuery lists the whole book.
    void followsTheQuery() {
        Pane p;
        p.type(QStringLiteral("grace"));
        QCOMPARE(p.rows().size(), 3);
        QVERIFY(p.runQuery({QStringLiteral("final")}));
        // The query wrote its term into the box.
        QCOMPARE(controls(p.window()).txtFind->text(), QStringLiteral("final"));
        p.type(QStringLiteral("grace"));
        QCOMPARE(p.caption(), QStringLiteral("1 section holds “grace” (1 time)"));
        controls(p.window()).cmdQuery[1]->click();
        QCOMPARE(p.caption(), QStringLiteral("3 sections hold “grace” (4 times)"));
    }

    // Every place of the text on the page is marked in a colour between the page's own; the
    // marks follow the page and the box, and go when the box is emptied.
    void marksOnThePage() {
        Pane p(false);
        p.type(QStringLiteral("grace"));
        QCOMPARE(p.marks(), (QStringList{"0+5", "25+5"}));
        const DisplaySettings& d = mod().display;
        QCOMPARE(p.page()->extraSelections().first().format.background().color(),
                 colorFromValue(markColorValue(d.foreColor, d.backColor)));
        // The caret stands at the page's start: Next goes to the next section, whose hit is
        // selected, as before, and marked.
        controls(p.window()).cmdFind[0]->click();
        QCOMPARE(p.id(), 5);
        QCOMPARE(p.page()->selStart(), 14);
        QCOMPARE(p.marks(), QStringList{"14+5"});
        controls(p.window()).cmdFind[0]->click();
        QCOMPARE(p.id(), 6);
        QCOMPARE(p.marks(), QStringList{"6+5"});
        p.type(QStringLiteral("word"), true);
        QCOMPARE(p.marks(), QStringList());
        p.type(QStringLiteral("a"));
        QCOMPARE(p.marks(), (QStringList{"3+1", "8+1"}));
        controls(p.window()).txtFind->clear();
        QCOMPARE(p.marks(), QStringList());
    }

    // Across a line break of the page, the mark covers the same characters as the selection.
    void marksAcrossLineBreaks() {
        Pane p(false);
        p.type(QStringLiteral("again"));
        controls(p.window()).cmdFind[2]->click();
        QCOMPARE(p.id(), 3);
        p.type(QStringLiteral("word"));
        // In the box's own text, where CR LF is one character: the last word is at 23.
        QCOMPARE(p.marks(), (QStringList{"2+4", "11+4", "23+4"}));
    }

    // Typed while the rest of the book is read, the list holds what is read so far, and the
    // whole book once it is read.
    void listsTheWholeBookOnceRead() {
        QTemporaryDir dir;
        const QString settings = dir.filePath(QStringLiteral("vardel.ini"));
        QFile file(settings);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Settings]\nViewResults=True\n");
        file.close();
        BookFixture book(BookFixture::simpleRows(40));
        ProgramStart start(settings, onlyPath(book.path()), false);
        QVERIFY(start.loaded);
        // The first page is shown from the opening sections; the rest is read after it paints.
        start.window.show();
        QVERIFY(!start.window.cursor().book()->isComplete());
        QTest::keyClicks(controls(start.window).txtFind, QStringLiteral("section"));
        auto* list = start.window.findChild<QListView*>(QStringLiteral("lstResults"));
        auto* caption = start.window.findChild<QLabel*>(QStringLiteral("lblResults"));
        QVERIFY(list->model()->rowCount() > 0);
        QVERIFY(list->model()->rowCount() < 40);
        QTRY_COMPARE(list->model()->rowCount(), 40);
        QCOMPARE(caption->text(), QStringLiteral("40 sections hold “section” (40 times)"));
    }

    // Shown or hidden is kept in the settings and comes back on the next start.
    void keptAcrossRuns() {
        QTemporaryDir dir;
        const QString settings = dir.filePath(QStringLiteral("vardel.ini"));
        BookFixture book(resultsBook());
        {
            ProgramStart start(settings, onlyPath(book.path()));
            QVERIFY(start.loaded);
            auto* entry = start.window.findChild<QAction*>(QStringLiteral("mnuViewResults"));
            QVERIFY(!entry->isChecked());
            entry->trigger();
            QVERIFY(start.window.unload());
        }
        QVERIFY(storedSettingKeys(settings).contains(QStringLiteral("ViewResults")));
        {
            ProgramStart start(settings, onlyPath(book.path()));
            QVERIFY(start.loaded);
            QVERIFY(
                start.window.findChild<QAction*>(QStringLiteral("mnuViewResults"))->isChecked());
            auto* pane = start.window.findChild<QGroupBox*>(QStringLiteral("famResults"));
            QVERIFY(pane->isVisible());
            QVERIFY(geometryTwips(pane).x() > 0);
        }
    }
};

ORV_TEST_MAIN(TestResults)
#include "tst_results.moc"
