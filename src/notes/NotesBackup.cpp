#include "notes/NotesBackup.h"

#include "book/BookDatabase.h"
#include "book/FileKind.h"
#include "output/WholeFile.h"

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStandardPaths>

namespace orv {

namespace {

const QByteArray titleLine = QByteArrayLiteral("Orvanel notes backup");
// A note kept aside when the program ended without it going into the book.
const QString unsavedPrefix = QStringLiteral("unsaved-");

QString idList(const QList<qint64>& ids) {
    QStringList parts;
    for (const qint64 id : ids)
        parts << QString::number(id);
    return parts.join(QStringLiteral(", "));
}

QString plural(qsizetype n, const char* one, const char* many) {
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
}

// The opening of a note, enough to tell it from another: its first line, cut at 40 characters.
QString excerpt(const QString& text) {
    constexpr qsizetype Shown = 40;
    const qsizetype lineEnd = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    QString shown = text.left(std::min(lineEnd < 0 ? text.size() : lineEnd, Shown));
    if (shown.size() < text.size())
        shown += QStringLiteral("...");
    return shown;
}

// A name that sorts in the order the backups were written: a name already taken moves on by a
// millisecond.
QString newBackupPath(const QString& folder, QDateTime when,
                      const QString& prefix = QStringLiteral("notes-")) {
    for (;;) {
        const QString path = QDir(folder).filePath(
            prefix + when.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")) +
            QStringLiteral(".txt"));
        if (!QFileInfo::exists(path))
            return path;
        when = when.addMSecs(1);
    }
}

bool readFile(const QString& path, QByteArray& contents, QString& error) {
    // A pipe would be waited on for ever, a device read without end: only a file is opened.
    if (isNonFile(path)) {
        error = QStringLiteral("%1 cannot be read: %2")
                    .arg(path, notAFileReason(path, QStringLiteral("notes backup")));
        return false;
    }
    const auto tooLarge = [&] {
        error = QStringLiteral("%1 cannot be read: It is larger than %2 MiB, more than any notes "
                               "backup holds.")
                    .arg(path)
                    .arg(MaxBackupBytes / (1024 * 1024));
        return false;
    };
    if (QFileInfo(path).size() > MaxBackupBytes)
        return tooLarge();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString());
        return false;
    }
    // Read no further than the limit, should the file have grown since.
    contents = file.read(MaxBackupBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString());
        return false;
    }
    if (contents.size() > MaxBackupBytes)
        return tooLarge();
    return true;
}

BackupOutcome writeBackup(const BookDatabase& book, const std::vector<BackedUpNote>& notes,
                          const QString& folder, const QDateTime& now) {
    BackupOutcome outcome;
    if (!QDir().mkpath(folder)) {
        outcome.error = QStringLiteral("The folder %1 cannot be made.").arg(folder);
        return outcome;
    }
    const QString path = newBackupPath(folder, now);
    // Written beside and renamed into place, so a backup is whole or not there at all.
    if (QString error; !writeWholeFile(path, formatNotesBackup(book.path(), now, notes), error)) {
        outcome.error = QStringLiteral("%1 cannot be written: %2").arg(path, error);
        return outcome;
    }
    outcome.written = path;
    return outcome;
}

// Reads a backup just written back and compares it with the notes it was to hold; empty when it
// holds them, else why not. A backup that does not hold them is removed.
QString verifyBackup(const QString& path, const std::vector<BackedUpNote>& notes) {
    QByteArray contents;
    QString error;
    if (!readFile(path, contents, error)) {
        QFile::remove(path);
        return error;
    }
    const auto read = parseNotesBackup(contents, error);
    if (read && *read == notes)
        return QString();
    QFile::remove(path);
    return QStringLiteral("%1 did not read back as it was written.").arg(path);
}

// Drops the backups beyond the last five, keeping the largest, and never the one this run has
// just written (`written`): a clock that once ran ahead leaves backups that seem newer.
void dropOldBackups(const QString& folder, const QString& written) {
    const QStringList all = notesBackups(folder); // oldest first
    if (all.size() <= KeptBackups)
        return;
    // The largest backup stays as well: when a careless copy put a book with fewer notes in place,
    // five starts with changed notes must not push out the one copy that holds them all.
    qsizetype largest = 0;
    for (qsizetype i = 1; i < all.size(); ++i)
        if (QFileInfo(all[i]).size() >= QFileInfo(all[largest]).size()) // the newest of equals
            largest = i;
    const QString kept = QFileInfo(written).absoluteFilePath();
    for (qsizetype i = 0; i < all.size() - KeptBackups; ++i)
        if (i != largest && QFileInfo(all[i]).absoluteFilePath() != kept)
            QFile::remove(all[i]);
}

