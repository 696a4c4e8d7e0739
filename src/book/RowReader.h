#pragma once

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace orv {

class BookText;

// Reads the rows of tblMain into a BookText with the sqlite3 C API, on a read-only connection
// of its own: the bulk read of a book without a QVariant per field. One reader belongs to one
// thread at a time; readers on other threads have connections of their own.
class RowReader {
public:
    RowReader() = default;
    ~RowReader();
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;

    // Opens the book file read-only. False with error set when it cannot be opened.
    bool open(const QString& path, QString& error);

    // Appends the records in ID order: with no after, from the first one, else every one
    // following the record with the ID after holds, found by its ID, so that rows another writer
    // adds or removes meanwhile cannot shift the rest; at most limit rows (all when negative).
    // lastId, when given, gets the ID of the last record appended as the file holds it. Returns
    // false with error set when the file cannot be read or a row cannot be a section; the
    // records appended before the fault stay.
    bool read(BookText& store, const QVariant* after, int limit, QString& error,
              QVariant* lastId = nullptr);

    // At most how many records the table holds from the first one, or after the ID after holds,
    // when that is quickly known (ID is the table's key); else 0. For room made beforehand.
    qint64 recordsAtMost(const QVariant* after) const;

private:
    void close();

    QString m_path;
    sqlite3* m_db = nullptr;
    // The statements of a reading from the first record and of one from an ID, once prepared.
    sqlite3_stmt* m_statements[2] = {};
};

} // namespace orv
