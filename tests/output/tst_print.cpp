// The printed page: the text to print, and the fixed layout drawn into a PDF through the fake
// printer, read back with pdftotext and pdffonts.
#include "output/CommonDialog.h"
#include "output/PrintLayout.h"
#include "output/PrintText.h"
#include "support/FakeDialogs.h"
#include "support/TestMain.h"
#include "ui/Fonts.h"

#include <QPrinter>

using namespace orv;
using namespace orv::test;

namespace {

// One print job as read back from its PDF. The default value, with no words and no pages, also
// stands for a failed print, so a failure shows up as a mismatch in the caller's comparisons.
struct Printed {
    QList<PdfWord> words;
    QString fonts;
    int pages = 0;
};

// Prints one text through a fresh print dialog and reads the PDF back.
Printed printJob(const QString& text) {
    FakeDialogs dialogs;
    CommonDialog cdl;
    dialogs.choosePrinter();
    // The order matters: the dialog has to be answered before printText() uses its printer. The
    // job count comes last, so index 0 below exists and one call has made exactly one job.
    if (!cdl.showPrinter(nullptr) || !printText(cdl, text) || dialogs.jobs.size() != 1)
        return {};
    return {pdfWords(dialogs.jobs[0]), pdfFonts(dialogs.jobs[0]), pdfPages(dialogs.jobs[0])};
}

QList<PdfWord> printed(const QString& text) {
    return printJob(text).words;
}

QStringList texts(const QList<PdfWord>& words) {
    QStringList list;
    for (const PdfWord& w : words)
        list << w.text;
    return list;
}

// The box in points on the page, from the printer's printable area: twips are twentieths of
// a point.
QRectF boxOnPage() {
    // This printer prints nothing. It is only asked for its page layout, with PDF as the output
    // format as in the jobs under test.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QRectF area = printer.pageLayout().paintRect(QPageLayout::Point);
    // The box's offsets count from the printable area, not from the paper's edge, so the area's
    // left and top are added. An offset of 1440 twips would come to 72 points.
    return QRectF(area.left() + PrintLayout::BoxLeft / 20.0,
                  area.top() + PrintLayout::BoxTop / 20.0, PrintLayout::BoxWidth / 20.0,
                  PrintLayout::BoxHeight / 20.0);
}

} // namespace

