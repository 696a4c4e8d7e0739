#include "book/RowReader.h"

#include "book/Record.h"

#include <cmath>
#include <limits>
#include <optional>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <sqlite3.h>

namespace orv {

namespace {

// The statement finalized however the read ends.
class Statement {
public:
    Statement() = default;
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt** out() { return &m_stmt; }
    sqlite3_stmt* get() const { return m_stmt; }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// A prepared statement kept for the next reading, reset when one ends.
class Resetting {
public:
    explicit Resetting(sqlite3_stmt* stmt) : m_stmt(stmt) {}
    ~Resetting() {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    Resetting(const Resetting&) = delete;
    Resetting& operator=(const Resetting&) = delete;
    sqlite3_stmt* get() const { return m_stmt; }

private:
    sqlite3_stmt* m_stmt;
};

// The failure as the reader is told it: a lock held by another program is named as such.
// SQLite reports a file another connection holds locked as busy (5) or locked (6).
QString failureText(sqlite3* db) {
    const QString text = QString::fromUtf8(sqlite3_errmsg(db)).trimmed();
    const int code = sqlite3_extended_errcode(db) & 0xff;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        return QStringLiteral("The book is locked by another program (") + text +
               QStringLiteral(").");
    return text;
}

// A column as a QVariant, of the type Qt's SQLite driver gives it: for the messages about a
// value that cannot be an ID or a page, and for the ID the next reading starts from.
QVariant valueOf(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, column)),
                                   sqlite3_column_bytes(stmt, column)));
    default:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                              sqlite3_column_bytes(stmt, column)));
    }
}

// The value as the file holds it, for messages: text in quotes, Null as such.
QString shown(const QVariant& value) {
    if (value.isNull())
        return QStringLiteral("Null");
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray)
        // A number stored as text ('7') reads as a number nowhere, so it is named as text.
        return QStringLiteral("the text '") + value.toString() + QLatin1Char('\'');
    return value.toString();
}