// What the head of a backup says: the value of its line `key` ("Written: "), read from the
// head of the file alone; empty when there is no such line.
QByteArray headLine(const QString& path, const QByteArray& key) {
    // A pipe in a backup's place would be waited on for ever.
    if (isNonFile(path))
        return QByteArray();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    // The head is a few short lines; the book's path is the longest of them.
    for (int line = 0; line < 8; ++line) {
        QByteArray text = file.readLine(8192);
        if (text.endsWith('\n'))
            text.chop(1);
        if (text.endsWith('\r'))
            text.chop(1);
        if (text.isEmpty())
            break;
        if (text.startsWith(key))
            return text.mid(key.size());
    }
    return QByteArray();
}

// When the backup says it was written: its "Written:" line; the file's own time where that line
// is missing or unreadable.
QDateTime writtenAt(const QString& path) {
    const QDateTime when =
        QDateTime::fromString(QString::fromLatin1(headLine(path, "Written: ")), Qt::ISODateWithMs);
    return when.isValid() ? when.toUTC() : QFileInfo(path).lastModified().toUTC();
}

} // namespace

QString notesBackupFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/vardel/notes-backup");
}

std::vector<BackedUpNote> notesWorthKeeping(const BookDatabase& book) {
    std::vector<BackedUpNote> notes;
    for (const Record& r : book.records()) {
        // A blank is what an emptied note is stored as: no note.
        if (r.noteNull)
            continue;
        const QString text = r.noteText();
        if (!text.trimmed().isEmpty())
            notes.push_back({r.id, text});
    }
    return notes;
}

QByteArray formatNotesBackup(const QString& bookPath, const QDateTime& written,
                             const std::vector<BackedUpNote>& notes) {
    QByteArray out = titleLine + '\n';
    out += "Book: " + bookPath.toUtf8() + '\n';
    out += "Written: " + written.toUTC().toString(Qt::ISODateWithMs).toUtf8() + '\n';
    out += "Notes: " + QByteArray::number(notes.size()) + "\n\n";
    for (const BackedUpNote& note : notes) {
        const QByteArray text = note.text.toUtf8();
        out += "ID " + QByteArray::number(note.id) + ", " + QByteArray::number(text.size()) +
               " bytes\n";
        out += text + '\n';
    }
    return out;
}

std::optional<std::vector<BackedUpNote>> parseNotesBackup(const QByteArray& contents,
                                                          QString& error) {
    const auto fail = [&](const QString& what) {
        error = QStringLiteral("It is not a notes backup: %1.").arg(what);
        return std::nullopt;
    };
    qsizetype pos = 0;
    // Lines may end in CR LF, as a backup passed through another system's editor does.
    bool crLf = false;
    const auto nextLine = [&](QByteArray& line) {
        const qsizetype end = contents.indexOf('\n', pos);
        if (end < 0)
            return false;
        crLf = end > pos && contents.at(end - 1) == '\r';
        line = contents.mid(pos, end - pos - (crLf ? 1 : 0));
        pos = end + 1;
        return true;
    };
    // The length of the line end at `at`, 0 when none stands there.
    const auto lineEnd = [&](qsizetype at) -> qsizetype {
        if (at < contents.size() && contents.at(at) == '\n')
            return 1;
        if (at + 1 < contents.size() && contents.at(at) == '\r' && contents.at(at + 1) == '\n')
            return 2;
        return 0;
    };
    QByteArray line;
    if (!nextLine(line) || line != titleLine)
        return fail(
            QStringLiteral("the first line is not \"%1\"").arg(QString::fromLatin1(titleLine)));
    qint64 count = -1;
    while (nextLine(line) && !line.isEmpty()) {
        if (line.startsWith("Notes: ")) {
            bool ok = false;
            count = line.mid(7).toLongLong(&ok);
            if (!ok || count < 0)
                return fail(QStringLiteral("the count of notes is not a number"));
        }
    }
    if (count < 0)
        return fail(QStringLiteral("the count of notes is missing"));
    std::vector<BackedUpNote> notes;
    while (pos < contents.size()) {
        if (!nextLine(line))
            return fail(QStringLiteral("the last line is not ended"));
        // "ID <id>, <n> bytes"
        const QList<QByteArray> words = line.split(' ');
        // A doubled blank leaves an empty word: the comma is looked for before it is cut off.
        const bool shaped =
            words.size() == 4 && words[0] == "ID" && words[1].endsWith(',') && words[3] == "bytes";
        bool idOk = false;
        bool sizeOk = false;
        const qint64 id = shaped ? words[1].chopped(1).toLongLong(&idOk) : 0;
        const qint64 size = shaped ? words[2].toLongLong(&sizeOk) : -1;
        if (!shaped || !idOk || !sizeOk || size < 0)
            return fail(QStringLiteral("\"%1\" does not begin a note")
                            .arg(QString::fromUtf8(line.left(80))));
        // The note is its n bytes as they stand. Where the file's line ends were turned into
        // CR LF, the note's own line breaks were too, each then one byte more than counted; the
        // note then ends in a CR LF of the file.
        qsizetype end = size <= contents.size() - pos ? pos + size : -1;
        if ((end < 0 || lineEnd(end) < (crLf ? 2 : 1)) && crLf) {
            end = pos;
            qint64 counted = 0;
            for (; counted < size && end < contents.size(); ++counted)
                end += lineEnd(end) == 2 ? 2 : 1;
            if (counted < size)
                end = -1;
        }
        if (end < 0 || lineEnd(end) == 0)
            return fail(QStringLiteral("the note of section %1 is cut short").arg(id));
        notes.push_back({id, QString::fromUtf8(contents.mid(pos, end - pos))});
        pos = end + lineEnd(end);
    }
    if (static_cast<qint64>(notes.size()) != count)
        return fail(QStringLiteral("it holds %1 notes, not %2").arg(notes.size()).arg(count));
    return notes;
}

