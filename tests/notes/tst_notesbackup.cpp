// The backup of the reader's notes: its file, when one is written, the five kept, and the
// restore into a book by ID.
#include "app/RestoreCommand.h"
#include "book/BookDatabase.h"
#include "notes/NotesBackup.h"
#include "support/BookFixture.h"
#include "support/CoreTestMain.h"
#include "support/NonFile.h"
#include "support/SmallDisk.h"
#include "support/WriteLock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace orv;
using orv::test::BookFixture;
using orv::test::Row;

namespace {

// The milliseconds matter, as they are part of a backup's file name. UTC keeps the name and the
// Written line the same in any time zone.
const QDateTime start(QDate(2026, 12, 20), QTime(6, 35, 1, 123), Qt::UTC);

// Failure is fatal because the tests dereference the result without a check. In calls such as
// *openBook(old) the temporary pointer lasts to the end of the whole expression, which keeps the
// book alive during the call.
std::shared_ptr<BookDatabase> openBook(const BookFixture& fixture) {
    QString error;
    auto book = BookDatabase::open(fixture.path(), error);
    if (!book)
        qFatal("%s", qPrintable(error));
    return book;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A backup that does not parse yields an empty list, with the reason logged as a warning. Callers
// that index the result rely on the backup having parsed.
std::vector<BackedUpNote> backedUp(const QString& path) {
    QString error;
    const auto notes = parseNotesBackup(fileBytes(path), error);
    if (!notes)
        qWarning("%s: %s", qPrintable(path), qPrintable(error));
    return notes.value_or(std::vector<BackedUpNote>{});
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Each row but the first is there for an edge. The note of ID 2 is Null and that of ID 3 blank, so
// neither is backed up. 1099511627783 is 2^40 + 7 and needs more than 32 bits; its note has line
// breaks and words that look like a note's heading, so a parser must go by byte counts. The note
// of ID 5 has characters of several bytes in UTF-8, and its row stands after a larger ID.
std::vector<Row> notedRows() {
    return {{1, 1, "1", "One", "first note"},
            {2, 1, "1", "Two", QVariant()},
            {3, 2, "1", "Three", " "}, // an emptied note
            {1099511627783, 3, "2", "Far", "two\r\nlines, and ID 3, 4 bytes\n"},
            {5, 3, "2", "Five", "Ünïcode ‘quotes’"}};
}

} // namespace

class TestNotesBackup : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // The folder is not made here: backupNotes() makes it when there is something to write, which
    // nothingForABookWithoutNotes() depends on.
    QString folder() const { return dir.filePath(QStringLiteral("backups")); }

private slots:
    // Qt Test calls this before each test and each data row. A backup left by the last one would
    // count as the newest and could keep the next from being written. Files directly in dir stay,
    // so tests that reuse a name there remove the old file themselves.
    void init() { QDir(folder()).removeRecursively(); }

    // Each count is the bytes of the note alone, without the line break that follows it: "hello
    // world!" is 12, and "two\nlines" is 3 + 1 + 5 = 9. The count, not the line break, ends a
    // note, so a note may have several lines.
    void theFileAsWritten() {
        const std::vector<BackedUpNote> notes = {{7, QStringLiteral("hello world!")},
                                                 {12, QStringLiteral("two\nlines")}};
        QCOMPARE(formatNotesBackup(QStringLiteral("/books/vardel.mdb"), start, notes),
                 QByteArray("Orvanel notes backup\n"
                            "Book: /books/vardel.mdb\n"
                            "Written: 2026-12-20T06:35:01.123Z\n"
                            "Notes: 2\n"
                            "\n"
                            "ID 7, 12 bytes\n"
                            "hello world!\n"
                            "ID 12, 9 bytes\n"
                            "two\nlines\n"));
    }

    void notesReadBackAsWritten() {
        BookFixture fixture(notedRows());
        const auto book = openBook(fixture);
        const std::vector<BackedUpNote> notes = notesWorthKeeping(*book);
        // Null and blank notes are no notes.
        QCOMPARE(notes.size(), size_t(3));
        QCOMPARE(notes[0], (BackedUpNote{1, QStringLiteral("first note")}));
        // The notes come in order of ID, not of the fixture's rows: the largest ID is last, though
        // its row stands before that of ID 5.
        QCOMPARE(notes[2].id, 1099511627783);
        QString error;
        const auto parsed =
            parseNotesBackup(formatNotesBackup(fixture.path(), start, notes), error);
        QVERIFY2(parsed, qPrintable(error));
        QVERIFY(*parsed == notes);
    }

    void notABackup_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("said");
        const QByteArray head = "Orvanel notes backup\nNotes: 1\n\n";
        QTest::newRow("another file") << QByteArray("[Settings]\n") << "the first line";
        QTest::newRow("no count") << QByteArray("Orvanel notes backup\n\nID 1, 1 bytes\nx\n")
                                  << "count of notes is missing";
        QTest::newRow("cut short") << head + "ID 1, 10 bytes\nabc\n"
                                   << "cut short";
        QTest::newRow("no line break after the note") << head + "ID 1, 1 bytes\nxy"
                                                      << "cut short";
        QTest::newRow("not a note line") << head + "Note 1\nx\n"
                                         << "does not begin a note";
        // Split at each blank, a doubled one leaves an empty word where the ID stands.
        QTest::newRow("a doubled blank") << head + "ID  5 bytes\nhello\n"
                                         << "does not begin a note";
        QTest::newRow("no ID before the comma") << head + "ID , 5 bytes\nhello\n"
                                                << "does not begin a note";
        QTest::newRow("fewer notes than counted") << QByteArray("Orvanel notes backup\nNotes: 2\n\n"
                                                                "ID 1, 1 bytes\nx\n")
                                                  << "holds 1 notes, not 2";
    }

