#pragma once

#include "book/Record.h"

#include <memory>
#include <QString>
#include <vector>

namespace orv {

// The book file: an SQLite database holding tblMain(ID, body, note, page, roman). The whole
// table is read once into memory in reading order (ascending ID); every record set of the file
// is a selection over that one snapshot. The only write is a note, with bound parameters.
class BookDatabase {
public:
    ~BookDatabase();
    BookDatabase(const BookDatabase&) = delete;
    BookDatabase& operator=(const BookDatabase&) = delete;

    // Opens the file shared and writable and reads tblMain. Two openers of the same path get the
    // same instance while it lives. On failure returns null and sets error to what is wrong
    // (not a book database, no tblMain, a missing field, unreadable).
    static std::shared_ptr<BookDatabase> open(const QString& path, QString& error);

    // Writes a new book file (replacing any file at the path) with the given rows.
    static bool create(const QString& path, const std::vector<NewRecord>& rows, QString& error);

    const QString& path() const { return m_path; }
    const std::vector<Record>& records() const { return m_records; }

    // Reads the table again if another connection has changed the file since it was read.
    // Returns false with error set when the file can no longer be read.
    bool reloadIfChanged(QString& error);

    // The index in records() of the section with this ID, or -1.
    int indexOfId(qint64 id) const;

    // Stores a note for the record at the given index of records(); updates the snapshot.
    bool writeNote(int index, const QString& note, QString& error);

private:
    BookDatabase() = default;
    bool connect(QString& error);
    bool load(QString& error);
    bool readRecords(std::vector<Record>& records, QString& error) const;
    qint64 dataVersion(QString& error) const;

    QString m_path;
    QString m_connection;
    qint64 m_dataVersion = -1;
    bool m_isView = false; // tblMain is a view: it reads, but stores no note
    std::vector<Record> m_records;
};

} // namespace orv