class TestPrint : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test function, so the jobs of all tests print with the same
    // substitutions.
    void initTestCase() { installFontSubstitutions(); }

    void textToPrint_data() {
        QTest::addColumn<QString>("pageText");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("text");
        // Two line breaks and the title follow the text whatever it ends with. This text already
        // ends in two breaks, so four stand before the title.
        QTest::newRow("page") << "One.\r\n\r\nTwo.\r\n\r\n"
                              << 40 << "One.\r\n\r\nTwo.\r\n\r\n\r\n\r\nOrvanel p.40";
        QTest::newRow("empty page") << "" << 7 << "\r\n\r\nOrvanel p.7";
    }
    void textToPrint() {
        QFETCH(QString, pageText);
        QFETCH(int, page);
        QFETCH(QString, text);
        QCOMPARE(printedPageText(pageText, page), text);
    }

    void linesStandInTheBox() {
        // One word to a line lets a word's index stand for its line. The empty line shifts the
        // last one: words[2] is on the fourth line, three pitches below the first.
        const QList<PdfWord> words = printed(QStringLiteral("Alpha\r\nBravo\r\n\r\nCharlie"));
        QCOMPARE(texts(words), (QStringList{"Alpha", "Bravo", "Charlie"}));
        const QRectF box = boxOnPage();
        const double pitch = words[1].box.top() - words[0].box.top();
        QVERIFY(pitch > 11 && pitch < 16); // 11.25 points and the face's leading
        // Every line starts at the box's left edge. The same 1.5 point tolerance is used for the
        // top of the first line.
        for (const PdfWord& w : words)
            QVERIFY2(qAbs(w.box.left() - box.left()) < 1.5, qPrintable(w.text));
        QVERIFY(qAbs(words[0].box.top() - box.top()) < 1.5);
        // The empty line keeps its height.
        QVERIFY(qAbs(words[2].box.top() - words[0].box.top() - 3 * pitch) < 0.1);
    }

    // The title's height is measured against a plain three-line text: after two empty lines it has
    // to stand where that text has its third line, reference[2].
    void emptyPagePrintsTwoEmptyLinesAndTheTitle() {
        const QList<PdfWord> reference = printed(QStringLiteral("One\r\nTwo\r\nThree"));
        const QList<PdfWord> words = printed(printedPageText(QString(), 7));
        QCOMPARE(texts(words), (QStringList{"Orvanel", "p.7"}));
        QCOMPARE(reference.size(), 3);
        QVERIFY(qAbs(words[0].box.top() - reference[2].box.top()) < 0.1);
        // Both words of the title stand on one line, so their tops are equal without any
        // tolerance.
        QCOMPARE(words[0].box.top(), words[1].box.top());
    }

    void longTextIsCutAtTheBoxFoot() {
        QStringList lines;
        // At more than 11 points a line, 300 lines need over 3300 points, several times the height
        // of an A4 page, so the text is bound to overrun.
        for (int i = 1; i <= 300; ++i)
            lines << QStringLiteral("Line%1").arg(i);
        const Printed job = printJob(printedPageText(lines.join(QStringLiteral("\r\n")), 12));
        // The rest of the text is dropped, not carried over to a second page.
        QCOMPARE(job.pages, 1);
        const QList<PdfWord>& words = job.words;
        // The lower bound makes the indexing below valid, as QVERIFY leaves the function on
        // failure. The upper bound shows that something was cut.
        QVERIFY(words.size() > 20 && words.size() < 300);
        // The lines that fit, in order, and nothing after them: the title line is cut off.
        QCOMPARE(texts(words), lines.mid(0, words.size()));
        const QRectF box = boxOnPage();
        const double pitch = words[1].box.top() - words[0].box.top();
        // The foot of the last line is taken as its top plus one pitch.
        const double bottom = words.last().box.top() + pitch;
        QVERIFY2(bottom <= box.bottom() + 0.5, qPrintable(QString::number(bottom)));
        // One more line would not have fitted, so the cut does not come too early. With a box foot
        // at 700, a pitch of 13 and a last top at 680, the foot is 693, and 706 would lie outside.
        QVERIFY2(bottom + pitch > box.bottom(), qPrintable(QString::number(bottom)));
    }

    void longLinesWrapAtWordsWithinTheBox() {
        QStringList words;
        for (int i = 1; i <= 150; ++i)
            words << QStringLiteral("word%1").arg(i);
        const QList<PdfWord> got = printed(words.join(QLatin1Char(' ')));
        // A word broken across two lines would come back as two entries, so equality also proves
        // that lines break only between words.
        QCOMPARE(texts(got), words);
        const QRectF box = boxOnPage();
        int lines = 1;
        for (qsizetype i = 0; i < got.size(); ++i) {
            QVERIFY2(got[i].box.right() <= box.right() + 0.5, qPrintable(got[i].text));
            // Words come in reading order, so a top lower on the page than the previous word's
            // means a new line, which must start at the box's left edge again.
            if (i > 0 && got[i].box.top() > got[i - 1].box.top()) {
                ++lines;
                QVERIFY(qAbs(got[i].box.left() - box.left()) < 1.5);
            }
        }
        QVERIFY(lines >= 3);
    }

    void printsInBoldArialWhateverTheApplicationFont() {
        // A serif face at another size makes any influence of the application's font on the
        // printed page visible.
        QApplication::setFont(programFont(QStringLiteral("DejaVu Serif"), 20, false, true));
        const Printed job = printJob(QStringLiteral("Face"));
        // Reset before the first check: a failing check returns from the function and would leave
        // the serif font to the tests after it.
        QApplication::setFont(QFont());
        QCOMPARE(texts(job.words), QStringList{"Face"});
        const QString& fonts = job.fonts;
        // pdffonts prints two heading lines before its table, which mid(2) skips. The filter drops
        // the empty string after the last line break.
        const QStringList faces = fonts.split(QLatin1Char('\n')).mid(2).filter(QStringLiteral(" "));
        QCOMPARE(faces.size(), 1);
        // The name of an embedded font can carry a subset prefix, so the face is searched for
        // within the line.
        QVERIFY2(faces[0].contains(QStringLiteral("LiberationSans-Bold")) ||
                     faces[0].contains(QStringLiteral("Arial-Bold")) ||
                     faces[0].contains(QStringLiteral("Arial-BoldMT")),
                 qPrintable(fonts));
    }

    void printerIsSetUpFromTheDialog() {
        FakeDialogs dialogs;
        CommonDialog cdl;
        // Portrait is QPrinter's default, so without this line the check of the orientation below
        // would prove nothing.
        cdl.printer().setPageOrientation(QPageLayout::Landscape);
        dialogs.choosePrinter(2);
        QVERIFY(cdl.showPrinter(nullptr));
        setUpPrinter(cdl);
        QCOMPARE(cdl.printer().copyCount(), 2);
        QCOMPARE(cdl.printer().pageLayout().orientation(), QPageLayout::Portrait);
    }

    void copiesIntoAFileArePagesOfTheirOwn() {
        FakeDialogs dialogs;
        CommonDialog cdl;
        dialogs.choosePrinter(2);
        QVERIFY(cdl.showPrinter(nullptr));
        QVERIFY(printText(cdl, QStringLiteral("Twice")));
        // Two copies are still one job. They show as two pages of the one PDF, each with the text
        // on it.
        QCOMPARE(dialogs.jobs.size(), 1);
        QCOMPARE(pdfPages(dialogs.jobs[0]), 2);
        QCOMPARE(pdfText(dialogs.jobs[0]).count(QStringLiteral("Twice")), 2);
    }

    // Blocks fill pages whole, one after another; a block longer than a page runs on over the
    // next ones. Every word comes out, in order: nothing is cut at a page's foot.
    void blocksFillPagesAndRunOn_data() {
        QTest::addColumn<int>("blocks");
        QTest::addColumn<int>("linesEach");
        // The second number applies to blocks of even index only, since odd ones get two lines:
        // here 30 blocks of three lines and 30 of two, 150 lines in all.
        QTest::newRow("many short blocks") << 60 << 3;
        QTest::newRow("one block of three pages") << 1 << 80;
        // Blocks 0, 2 and 4 have 40 lines, blocks 1 and 3 have two.
        QTest::newRow("long blocks between short ones") << 5 << 40;
    }
    void blocksFillPagesAndRunOn() {
        QFETCH(int, blocks);
        QFETCH(int, linesEach);
        QStringList texts;
        QStringList words;
        for (int b = 0; b < blocks; ++b) {
            QStringList lines;
            for (int l = 0; l < (b % 2 ? 2 : linesEach); ++l) {
                // The text names block and line, so each word is unique and a lost, doubled or
                // misplaced one can be told.
                lines << QStringLiteral("b%1l%2").arg(b).arg(l);
                words << lines.last();
            }
            texts << lines.join(QStringLiteral("\r\n"));
        }
        FakeDialogs dialogs;
        CommonDialog cdl;
        dialogs.choosePrinter();
        QVERIFY(cdl.showPrinter(nullptr));
        // Comes before the division into pages, because pagesOfBlocks() is given this printer to
        // work with.
        setUpPrinter(cdl);
        const QStringList pages = pagesOfBlocks(&cdl.printer(), texts);
        QVERIFY(pages.size() > 1);
        // A block that fits on a page is never split between two.
        for (const QString& block : texts) {
            // Blocks of 31 lines or more may run over a page's foot and are left out. A three-line
            // block has two breaks and is checked, a 40-line one has 39 and is not.
            if (block.count(QStringLiteral("\r\n")) >= 30)
                continue;
            // A block's first line, such as "b1l0", occurs in no other block ("b11l0" does not
            // contain it), so the count is the number of pages the block starts on.
            QCOMPARE(std::count_if(pages.begin(), pages.end(),
                                   [&](const QString& page) {
                                       return page.contains(
                                           block.section(QStringLiteral("\r\n"), 0, 0));
                                   }),
                     1);
            QVERIFY(std::any_of(pages.begin(), pages.end(),
                                [&](const QString& page) { return page.contains(block); }));
        }
        QVERIFY(printTexts(cdl, pages));
        QCOMPARE(dialogs.jobs.size(), 1);
        // Each string from pagesOfBlocks() becomes one page of the PDF.
        QCOMPARE(pdfPages(dialogs.jobs[0]), int(pages.size()));
        QCOMPARE(pdfWordTexts(dialogs.jobs[0]), words);
    }

    void printerFaultPrintsNothing() {
        FakeDialogs dialogs;
        CommonDialog cdl;
        dialogs.choosePrinter();
        QVERIFY(cdl.showPrinter(nullptr));
        // Set after the dialog has succeeded, so that the fault comes from the printing itself and
        // not from the choice of a printer.
        dialogs.failJobs(QStringLiteral("No printer is available."));
        QString error;
        QVERIFY(!printText(cdl, QStringLiteral("text"), &error));
        QCOMPARE(error, QStringLiteral("No printer is available."));
        QVERIFY(dialogs.jobs.isEmpty());
        // Once the printer answers again, the next page prints.
        dialogs.failJobs(QString());
        // The same dialog object is used again without being shown a second time: the failed job
        // leaves its printer usable.
        QVERIFY(printText(cdl, QStringLiteral("text")));
        QCOMPARE(dialogs.jobs.size(), 1);
    }
};

ORV_TEST_MAIN(TestPrint)
#include "tst_print.moc"