    // The parser returns no value for a bad file and puts the reason in error. Looking for a piece
    // of that reason makes a row fail if its file is refused for the wrong cause.
    void notABackup() {
        QFETCH(QByteArray, contents);
        QFETCH(QString, said);
        QString error;
        QVERIFY(!parseNotesBackup(contents, error));
        QVERIFY2(error.contains(said), qPrintable(error));
    }

    // A backup is written when the notes differ from the newest one, never for a book without
    // notes, and only the last five stay, with the largest one besides them.
    void writtenWhenChangedAndRotated() {
        BookFixture fixture(notedRows());
        const auto book = openBook(fixture);
        BackupOutcome outcome = backupNotes(*book, folder(), start);
        QVERIFY2(outcome.error.isEmpty(), qPrintable(outcome.error));
        QCOMPARE(QFileInfo(outcome.written).fileName(),
                 QStringLiteral("notes-20261220-063501-123.txt"));
        // The list holds full paths, oldest first; the checks with mid(), first() and last() below
        // depend on that order.
        QCOMPARE(notesBackups(folder()), QStringList{outcome.written});
        QVERIFY(backedUp(outcome.written) == notesWorthKeeping(*book));

        // Unchanged notes: nothing new, even a moment later.
        QCOMPARE(backupNotes(*book, folder(), start.addSecs(60)).written, QString());
        QCOMPARE(notesBackups(folder()).size(), 1);

        QStringList written{outcome.written};
        for (int round = 1; round <= 6; ++round) {
            QString error;
            // The first argument is a row position, not an ID: 1 is the second row, ID 2, which
            // had a Null note. Its new note becomes the second in the backup, read below as [1].
            QVERIFY(book->writeNote(1, QStringLiteral("note %1").arg(round), error));
            outcome = backupNotes(*book, folder(), start.addSecs(round));
            QVERIFY2(!outcome.written.isEmpty(), qPrintable(outcome.error));
            written << outcome.written;
        }
        // With the first backup seven were written, and mid(2) leaves rounds 2 to 6. The files of
        // all rounds are the same size, "note 1" being as long as "note 6", so the largest is
        // already among the last five and no sixth file is kept.
        QCOMPARE(notesBackups(folder()), written.mid(2));
        QCOMPARE(backedUp(written.last())[1].text, QStringLiteral("note 6"));

        // Two backups in the same millisecond keep apart.
        QString error;
        QVERIFY(book->writeNote(1, QStringLiteral("same moment"), error));
        // Round 6 already took 06:35:07.123, six seconds after the start. The new backup must not
        // overwrite it, so its name moves on by one millisecond to 124 and still sorts last.
        const QString again = backupNotes(*book, folder(), start.addSecs(6)).written;
        QCOMPARE(QFileInfo(again).fileName(), QStringLiteral("notes-20261220-063507-124.txt"));
        QCOMPARE(notesBackups(folder()).last(), again);

        // A careless copy puts a book with fewer notes in place: the backups of the fewer notes
        // do not push out the largest one, which stays beside the last five.
        QVERIFY(book->writeNote(1, QStringLiteral("a note longer than any before, the whole set"),
                                error));
        const QString largest = backupNotes(*book, folder(), start.addSecs(8)).written;
        // Six smaller backups follow, 9 to 14 seconds after the start. Rounds 2 to 6 are the last
        // five, round 1 is dropped and the older large one stays, which makes six files with the
        // largest first, as the oldest.
        for (int round = 1; round <= 6; ++round) {
            QVERIFY(book->writeNote(1, QStringLiteral("short %1").arg(round), error));
            QVERIFY(!backupNotes(*book, folder(), start.addSecs(8 + round)).written.isEmpty());
        }
        const QStringList kept = notesBackups(folder());
        QCOMPARE(kept.size(), KeptBackups + 1);
        QCOMPARE(kept.first(), largest);
    }

