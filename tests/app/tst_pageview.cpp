// The page view: composing a page, its caption, the length limit, the find highlight, and the
// reposition handling of missed finds and empty selections.
#include "base/Module.h"
#include "book/DataControl.h"
#include "book/GotoDialog.h"
#include "book/PageComposer.h"
#include "support/MainHarness.h"
#include "support/TestMain.h"
#include "ui/TextBox.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

using namespace orv;
using namespace orv::test;

namespace {

// Rows give ID, page, section label and text. Pages 38 to 43 leave out 42, and IDs 3 to 6 share
// page 40, so captions can meet a gap, a shared page and both kinds of missing label (null and
// empty). Several tests rely on these exact numbers.
std::vector<Row> captionBook() {
    return {
        {1, 38, QVariant(), QStringLiteral("Null label.")},
        {2, 39, QStringLiteral(""), QStringLiteral("Empty label.")},
        {3, 40, QStringLiteral("3"), QStringLiteral("Three.")},
        {4, 40, QStringLiteral("3"), QStringLiteral("Four.")},
        {5, 40, QStringLiteral("3"), QStringLiteral("Five.")},
        {6, 40, QStringLiteral("3"), QStringLiteral("Six.")},
        {7, 41, QStringLiteral("4"), QStringLiteral("Seven.")},
        {8, 43, QStringLiteral("4"), QStringLiteral("Last.")},
    };
}

} // namespace

// Every test builds its own MainHarness over the rows it needs, then drives the window through its
// cursor, menus and text boxes and reads back the page text, caption and messages.
class TestPageView : public QObject {
    Q_OBJECT

private slots:
    // Sections 1 to 4 lie on pages 38 to 40 and section 5 also starts on page 40, so the range
    // ends at 40. Each section, the last included, is followed by a blank line.
    void firstPageShowsFourSectionsAndRange() {
        MainHarness h(captionBook());
        QVERIFY(h.loaded());
        QCOMPARE(h.pageText(),
                 QStringLiteral("Null label.\r\n\r\nEmpty label.\r\n\r\nThree.\r\n\r\n"
                                "Four.\r\n\r\n"));
        // The range reaches the page of the section after the page; no label on a Null roman.
        QCOMPARE(h.caption(), QStringLiteral("Orvanel  pp.38-40"));
        QCOMPARE(h.cursor().current()->id, 1);
        QVERIFY(!h.window().pageFlags().rendering);
    }

    void caption_data() {
        QTest::addColumn<int>("perPage");
        QTest::addColumn<int>("startId");
        QTest::addColumn<bool>("query");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("sections");
        // Sections 3 to 6 are all on page 40, but section 7, the first one not shown, begins on
        // page 41, hence pp.40-41.
        QTest::newRow("range to the next page")
            << 4 << 3 << false << "Orvanel - Section: 3  pp.40-41" << 4;
        // Only section 3 is shown and section 4 is on page 40 too, so the range shrinks to a
        // single page.
        QTest::newRow("next section on the same page")
            << 1 << 3 << false << "Orvanel - Section: 3  p.40" << 1;
        QTest::newRow("last record alone") << 4 << 8 << false << "Orvanel - Section: 4  p.43" << 1;
        // Sections 7 and 8 are all that is left of the four asked for. With no section after them,
        // the range ends at the last one's own page, 43.
        QTest::newRow("book ends inside the page")
            << 4 << 7 << false << "Orvanel - Section: 4  pp.41-43" << 2;
        QTest::newRow("empty label") << 1 << 2 << false << "Orvanel  pp.39-40" << 1;
        // Same four sections as the first row, but under a query the caption names the page of the
        // first section alone.
        QTest::newRow("query shows one page")
            << 4 << 3 << true << "Orvanel - Section: 3  p.40" << 4;
    }
    void caption() {
        QFETCH(int, perPage);
        QFETCH(int, startId);
        QFETCH(bool, query);
        QFETCH(QString, caption);
        QFETCH(int, sections);
        MainHarness h(captionBook());
        // A query that finds nothing leaves the whole book under the query's rule.
        if (query)
            QVERIFY(h.runQuery({QStringLiteral("zzz")}));
        // Writing the field redraws nothing by itself. The findFirst below moves the cursor, and
        // that composes the page with the new count, so this line has to come first.
        mod().display.paragraphsPerPage = static_cast<qint16>(perPage);
        h.cursor().findFirst(QStringLiteral("ID = %1").arg(startId));
        QCOMPARE(h.caption(), caption);
        // Each composed section ends in one blank line and no body in captionBook holds one, so
        // counting them counts the sections.
        QCOMPARE(h.pageText().count(QStringLiteral("\r\n\r\n")), sections);
        // The cursor, and with it the note pane, stands on the page's first section.
        QCOMPARE(h.cursor().current()->id, startId);
    }