QStringList notesBackupPatterns() {
    return {QStringLiteral("notes-*.txt"), unsavedPrefix + QStringLiteral("*.txt")};
}

QStringList notesBackups(const QString& folder) {
    const QDir dir(folder);
    std::vector<std::pair<QDateTime, QString>> backups;
    for (const QString& name :
         dir.entryList({QStringLiteral("notes-*.txt")}, QDir::Files, QDir::Name)) {
        const QString path = dir.filePath(name);
        backups.emplace_back(writtenAt(path), path);
    }
    // By the time each was written; names, which sort the same as written, part equal times.
    std::stable_sort(backups.begin(), backups.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList paths;
    for (const auto& backup : backups)
        paths << backup.second;
    return paths;
}

BackupOutcome backupNotes(BookDatabase& book, const QString& folder, const QDateTime& now,
                          bool always) {
    // A backup of the opening sections alone would push a whole one out.
    if (QString error; !book.complete(error))
        return {QString(), error};
    const std::vector<BackedUpNote> notes = notesWorthKeeping(book);
    if (!always) {
        if (notes.empty())
            return {};
        const QStringList existing = notesBackups(folder);
        QByteArray newest;
        QString ignored;
        if (!existing.isEmpty() && readFile(existing.last(), newest, ignored)) {
            const auto previous = parseNotesBackup(newest, ignored);
            if (previous && *previous == notes)
                return {};
        }
    }
    BackupOutcome outcome = writeBackup(book, notes, folder, now);
    if (outcome.error.isEmpty() && !always)
        dropOldBackups(folder, outcome.written);
    return outcome;
}

RestoreOutcome restoreNotes(BookDatabase& book, const QString& backupFile, const QString& folder,
                            const QDateTime& now) {
    RestoreOutcome outcome;
    // The whole book first: reading the rest can read the table again when another program
    // changed it, and the row of each ID must be taken from the set the notes are written into.
    if (!book.complete(outcome.error))
        return outcome;
    QByteArray contents;
    if (!readFile(backupFile, contents, outcome.error))
        return outcome;
    const auto notes = parseNotesBackup(contents, outcome.error);
    if (!notes)
        return outcome;

    // An ID that stands twice in a hand-made file is restored once, with its last note, and the
    // reader is told. A note is never stored empty: a blank one in such a file is no note.
    const auto blank = [](const BackedUpNote& note) { return note.text.trimmed().isEmpty(); };
    QHash<qint64, qsizetype> lastOfId;
    QHash<qint64, qsizetype> timesOfId;
    for (qsizetype i = 0; i < static_cast<qsizetype>(notes->size()); ++i) {
        const BackedUpNote& note = (*notes)[static_cast<size_t>(i)];
        if (blank(note))
            continue;
        lastOfId.insert(note.id, i);
        ++timesOfId[note.id];
    }
    std::vector<std::pair<int, QString>> writes;
    for (qsizetype i = 0; i < static_cast<qsizetype>(notes->size()); ++i) {
        const BackedUpNote& note = (*notes)[static_cast<size_t>(i)];
        if (blank(note) || lastOfId.value(note.id) != i)
            continue;
        if (const qsizetype times = timesOfId.value(note.id); times > 1)
            outcome.doubled.push_back({note.id, times, note.text});
        const int index = book.indexOfId(note.id);
        if (index < 0) {
            outcome.missing << note.id;
            continue;
        }
        const Record& r = book.records()[static_cast<size_t>(index)];
        if (!r.noteNull && r.noteText() == note.text) {
            outcome.unchanged << note.id;
            continue;
        }
        writes.emplace_back(index, note.text);
        outcome.restored << note.id;
    }
    if (writes.empty())
        return outcome;
    // The notes about to be written over are kept first. No old backup is dropped yet: the one
    // being restored may be the oldest.
    BackupOutcome before = backupNotes(book, folder, now, true);
    if (before.error.isEmpty())
        before.error = verifyBackup(before.written, notesWorthKeeping(book));
    if (!before.error.isEmpty()) {
        outcome.error = QStringLiteral("The notes the book holds now could not be backed up, so "
                                       "nothing was restored: ") +
                        before.error;
        outcome.restored.clear();
        return outcome;
    }
    outcome.before = before.written;
    if (!book.writeNotes(writes, outcome.error)) {
        outcome.restored.clear();
        return outcome;
    }
    dropOldBackups(folder, outcome.before);
    return outcome;
}

BackupOutcome keepUnsavedNote(const QString& bookPath, const BackedUpNote& note,
                              const QString& folder, const QDateTime& now) {
    BackupOutcome outcome;
    if (!QDir().mkpath(folder)) {
        outcome.error = QStringLiteral("The folder %1 cannot be made.").arg(folder);
        return outcome;
    }
    const QString path = newBackupPath(folder, now, unsavedPrefix);
    const std::vector<BackedUpNote> notes{note};
    const QString book = QFileInfo(bookPath).absoluteFilePath();
    if (QString error; !writeWholeFile(path, formatNotesBackup(book, now, notes), error)) {
        outcome.error = QStringLiteral("%1 cannot be written: %2").arg(path, error);
        return outcome;
    }
    outcome.error = verifyBackup(path, notes);
    if (outcome.error.isEmpty())
        outcome.written = path;
    return outcome;
}

QStringList unsavedNotesNotInBook(BookDatabase& book, const QString& folder) {
    const QDir dir(folder);
    QStringList files;
    for (const QString& name :
         dir.entryList({unsavedPrefix + QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        const QString path = dir.filePath(name);
        // A note of another book is that book's matter.
        if (QFileInfo(QString::fromUtf8(headLine(path, "Book: "))).absoluteFilePath() !=
            QFileInfo(book.path()).absoluteFilePath())
            continue;
        QByteArray contents;
        QString error;
        if (!readFile(path, contents, error))
            continue;
        const auto notes = parseNotesBackup(contents, error);
        if (!notes)
            continue;
        const bool held = std::all_of(notes->begin(), notes->end(), [&](const BackedUpNote& n) {
            const int index = book.indexOfId(n.id);
            if (index < 0)
                return false;
            const Record& r = book.records()[static_cast<size_t>(index)];
            return !r.noteNull && r.noteText() == n.text;
        });
        if (!held)
            files << path;
    }
    return files;
}

QString describeRestore(const RestoreOutcome& outcome, const QString& bookPath,
                        const QString& backupFile) {
    if (!outcome.error.isEmpty())
        return QStringLiteral("No notes were restored from %1 into %2.\n%3\n")
            .arg(backupFile, bookPath, outcome.error);
    QString text = QStringLiteral("Restored %1 from %2 into %3")
                       .arg(plural(outcome.restored.size(), "note", "notes"), backupFile, bookPath);
    text +=
        outcome.restored.isEmpty()
            ? QStringLiteral(".\n")
            : QStringLiteral(", in the sections with the IDs %1.\n").arg(idList(outcome.restored));
    if (!outcome.unchanged.isEmpty())
        text += QStringLiteral("%1 already the same: %2.\n")
                    .arg(plural(outcome.unchanged.size(), "note was", "notes were"),
                         idList(outcome.unchanged));
    if (!outcome.missing.isEmpty())
        text += QStringLiteral("%1 not restored, as the book has no section with the ID: %2.\n")
                    .arg(plural(outcome.missing.size(), "note was", "notes were"),
                         idList(outcome.missing));
    for (const DoubledId& doubled : outcome.doubled)
        text += QStringLiteral("The backup holds %1 notes for the section with the ID %2: the last "
                               "one in the file was used (\"%3\"), %4 left out.\n")
                    .arg(doubled.times)
                    .arg(doubled.id)
                    .arg(excerpt(doubled.used),
                         doubled.times == 2
                             ? QStringLiteral("the other was")
                             : QStringLiteral("the %1 others were").arg(doubled.times - 1));
    if (!outcome.before.isEmpty())
        text +=
            QStringLiteral("The notes the book held before are kept in %1.\n").arg(outcome.before);
    return text;
}

} // namespace orv