    // A clock that once ran ahead left five larger backups whose names and times sort after any
    // written now. The backup just written stays all the same, and the order is the time written
    // inside each file, not its name.
    void rotationAfterAClockRanAhead() {
        QVERIFY(QDir().mkpath(folder()));
        const QDateTime ahead = start.addYears(3);
        std::vector<BackedUpNote> many;
        for (qint64 id = 1; id <= 40; ++id)
            many.push_back({id, QStringLiteral("a note of the full set, %1").arg(id)});
        QStringList future;
        for (int i = 0; i < KeptBackups; ++i) {
            future << QDir(folder()).filePath(QStringLiteral("notes-2029%1.txt").arg(i));
            writeBytes(future.last(),
                       formatNotesBackup(QStringLiteral("/b"), ahead.addSecs(i), many));
        }
        BookFixture fixture(notedRows());
        const auto book = openBook(fixture);
        const BackupOutcome outcome = backupNotes(*book, folder(), start);
        QVERIFY2(!outcome.written.isEmpty(), qPrintable(outcome.error));
        QVERIFY(QFileInfo::exists(outcome.written));
        QCOMPARE(notesBackups(folder()), QStringList{outcome.written} + future);

        // The restore's own backup of the notes the book held is the file its report names.
        const QString given = dir.filePath(QStringLiteral("given.txt"));
        writeBytes(given, formatNotesBackup(QStringLiteral("/b"), start, {{1, "restored"}}));
        const RestoreOutcome restore = restoreNotes(*book, given, folder(), start.addSecs(1));
        QCOMPARE(restore.error, QString());
        QCOMPARE(restore.restored, QList<qint64>{1});
        QVERIFY(QFileInfo::exists(restore.before));
        QCOMPARE(backedUp(restore.before)[0].text, QStringLiteral("first note"));
        // The start's backup, now the oldest of seven and not the largest, is the one dropped.
        QCOMPARE(notesBackups(folder()), QStringList{restore.before} + future);
    }

