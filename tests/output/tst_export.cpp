// The exported page to the byte, and saving a text to a file the reader chooses: the overwrite
// question, and a failed write that is reported and leaves an older file as it was.
#include "output/CommonDialog.h"
#include "output/ExportText.h"
#include "output/SaveText.h"
#include "output/TextFile.h"
#include "support/FakeDialogs.h"
#include "support/FakeMessages.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>

using namespace orv;
using namespace orv::test;

namespace {

// WriteOnly empties an existing file first, and the destructor flushes and closes it on return. A
// failed QVERIFY marks the test as failed but leaves only this helper, so the calling test runs
// on.
void writeContents(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// The save tests create FakeDialogs and FakeMessages first and give them their answers before
// calling saveTextAs, which asks for them while it runs. What was asked can then be read from
// their shown lists.
class TestExport : public QObject {
    Q_OBJECT

private slots:
    void exportedBytes_data() {
        QTest::addColumn<QString>("pageText");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QByteArray>("bytes");
        // Each section of the page ends with a blank line of its own. The export adds two more
        // line breaks when there is no note, but one line break and the "Your Note:" heading when
        // there is, so the expected bytes differ right after "Two."
        const QString page = QStringLiteral("One.\r\n\r\nTwo.\r\n\r\n");
        QTest::newRow("no note") << page << ""
                                 << QByteArray("Orvanel - Section: 3  pp.40-41\r\n\r\n"
                                               "One.\r\n\r\nTwo.\r\n\r\n\r\n\r\n");
        // A note needs at least two characters to be exported: "x" gives the same bytes as the row
        // without a note, "ok" in the next row is written out.
        QTest::newRow("note of one character is left out")
            << page << "x"
            << QByteArray("Orvanel - Section: 3  pp.40-41\r\n\r\nOne.\r\n\r\nTwo.\r\n\r\n\r\n\r\n");
        QTest::newRow("note of two characters")
            << page << "ok"
            << QByteArray("Orvanel - Section: 3  pp.40-41\r\n\r\nOne.\r\n\r\nTwo.\r\n\r\n\r\n"
                          "Your Note:\r\nok\r\n");
        // The line break that ends the note is kept and another one is added after it, hence the
        // two at the end.
        QTest::newRow("note with line breaks")
            << page << "First line\r\nsecond line\r\n"
            << QByteArray("Orvanel - Section: 3  pp.40-41\r\n\r\nOne.\r\n\r\nTwo.\r\n\r\n\r\n"
                          "Your Note:\r\nFirst line\r\nsecond line\r\n\r\n");
        // The expected bytes are UTF-8: the accented letter takes two bytes and the dash three.
        // The comparison therefore relies on the system encoding being UTF-8 where the tests run.
        QTest::newRow("empty page, text beyond ASCII")
            << "" << QStringLiteral("Caf\u00e9 \u2013 ok")
            << QByteArray("Orvanel - Section: 3  pp.40-41\r\n\r\n\r\nYour Note:\r\nCaf\xc3\xa9 "
                          "\xe2\x80\x93 ok\r\n");
    }
    void exportedBytes() {
        QFETCH(QString, pageText);
        QFETCH(QString, note);
        QFETCH(QByteArray, bytes);
        // Only the caption is passed in; the blank line after it comes from exportPageText.
        const QString text =
            exportPageText(QStringLiteral("Orvanel - Section: 3  pp.40-41"), pageText, note);
        QCOMPARE(toSystemEncoding(text), bytes);
    }

    void savesTheTextToTheChosenFile() {
        FakeDialogs dialogs;
        FakeMessages messages;
        CommonDialog cdl;
        // The name has no extension on purpose, so that one added on the way would show in the
        // path and in the folder listing.
        const QString path = dialogs.folder() + QStringLiteral("/page");
        dialogs.chooseFile(path);
        const SaveResult result =
            saveTextAs(cdl, nullptr, QStringLiteral("Save current page as text"),
                       QStringLiteral("Caf\u00e9\r\n"));
        QCOMPARE(result.outcome, SaveResult::Saved);
        QCOMPARE(result.path, path); // no extension added
        QCOMPARE(fileContents(path), QByteArray("Caf\xc3\xa9\r\n"));
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(dialogs.shown[0].save.title, QStringLiteral("Save current page as text"));
        QCOMPARE(dialogs.shown[0].save.nameFilters, QStringList{"Text File (*.txt)"});
        // The chosen file is the only one listed, so no second file was left beside it.
        QCOMPARE(QDir(dialogs.folder()).entryList(QDir::Files), QStringList{"page"});
    }

    void overwriteQuestion_data() {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<int>("outcome");
        QTest::newRow("Yes replaces the file whole")
            << true << QByteArray("new") << int(SaveResult::Saved);
        QTest::newRow("No leaves it untouched")
            << false << QByteArray("older and longer") << int(SaveResult::Declined);
    }
    // The old text is longer than the new one to catch a file that is written over without being
    // emptied: putting "new" over the start of "older and longer" would leave "newer and longer".
    void overwriteQuestion() {
        QFETCH(bool, yes);
        QFETCH(QByteArray, after);
        QFETCH(int, outcome);
        FakeDialogs dialogs;
        FakeMessages messages;
        CommonDialog cdl;
        const QString path = dialogs.folder() + QStringLiteral("/page.txt");
        writeContents(path, "older and longer");
        dialogs.chooseFile(path);
        // The answer has to be waiting before the save, since the question is asked inside
        // saveTextAs.
        messages.answers << yes;
        const SaveResult result = saveTextAs(cdl, nullptr, QStringLiteral("Save"), "new");
        QCOMPARE(int(result.outcome), outcome);
        QCOMPARE(fileContents(path), after);
        // One message in both rows: neither a completed save nor a refusal is followed by another.
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].icon, Messages::Icon::Question);
        QCOMPARE(messages.shown[0].text, QStringLiteral("File Exists. Overwrite it?"));
    }