    void longPageIsCutWithWarning_data() {
        // The book keeps its text as UTF-8: characters of one to four bytes, the last one two
        // UTF-16 units, so that the cut falls inside the text's encoding in every way.
        QTest::addColumn<QString>("unit");
        // One column is enough, since the test repeats the unit to about 4000 UTF-16 units a
        // section. The mixed unit is 6 long, which gives 666 repeats, or 3996.
        QTest::newRow("ascii") << QStringLiteral("a");
        QTest::newRow("two bytes") << QStringLiteral("\u00e9");
        QTest::newRow("three bytes") << QStringLiteral("\u20ac");
        QTest::newRow("four bytes") << QStringLiteral("\U0001F600");
        QTest::newRow("mixed") << QStringLiteral("a\u00e9\u20ac\U0001F600 ");
    }
    // Ten sections of about 4000 units make a page of roughly 40,000, well over the limit. Seven
    // whole sections take about 28,000, so the cut falls inside the eighth.
    void longPageIsCutWithWarning() {
        QFETCH(QString, unit);
        std::vector<Row> rows;
        QString composed;
        for (int id = 1; id <= 10; ++id) {
            // The leading ID makes each body different, so a section that is skipped or out of
            // order shows in the comparison.
            const QString body = QString::number(id) + unit.repeated(4000 / unit.size());
            rows.push_back({id, id, QStringLiteral("1"), body});
            composed += body + QStringLiteral("\r\n\r\n");
        }
        MainHarness h(rows);
        controls(h.window()).mnuPara[10]->trigger();
        const QString text = h.pageText();
        const QString warning = QStringLiteral(
            "\r\n\r\n-----------------\r\nWARNING: You requested more than 32,000 characters, "
            "which is more than can be displayed. This output has been truncated to 31500 "
            "characters.");
        // Lengths are counted in UTF-16 units: exactly 31,500 of page text remain, and the warning
        // comes on top of them.
        QCOMPARE(text.size(), 31500 + warning.size());
        QVERIFY(text.endsWith(warning));
        // The page read through the window must equal the limit applied to the whole text composed
        // here, so cutting while composing may not differ from cutting afterwards.
        QCOMPARE(text, limitPageText(composed));
        QVERIFY(!h.window().pageFlags().rendering);
    }

    // The body is 31,496 long because the blank line after a section adds four characters, and
    // 31,496 + 4 lands on the limit.
    void pageAtLimitIsWhole() {
        // 31,500 characters exactly are shown whole.
        const QString body(31500 - 4, QLatin1Char('x'));
        MainHarness h({{1, 1, QStringLiteral("1"), body}});
        QCOMPARE(h.pageText(), body + QStringLiteral("\r\n\r\n"));
    }

    void findTextIsSelected_data() {
        QTest::addColumn<QString>("find");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        // The search ignores case and takes the first hit: "quick" stands at 4 in the first
        // section and again at 26 in the second.
        QTest::newRow("later occurrence, any case") << "QUICK" << 4 << 5;
        // A match at position 0 leaves nothing selected, and the "the" inside "Another", at 21, is
        // not taken instead.
        QTest::newRow("match at the first character") << "the" << 0 << 0;
        // A single character is not highlighted, although "q" occurs at 4.
        QTest::newRow("one character") << "q" << 0 << 0;
    }
    void findTextIsSelected() {
        QFETCH(QString, find);
        QFETCH(int, start);
        QFETCH(int, length);
        MainHarness h({{1, 1, QStringLiteral("1"), QStringLiteral("The quick fox.")},
                       {2, 2, QStringLiteral("1"), QStringLiteral("Another quick one.")}});
        controls(h.window()).txtFind->setText(find);
        controls(h.window()).txtMain->setSelStart(0);
        h.window().showPage();
        QCOMPARE(controls(h.window()).txtMain->selStart(), start);
        QCOMPARE(controls(h.window()).txtMain->selLength(), length);
    }

    void missedFind() {
        MainHarness h(captionBook());
        h.cursor().findFirst(QStringLiteral("ID = 3"));
        const QString before = h.pageText();
        h.messages().clear();

        // While Goto Page seeks, a miss is silent: no page from 44 to the ten after it begins a
        // section, and the page stays.
        controls(h.window()).mnuTools[4]->trigger();
        // QPointer turns null if the dialog is deleted as it closes, so the check after the click
        // accepts a dialog that is either gone or merely hidden.
        QPointer<GotoDialog> dialog =
            qobject_cast<GotoDialog*>(part<NavigationPart>(h.window()).gotoDialog());
        QVERIFY(dialog);
        dialog->cmbPage->setEditText(QStringLiteral("44"));
        dialog->cmdGoto[0]->click();
        QVERIFY(!dialog || !dialog->isVisible());
        QVERIFY(h.messages().shown.isEmpty());
        QCOMPARE(h.cursor().current()->id, 3);
        QCOMPARE(h.pageText(), before);
        QVERIFY(!h.window().pageFlags().seekingPage);

        // Otherwise the miss is reported and the page at the cursor is shown again.
        controls(h.window()).txtMain->showValue(QString());
        // No row lies on page 42, so this misses. The text box was blanked just before, which
        // means the page text can match again only if the miss redraws it.
        h.cursor().findFirst(QStringLiteral("page = 42"));
        QCOMPARE(h.messages().texts(),
                 QStringList{QStringLiteral("No more text found with your attributes.")});
        QCOMPARE(h.messages().shown.first().icon, Messages::Icon::Information);
        QCOMPARE(h.pageText(), before);
    }