    // Names that do not sort as the backups were written (renamed, or a hand-made file): the
    // newest by the time inside is the one compared with, and the oldest by it is dropped. A
    // file without a readable time counts by its file time.
    void backupsOrderedByTheTimeInside() {
        QVERIFY(QDir().mkpath(folder()));
        BookFixture fixture(notedRows());
        const auto book = openBook(fixture);
        const std::vector<BackedUpNote> notes = notesWorthKeeping(*book);
        const QStringList names = {"notes-a.txt", "notes-b.txt", "notes-c.txt", "notes-d.txt",
                                   "notes-e.txt"};
        // Written in the order e, d, c, b, a: a is the newest and holds the book's notes.
        for (int i = 0; i < names.size(); ++i) {
            std::vector<BackedUpNote> held = {{1, QStringLiteral("older %1").arg(i)}};
            writeBytes(QDir(folder()).filePath(names[i]),
                       formatNotesBackup(QStringLiteral("/b"), start.addSecs(-i - 1),
                                         i == 0 ? notes : held));
        }
        const QString timeless = QDir(folder()).filePath(QStringLiteral("notes-0.txt"));
        writeBytes(timeless, QByteArray("Orvanel notes backup\nNotes: 1\n\nID 1, 1 bytes\nx\n"));
        QFile file(timeless);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(start.addDays(-1), QFileDevice::FileModificationTime));
        file.close();
        QStringList expected{timeless};
        for (auto i = names.size() - 1; i >= 0; --i)
            expected << QDir(folder()).filePath(names[i]);
        QCOMPARE(notesBackups(folder()), expected);

