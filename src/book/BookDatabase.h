#pragma once

#include "book/Record.h"

#include <memory>
#include <QString>
#include <utility>
#include <vector>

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

    // Stores a note for the record at the given index of records(); updates the snapshot.
    bool writeNote(int index, const QString& note, QString& error);
    // Stores several notes (index into records(), text) in one transaction: all or none.
    bool writeNotes(const std::vector<std::pair<int, QString>>& notes, QString& error);

private:
    BookDatabase() = default;
    bool connect(QString& error);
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
    qint64 m_dataVersion = -1;
    bool m_isView = false; // tblMain is a view: it reads, but stores no note
    std::unique_ptr<BookText> m_text = std::make_unique<BookText>();
    bool m_complete = false;
    QVariant m_lastId; // the ID of the last record read, as the file holds it
    quint64 m_readings = 0;
};

} // namespace orv
