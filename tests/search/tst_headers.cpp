// The headers index: its lines, the 500-line limit, both captions, the cursor and page kept,
// opening and closing, the 16-bit IDs, a cursor failure during the fill, and keeping the front.
#include "base/Module.h"
#include "book/DataControl.h"
#include "search/HeadersWindow.h"
#include "support/MainHarness.h"
#include "support/TestMain.h"
#include "support/WriteLock.h"
#include "ui/TextBox.h"

#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStyledItemDelegate>

using namespace orv;
using namespace orv::test;

namespace {

// Sections 3, 5, 8 and 11 of twelve hold an "x"; the others do not.
std::vector<Row> queryBook() {
    std::vector<Row> rows;
    for (int id = 1; id <= 12; ++id) {
        const bool box = id == 3 || id == 5 || id == 8 || id == 11;
        // Pages run ten ahead of the IDs, so a line that showed the ID in place of the page would
        // be noticed.
        rows.push_back({id, 10 + id, QStringLiteral("1"),
                        (box ? QStringLiteral("Box %1.") : QStringLiteral("Plain %1.")).arg(id)});
    }
    return rows;
}

// The line simpleRows() gives a section: pages rise every two sections.
QString simpleLine(int id) {
    // The whole-number division pairs the sections: IDs 5 and 6 both give page 3. The fourth dot
    // in the line is the full stop of the body itself.
    return QStringLiteral(" Page: %1  Section %2 text....").arg(1 + (id - 1) / 2).arg(id);
}

// Another window that keeps the front for itself, as the query dialog does.
class FrontKeeper : public Form {
public:
    FrontKeeper() : Form(QStringLiteral("frmKeeper")) { resize(200, 100); }
    bool holdsFront() const override { return true; }
};

struct Index : MainHarness {
    explicit Index(const std::vector<Row>& rows, int perPage = 4) : MainHarness(rows) {
        controls(window()).mnuPara[static_cast<size_t>(perPage)]->trigger();
        messages().clear();
    }
    void goTo(int id) { cursor().findFirst(QStringLiteral("ID = ") + QString::number(id)); }
    // The query for "x": sections 3, 5, 8 and 11.
    void query() {
        if (!runQuery({QStringLiteral("x")}) || cursor().recordCount() != 4)
            qWarning("the query did not select the four sections");
        messages().clear();
    }
    HeadersWindow* index() {
        return qobject_cast<HeadersWindow*>(part<HeadersPart>(window()).index());
    }
    HeadersWindow* open() {
        controls(window()).cmdGoTo->click();
        if (HeadersWindow* w = index()) {
            if (!QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }))
                qWarning("the headers index did not become active");
            return w;
        }
        return nullptr;
    }
    // Whether the index has closed and the main window has let go of it.
    bool closed() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !part<HeadersPart>(window()).index();
    }
    qint64 id() { return cursor().current()->id; }
    bool flagsClear() {
        return !window().pageFlags().rendering && !window().pageFlags().syncingSection;
    }
};

QStringList lines(const HeadersWindow* w) {
    QStringList list;
    for (int i = 0; i < w->lstAll->count(); ++i)
        list << w->lstAll->item(i)->text();
    return list;
}

// The IDs the index keeps beside its lines, copied into a QList to be compared with range().
QList<qint64> ids(const HeadersWindow* w) {
    QList<qint64> list;
    for (const qint64 id : w->headerIds())
        list << id;
    return list;
}

// Both ends are included: range(9, 20) has 12 entries.
QList<qint64> range(int first, int last) {
    QList<qint64> list;
    for (int id = first; id <= last; ++id)
        list << id;
    return list;
}

QString wholeBookCaption(int n) {
    return QStringLiteral("All headers from current page onward (%1 displayed)").arg(n);
}

} // namespace

