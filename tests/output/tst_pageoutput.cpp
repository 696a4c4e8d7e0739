// The page taken out of the main window as a reader does it: File, Print into a PDF, File,
// Export to Text File, Edit, Copy, and the text window.
#include "base/Module.h"
#include "book/DataControl.h"
#include "book/FileKind.h"
#include "output/CommonDialog.h"
#include "output/TempWindow.h"
#include "support/BookFixture.h"
#include "support/FakeDialogs.h"
#include "support/FakeMessages.h"
#include "support/MainHarness.h"
#include "support/ReadOnlyFile.h"
#include "support/ReadOnlyFolder.h"
#include "support/SmallDisk.h"
#include "support/TestMain.h"
#include "ui/Fonts.h"
#include "ui/Form.h"
#include "ui/TextBox.h"

#include <QClipboard>
#include <QDir>
#include <QEventLoop>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <sys/stat.h>

using namespace orv;
using namespace orv::test;

namespace {

// Six sections on four printed pages, and the tests below rely on its details. The opening page is
// expected to hold sections 1 to 4, and its caption runs to p.42, where section 5 stands. Section
// 1 alone has a stored note, so a test that needs more notes, or none, changes its own copy of the
// rows. A change of a text here also moves the character positions in copy_data().
std::vector<Row> book() {
    return {
        {1, 40, QStringLiteral("3"), QStringLiteral("First section of the page."),
         QStringLiteral("Stored note")},
        {2, 40, QStringLiteral("3"), QStringLiteral("Second one.")},
        {3, 41, QStringLiteral("3"), QStringLiteral("Third one.")},
        {4, 41, QStringLiteral("3"), QStringLiteral("Fourth one.")},
        {5, 42, QStringLiteral("4"), QStringLiteral("Fifth one.")},
        {6, 43, QStringLiteral("4"), QStringLiteral("Sixth one.")},
    };
}

// QVERIFY and QCOMPARE return only from this helper, not from the test that called it: a failed
// write is recorded, but the test goes on. The file is closed, and its bytes flushed, when the
// helper returns.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Hidden takes in names that begin with a dot and System takes in pipes, so a temporary file left
// by a failed write shows up whatever it is called. Sorting by name lets two listings be compared
// directly.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The visible windows of the program other than the main window.
QStringList otherWindows(const QWidget& main) {
    // Names rather than pointers, so that a failed comparison prints which window was left open.
    // Hidden windows still waiting to be deleted are not counted.
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &main && w->isVisible())
            names << w->objectName();
    return names;
}

} // namespace

