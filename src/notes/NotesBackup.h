#pragma once

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>
#include <vector>

namespace orv {

class BookDatabase;

// The reader's notes live in the book file alone, which a reinstall or a careless copy can
// overwrite. At start the non-empty notes are copied into a plain text file in the user's data
// folder whenever they differ from the newest copy there; the last five copies are kept, and the
// largest copy besides them.
//
// The file ("notes-<UTC date>-<time>.txt"):
//
//     Orvanel notes backup
//     Book: /home/reader/.local/share/vardel/vardel.mdb
//     Written: 2026-12-20T06:35:01.123Z
//     Notes: 2
//
//     ID 7, 12 bytes
//     hello world!
//     ID 12, 9 bytes
//     two
//     lines
//
// After the empty line each note is one line "ID <id>, <n> bytes", then exactly n bytes of the
// note in UTF-8 (line breaks as they are in the note), then a line break.

struct BackedUpNote {
    qint64 id = 0;
    QString text;
    bool operator==(const BackedUpNote&) const = default;
};

constexpr int KeptBackups = 5;

// A backup larger than this is refused unread: far more than any book's notes (32,767 notes of
// 1 kB each are 33 MB), and it keeps a huge or endless file from being read into memory.
constexpr qint64 MaxBackupBytes = 64 * 1024 * 1024;

// <user data folder>/vardel/notes-backup.
QString notesBackupFolder();

// The notes of the book worth keeping: every note with more than blanks in it, in ID order,
// among the records read so far.
std::vector<BackedUpNote> notesWorthKeeping(const BookDatabase& book);

QByteArray formatNotesBackup(const QString& bookPath, const QDateTime& written,
                             const std::vector<BackedUpNote>& notes);
// The notes of a backup file's contents; nullopt with error set when it is not one.
std::optional<std::vector<BackedUpNote>> parseNotesBackup(const QByteArray& contents,
                                                          QString& error);

// The names of the files written into the backup folder, as patterns ("notes-*.txt").
QStringList notesBackupPatterns();

// The backups in the folder, oldest first by the time written inside each (its "Written:" line).
QStringList notesBackups(const QString& folder);

struct BackupOutcome {
    QString written; // the file written; empty when none was needed
    QString error;   // why the backup failed; empty when it did not
};

// Writes the book's notes into a new backup unless they are the newest backup's notes (or the
// book has none, which is never worth a copy that could push an older one out), then keeps the
// last five. `always` writes even so, without dropping any old backup.
BackupOutcome backupNotes(BookDatabase& book, const QString& folder, const QDateTime& now,
                          bool always = false);

// An ID that a (hand-made) backup holds more than once: only its last note is used.
struct DoubledId {
    qint64 id = 0;
    qsizetype times = 0; // how many notes the backup holds for it
    QString used;        // the note used, the last of them
};

// Keeps a note that could not be written into the book, when the program had to end without
// asking the reader (a logout): in a file of its own beside the backups,
// "unsaved-<UTC date>-<time>.txt", in the backup format, so that --restore-notes takes it. The
// file is read back before it counts as written.
BackupOutcome keepUnsavedNote(const QString& bookPath, const BackedUpNote& note,
                              const QString& folder, const QDateTime& now);

// The files of notes kept so for this book (its "Book:" line) that hold a note the book does not
// hold: a note not put back yet, or one for a section the book no longer has. By name, oldest
// first.
QStringList unsavedNotesNotInBook(BookDatabase& book, const QString& folder);

struct RestoreOutcome {
    QList<qint64> restored;   // IDs whose note was written
    QList<qint64> unchanged;  // IDs whose note was already the backup's
    QList<qint64> missing;    // IDs no section of the book has
    QList<DoubledId> doubled; // IDs the backup holds more than once, in the order of the file
    QString before;           // the backup of the notes the book held before
    QString error;            // why nothing was restored; empty when it went through
};

// Writes each note of the backup file into the section with its ID, all in one transaction.
// The book's notes as they were are backed up first, so that nothing is lost by restoring.
RestoreOutcome restoreNotes(BookDatabase& book, const QString& backupFile, const QString& folder,
                            const QDateTime& now);

// What a restore did, in lines for the reader.
QString describeRestore(const RestoreOutcome& outcome, const QString& bookPath,
                        const QString& backupFile);

} // namespace orv