// A whole number as the file stores it; a text, a fraction or Null is none. SQLite columns
// without a declared type keep whatever was inserted.
std::optional<qint64> wholeNumber(const QVariant& value) {
    if (value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return value.toLongLong();
    case QMetaType::Double: {
        // 2^53 keeps the conversion exact.
        const double d = value.toDouble();
        if (std::trunc(d) == d && std::abs(d) <= 9007199254740992.0)
            return static_cast<qint64>(d);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// Why a row cannot be one section of the book, or an empty string. A note is written by ID, so
// each ID must name exactly one row; a page must fit the page numbers the program shows.
QString rowFault(const QVariant& id, const QVariant& page, Record& r) {
    const std::optional<qint64> n = wholeNumber(id);
    if (!n)
        return QStringLiteral("The table tblMain holds an ID that is not a whole number: %1.")
            .arg(shown(id));
    r.id = *n;
    const std::optional<qint64> p = wholeNumber(page);
    if (!p)
        return QStringLiteral("The table tblMain holds a page that is not a whole number, "
                              "%1 in section %2.")
            .arg(shown(page))
            .arg(r.id);
    if (*p < std::numeric_limits<int>::min() || *p > std::numeric_limits<int>::max())
        return QStringLiteral("The table tblMain holds the page %1 in section %2, beyond the "
                              "page numbers the program can show (%3 to %4).")
            .arg(*p)
            .arg(r.id)
            .arg(std::numeric_limits<int>::min())
            .arg(std::numeric_limits<int>::max());
    r.page = static_cast<int>(*p);
    return QString();
}

bool bind(sqlite3_stmt* stmt, int index, const QVariant& value) {
    if (value.typeId() == QMetaType::Double)
        return sqlite3_bind_double(stmt, index, value.toDouble()) == SQLITE_OK;
    return sqlite3_bind_int64(stmt, index, value.toLongLong()) == SQLITE_OK;
}

// A text column as UTF-8, which SQLite gives whatever the file's encoding; bytes stored as a
// blob are taken as UTF-8 as they are. Null is marked. False when SQLite ran out of memory.
bool textOf(sqlite3_stmt* stmt, int column, QByteArrayView& text, bool& isNull) {
    const int type = sqlite3_column_type(stmt, column);
    isNull = type == SQLITE_NULL;
    if (isNull) {
        text = {};
        return true;
    }
    const auto* bytes = type == SQLITE_BLOB
                            ? static_cast<const char*>(sqlite3_column_blob(stmt, column))
                            : reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    text = QByteArrayView(bytes, bytes ? sqlite3_column_bytes(stmt, column) : 0);
    // An empty blob comes as no pointer at all.
    return bytes || sqlite3_column_bytes(stmt, column) == 0 ||
           sqlite3_errcode(sqlite3_db_handle(stmt)) != SQLITE_NOMEM;
}

} // namespace

RowReader::~RowReader() {
    close();
}

void RowReader::close() {
    for (sqlite3_stmt*& statement : m_statements) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    sqlite3_close(m_db);
    m_db = nullptr;
}

bool RowReader::open(const QString& path, QString& error) {
    close();
    m_path = path;
    // An absolute path is never taken for a URI, whatever the library's settings.
    const QByteArray name = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    const int opened = sqlite3_open_v2(name.constData(), &m_db,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK) {
        error = m_db ? failureText(m_db) : QString::fromUtf8(sqlite3_errstr(opened));
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    // A short wait covers the moment another writer holds the lock. The table is read once from
    // start to end: a page cache of its own would only hold on to pages the book already holds,
    // and a few pages keep the way down the tree.
    sqlite3_busy_timeout(m_db, 2000);
    sqlite3_exec(m_db, "PRAGMA cache_size = 16", nullptr, nullptr, nullptr);
    return true;
}

qint64 RowReader::recordsAtMost(const QVariant* after) const {
    // Where ID is the table's key its highest and lowest values are found without a scan and,
    // as IDs are distinct whole numbers, bound the count; else the records grow as they come: a
    // count first would read the whole file once more.
    const char* type = nullptr;
    int primaryKey = 0;
    if (sqlite3_table_column_metadata(m_db, "main", "tblMain", "ID", &type, nullptr, nullptr,
                                      &primaryKey, nullptr) != SQLITE_OK ||
        !primaryKey || !type || sqlite3_stricmp(type, "INTEGER") != 0)
        return 0;
    // One of min() and max() a statement: SQLite reads either from the end of the key, both
    // together with a scan.
    const auto end = [this](const char* sql, qint64& value) {
        Statement query;
        if (sqlite3_prepare_v2(m_db, sql, -1, query.out(), nullptr) != SQLITE_OK ||
            sqlite3_step(query.get()) != SQLITE_ROW ||
            sqlite3_column_type(query.get(), 0) != SQLITE_INTEGER)
            return false;
        value = sqlite3_column_int64(query.get(), 0);
        return true;
    };
    qint64 low = 0, high = 0;
    if (!end("SELECT max(ID) FROM tblMain", high))
        return 0;
    if (after)
        low = after->toLongLong();
    else if (!end("SELECT min(ID) FROM tblMain", low))
        return 0;
    // A book of scattered IDs would ask for far more than the file can hold: none is kept then.
    const quint64 most = quint64(QFileInfo(m_path).size() / 8);
    const quint64 span = quint64(high) - quint64(low); // exact when high >= low, whatever the two
    if (high < low || span >= most)
        return 0;
    return qint64(span) + 1;
}

bool RowReader::read(BookText& store, const QVariant* after, int limit, QString& error,
                     QVariant* lastId) {
    if (!m_db) {
        error = QStringLiteral("The book file is not open.");
        return false;
    }
    if (limit < 0)
        // Room for the rest at once, so that the buffers do not move as they grow. The file
        // holds every text once, so its size bounds them (room not written to costs no memory).
        store.reserve(size_t(recordsAtMost(after)), QFileInfo(m_path).size());
    // From the record read last on, that record included: a second row with its ID is then
    // seen, and refused, as it would be within one reading. A reading in several statements
    // prepares each kind once.
    sqlite3_stmt*& prepared = m_statements[after ? 1 : 0];
    if (!prepared &&
        sqlite3_prepare_v3(m_db,
                           after ? "SELECT ID, body, note, page, roman FROM tblMain "
                                   "WHERE ID >= ? ORDER BY ID LIMIT ?"
                                 : "SELECT ID, body, note, page, roman FROM tblMain "
                                   "ORDER BY ID LIMIT ?",
                           -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr) != SQLITE_OK) {
        error = failureText(m_db);
        sqlite3_finalize(prepared);
        prepared = nullptr;
        return false;
    }
    // However the reading ends, the statement is reset, which ends its hold on the file.
    const Resetting query(prepared);
    if ((after && !bind(query.get(), 1, *after)) ||
        sqlite3_bind_int64(query.get(), after ? 2 : 1, limit) != SQLITE_OK) {
        error = failureText(m_db);
        return false;
    }
    sqlite3_stmt* const stmt = query.get();
    const std::vector<Record>& records = store.records();
    bool first = true;
    bool any = false;
    bool lastIdWhole = true; // the last ID appended is stored as an integer
    qint64 lastIdValue = 0;
    QVariant lastIdOther;
    QString roman;
    std::optional<QByteArray> romanBytes; // the text roman was decoded from, when it was
    int stepped;
    while ((stepped = sqlite3_step(stmt)) == SQLITE_ROW) {
        Record r;
        const bool idWhole = sqlite3_column_type(stmt, 0) == SQLITE_INTEGER;
        if (idWhole && sqlite3_column_type(stmt, 3) == SQLITE_INTEGER) {
            r.id = sqlite3_column_int64(stmt, 0);
            const sqlite3_int64 page = sqlite3_column_int64(stmt, 3);
            r.page = static_cast<int>(page);
            if (r.page != page) {
                error = rowFault(valueOf(stmt, 0), valueOf(stmt, 3), r);
                return false;
            }
        } else if (const QString fault = rowFault(valueOf(stmt, 0), valueOf(stmt, 3), r);
                   !fault.isEmpty()) {
            error = fault;
            return false;
        }
        // The record read last comes first again; the one already held stays.
        if (std::exchange(first, false) && after && !records.empty() && records.back().id == r.id)
            continue;
        if (!records.empty() && records.back().id == r.id) {
            error = QStringLiteral("The table tblMain holds the ID %1 more than once; each "
                                   "section needs an ID of its own.")
                        .arg(r.id);
            return false;
        }
        // Its type before the text is asked for, which converts a number.
        const int romanType = sqlite3_column_type(stmt, 4);
        QByteArrayView body, note, label;
        bool bodyNull = false, noteNull = false, romanNull = false;
        if (!textOf(stmt, 1, body, bodyNull) || !textOf(stmt, 2, note, noteNull) ||
            !textOf(stmt, 4, label, romanNull)) {
            error = failureText(m_db);
            return false;
        }
        // A label stored as a number reads as Qt writes the number.
        if (romanType == SQLITE_FLOAT) {
            roman = QString::number(sqlite3_column_double(stmt, 4), 'g',
                                    QLocale::FloatingPointShortest);
            romanBytes.reset();
        } else if (!romanBytes || QByteArrayView(*romanBytes) != label) {
            // Sections in a row mostly share their label: it is decoded when it changes.
            roman = QString::fromUtf8(label);
            romanBytes = label.toByteArray();
        }
        store.add(r, body, bodyNull, note, noteNull, roman, romanNull);
        any = true;
        lastIdWhole = idWhole;
        if (idWhole)
            lastIdValue = r.id;
        else
            lastIdOther = valueOf(stmt, 0);
    }
    if (stepped != SQLITE_DONE) {
        error = failureText(m_db);
        return false;
    }
    if (lastId && any)
        *lastId = lastIdWhole ? QVariant(lastIdValue) : lastIdOther;
    return true;
}

} // namespace orv