// Qt Test runs these slots in order of declaration, and a slot ending in _data supplies the rows
// for the test of the same name. Nearly every test builds its own MainHarness and FakeDialogs. The
// fakes must be given their answers before the menu choice is triggered, because the dialog is
// asked for while the choice is being carried out.
class TestPageOutput : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installFontSubstitutions(); }
    // Runs before every test and every data row. A copy that was refused is recognised by the
    // clipboard still holding this word.
    void init() { QApplication::clipboard()->setText(QStringLiteral("before")); }

    void printCancelledThenPrinted() {
        MainHarness h(book());
        FakeDialogs dialogs;
        MainWindow& w = h.window();
        // The display font and colours play no part in the printed page.
        DisplaySettings display = mod().display;
        // display is a copy of the settings, so these lines change nothing until change() hands it
        // to the display part.
        display.fontName = QStringLiteral("DejaVu Serif");
        display.fontSize = 20;
        // -1 switches the flag on: the text window test sets the same value and then finds
        // font.italic() true.
        display.fontItalic = -1;
        part<DisplayPart>(w).change(display);
        QCOMPARE(h.caption(), QStringLiteral("Orvanel - Section: 3  pp.40-42"));

        // The cancelled dialog must leave no job behind, and must not keep the next print from
        // working. After both rounds two dialogs have been shown but only one job exists.
        dialogs.cancelPrinter();
        controls(w).mnuFile[0]->trigger();
        QVERIFY(dialogs.jobs.isEmpty());
        dialogs.choosePrinter();
        QTest::keySequence(&w, QKeySequence(Qt::CTRL | Qt::Key_P));
        QCOMPARE(dialogs.shown.size(), 2);
        QCOMPARE(dialogs.jobs.size(), 1);

        const QString pdf = dialogs.jobs[0];
        QCOMPARE(pdfPages(pdf), 1);
        // The page as shown, then the title with the page of the first section only.
        QCOMPARE(pdfWordTexts(pdf),
                 QStringLiteral("First section of the page. Second one. Third one. "
                                "Fourth one. Orvanel p.40")
                     .split(QLatin1Char(' ')));
        // The bold sans face goes by a different name from machine to machine, so either ending
        // will do: DejaVuSans-Bold and LiberationSans-Bold both contain "Sans-Bold". The display
        // font chosen above would bring "Serif" into the list, which is what the second check
        // rules out.
        const QString fonts = pdfFonts(pdf);
        QVERIFY2(fonts.contains(QStringLiteral("Sans-Bold")) ||
                     fonts.contains(QStringLiteral("Arial-Bold")),
                 qPrintable(fonts));
        QVERIFY2(!fonts.contains(QStringLiteral("Serif")), qPrintable(fonts));
        QVERIFY(h.messages().shown.isEmpty());
    }

    void printerFaultIsSaid() {
        MainHarness h(book());
        FakeDialogs dialogs;
        dialogs.choosePrinter();
        dialogs.failJobs(QStringLiteral("No printer is available."));
        controls(h.window()).mnuFile[0]->trigger();
        // Gives events already posted a chance to run, so that a second message or a window opened
        // late would be caught by the counts below.
        QCoreApplication::processEvents();
        QVERIFY(dialogs.jobs.isEmpty());
        QCOMPARE(h.messages().shown.size(), 1);
        QCOMPARE(h.messages().shown[0].icon, Messages::Icon::Exclamation);
        QCOMPARE(h.messages().shown[0].text,
                 QStringLiteral("The page was not printed.\r\n\r\nNo printer is available."));
        QCOMPARE(otherWindows(h.window()), QStringList());
    }

    // Printed into a file the reader named: the page goes in whole, in place of an earlier
    // file, and the print dialog keeps offering that name.
    void printIntoANamedFile() {
        MainHarness h(book());
        FakeDialogs dialogs;
        const QString path = dialogs.folder() + QStringLiteral("/page.pdf");
        // Old content that is not a PDF: the page count and the words read below can only come
        // from a file that was replaced.
        writeBytes(path, "an earlier file");
        dialogs.choosePrinter();
        dialogs.printInto(path);
        controls(h.window()).mnuFile[0]->trigger();
        QVERIFY(h.messages().shown.isEmpty());
        QCOMPARE(pdfPages(path), 1);
        QVERIFY(pdfWordTexts(path).contains(QStringLiteral("p.40")));
        QCOMPARE(h.window().commonDialog().printer().outputFileName(), path);
        // The folder holds the one file and nothing else, so no temporary file was left beside it.
        QCOMPARE(entries(dialogs.folder()), QStringList{"page.pdf"});
    }

    // The printer refuses the second page (a copy into a file is a page of its own): the print
    // is said to have failed, as any print fault is, and an earlier file stays as it was.
    void pageThePrinterCannotStartIsSaid() {
        MainHarness h(book());
        FakeDialogs dialogs;
        const QString path = dialogs.folder() + QStringLiteral("/page.pdf");
        writeBytes(path, "an earlier file");
        // Two copies are needed for this fault. QPrinter opens the first page when painting
        // begins, and newPage() is first called for the second, so a single copy would give
        // failNewPages() nothing to refuse.
        dialogs.choosePrinter(2);
        dialogs.printInto(path);
        dialogs.failNewPages(true);
        controls(h.window()).mnuFile[0]->trigger();
        QCOMPARE(h.messages().texts(),
                 QStringList{QStringLiteral("The page was not printed.\r\n\r\nThe printer could "
                                            "not start a new page.")});
        QCOMPARE(h.messages().shown[0].icon, Messages::Icon::Exclamation);
        // By the time of the refusal the first page had been started, yet none of it may have
        // reached the named file.
        QCOMPARE(fileContents(path), QByteArray("an earlier file"));
        QCOMPARE(entries(dialogs.folder()), QStringList{"page.pdf"});
    }

    // A file that cannot be written: the reader is told why, an earlier file stays as it was
    // and nothing is left beside it. A pipe is refused before anything opens it (opening one
    // waits for a reader for ever).
    void printIntoAFileThatCannotBeWritten_data() {
        // The value of "where" also steers the test body, which compares it word for word: a new
        // row needs its own branch there.
        QTest::addColumn<QString>("where");
        QTest::addColumn<QStringList>("said"); // one of these after "could not be written: "
        // Two texts are allowed because the system reports a blocked write as EACCES or as EPERM,
        // depending on how the folder is protected.
        QTest::newRow("a read-only folder")
            << "read-only folder" << QStringList{"Permission denied", "Operation not permitted"};
        QTest::newRow("a read-only file")
            << "read-only file" << QStringList{"The file is read-only.", "Operation not permitted"};
        QTest::newRow("a full disk")
            << "full disk" << QStringList{"Not all of the page reached the disk."};
        QTest::newRow("a folder") << "folder" << QStringList{"It is a folder, not a regular file."};
        QTest::newRow("a path under a file") << "under a file" << QStringList{"Not a directory"};
        QTest::newRow("a pipe") << "pipe" << QStringList{"It is a pipe, not a regular file."};
    }
    void printIntoAFileThatCannotBeWritten() {
        QFETCH(QString, where);
        QFETCH(QStringList, said);
        MainHarness h(book());
        FakeDialogs dialogs;
        std::unique_ptr<SmallDisk> disk;
        // A folder of its own, so that making it read-only leaves dialogs.folder() itself
        // writable.
        QString folder = dialogs.folder() + QStringLiteral("/out");
        if (where == QLatin1String("full disk")) {
            disk = std::make_unique<SmallDisk>();
            // Where no small disk can be mounted, this row is skipped rather than failed; the
            // other rows still run.
            if (!disk->mounted())
                QSKIP(qPrintable(disk->why()));
            folder = disk->path();
        }
        QVERIFY(QDir().mkpath(folder));
        QString path = folder + QStringLiteral("/page.pdf");
        // True for "full disk", "read-only folder" and "read-only file". The rows "folder", "under
        // a file" and "pipe" match neither test, since there the path is taken by something else
        // or cannot exist.
        const bool earlier =
            where.endsWith(QLatin1String("disk")) || where.startsWith(QLatin1String("read-only"));
        if (earlier)
            writeBytes(path, "an earlier file");
        if (where == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        if (where == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // The path is moved to lie below a plain file, so the system answers that a component of
        // it is not a directory. The listing of the folder then shows only "plain".
        if (where == QLatin1String("under a file")) {
            writeBytes(folder + QStringLiteral("/plain"), "a file");
            path = folder + QStringLiteral("/plain/page.pdf");
        }
        // The locks come after the earlier file is written, since they would stop that write too.
        // Being declared last, they are also destroyed first when a failed check or a skip leaves
        // the test early, while the disk and the dialogs still exist.
        std::unique_ptr<ReadOnlyFolder> lockedFolder;
        std::unique_ptr<ReadOnlyFile> lockedFile;
        if (where == QLatin1String("read-only folder")) {
            lockedFolder = std::make_unique<ReadOnlyFolder>(folder);
            if (!lockedFolder->held())
                QSKIP("this file system cannot make a folder read-only here");
        } else if (where == QLatin1String("read-only file")) {
            lockedFile = std::make_unique<ReadOnlyFile>(path);
            if (!lockedFile->ok())
                QSKIP("this file system cannot make a file read-only here");
        } else if (disk) {
            // Filled only once the earlier file is in place, or there would be no room left for
            // it.
            QVERIFY(disk->fill());
        }
        // Taken when the set-up is complete and compared again at the end: a temporary file left
        // behind, or an entry that vanished, makes the two lists differ.
        const QStringList before = entries(folder);

        dialogs.choosePrinter();
        dialogs.printInto(path);
        controls(h.window()).mnuFile[0]->trigger();
        lockedFolder.reset();
        lockedFile.reset();

        QCOMPARE(h.messages().shown.size(), 1);
        const QString text = h.messages().shown[0].text;
        const QString head =
            QStringLiteral("The page was not printed.\r\n\r\nThe file %1 could not "
                           "be written: ")
                .arg(QDir::toNativeSeparators(path));
        // What follows the head must equal one of the allowed texts entirely, since contains() on
        // a list compares whole entries. For a full disk, the rest after "be written: " has to be
        // exactly "Not all of the page reached the disk."
        QVERIFY2(text.startsWith(head) && said.contains(text.mid(head.size())), qPrintable(text));
        QCOMPARE(h.messages().shown[0].icon, Messages::Icon::Exclamation);
        if (earlier)
            QCOMPARE(fileContents(path), QByteArray("an earlier file"));
        // Only the kind of the entry is looked at. Reading a pipe would wait for a writer that
        // never comes.
        if (where == QLatin1String("pipe"))
            QVERIFY(isNonFile(path));
        QCOMPARE(entries(folder), before);
    }

    void exitClosesAndWritesTheSettingsWithoutAQuestion_data() {
        QTest::addColumn<QKeySequence>("key");
        QTest::newRow("Ctrl+X") << QKeySequence(Qt::CTRL | Qt::Key_X);
        QTest::newRow("Ctrl+Q") << QKeySequence(Qt::CTRL | Qt::Key_Q);
    }
    void exitClosesAndWritesTheSettingsWithoutAQuestion() {
        QFETCH(QKeySequence, key);
        MainHarness h(book());
        MainWindow& w = h.window();
        // Set straight in memory, without going through the settings file, so the 7 found there
        // afterwards can only have been written on closing.
        mod().display.paragraphsPerPage = 7;
        // The key goes to the note box on purpose: Ctrl+X normally cuts text in an edit field, and
        // here it must still close the program.
        QTest::keySequence(controls(w).txtNote, key);
        QVERIFY(!w.isVisible());
        QVERIFY(h.messages().shown.isEmpty());
        // A fresh store opened on the file reads what was really written, not what the program
        // holds in memory.
        SettingsStore written(h.settingsPath());
        QCOMPARE(written.value(QStringLiteral("ParagraphsPerPage")), QStringLiteral("7"));
    }

    void exportHoldsCaptionPageAndThePaneNote() {
        MainHarness h(book());
        FakeDialogs dialogs;
        MainWindow& w = h.window();
        // The note as the pane holds it, typed and not yet stored.
        controls(w).txtNote->setFocus();
        // With everything selected, the typing replaces "Stored note" instead of adding to it.
        controls(w).txtNote->selectAll();
        QTest::keyClicks(controls(w).txtNote, QStringLiteral("Line one"));
        QTest::keyClick(controls(w).txtNote, Qt::Key_Return);
        QTest::keyClicks(controls(w).txtNote, QStringLiteral("two"));

        // The name has no extension, and the file is looked for under exactly this name: nothing
        // is appended to what the reader chose.
        const QString first = dialogs.folder() + QStringLiteral("/page");
        dialogs.chooseFile(first);
        QTest::keySequence(controls(w).txtNote, QKeySequence(Qt::CTRL | Qt::Key_T));
        // The caption and each section are followed by one blank line, and a second blank line
        // sets off the note. The Return typed in the pane comes out as CR LF like every other line
        // end.
        QCOMPARE(fileContents(first),
                 QByteArray("Orvanel - Section: 3  pp.40-42\r\n\r\nFirst section of the page."
                            "\r\n\r\nSecond one.\r\n\r\nThird one.\r\n\r\nFourth one.\r\n\r\n\r\n"
                            "Your Note:\r\nLine one\r\ntwo\r\n"));
        // The export took the text from the pane without storing it: the book still has the old
        // note.
        QCOMPARE(h.book().storedNote(1).toString(), QStringLiteral("Stored note"));
        QCOMPARE(dialogs.shown[0].save.title, QStringLiteral("Save current page as text"));

        // The second export offers the first file's name, in its folder.
        dialogs.cancelSave();
        controls(w).mnuFile[2]->trigger();
        QCOMPARE(dialogs.shown[1].save.fileName, QStringLiteral("page"));
        QCOMPARE(dialogs.shown[1].save.directory, dialogs.folder());
        QVERIFY(h.messages().shown.isEmpty());
    }

    // Every note of the book, in reading order, the one in the pane as typed; then the same
    // journal printed, a page as full as its blocks allow.
    void notesJournalSavedAndPrinted() {
        std::vector<Row> rows = book();
        // A bare LF inside the note, which the file must show as CR LF.
        rows[4].note = QStringLiteral("Fifth note\nover two lines");
        // A note of blanks alone counts as no note, so section 6 on page 43 appears in neither
        // journal.
        rows[5].note = QStringLiteral(" ");
        MainHarness h(rows);
        FakeDialogs dialogs;
        MainWindow& w = h.window();
        // Section 3 has no stored note, so its entry in the journal can only come from what is
        // typed in the pane.
        QVERIFY(h.cursor().findFirst(QStringLiteral("ID = 3")));
        controls(w).txtNote->setFocus();
        QTest::keyClicks(controls(w).txtNote, QStringLiteral("Typed"));

        const QString path = dialogs.folder() + QStringLiteral("/notes.txt");
        dialogs.chooseFile(path);
        controls(w).mnuExportNotes->trigger();
        QCOMPARE(dialogs.shown[0].save.title, QStringLiteral("Save your notes as text"));
        // Each entry is the caption, the section's text with "..." after it, the note and a blank
        // line. The text keeps its own full stop, which is why "Third one." ends in four dots.
        QCOMPARE(fileContents(path),
                 QByteArray("Section: 3  p.40\r\nFirst section of the page....\r\nStored note"
                            "\r\n\r\nSection: 3  p.41\r\nThird one....\r\nTyped\r\n\r\n"
                            "Section: 4  p.42\r\nFifth one....\r\nFifth note\r\nover two "
                            "lines\r\n\r\n"));
        QVERIFY(h.messages().shown.isEmpty());

        dialogs.choosePrinter();
        controls(w).mnuPrintNotes->trigger();
        QCOMPARE(dialogs.jobs.size(), 1);
        // Three entries share one page; a page for each note would give 3 here.
        QCOMPARE(pdfPages(dialogs.jobs[0]), 1);
        QCOMPARE(pdfWordTexts(dialogs.jobs[0]).join(QLatin1Char(' ')),
                 QStringLiteral("Section: 3 p.40 First section of the page.... Stored note "
                                "Section: 3 p.41 Third one.... Typed Section: 4 p.42 Fifth "
                                "one.... Fifth note over two lines"));

        // Into a file that cannot be written: said, as File, Print says it.
        const QString pipe = dialogs.folder() + QStringLiteral("/notes.pdf");
        // The pipe must exist before the print is asked for, and the name is encoded because
        // mkfifo() takes bytes. It returns 0 when the pipe was made.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        dialogs.choosePrinter();
        dialogs.printInto(pipe);
        controls(w).mnuPrintNotes->trigger();
        QCOMPARE(h.messages().texts(),
                 QStringList{QStringLiteral("Your notes were not printed.\r\n\r\nThe file %1 "
                                            "could not be written: It is a pipe, not a regular "
                                            "file.")
                                 .arg(QDir::toNativeSeparators(pipe))});
        QVERIFY(isNonFile(pipe));
    }

    // A book without notes says so and asks for no file or printer.
    void noNotesNoJournal() {
        std::vector<Row> rows = book();
        // Section 1 has the book's only note, so making it blank leaves none. That it is blank
        // rather than empty shows that spaces alone do not count.
        rows[0].note = QStringLiteral("  ");
        MainHarness h(rows);
        FakeDialogs dialogs;
        controls(h.window()).mnuExportNotes->trigger();
        controls(h.window()).mnuPrintNotes->trigger();
        // One message for each choice, in the order triggered, the second ending in "print"
        // instead of "save".
        QCOMPARE(
            h.messages().texts(),
            (QStringList{"There are no notes in this book yet, so there is nothing to save.",
                         "There are no notes in this book yet, so there is nothing to print."}));
        QCOMPARE(h.messages().shown[0].icon, Messages::Icon::Information);
        QVERIFY(dialogs.shown.isEmpty());
        QVERIFY(dialogs.jobs.isEmpty());
    }

    // A book whose rows further on cannot be sections: the journal says why, and only that.
    void journalOfABookThatCannotBeRead() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("vardel.mdb"));
        std::vector<std::pair<QVariant, QVariant>> rows;
        // The first 29 rows carry the value 1. Row 30 carries 2 to the power 40, that is
        // 1099511627776, which does not fit a 32-bit integer, so the trouble lies well beyond the
        // first rows.
        for (int id = 1; id <= 30; ++id)
            rows.push_back({id, id == 30 ? QVariant(qint64(1) << 40) : QVariant(1)});
        const QString written = BookFixture::writeUnkeyed(path, rows);
        QVERIFY2(written.isEmpty(), qPrintable(written));
        // Stands before the program start so that boxes shown while it starts are caught here, and
        // so outlives it.
        FakeMessages messages;
        ProgramStart start(dir.filePath(QStringLiteral("vardel.ini")), onlyPath(path));
        QVERIFY(start.loaded);
        // The start succeeds and the complaint about the rows arrives later, from the event loop,
        // hence the wait. Its text is kept and the list cleared, so that both journal choices can
        // be held to the very same words.
        QTRY_COMPARE(messages.shown.size(), 1);
        const FakeMessages::Shown why = messages.shown.first();
        messages.clear();
        FakeDialogs dialogs;
        controls(start.window).mnuExportNotes->trigger();
        controls(start.window).mnuPrintNotes->trigger();
        QCOMPARE(messages.texts(), (QStringList{why.text, why.text}));
        QCOMPARE(messages.shown[1].icon, Messages::Icon::Critical);
        QVERIFY(dialogs.shown.isEmpty());
        QVERIFY(dialogs.jobs.isEmpty());
        // The refusal asked the program's loop to end with no loop running, which leaves every
        // loop after it ending at once; one run of the program's loop clears that.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
    }

    void exportOutcomes_data() {
        // Each row gives a path below the dialogs' folder, whether a file already stands there,
        // and the first line of each message expected.
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("No to the overwrite question")
            << "page.txt" << true << QStringList{"File Exists. Overwrite it?"};
        QTest::newRow("a folder that is not there")
            << "gone/page.txt" << false << QStringList{"The page was not saved."};
    }
    void exportOutcomes() {
        QFETCH(QString, relative);
        QFETCH(bool, exists);
        QFETCH(QStringList, messages);
        MainHarness h(book());
        FakeDialogs dialogs;
        const QString path = dialogs.folder() + QLatin1Char('/') + relative;
        if (exists) {
            // The file object ends with this block, which flushes and closes it before the export
            // looks at the path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("older");
            // The answer to the overwrite question is queued beforehand: false is No.
            h.messages().answers << false;
        }
        dialogs.chooseFile(path);
        controls(h.window()).mnuFile[2]->trigger();
        // fileContents() gives "<missing>" for a file that is not there, so the second row also
        // proves that none was created.
        QCOMPARE(fileContents(path), exists ? QByteArray("older") : QByteArray("<missing>"));
        QStringList leads;
        // Keeps what stands before the first line break: "The page was not saved." followed by a
        // blank line and the reason becomes just "The page was not saved." The reason is left out
        // because it varies; below, only the path in it is checked.
        for (const QString& text : h.messages().texts())
            leads << text.section(QStringLiteral("\r\n"), 0, 0);
        QCOMPARE(leads, messages);
        if (!exists) {
            QCOMPARE(h.messages().shown[0].icon, Messages::Icon::Exclamation);
            QVERIFY(h.messages().shown[0].text.contains(path));
        }
    }

    // Export on a full disk or into a pipe: said, and what stood there stays as it was.
    void exportThatCannotBeWritten_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("said");
        QTest::newRow("a full disk, over an earlier file") << "full disk"
                                                           << "No space left on device";
        QTest::newRow("a pipe") << "pipe"
                                << "It is a pipe, not a regular file.";
    }
    void exportThatCannotBeWritten() {
        QFETCH(QString, where);
        QFETCH(QString, said);
        MainHarness h(book());
        FakeDialogs dialogs;
        std::unique_ptr<SmallDisk> disk;
        QString folder = dialogs.folder();
        const bool full = where == QLatin1String("full disk");
        if (full) {
            disk = std::make_unique<SmallDisk>();
            if (!disk->mounted())
                QSKIP(qPrintable(disk->why()));
            folder = disk->path();
        }
        const QString path = folder + QStringLiteral("/page.txt");
        if (full) {
            // Write, then fill, then answer Yes: the old file needs room on the disk, and without
            // the Yes the export would stop at the question and never meet the full disk.
            writeBytes(path, "older");
            QVERIFY(disk->fill());
            h.messages().answers << true;
        } else {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        const QStringList before = entries(folder);
        dialogs.chooseFile(path);
        controls(h.window()).mnuFile[2]->trigger();
        // On the full disk the overwrite question comes before the failure, so the checks take the
        // last message and not the first.
        const QList<FakeMessages::Shown> shown = h.messages().shown;
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.last().icon, Messages::Icon::Exclamation);
        // Both values go into one arg() call, which fills the places in a single pass. A percent
        // sign in the path is therefore not mistaken for a place.
        QCOMPARE(
            shown.last().text,
            QStringLiteral("The page was not saved.\r\n\r\nThe file %1 could not be written: %2")
                .arg(QDir::toNativeSeparators(path), said));
        if (full)
            QCOMPARE(fileContents(path), QByteArray("older"));
        else
            QVERIFY(isNonFile(path));
        QCOMPARE(entries(folder), before);
    }

    void copy_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("fromNote");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("message");
        // "First section of the page.\r\n\r\nSecond one." : "page." starts at 21.
        QTest::newRow("page selection across line ends, LF on the clipboard")
            << 21 << 15 << false << "page.\n\nSecond"
            << "";
        QTest::newRow("from the note pane the page selection counts") << 6 << 7 << true << "section"
                                                                      << "";
        QTest::newRow("one character is refused") << 0 << 1 << false << "before"
                                                  << "Please highlight some text first";
        QTest::newRow("from the note pane without a page selection")
            << 0 << 0 << true << "before"
            << "Please highlight some text first";
    }
    void copy() {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(bool, fromNote);
        QFETCH(QString, clipboard);
        QFETCH(QString, message);
        MainHarness h(book());
        MainWindow& w = h.window();
        // The selection is made before the focus moves, and has to survive the move to the note
        // pane in the rows where fromNote is true.
        controls(w).txtMain->select(start, length);
        TextBox* focus = fromNote ? controls(w).txtNote : controls(w).txtMain;
        focus->setFocus();
        // A selection in the note pane is never what Copy takes.
        controls(w).txtNote->select(0, 6);
        QTest::keySequence(focus, QKeySequence(Qt::CTRL | Qt::Key_C));
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
        QCOMPARE(h.messages().texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty())
            QCOMPARE(h.messages().shown[0].icon, Messages::Icon::Information);
    }

    void textWindowShowsThePageInTheDisplayFontBlackOnWhite() {
        MainHarness h(book());
        MainWindow& w = h.window();
        DisplaySettings display = mod().display;
        display.fontName = QStringLiteral("DejaVu Sans");
        display.fontSize = 14;
        display.fontBold = -1;
        display.fontItalic = -1;
        part<DisplayPart>(w).change(display);
        const QString page = h.pageText();

        QTest::keySequence(&w, QKeySequence(Qt::CTRL | Qt::Key_N));
        // The output part hands its window out as a plain Form, so the cast also checks that it is
        // of the right type. QPointer turns null by itself when the window is deleted.
        QPointer<TempWindow> temp = qobject_cast<TempWindow*>(part<OutputPart>(w).textWindow());
        QVERIFY(temp);
        QVERIFY(temp->isVisible());
        QCOMPARE(temp->objectName(), QStringLiteral("frmTempWindow"));
        QCOMPARE(temp->windowTitle(), QStringLiteral("Temporary Window"));
        QCOMPARE(temp->txtTempWindow->text(), page);
        const QFont font = temp->txtTempWindow->font();
        QCOMPARE(font.family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(font.pointSize(), 14);
        QVERIFY(font.bold() && font.italic());
        QCOMPARE(temp->txtTempWindow->palette().color(QPalette::Text), QColor(Qt::black));
        QCOMPARE(temp->txtTempWindow->palette().color(QPalette::Base), QColor(Qt::white));
        // The main window keeps its blue background: black on white belongs to the text window
        // alone, which takes over only the font.
        QCOMPARE(controls(w).txtMain->palette().color(QPalette::Base), QColor(0, 0, 255));
    }

    void textWindowCopiesSelectsAllAndCloses() {
        MainHarness h(book());
        MainWindow& w = h.window();
        controls(w).mnuView[0]->trigger();
        QPointer<TempWindow> temp = qobject_cast<TempWindow*>(part<OutputPart>(w).textWindow());
        QVERIFY(temp);
        const QString page = h.pageText();

        // One character is too little here as well, as in the main window: the button shows a
        // message and leaves the clipboard alone.
        temp->txtTempWindow->select(3, 1);
        temp->cmdTemp[1]->click();
        QCOMPARE(h.messages().texts(), QStringList{"Please highlight some test first"});
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));

        temp->cmdTemp[2]->click();
        // The selected length counts CR LF as two, so it equals the size of the page text, while
        // the copied text is shorter by one character for each line end.
        QCOMPARE(temp->txtTempWindow->selLength(), page.size());
        temp->cmdTemp[1]->click();
        QString lf = page;
        lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(QApplication::clipboard()->text(), lf);

        // Its edits stay in it; the main window moving on leaves it as it was.
        temp->txtTempWindow->setFocus();
        // Drops the selection of the whole page made above and puts the caret at the start.
        // Otherwise the typing would replace the page instead of going in front of it.
        temp->txtTempWindow->select(0, 0);
        QTest::keyClicks(temp->txtTempWindow, QStringLiteral("Mine "));
        // Moves on by one section, so the main page now begins with the second one; the 11
        // characters compared are the length of "Second one."
        controls(w).datMain->findChild<QToolButton*>(QStringLiteral("next"))->click();
        QCOMPARE(h.pageText().left(11), QStringLiteral("Second one."));
        QCOMPARE(temp->txtTempWindow->text(), QStringLiteral("Mine ") + page);

        // Esc closes it.
        temp->activateWindow();
        // The window system activates a window in its own time, so the test waits before it sends
        // the key.
        QTRY_VERIFY(temp->isActiveWindow());
        QTest::keyClick(temp->txtTempWindow, Qt::Key_Escape);
        // Deletion happens in the event loop after the window closes. Once it is gone the output
        // part must no longer point to it either.
        QTRY_VERIFY(!temp);
        QVERIFY(!part<OutputPart>(w).textWindow());
    }

    void reopeningGivesOneFreshWindow() {
        MainHarness h(book());
        MainWindow& w = h.window();
        controls(w).mnuView[0]->trigger();
        QPointer<Form> first = part<OutputPart>(w).textWindow();
        QVERIFY(first);
        // Moving on between the two openings makes the pages differ, so a window that still showed
        // the old text would be noticed.
        controls(w).datMain->findChild<QToolButton*>(QStringLiteral("next"))->click();
        controls(w).mnuView[0]->trigger();
        QVERIFY(part<OutputPart>(w).textWindow() && part<OutputPart>(w).textWindow() != first);
        // The new window is there at once, the old one goes only when the event loop runs. The
        // count after this takes in hidden windows too, so it has to wait until then.
        QTRY_VERIFY(!first);
        QCOMPARE(w.findChildren<TempWindow*>().size(), 1);
        QCOMPARE(qobject_cast<TempWindow*>(part<OutputPart>(w).textWindow())->txtTempWindow->text(),
                 h.pageText());
        QCOMPARE(otherWindows(w), QStringList{"frmTempWindow"});
    }

    // Asked again while a box's event loop runs over the text window: the old window leaves the
    // screen at once but stays until that loop has returned, as every window of the program.
    void reopeningUnderABoxOverTheOldWindow() {
        MainHarness h(book());
        MainWindow& w = h.window();
        controls(w).mnuView[0]->trigger();
        QPointer<Form> first = part<OutputPart>(w).textWindow();
        QVERIFY(first);
        {
            // A box's loop, in which the choice comes again.
            const ModalScope box(first);
            QEventLoop loop;
            // Fires once loop.exec() is running, so the choice is made from inside the nested
            // loop, as it would be with a box open.
            QTimer::singleShot(0, &loop, [&] {
                controls(w).mnuView[0]->trigger();
                // The 50 ms give the loop time to carry out deletions. A plain deleteLater() made
                // inside this loop would be done by then, so the old window still being there
                // shows that its deletion is held back.
                QTimer::singleShot(50, &loop, &QEventLoop::quit);
            });
            loop.exec();
            QVERIFY(first);
            QVERIFY(!first->isVisible());
            QVERIFY(part<OutputPart>(w).textWindow() && part<OutputPart>(w).textWindow() != first);
        }
        // The box's scope has ended with the block, so now the old window can be deleted.
        QTRY_VERIFY(!first);
        QCOMPARE(w.findChildren<TempWindow*>().size(), 1);
        QCOMPARE(otherWindows(w), QStringList{"frmTempWindow"});
    }
};

// The class with Q_OBJECT is declared in a source file rather than a header, so the moc output has
// to be included after it for the slots to be found.
ORV_TEST_MAIN(TestPageOutput)
#include "tst_pageoutput.moc"
