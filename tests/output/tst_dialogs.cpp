// The common dialog: what each dialog is shown with, what it gives back, what a cancel keeps, and
// one page printed per job.
#include "output/CommonDialog.h"
#include "support/FakeDialogs.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QStandardPaths>

using namespace orv;
using namespace orv::test;

// Checks how CommonDialog turns its fields into dialog requests, takes the answers back and
// prints, together with the helpers for rounding, filters and colours. Constructing a FakeDialogs
// is enough to redirect the dialogs to it, so it has to exist before the first show call. A test
// queues an answer, calls a show method, then compares the recorded request with what went in and
// the fields with what came back. Requests are recorded in the order shown, and a cancelled one
// takes its place among them too.
class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void roundsHalfToEven_data() {
        QTest::addColumn<double>("size");
        QTest::addColumn<int>("whole");
        // A half goes to the even neighbour: 10.5 lies between 10 and 11 and gives 10, while 11.5
        // gives 12. Rounding halves upwards would give 11 for the first.
        QTest::newRow("10.5 down to even") << 10.5 << 10;
        QTest::newRow("11.5 up to even") << 11.5 << 12;
        QTest::newRow("below a half") << 11.25 << 11;
        QTest::newRow("above a half") << 11.75 << 12;
        QTest::newRow("whole") << 12.0 << 12;
        // The same rule holds below zero: -0.5 gives 0 and -1.5 gives -2, both even.
        QTest::newRow("negative half") << -0.5 << 0;
        QTest::newRow("negative one and a half") << -1.5 << -2;
    }
    void roundsHalfToEven() {
        QFETCH(double, size);
        QFETCH(int, whole);
        QCOMPARE(roundHalfToEven(size), whole);
    }

    void filterBecomesNameFilters_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("names");
        // The filter alternates descriptions and patterns, separated by bars. A description that
        // already shows its pattern is kept as it is, so the pattern does not appear twice.
        QTest::newRow("pattern in the description")
            << "Text File (*.txt)|*.txt" << QStringList{"Text File (*.txt)"};
        // Semicolons between patterns become blanks, the form Qt expects inside the brackets of a
        // name filter.
        QTest::newRow("pattern added, several joined")
            << "Books|*.txt;*.doc" << QStringList{"Books (*.txt *.doc)"};
        QTest::newRow("two entries") << "Text File (*.txt)|*.txt|All Files|*.*"
                                     << QStringList{"Text File (*.txt)", "All Files (*.*)"};
        QTest::newRow("none") << "" << QStringList{};
        // A description with no pattern after it yields no entry at all.
        QTest::newRow("description without pattern") << "Text File" << QStringList{};
    }
    void filterBecomesNameFilters() {
        QFETCH(QString, filter);
        QFETCH(QStringList, names);
        QCOMPARE(nameFiltersFromFilter(filter), names);
    }

    void colorsKeepRedInTheLowByte() {
        QCOMPARE(valueFromColor(QColor(255, 0, 0)), 0x0000FF);
        // 16711680 is 0xFF0000. Blue is in the high byte and red in the low one, the reverse of
        // the usual RGB notation.
        QCOMPARE(valueFromColor(QColor(0, 0, 255)), 16711680);
        QCOMPARE(colorFromValue(16711680), QColor(0, 0, 255));
        // Three different bytes show the order: 0x56 is red, 0x34 green and 0x12 blue. The next
        // line checks that the way there and back loses nothing.
        QCOMPARE(colorFromValue(0x123456), QColor(0x56, 0x34, 0x12));
        QCOMPARE(valueFromColor(colorFromValue(0x123456)), 0x123456);
    }

    void saveOpensWhereTheLastFileWas() {
        FakeDialogs dialogs;
        CommonDialog cdl;
        cdl.filter = QStringLiteral("Text File (*.txt)|*.txt");
        cdl.dialogTitle = QStringLiteral("Save current page as text");
        // The folder must really exist, because the dialog opens in an existing folder and would
        // otherwise fall back to the one above.
        QVERIFY(QDir(dialogs.folder()).mkdir(QStringLiteral("notes")));
        const QString first = dialogs.folder() + QStringLiteral("/notes/page");
        dialogs.chooseFile(first);
        QVERIFY(cdl.showSave(nullptr));
        // A name without an extension stays as typed.
        QCOMPARE(cdl.fileName, first);

        dialogs.cancelSave();
        // A cancel is reported by the return value alone, so a caller cannot take a filled
        // fileName as a sign that a file was chosen this time.
        QVERIFY(!cdl.showSave(nullptr));
        QCOMPARE(cdl.fileName, first); // never cleared

        dialogs.chooseFile(dialogs.folder() + QStringLiteral("/other.txt"));
        QVERIFY(cdl.showSave(nullptr));
        QVERIFY(dialogs.done());

        QCOMPARE(dialogs.shown.size(), 3);
        const DialogService::SaveRequest& opening = dialogs.shown[0].save;
        QCOMPARE(opening.title, QStringLiteral("Save current page as text"));
        QCOMPARE(opening.nameFilters, QStringList{QStringLiteral("Text File (*.txt)")});
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // With neither a last file nor initDir, the documents folder is used, or the home folder
        // on a machine where it does not exist.
        QCOMPARE(opening.directory, QFileInfo(documents).isDir() ? documents : QDir::homePath());
        QVERIFY(opening.fileName.isEmpty());
        // Afterwards the dialog opens in the folder of the file chosen last, offering its name.
        QCOMPARE(dialogs.shown[1].save.directory, dialogs.folder() + QStringLiteral("/notes"));
        QCOMPARE(dialogs.shown[1].save.fileName, QStringLiteral("page"));
        // The cancel in between left fileName alone, so the third dialog opens in "notes" again.
        // The choice of other.txt came out of this dialog and could only affect a later one.
        QCOMPARE(dialogs.shown[2].save.directory, dialogs.folder() + QStringLiteral("/notes"));
    }

    void saveStartsInInitDirUntilAFileIsChosen() {
        FakeDialogs dialogs;
        CommonDialog cdl;
        // fileName is still empty here, so initDir decides where the dialog opens.
        cdl.initDir = dialogs.folder();
        dialogs.cancelSave();
        QVERIFY(!cdl.showSave(nullptr));
        QCOMPARE(dialogs.shown[0].save.directory, dialogs.folder());
        QVERIFY(cdl.fileName.isEmpty());
    }

    void saveOpensInTheNearestFolderThatExists() {
        FakeDialogs dialogs;
        CommonDialog cdl;
        // The folder of the last file has gone since it was chosen.
        cdl.fileName = dialogs.folder() + QStringLiteral("/gone/deeper/page.txt");
        dialogs.cancelSave();
        QVERIFY(!cdl.showSave(nullptr));
        QCOMPARE(dialogs.shown[0].save.directory, dialogs.folder());
        QCOMPARE(dialogs.shown[0].save.fileName, QStringLiteral("page.txt"));
    }

    void fontComesBackRounded() {
        FakeDialogs dialogs;
        CommonDialog cdl;
        cdl.fontName = QStringLiteral("Times New Roman");
        cdl.fontSize = 12;
        cdl.fontItalic = true;
        QFont chosen(QStringLiteral("DejaVu Sans"));
        chosen.setPointSizeF(10.5);
        chosen.setBold(true);
        dialogs.chooseFont(chosen);
        QVERIFY(cdl.showFont(nullptr));
        // This is the font the dialog was opened with, so it must show the values set above and
        // not the chosen ones.
        const QFont passed = dialogs.shown[0].font;
        QCOMPARE(passed.family(), QStringLiteral("Times New Roman"));
        QCOMPARE(passed.pointSizeF(), 12.0);
        QVERIFY(passed.italic() && !passed.bold());
        QCOMPARE(cdl.fontName, QStringLiteral("DejaVu Sans"));
        // The chosen 10.5 becomes 10 through rounding to even; the second round below turns 11.5
        // into 12.
        QCOMPARE(cdl.wholeFontSize(), 10);
        QVERIFY(cdl.fontBold);
        // Italic was set beforehand and the chosen font lacks it, so an accepted font replaces the
        // style flags and does not add to them.
        QVERIFY(!cdl.fontItalic);

        chosen.setPointSizeF(11.5);
        dialogs.chooseFont(chosen);
        QVERIFY(cdl.showFont(nullptr));
        QCOMPARE(cdl.wholeFontSize(), 12);
    }

    void cancelKeepsFontAndColor() {
        FakeDialogs dialogs;
        CommonDialog cdl;
        cdl.fontName = QStringLiteral("Arial");
        cdl.fontSize = 14;
        cdl.fontBold = true;
        cdl.color = 16711680;
        // Both answers are queued in advance, in the order in which the dialogs are shown.
        dialogs.cancelFont();
        dialogs.cancelColor();
        QVERIFY(!cdl.showFont(nullptr));
        QVERIFY(!cdl.showColor(nullptr));
        QCOMPARE(cdl.fontName, QStringLiteral("Arial"));
        QCOMPARE(cdl.fontSize, 14.0);
        QVERIFY(cdl.fontBold && !cdl.fontItalic);
        QCOMPARE(cdl.color, 16711680);
        // Index 1 is the colour dialog, shown after the font dialog. It opens with the stored
        // value converted to blue.
        QCOMPARE(dialogs.shown[1].color, QColor(0, 0, 255));
    }

    void colorComesBackAsValue() {
        FakeDialogs dialogs;
        CommonDialog cdl;
        dialogs.chooseColor(QColor(255, 255, 0));
        QVERIFY(cdl.showColor(nullptr));
        // Yellow is full red and full green: red fills the low byte, green the next, and the high
        // byte stays 0.
        QCOMPARE(cdl.color, 0x00FFFF);
    }

    void printerGivesCopiesAndOnePagePerJob() {
        FakeDialogs dialogs;
        CommonDialog cdl;
        dialogs.cancelPrinter();
        QVERIFY(!cdl.showPrinter(nullptr));
        // A cancelled printer dialog leaves the number of copies at its initial 1.
        QCOMPARE(cdl.copies, 1);
        dialogs.choosePrinter(3);
        QVERIFY(cdl.showPrinter(nullptr));
        QCOMPARE(cdl.copies, 3);

        const auto draw = [](const QString& text) {
            // The returned function keeps its own copy of the text, so it does not depend on the
            // argument's lifetime.
            return [text](QPainter& painter) { painter.drawText(QPointF(300, 300), text); };
        };
        QVERIFY(cdl.printPage(draw(QStringLiteral("First job"))));
        QVERIFY(cdl.printPage(draw(QStringLiteral("Second job"))));
        QCOMPARE(dialogs.jobs.size(), 2);
        // Three copies were chosen above, yet the job holds a single page: copies are not produced
        // by drawing the page again.
        QCOMPARE(pdfPages(dialogs.jobs[0]), 1);
        QVERIFY(pdfText(dialogs.jobs[0]).contains(QStringLiteral("First job")));
        QVERIFY(pdfText(dialogs.jobs[1]).contains(QStringLiteral("Second job")));
    }

    void printerThatCannotStartIsAFault() {
        // Qt's own service, with a printer whose output cannot be opened.
        CommonDialog cdl;
        cdl.printer().setOutputFormat(QPrinter::PdfFormat);
        // The folder does not exist, so the output cannot be opened. No FakeDialogs is constructed
        // in this test, which leaves the real service in place.
        cdl.printer().setOutputFileName(QStringLiteral("/nonexistent folder/page.pdf"));
        bool drawn = false;
        QString error;
        QVERIFY(!cdl.printPage([&](QPainter&) { drawn = true; }, &error));
        // The drawing function must not run when the job cannot start, so a caller may not rely on
        // its side effects.
        QVERIFY(!drawn);
        // The end of the message is the system's own wording for a missing path, so this
        // comparison depends on the platform and its language.
        QCOMPARE(error, QStringLiteral("The file /nonexistent folder/page.pdf could not be "
                                       "written: No such file or directory"));
    }

    void printerFaultIsReported() {
        FakeDialogs dialogs;
        CommonDialog cdl;
        dialogs.failJobs(QStringLiteral("The printer is out of paper."));
        bool drawn = false;
        QString error;
        QVERIFY(!cdl.printPage([&](QPainter&) { drawn = true; }, &error));
        QVERIFY(!drawn);
        QCOMPARE(error, QStringLiteral("The printer is out of paper."));
        // A job that failed is not recorded, so the list holds nothing that looks like a printed
        // page.
        QVERIFY(dialogs.jobs.isEmpty());
    }
};

ORV_TEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
