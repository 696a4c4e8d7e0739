#pragma once

#include "book/Record.h"

#include <memory>
#include <optional>
#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

class QSqlError;

namespace orv {

// The book file: an SQLite database holding tblMain(ID, body, note, page, roman). The table is
// read into memory in reading order (ascending ID); every record set of the file is a selection
// over that one snapshot. Opening reads only the first sections, so that the first page shows
// without waiting for the whole book; complete() reads the rest. The only write is a note, with
// bound parameters.
class BookDatabase {
public:
    ~BookDatabase();
    BookDatabase(const BookDatabase&) = delete;
    BookDatabase& operator=(const BookDatabase&) = delete;

    // Sections read when the file opens: a first page of up to ten and the section after it.
    static constexpr int OpeningRecords = 16;

    // Opens the file shared and writable and reads the opening sections of tblMain. Two openers
    // of the same path get the same instance while it lives. On failure returns null and sets
    // error to what is wrong (not a book database, no tblMain, a missing field, unreadable, a
    // row that cannot be a section).
    static std::shared_ptr<BookDatabase> open(const QString& path, QString& error);

    // Writes a new book file (replacing any file at the path) with the given rows.
    static bool create(const QString& path, const std::vector<NewRecord>& rows, QString& error);

    const QString& path() const { return m_path; }
    // The records read so far: all of them once the book is complete.
    const std::vector<Record>& records() const { return m_text->records(); }
    // Their texts, in one store; replaced, with the records, at each reading from the first one.
    const BookText& text() const { return *m_text; }
    bool isComplete() const { return m_complete; }
    // Counts the readings of the table from its first record: after one, records() holds the
    // table as it is now, and an index into it taken before may name another section or none.
    // Reading the rest of the book is not counted: the records read so far keep their places.
    quint64 readings() const { return m_readings; }
    // Reads the rest of tblMain after the sections read so far, with the same checks as at
    // open. The sections read so far keep their places, whatever another connection has written
    // since: such a change is taken in by the next reloadIfChanged(), as any other is. Returns
    // false with error set when the file can no longer be read or a row cannot be a section;
    // what was read stays.
    bool complete(QString& error);

    // Reads the table again if another connection has changed the file since it was read.
    // Returns false with error set when the file can no longer be read.
    bool reloadIfChanged(QString& error);

    // The index in records() of the section with this ID, or -1; reads the rest of the book
    // when the ID is not among the sections read so far.
    int indexOfId(qint64 id);

    // One note to store: the record's index in records(), the text, and the note as the window
    // last read it (bytes as records() hold them). The write replaces only that note, so that a
    // note another program wrote meanwhile is never overwritten unseen.
    struct NoteWrite {
        int index = -1;
        QString text;
        QByteArray readNote;
        bool readNoteNull = true;
    };
    enum class WriteStatus {
        Written,
        Failed,      // error says why; the file is as it was
        NoteChanged, // the file holds another note now; records() holds it too
        BookChanged, // the section's body in the file is not the one read: the book was read again
    };
    // Stores the notes in one transaction, all or none, and updates the snapshot. A section
    // whose note or body in the file is not what was read stops the write (error says which).
    WriteStatus storeNotes(const std::vector<NoteWrite>& notes, QString& error);
    // The same for notes that replace what records() holds now.
    bool writeNote(int index, const QString& note, QString& error);
    bool writeNotes(const std::vector<std::pair<int, QString>>& notes, QString& error);

private:
    BookDatabase() = default;
    bool connect(QString& error);
    // A connection opened again, after a write failed as on a read-only file: the file may be
    // writable now, or another file may stand at the path.
    bool reconnect(QString& error);
    // Why a write failed, as the reader is told it: a file deleted or replaced since it was
    // opened is named as such, where SQLite only says it cannot write. A write refused as on a
    // read-only file is tried through a new connection next time.
    QString writeFailureText(const QSqlError& error);
    // Reads the table from its first record, at most limit records (all of them when negative).
    bool load(int limit, QString& error);
    // Appends the records in ID order: with no after, from the first one, at most limit of them
    // (all when negative); else every one following the record with the ID after holds, found
    // by its ID, so that rows another writer adds or removes meanwhile cannot shift the rest.
    // lastId, when given, gets the ID of the last record appended as the file holds it.
    bool readRecords(BookText& text, const QVariant* after, int limit, QString& error,
                     QVariant* lastId = nullptr) const;
    qint64 dataVersion(QString& error) const;

    QString m_path;
    QString m_connection;
    // The file the connection opened (device and inode), to tell a file replaced at the path.
    std::optional<std::pair<quint64, quint64>> m_fileId;
    bool m_reconnect = false; // the last write failed as on a read-only file
    qint64 m_dataVersion = -1;
    bool m_isView = false; // tblMain is a view: it reads, but stores no note
    std::unique_ptr<BookText> m_text = std::make_unique<BookText>();
    bool m_complete = false;
    QVariant m_lastId; // the ID of the last record read, as the file holds it
    quint64 m_readings = 0;
};

} // namespace orv