    // A cancelled file dialog has its own outcome, apart from Declined, which stands for a No to
    // the overwrite question.
    void cancelWritesNothing() {
        FakeDialogs dialogs;
        FakeMessages messages;
        CommonDialog cdl;
        dialogs.cancelSave();
        const SaveResult result = saveTextAs(cdl, nullptr, QStringLiteral("Save"), "text");
        QCOMPARE(result.outcome, SaveResult::Cancelled);
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(QDir(dialogs.folder()).entryList(QDir::Files).isEmpty());
    }

    void readOnlyFolderKeepsTheOlderFile() {
        FakeDialogs dialogs;
        FakeMessages messages;
        CommonDialog cdl;
        const QString folder = dialogs.folder() + QStringLiteral("/locked");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/page.txt");
        // The older file must be written before the folder is locked.
        writeContents(path, "older");
        // Declared outside the block so that the result outlives the lock; the checks on the
        // folder run after locked has been destroyed.
        SaveResult result;
        {
            ReadOnlyFolder locked(folder);
            if (!locked.held())
                QSKIP("this file system cannot make a folder read-only here");
            dialogs.chooseFile(path);
            // The file exists, so the overwrite question still comes first and needs its Yes for
            // the save to get as far as failing.
            messages.answers << true;
            result = saveTextAs(cdl, nullptr, QStringLiteral("Save"), "newer text");
        }
        QCOMPARE(result.outcome, SaveResult::Failed);
        QVERIFY2(result.reason.contains(path), qPrintable(result.reason));
        // The system words the reason, so two wordings are accepted; leaving off the first letter
        // matches both "Permission" and "permission".
        QVERIFY2(result.reason.contains(QStringLiteral("ermission")) ||
                     result.reason.contains(QStringLiteral("not permitted")),
                 qPrintable(result.reason));
        QCOMPARE(fileContents(path), QByteArray("older"));
        // Hidden files are listed too, so a temporary file left behind under a dotted name would
        // be noticed.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"page.txt"});
    }

    // In the first row the folder does not exist. In the second, "plain" exists but is a file, so
    // nothing can be created below it.
    void badPathIsReported_data() {
        QTest::addColumn<QString>("relative");
        QTest::newRow("missing folder") << "no such folder/page.txt";
        QTest::newRow("a file in the way of the folder") << "plain/page.txt";
    }
    void badPathIsReported() {
        QFETCH(QString, relative);
        FakeDialogs dialogs;
        FakeMessages messages;
        CommonDialog cdl;
        // Written for both rows, though only the second path runs through it; the last check shows
        // that the failed save did not alter it.
        writeContents(dialogs.folder() + QStringLiteral("/plain"), "a file");
        const QString path = dialogs.folder() + QLatin1Char('/') + relative;
        dialogs.chooseFile(path);
        const SaveResult result = saveTextAs(cdl, nullptr, QStringLiteral("Save"), "text");
        QCOMPARE(result.outcome, SaveResult::Failed);
        // The reason starts with a full sentence naming the path, so a caller can show it as it
        // stands.
        QVERIFY2(result.reason.startsWith(QStringLiteral("The file ") + path),
                 qPrintable(result.reason));
        QVERIFY(messages.shown.isEmpty()); // the caller words the message
        QCOMPARE(fileContents(dialogs.folder() + QStringLiteral("/plain")), QByteArray("a file"));
    }
};

ORV_TEST_MAIN(TestExport)
#include "tst_export.moc"