    // The query starts from section 5 yet ends on section 1: when nothing matches, the book is
    // reopened from its start and the earlier position is not kept.
    void emptySelectionRestoresBook() {
        MainHarness h(captionBook());
        h.cursor().findFirst(QStringLiteral("ID = 5"));
        QVERIFY(h.runQuery({QStringLiteral("zzz")}));
        QCOMPARE(h.messages().texts(),
                 QStringList{QStringLiteral("There were no paragraphs with the text you chose. Try "
                                            "other text, or less text.")});
        QCOMPARE(h.cursor().recordSource(), QStringLiteral("tblMain"));
        QCOMPARE(h.cursor().recordCount(), 8);
        QCOMPARE(h.cursor().current()->id, 1);
        QVERIFY(h.pageText().startsWith(QStringLiteral("Null label.")));
        QVERIFY(h.window().queryInForce()); // only UnQuery clears it
    }

    // With no rows there is no current section, and loading must still finish, with an empty page
    // and no message.
    void emptyBookShowsNothing() {
        MainHarness h({});
        QVERIFY(h.loaded());
        QCOMPARE(h.pageText(), QString());
        QCOMPARE(h.messages().shown.size(), 0);
    }

    // The arrows move by one record, not by one page: from section 1, next shows sections 2 to 5.
    // At either end a further click leaves the cursor and the page where they are.
    void arrowsMoveThroughTheBook() {
        MainHarness h(captionBook());
        auto* next = controls(h.window()).datMain->findChild<QToolButton*>(QStringLiteral("next"));
        auto* last = controls(h.window()).datMain->findChild<QToolButton*>(QStringLiteral("last"));
        auto* previous =
            controls(h.window()).datMain->findChild<QToolButton*>(QStringLiteral("previous"));
        auto* first =
            controls(h.window()).datMain->findChild<QToolButton*>(QStringLiteral("first"));
        QVERIFY(next && last && previous && first);
        next->click();
        QVERIFY(h.pageText().startsWith(QStringLiteral("Empty label.")));
        QCOMPARE(h.caption(), QStringLiteral("Orvanel  pp.39-40"));
        last->click();
        QCOMPARE(h.pageText(), QStringLiteral("Last.\r\n\r\n"));
        next->click(); // stays on the last record
        QCOMPARE(h.cursor().current()->id, 8);
        QCOMPARE(h.pageText(), QStringLiteral("Last.\r\n\r\n"));
        first->click();
        previous->click(); // stays on the first
        QCOMPARE(h.cursor().current()->id, 1);
        QVERIFY(h.pageText().startsWith(QStringLiteral("Null label.")));
    }

    void displaySettingsAreApplied() {
        MainHarness h(captionBook());
        DisplaySettings display = mod().display;
        display.fontName = QStringLiteral("DejaVu Sans");
        display.fontSize = 17;
        display.fontBold = -1;
        // Colours keep red in the lowest byte and blue in the highest, the reverse of the usual
        // RRGGBB, so 0x0000FF is red.
        display.foreColor = 0x0000FF; // red
        display.backColor = 0x00FF00; // green
        display.paragraphsPerPage = 2;
        part<DisplayPart>(h.window()).change(display);
        // Font and colours go to the main text and the note alike, so both boxes are checked.
        for (TextBox* box : {controls(h.window()).txtMain, controls(h.window()).txtNote}) {
            QCOMPARE(box->font().pointSize(), 17);
            QVERIFY(box->font().bold());
            QCOMPARE(box->font().family(), QStringLiteral("DejaVu Sans"));
            QCOMPARE(box->palette().color(QPalette::Text), QColor(255, 0, 0));
            QCOMPARE(box->palette().color(QPalette::Base), QColor(0, 255, 0));
        }
        // The new section count shows at once, without a cursor move, so change() has to redraw
        // the page as well.
        QCOMPARE(h.pageText().count(QStringLiteral("\r\n\r\n")), 2);
    }
};

ORV_TEST_MAIN(TestPageView)
#include "tst_pageview.moc"