class TestHeaders : public QObject {
    Q_OBJECT

private slots:
    void lineOfASection_data() {
        QTest::addColumn<QVariant>("body");
        QTest::addColumn<QString>("line");
        const QString seventy = QStringLiteral("0123456789").repeated(7);
        // Shows the order of the two steps. Cutting to 70 first would count the three blanks and
        // leave only 67 digits.
        QTest::newRow("cut to 70 after the blanks go")
            << QVariant(QStringLiteral("   ") + seventy + QStringLiteral("TAIL  "))
            << QStringLiteral(" Page: 12  ") + seventy + QStringLiteral("...");
        // The dots are added even when nothing was cut, so a body that ends in a full stop shows
        // four.
        QTest::newRow("short body whole") << QVariant(QStringLiteral("Short body."))
                                          << QStringLiteral(" Page: 12  Short body....");
        QTest::newRow("blanks around a short body") << QVariant(QStringLiteral("  Short body.   "))
                                                    << QStringLiteral(" Page: 12  Short body....");
        // The tab at the front stays, while the blank at the end goes.
        QTest::newRow("only blanks are trimmed")
            << QVariant(QStringLiteral("\tTabbed. ")) << QStringLiteral(" Page: 12  \tTabbed....");
        // A null body is listed like an empty one, as the page and the dots alone.
        QTest::newRow("null body") << QVariant() << QStringLiteral(" Page: 12  ...");
        QTest::newRow("line break kept in the line")
            << QVariant(QStringLiteral("Orvanel\r\nSayings."))
            << QStringLiteral(" Page: 12  Orvanel\r\nSayings....");
        // The book keeps UTF-8; the line still counts 70 UTF-16 units, as the page shows them.
        const QString accented = QStringLiteral("\u00e9\u20ac").repeated(40);
        // The 80 characters take 200 bytes in UTF-8. The first 70 take 175, so a cut that counted
        // bytes would come out too short.
        QTest::newRow("two- and three-byte characters")
            << QVariant(accented) << QStringLiteral(" Page: 12  ") + accented.left(70) + "...";
        const QString wide = QStringLiteral("\U0001F600").repeated(40);
        // Each of the 40 characters takes two UTF-16 units, so 70 units are 35 whole characters
        // and no pair is split.
        QTest::newRow("characters of two units")
            << QVariant(wide) << QStringLiteral(" Page: 12  ") + wide.left(70) + "...";
        // The cut falls exactly where the accented characters begin, so the line has to end before
        // the first of them.
        QTest::newRow("plain opening, accents after it")
            << QVariant(seventy + accented) << QStringLiteral(" Page: 12  ") + seventy + "...";
        // The opening of this body is mostly blanks. They have to go before the dots are added,
        // however many there are.
        QTest::newRow("blanks after a short opening")
            << QVariant(QStringLiteral("Short.") + QString(300, QLatin1Char(' ')))
            << QStringLiteral(" Page: 12  Short....");
    }
    void lineOfASection() {
        QFETCH(QVariant, body);
        QFETCH(QString, line);
        Index h({{1, 11, QStringLiteral("1"), QStringLiteral("Before.")},
                 {2, 12, QStringLiteral("1"), body},
                 {3, 13, QStringLiteral("1"), QStringLiteral("After.")}});
        // The index starts at the cursor's section, so the one before it must not be listed.
        h.goTo(2);
        HeadersWindow* w = h.open();
        QVERIFY(w);
        QCOMPARE(lines(w), (QStringList{line, QStringLiteral(" Page: 13  After....")}));
        QCOMPARE(ids(w), (QList<qint64>{2, 3}));
        // The list shows the line on one line: a line break shows as a blank.
        QString shown = line;
        // A line break is two characters and so becomes two blanks.
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("  "));
        auto* rows = qobject_cast<QStyledItemDelegate*>(w->lstAll->itemDelegate());
        QVERIFY(rows);
        // The item keeps the body's text as it is. Only the delegate replaces the line break when
        // it draws the row.
        QCOMPARE(rows->displayText(w->lstAll->item(0)->data(Qt::DisplayRole), QLocale()), shown);
    }

    // From the page on the screen to the end of the book; the cursor, the page and the flags are
    // left as they were, and no page is shown while the fill walks.
    void listsFromThePageOnward_data() {
        QTest::addColumn<int>("start");
        QTest::newRow("first section") << 1;
        QTest::newRow("middle of the book") << 9;
        QTest::newRow("last section") << 20;
    }
    void listsFromThePageOnward() {
        QFETCH(int, start);
        Index h(BookFixture::simpleRows(20));
        h.goTo(start);
        const QString page = h.pageText();
        const QString caption = h.caption();
        controls(h.window())
            .txtMain->select(3, 4); // showing a page again would drop this selection

        HeadersWindow* w = h.open();
        QVERIFY(w);
        QStringList expected;
        for (int id = start; id <= 20; ++id)
            expected << simpleLine(id);
        QCOMPARE(lines(w), expected);
        QCOMPARE(ids(w), range(start, 20));
        QCOMPARE(w->windowTitle(), wholeBookCaption(21 - start));
        QCOMPARE(w->lstAll->currentRow(), 0);
        QVERIFY(w->lstAll->item(0)->isSelected());

        QCOMPARE(h.id(), start);
        QCOMPARE(h.pageText(), page);
        QCOMPARE(h.caption(), caption);
        QCOMPARE(controls(h.window()).txtMain->selStart(), 3);
        QCOMPARE(controls(h.window()).txtMain->selLength(), 4);
        QVERIFY(h.flagsClear());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(h.messages().shown.isEmpty());
    }

    void atMostFiveHundredLines_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("count");
        // From 51 to 600 there are 550 sections, so the limit cuts the last 50.
        QTest::newRow("more than 500 follow") << 51 << 500;
        // From 101 to 600 there are exactly 500: the limit is reached but drops nothing.
        QTest::newRow("exactly 500 to the end") << 101 << 500;
        QTest::newRow("499 to the end") << 102 << 499;
    }
    void atMostFiveHundredLines() {
        QFETCH(int, start);
        QFETCH(int, count);
        Index h(BookFixture::simpleRows(600));
        h.goTo(start);
        HeadersWindow* w = h.open();
        QVERIFY(w);
        // The limit keeps the sections nearest to the start. From 51 the list ends at 550.
        QCOMPARE(ids(w), range(start, start + count - 1));
        QCOMPARE(w->lstAll->count(), count);
        QCOMPARE(w->windowTitle(), wholeBookCaption(count));
        QCOMPARE(h.id(), start);
        QVERIFY(h.flagsClear());
    }

    // The selection from its first section whatever page is shown; the first line is selected,
    // so "&Go to this text" goes there at once.
    void listsTheQueryFromItsFirstSection_data() {
        QTest::addColumn<int>("shown");
        QTest::newRow("first of the selection shown") << 3;
        QTest::newRow("last of the selection shown") << 11;
    }
    void listsTheQueryFromItsFirstSection() {
        QFETCH(int, shown);
        Index h(queryBook(), 1);
        h.query();
        h.goTo(shown);
        const QString page = h.pageText();

        HeadersWindow* w = h.open();
        QVERIFY(w);
        QCOMPARE(lines(w), (QStringList{QStringLiteral(" Page: 13  Box 3...."),
                                        QStringLiteral(" Page: 15  Box 5...."),
                                        QStringLiteral(" Page: 18  Box 8...."),
                                        QStringLiteral(" Page: 21  Box 11....")}));
        QCOMPARE(w->windowTitle(), QStringLiteral("Headers from your 'Query' (4 displayed)"));
        QCOMPARE(h.id(), shown);
        QCOMPARE(h.pageText(), page);
        QVERIFY(h.flagsClear());
        QVERIFY(h.window().queryInForce());

        w->cmdOk->click();
        QCOMPARE(h.id(), 3);
        QCOMPARE(h.pageText(), QStringLiteral("Box 3.\r\n\r\n"));
        QVERIFY(h.closed());
    }

    void openingALineShowsItsPage_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("go button") << "button";
        QTest::newRow("enter in the list") << "enter";
        QTest::newRow("double-click") << "double-click";
    }
    void openingALineShowsItsPage() {
        QFETCH(QString, how);
        Index h(BookFixture::simpleRows(20), 2);
        HeadersWindow* w = h.open();
        QVERIFY(w);
        // The list starts at section 1, so row 5 is section 6.
        w->lstAll->setCurrentRow(5);
        if (how == QLatin1String("button")) {
            w->cmdOk->click();
        } else if (how == QLatin1String("enter")) {
            w->lstAll->setFocus();
            // The line opens when the key comes up.
            QTest::keyPress(w->lstAll, Qt::Key_Return);
            // Nothing may happen on the key press yet: the section is unchanged and the index
            // still open.
            QCOMPARE(h.id(), 1);
            QVERIFY(w->isVisible());
            QTest::keyRelease(w->lstAll, Qt::Key_Return);
        } else {
            QListWidget* list = w->lstAll;
            const QPoint at = list->visualItemRect(list->item(5)).center();
            // The first click of the two, then the double-click itself.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            // A single click selects the line without opening it.
            QCOMPARE(h.id(), 1);
            QVERIFY(w->isVisible());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        }
        QCOMPARE(h.id(), 6);
        // With two sections to a page the chosen one comes first and section 7 follows. Their
        // pages are 3 and 4, as the caption says.
        QCOMPARE(h.pageText(), QStringLiteral("Section 6 text.\r\n\r\nSection 7 text.\r\n\r\n"));
        QCOMPARE(h.caption(), QStringLiteral("Orvanel - Section: 2  pp.3-4"));
        QVERIFY(h.closed());
        QVERIFY(h.messages().shown.isEmpty());
    }

    void leavingWithoutOpening_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("close button") << "close" << false;
        QTest::newRow("escape") << "escape" << false;
        QTest::newRow("go with no line selected") << "unselected" << true;
    }
    void leavingWithoutOpening() {
        QFETCH(QString, how);
        QFETCH(bool, staysOpen);
        Index h(BookFixture::simpleRows(20));
        h.goTo(5);
        const QString page = h.pageText();
        const QString caption = h.caption();
        HeadersWindow* w = h.open();
        QVERIFY(w);
        // Row 3 is section 8, not the section shown, so opening it by mistake would change the ID
        // and the page.
        w->lstAll->setCurrentRow(3);
        if (how == QLatin1String("close")) {
            w->cmdAll->click();
        } else if (how == QLatin1String("escape")) {
            QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(w));
            QTest::keyClick(w->lstAll, Qt::Key_Escape);
        } else {
            // The current row stays where it is and only the selection goes. Neither the button
            // nor Enter may then open anything.
            w->lstAll->clearSelection();
            w->cmdOk->click();
            QTest::keyClick(w->lstAll, Qt::Key_Return);
        }
        QCOMPARE(h.id(), 5);
        QCOMPARE(h.pageText(), page);
        QCOMPARE(h.caption(), caption);
        // closed() also carries out a pending deletion, so it is called once, after the section,
        // page and caption were compared.
        QCOMPARE(!h.closed(), staysOpen);
    }

    // Built once per opening: while open it only comes to the front; a new opening lists from
    // the cursor's place at that moment.
    void oneIndexFilledPerOpening() {
        Index h(BookFixture::simpleRows(20));
        h.goTo(5);
        controls(h.window()).cmdGoTo->click();
        QPointer<HeadersWindow> w = h.index();
        QVERIFY(w);
        QCOMPARE(w->lstAll->count(), 16);
        h.goTo(9);
        controls(h.window()).mnuView[1]->trigger(); // View, Headers Index...
        QCOMPARE(h.index(), w.data());
        QCOMPARE(w->lstAll->count(), 16);
        w->cmdAll->click();
        QVERIFY(h.closed());
        QVERIFY(!w);
        QTest::keySequence(&h.window(), QKeySequence(Qt::CTRL | Qt::Key_H));
        QVERIFY(h.index());
        QCOMPARE(ids(h.index()), range(9, 20));
    }

    void emptyBookGivesAnEmptyIndex() {
        Index h({});
        HeadersWindow* w = h.open();
        QVERIFY(w);
        QCOMPARE(w->lstAll->count(), 0);
        // With nothing to list, the caption stays the one from the design, without a count.
        QCOMPARE(w->windowTitle(), QStringLiteral("All Headers"));
        QVERIFY(h.flagsClear());
        w->cmdOk->click(); // nothing to open
        QVERIFY(!h.closed());
    }

    // Each line keeps its section's whole ID: IDs beyond 16 and 32 bits list and open exactly.
    void wideIds() {
        const QList<qint64> book{-40000, 1, 32768, 1099511627783};
        std::vector<Row> rows;
        for (int i = 0; i < book.size(); ++i)
            rows.push_back(
                {book[i], i + 1, QStringLiteral("1"), QStringLiteral("Body %1.").arg(book[i])});
        Index h(rows, 1);
        controls(h.window()).cmdGoTo->click();
        HeadersWindow* w = h.index();
        QVERIFY(w);
        QCOMPARE(ids(w), book);
        w->lstAll->setCurrentRow(3);
        w->cmdOk->click();
        QCOMPARE(h.id(), 1099511627783);
        QCOMPARE(h.pageText(), QStringLiteral("Body 1099511627783.\r\n\r\n"));
        QVERIFY(h.messages().shown.isEmpty());
    }

    // A note that cannot be written stops the walk at its first move. The index opens with the
    // lines so far under its design caption and the whole book is asked for again; while the
    // file stays locked that refresh is refused too and the reader stays where he was.
    void failedMoveDuringTheFill_data() {
        QTest::addColumn<bool>("underQuery");
        QTest::addColumn<bool>("letGo");
        QTest::addColumn<int>("lineCount");
        QTest::newRow("file stays locked") << false << false << 1;
        QTest::newRow("lock let go after the refusal") << false << true << 1;
        QTest::newRow("under a query, lock let go") << true << true << 0;
    }
    void failedMoveDuringTheFill() {
        QFETCH(bool, underQuery);
        QFETCH(bool, letGo);
        QFETCH(int, lineCount);
        Index h(queryBook(), 1);
        if (underQuery)
            h.query();
        h.goTo(5);
        const QString page = h.pageText();
        controls(h.window()).txtNote->setPlainText(QStringLiteral("Keep me"));
        int refusals = 0;
        {
            WriteLock lock(h.book().path());
            if (letGo)
                h.cursor().setWriteFailureHandler([&](const QString&) {
                    ++refusals;
                    lock.release();
                });
            HeadersWindow* w = h.open();
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), QStringLiteral("All Headers"));
            QCOMPARE(w->lstAll->count(), lineCount);
            QCOMPARE(ids(w), lineCount ? QList<qint64>{5} : QList<qint64>{});
            QVERIFY(h.flagsClear());
            QCOMPARE(h.cursor().recordSource(), QStringLiteral("tblMain"));
            QCOMPARE(h.window().queryInForce(), underQuery);
            if (letGo) {
                QCOMPARE(refusals, 1);
                QCOMPARE(h.cursor().recordCount(), 12);
                QCOMPARE(h.id(), 1);
                QCOMPARE(h.pageText(), QStringLiteral("Plain 1.\r\n\r\n"));
                QCOMPARE(h.book().storedNote(5).toString(), QStringLiteral("Keep me"));
            } else {
                QVERIFY(!h.messages().shown.isEmpty());
                for (const FakeMessages::Shown& shown : h.messages().shown) {
                    QCOMPARE(shown.icon, Messages::Icon::Exclamation);
                    QVERIFY(shown.text.startsWith(QStringLiteral("Your note was not saved.")));
                }
                QCOMPARE(h.id(), 5);
                QCOMPARE(h.pageText(), page);
                QCOMPARE(controls(h.window()).txtNote->text(), QStringLiteral("Keep me"));
            }
        }
        if (!letGo)
            QVERIFY(h.book().storedNote(5).isNull());
    }

    void clickingTheMainWindowBringsTheIndexBack() {
        Index h(BookFixture::simpleRows(20));
        HeadersWindow* w = h.open();
        QVERIFY(w);
        QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(w));
        h.window().activateWindow();
        // Activation arrives through the event loop, so the beep and the return of the index are
        // waited for.
        QTRY_COMPARE(h.messages().beeps, 1);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(w));
        // Gives a second round of activation the chance to show itself. The two windows must not
        // go on taking the front from each other.
        QCoreApplication::processEvents();
        QCOMPARE(h.messages().beeps, 1);
        QVERIFY(w->isVisible());
    }

    // Another window that keeps the front for itself is left in front, without a beep.
    void yieldsToAWindowThatKeepsTheFront() {
        Index h(BookFixture::simpleRows(20));
        HeadersWindow* w = h.open();
        QVERIFY(w);
        FrontKeeper keeper;
        keeper.show();
        keeper.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&keeper));
        // Lets any reaction of the index to losing the front run before the keeper is checked to
        // be still active.
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&keeper));
        QCOMPARE(h.messages().beeps, 0);
        QVERIFY(w->isVisible());
    }
};

ORV_TEST_MAIN(TestHeaders)
#include "tst_headers.moc"