        // The newest by its time holds the book's notes: nothing to write.
        QCOMPARE(backupNotes(*book, folder(), start).written, QString());
        QString error;
        QVERIFY(book->writeNote(2, QStringLiteral("changed"), error));
        const QString written = backupNotes(*book, folder(), start).written;
        QVERIFY(!written.isEmpty());
        // Seven backups: the timeless one and the oldest by its time go; the largest is the new
        // one, among the last five anyway.
        expected = expected.mid(2) + QStringList{written};
        QCOMPARE(notesBackups(folder()), expected);
    }

    // A Null note and a single blank both count as no note. Having nothing to write is no error,
    // and the folder is not made either.
    void nothingForABookWithoutNotes() {
        BookFixture fixture({{1, 1, "1", "One", QVariant()}, {2, 1, "1", "Two", " "}});
        const auto book = openBook(fixture);
        const BackupOutcome outcome = backupNotes(*book, folder(), start);
        QCOMPARE(outcome.written, QString());
        QCOMPARE(outcome.error, QString());
        QVERIFY(!QFileInfo::exists(folder()));
    }

    void unwritableFolderIsSaid() {
        BookFixture fixture(notedRows());
        const auto book = openBook(fixture);
        // A plain file under the folder's name keeps the folder from being made, whatever rights
        // the test runs with.
        QFile blocker(folder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const BackupOutcome outcome = backupNotes(*book, folder(), start);
        QCOMPARE(outcome.written, QString());
        QCOMPARE(outcome.error, QStringLiteral("The folder %1 cannot be made.").arg(folder()));
        // init() clears away a folder, not a plain file, so the blocker has to go here or later
        // backups would fail as well.
        QFile::remove(folder());
    }

    // A reinstalled book: the notes come back by ID; a note typed since is kept in the backup
    // written first, and IDs the book lacks are named.
    void restoredByIdIntoAnotherBook() {
        BookFixture old(notedRows());
        const QString backup = backupNotes(*openBook(old), folder(), start).written;
        QVERIFY(!backup.isEmpty());

        // ID 1 has another note than the backup, ID 5 the same one, and the large ID is not there,
        // so each list in the outcome gets one entry. ID 3 is lacking too but is not named as
        // missing, since its blank note was not backed up.
        BookFixture fresh({{1, 1, "1", "One", "typed since"},
                           {2, 1, "1", "Two", QVariant()},
                           {5, 3, "2", "Five", "Ünïcode ‘quotes’"}});
        const auto book = openBook(fresh);
        const RestoreOutcome outcome = restoreNotes(*book, backup, folder(), start.addSecs(1));
        QCOMPARE(outcome.error, QString());
        QCOMPARE(outcome.restored, QList<qint64>{1});
        QCOMPARE(outcome.unchanged, QList<qint64>{5});
        QCOMPARE(outcome.missing, QList<qint64>{1099511627783});
        QCOMPARE(fresh.storedNote(1).toString(), QStringLiteral("first note"));
        QVERIFY(fresh.storedNote(2).isNull());
        // The open book must show the restored note as well, not just the stored row.
        QCOMPARE(book->records()[0].noteText(), QStringLiteral("first note"));
        QCOMPARE(backedUp(outcome.before)[0].text, QStringLiteral("typed since"));
        QCOMPARE(describeRestore(outcome, fresh.path(), backup),
                 QStringLiteral("Restored 1 note from %1 into %2, in the sections with the IDs 1.\n"
                                "1 note was already the same: 5.\n"
                                "1 note was not restored, as the book has no section with the "
                                "ID: 1099511627783.\n"
                                "The notes the book held before are kept in %3.\n")
                     .arg(backup, fresh.path(), outcome.before));
    }

    // Another program changed the book after it was opened: the restore takes each ID's row from
    // the book read again, so the note lands in its own section, not in its neighbour.
    void restoreAfterAnotherWriterFindsTheRightRow() {
        std::vector<Row> rows = BookFixture::simpleRows(40);
        rows[4].note = QStringLiteral("five");
        BookFixture old(rows);
        const QString backup = backupNotes(*openBook(old), folder(), start).written;
        QVERIFY(!backup.isEmpty());

        BookFixture fresh(BookFixture::simpleRows(40));
        const auto book = openBook(fresh);
        // The row goes while the book stays open. ID 5 was at position 4 when the book was opened,
        // but ID 6 stands there now; a write by the old position would land in ID 6, which the
        // last check rules out.
        QCOMPARE(BookFixture::writeRaw(fresh.path(), {{"DELETE FROM tblMain WHERE ID = 1", {}}}),
                 QString());
        const RestoreOutcome outcome = restoreNotes(*book, backup, folder(), start.addSecs(1));
        QCOMPARE(outcome.error, QString());
        QCOMPARE(outcome.restored, QList<qint64>{5});
        QCOMPARE(fresh.storedNote(5).toString(), QStringLiteral("five"));
        QVERIFY(fresh.storedNote(6).isNull());
    }

    // A book locked by another program takes no note: nothing restored, the backup still there.
    void restoreIntoALockedBookWritesNothing() {
        BookFixture old(notedRows());
        const QString backup = backupNotes(*openBook(old), folder(), start).written;
        BookFixture fresh(BookFixture::simpleRows(5));
        const auto book = openBook(fresh);
        test::WriteLock lock(fresh.path());
        QVERIFY(lock.held());
        const RestoreOutcome outcome = restoreNotes(*book, backup, folder(), start.addSecs(1));
        QVERIFY2(outcome.error.contains(QStringLiteral("locked by another program")),
                 qPrintable(outcome.error));
        QVERIFY(outcome.restored.isEmpty());
        lock.release();
        QVERIFY(fresh.storedNote(1).isNull());
        QVERIFY(fresh.storedNote(5).isNull());
        QVERIFY(QFileInfo::exists(backup));
        QVERIFY(
            describeRestore(outcome, fresh.path(), backup).startsWith("No notes were restored"));
    }

    // On a full disk the backup of the notes the book holds cannot be whole: nothing is
    // restored, the command fails saying why, and no empty backup is left. The start's own
    // backup fails there too, with its reason.
    void fullDiskRestoresNothing() {
        test::SmallDisk disk;
        if (!disk.mounted())
            QSKIP(qPrintable(disk.why()));
        BookFixture old(notedRows());
        const QString given = dir.filePath(QStringLiteral("given.txt"));
        QFile::remove(given);
        QVERIFY(QFile::copy(backupNotes(*openBook(old), folder(), start).written, given));
        BookFixture fresh({{1, 1, "1", "One", "typed since"}, {2, 1, "1", "Two", QVariant()}});
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        // runRestoreCommand() is given no backup folder, so the environment has to lead it to the
        // small disk. notesBackupFolder() is called after the change in order to name the same
        // place.
        qputenv("XDG_DATA_HOME", disk.path().toLocal8Bit());
        const QString backups = notesBackupFolder();
        // The folder is made before the disk is filled, so that the failure comes from writing the
        // backup and not from making the folder.
        QVERIFY(QDir().mkpath(backups));
        QVERIFY(disk.fill());

        // The three attempts run before any of their results is checked: a failing check returns
        // at once, and XDG_DATA_HOME would then stay on the small disk for the tests that follow.
        const BackupOutcome atStart = backupNotes(*openBook(fresh), backups, start);
        const RestoreOutcome restore =
            restoreNotes(*openBook(fresh), given, backups, start.addSecs(1));
        const int exitCode = runRestoreCommand(given, fresh.path());
        qputenv("XDG_DATA_HOME", dataHome);

        QCOMPARE(atStart.written, QString());
        QVERIFY2(atStart.error.contains(QStringLiteral("No space left on device")),
                 qPrintable(atStart.error));
        QVERIFY2(restore.error.startsWith(QStringLiteral(
                     "The notes the book holds now could not be backed up, so nothing was "
                     "restored: ")),
                 qPrintable(restore.error));
        QVERIFY2(restore.error.contains(QStringLiteral("No space left on device")),
                 qPrintable(restore.error));
        QVERIFY(restore.restored.isEmpty());
        QCOMPARE(exitCode, 1);
        QCOMPARE(fresh.storedNote(1).toString(), QStringLiteral("typed since"));
        QVERIFY(fresh.storedNote(2).isNull());
        // Hidden and system files are listed too, so that a temporary file left by a failed write
        // would be found as well.
        QCOMPARE(QDir(backups).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
    }

    // Only a file is read, and none larger than a backup can be: a pipe would be waited on for
    // ever, a device or a huge file read into memory until it runs out.
    void restoreRefusesWhatIsNoBackupFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("said");
        QTest::newRow("a pipe") << "pipe"
                                << "It is a pipe, not a notes backup.";
        QTest::newRow("a device") << "/dev/zero"
                                  << "It is a device, not a notes backup.";
        QTest::newRow("a socket") << "socket"
                                  << "It is a socket, not a notes backup.";
        QTest::newRow("a folder") << "folder"
                                  << "It is a folder, not a notes backup.";
        QTest::newRow("a huge file") << "huge"
                                     << "It is larger than 64 MiB, more than any notes backup "
                                        "holds.";
        QTest::newRow("a byte over the limit") << "over"
                                               << "It is larger than 64 MiB";
        // A file of exactly MaxBackupBytes is still read, while one byte more is refused by size.
        // This one holds nothing but zero bytes, so it is its contents that are refused, with
        // another message.
        QTest::newRow("at the limit, read") << "limit"
                                            << "It is not a notes backup";
    }
    void restoreRefusesWhatIsNoBackupFile() {
        QFETCH(QString, kind);
        QFETCH(QString, said);
        QTemporaryDir here;
        QString path = here.filePath(QStringLiteral("backup.txt"));
        if (kind == QLatin1String("pipe") || kind == QLatin1String("socket") ||
            kind == QLatin1String("folder")) {
            const QString error = test::makeNonFile(kind, path);
            QVERIFY2(error.isEmpty(), qPrintable(error));
        } else if (kind.startsWith(QLatin1Char('/'))) {
            path = kind;
        } else {
            // Sparse: the size without the bytes.
            const qint64 size = kind == QLatin1String("huge")   ? qint64(1) << 40
                                : kind == QLatin1String("over") ? MaxBackupBytes + 1
                                                                : MaxBackupBytes;
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(size));
        }
        BookFixture fresh(BookFixture::simpleRows(5));
        const RestoreOutcome outcome = restoreNotes(*openBook(fresh), path, folder(), start);
        QVERIFY2(outcome.error.contains(said), qPrintable(outcome.error));
        QVERIFY(outcome.restored.isEmpty());
        QVERIFY(fresh.storedNote(1).isNull());
    }

    // A backup made or passed on by hand: an ID that stands twice is restored once, from its
    // last note, and named once; CR LF line ends are taken, a note keeping its bytes as the
    // file holds them.
    void handMadeBackup_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("note");
        const QByteArray head = "Orvanel notes backup\nNotes: 1\n\n";
        const QByteArray crLfHead = "Orvanel notes backup\r\nNotes: 1\r\n\r\n";
        QTest::newRow("an ID twice") << QByteArray("Orvanel notes backup\nNotes: 2\n\n"
                                                   "ID 1, 3 bytes\nold\nID 1, 3 bytes\nnew\n")
                                     << "new";
        QTest::newRow("CR LF") << crLfHead + "ID 1, 4 bytes\r\na\r\nb\r\n"
                               << "a\r\nb";
        // The count of 3 was right for "a\nb". Turning the file to CR LF added a byte, so three
        // bytes now end after the first break, with b where a line break should be. The note is
        // still taken whole, as "a\r\nb".
        QTest::newRow("CR LF, the note's own breaks turned too")
            << crLfHead + "ID 1, 3 bytes\r\na\r\nb\r\n"
            << "a\r\nb";
        // The 3 bytes were counted for "ab\n". Taken literally they give "ab\r" with an LF after
        // it, which looks complete, yet the note has to come out as "ab\r\n".
        QTest::newRow("CR LF, the note ending in CR LF") << crLfHead + "ID 1, 3 bytes\r\nab\r\n\r\n"
                                                         << "ab\r\n";
        // Here the headings end in LF alone, so the CR is the note's own second byte and must not
        // be taken for part of the line end.
        QTest::newRow("LF, the note ending in CR") << head + "ID 1, 2 bytes\na\r\n"
                                                   << "a\r";
    }
    void handMadeBackup() {
        QFETCH(QByteArray, contents);
        QFETCH(QString, note);
        const QString backup = dir.filePath(QStringLiteral("hand-made.txt"));
        writeBytes(backup, contents);
        BookFixture fresh(BookFixture::simpleRows(5));
        const RestoreOutcome outcome = restoreNotes(*openBook(fresh), backup, folder(), start);
        QCOMPARE(outcome.error, QString());
        QCOMPARE(outcome.restored, QList<qint64>{1});
        QCOMPARE(fresh.storedNote(1).toString(), note);
        QVERIFY(describeRestore(outcome, fresh.path(), backup)
                    .contains(QStringLiteral("in the sections with the IDs 1.\n")));
    }

    // An ID that stands more than once: the reader is told which note was used and that the
    // others were left out. A blank note is no note and counts for nothing.
    void idMoreThanOnceIsSaid() {
        const QString backup = dir.filePath(QStringLiteral("doubled.txt"));
        writeBytes(backup, QByteArray("Orvanel notes backup\nNotes: 7\n\n"
                                      "ID 1, 3 bytes\nold\n"
                                      "ID 2, 5 bytes\nfirst\n"
                                      "ID 3, 4 bytes\nonce\n"
                                      "ID 1, 3 bytes\nnew\n"
                                      "ID 2, 6 bytes\nsecond\n"
                                      "ID 2, 55 bytes\n"
                                      "a last note of more than forty characters\nand two lines\n"
                                      "ID 3, 1 bytes\n \n"));
        BookFixture fresh(BookFixture::simpleRows(5));
        const RestoreOutcome outcome = restoreNotes(*openBook(fresh), backup, folder(), start);
        QCOMPARE(outcome.error, QString());
        QCOMPARE(fresh.storedNote(1).toString(), QStringLiteral("new"));
        QCOMPARE(fresh.storedNote(2).toString(),
                 QStringLiteral("a last note of more than forty characters\nand two lines"));
        QCOMPARE(fresh.storedNote(3).toString(), QStringLiteral("once"));
        QCOMPARE(describeRestore(outcome, fresh.path(), backup),
                 QStringLiteral(
                     "Restored 3 notes from %1 into %2, in the sections with the IDs 3, 1, 2.\n"
                     "The backup holds 2 notes for the section with the ID 1: the last one in "
                     "the file was used (\"new\"), the other was left out.\n"
                     "The backup holds 3 notes for the section with the ID 2: the last one in "
                     "the file was used (\"a last note of more than forty character...\"), the 2 "
                     "others were left out.\n"
                     "The notes the book held before are kept in %3.\n")
                     .arg(backup, fresh.path(), outcome.before));
    }

    // A note that an end from outside could not store goes into a file of its own, in the backup
    // format: no backup that the rotation counts or drops, named at each start of its book until
    // the book holds the note, and taken by a restore.
    void unsavedNoteKeptAside() {
        BookFixture fixture(notedRows());
        const auto book = openBook(fixture);
        const BackupOutcome kept = keepUnsavedNote(
            fixture.path(), {2, QStringLiteral("not saved\r\nyet")}, folder(), start);
        QCOMPARE(kept.error, QString());
        QCOMPARE(QFileInfo(kept.written).fileName(),
                 QStringLiteral("unsaved-20261220-063501-123.txt"));
        QVERIFY(backedUp(kept.written) ==
                (std::vector<BackedUpNote>{{2, QStringLiteral("not saved\r\nyet")}}));
        QCOMPARE(notesBackups(folder()), QStringList());
        const QString gone =
            keepUnsavedNote(fixture.path(), {99, QStringLiteral("its section went")}, folder(),
                            start.addSecs(1))
                .written;
        const QString held = keepUnsavedNote(fixture.path(), {1, QStringLiteral("first note")},
                                             folder(), start.addSecs(2))
                                 .written;
        const QString otherBook =
            keepUnsavedNote(dir.filePath(QStringLiteral("other.mdb")), {2, QStringLiteral("x")},
                            folder(), start.addSecs(3))
                .written;
        QVERIFY(!gone.isEmpty() && !held.isEmpty() && !otherBook.isEmpty());
        QCOMPARE(unsavedNotesNotInBook(*book, folder()), (QStringList{kept.written, gone}));

        const RestoreOutcome restore =
            restoreNotes(*book, kept.written, folder(), start.addSecs(4));
        QCOMPARE(restore.restored, QList<qint64>{2});
        QCOMPARE(unsavedNotesNotInBook(*book, folder()), QStringList{gone});

        QDir(folder()).removeRecursively();
        QFile blocker(folder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const BackupOutcome refused = keepUnsavedNote(fixture.path(), {2, "x"}, folder(), start);
        QCOMPARE(refused.written, QString());
        QCOMPARE(refused.error, QStringLiteral("The folder %1 cannot be made.").arg(folder()));
        QFile::remove(folder());
    }

    void commandLine_data() {
        QTest::addColumn<QString>("backup"); // "good", "bad" or "none"
        QTest::addColumn<bool>("withBook");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("restores") << "good" << true << 0;
        QTest::newRow("not a backup") << "bad" << true << 1;
        QTest::newRow("no such backup") << "none" << true << 1;
        QTest::newRow("no such book") << "good" << false << 1;
    }

    void commandLine() {
        QFETCH(QString, backup);
        QFETCH(bool, withBook);
        QFETCH(int, exitCode);
        BookFixture old(notedRows());
        const QString file = dir.filePath(QStringLiteral("given.txt"));
        // dir outlasts the data rows, so a copy from the row before may still be there. It would
        // give the "none" row a backup to find, and QFile::copy() does not write over an existing
        // file.
        QFile::remove(file);
        if (backup == QLatin1String("good")) {
            QVERIFY(QFile::copy(backupNotes(*openBook(old), folder(), start).written, file));
        } else if (backup == QLatin1String("bad")) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a backup\n");
        }
        BookFixture fresh(BookFixture::simpleRows(5));
        const QString book = withBook ? fresh.path() : dir.filePath(QStringLiteral("none.mdb"));
        QCOMPARE(runRestoreCommand(file, book), exitCode);
        // The fixture's book is looked at even in the row that names another path. The failing
        // rows must leave its Null note alone, which reads as an empty text.
        QCOMPARE(fresh.storedNote(1).toString(),
                 exitCode == 0 ? QStringLiteral("first note") : QString());
    }
};

ORV_CORE_TEST_MAIN(TestNotesBackup)
#include "tst_notesbackup.moc"
