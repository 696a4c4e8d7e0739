#include "book/BookDatabase.h"

#include "book/BookSchema.h"
#include "book/FileKind.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <sys/stat.h>
#include <utility>

namespace orv {

namespace {

// Open books by canonical path, so that both data controls over one file share one snapshot.
std::map<QString, std::weak_ptr<BookDatabase>>& openBooks() {
    static std::map<QString, std::weak_ptr<BookDatabase>> books;
    return books;
}

QString canonical(const QString& path) {
    const QFileInfo info(path);
    const QString c = info.canonicalFilePath();
    return c.isEmpty() ? info.absoluteFilePath() : c;
}

QString newConnectionName() {
    return QStringLiteral("orvanel-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString describe(const QSqlError& error) {
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    return text.trimmed();
}

// SQLite reports a file another connection holds locked as busy (5) or locked (6).
bool isLockError(const QSqlError& error) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok && ((code & 0xff) == 5 || (code & 0xff) == 6);
}

// The failure as the reader is told it: a lock held by another program is named as such.
QString failureText(const QSqlError& error) {
    if (isLockError(error))
        return QStringLiteral("The book is locked by another program (") + describe(error) +
               QStringLiteral(").");
    return describe(error);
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

// SQLite refuses a write as on a read-only file (8), also when the file was deleted or replaced
// since it was opened.
bool isReadOnlyError(const QSqlError& error) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok && (code & 0xff) == 8;
}

// The device and inode of the file at the path, or nothing when there is none.
std::optional<std::pair<quint64, quint64>> fileIdOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return std::pair<quint64, quint64>(quint64(info.st_dev), quint64(info.st_ino));
}

QString goneText(const QString& path) {
    return QStringLiteral("The book file %1 is gone: it was deleted or moved away while the "
                          "program was running.")
        .arg(path);
}

bool isSqliteFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(16);
    return head == QByteArrayLiteral("SQLite format 3\0");
}

} // namespace

BookDatabase::~BookDatabase() {
    if (!m_connection.isEmpty()) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

std::shared_ptr<BookDatabase> BookDatabase::open(const QString& path, QString& error) {
    const QString key = canonical(path);
    auto& books = openBooks();
    if (auto it = books.find(key); it != books.end()) {
        if (auto existing = it->second.lock())
            return existing;
        books.erase(it);
    }
    if (const QString reason = notAFileReason(path, QStringLiteral("book file"));
        !reason.isEmpty()) {
        error = reason;
        return nullptr;
    }
    // SQLite takes an empty file for an empty database; the reader is told what it is.
    if (QFileInfo(path).size() == 0) {
        error = QStringLiteral("The file is empty (0 bytes), so it cannot be a book file.");
        return nullptr;
    }
    if (!isSqliteFile(path)) {
        error = QStringLiteral("The file is not a book database (it is not an SQLite database, or "
                               "it cannot be read).");
        return nullptr;
    }
    std::shared_ptr<BookDatabase> book(new BookDatabase);
    book->m_path = path;
    if (!book->connect(error) || !book->load(OpeningRecords, error))
        return nullptr;
    books[key] = book;
    return book;
}

bool BookDatabase::connect(QString& error) {
    m_connection = newConnectionName();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    if (!db.isValid()) {
        error = QStringLiteral("The SQLite driver of Qt is not installed.");
        return false;
    }
    db.setDatabaseName(m_path);
    // Shared and writable; a second copy of the program may hold the file open. A short wait
    // covers the moment another writer holds the lock.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    if (!db.open()) {
        error = describe(db.lastError());
        return false;
    }
    m_fileId = fileIdOf(m_path);
    // The table is read once from start to end and then only written a note at a time: a page
    // cache of its own would only hold on to pages the book already holds as records.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA cache_size = -256"));
    return true;
}

qint64 BookDatabase::dataVersion(QString& error) const {
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.exec(QStringLiteral("PRAGMA data_version")) || !query.next()) {
        error = failureText(query.lastError());
        return -1;
    }
    return query.value(0).toLongLong();
}

bool BookDatabase::load(int limit, QString& error) {
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery info(db);
    if (!info.exec(QStringLiteral("PRAGMA table_info(tblMain)"))) {
        error =
            isLockError(info.lastError())
                ? failureText(info.lastError())
                : QStringLiteral("The file is not a book database: ") + describe(info.lastError());
        return false;
    }
    QHash<QString, QString> columns; // lower-case name -> name in the file
    while (info.next()) {
        const QString name = info.value(1).toString();
        columns.insert(name.toLower(), name);
    }
    if (columns.isEmpty()) {
        error = QStringLiteral("The file holds no table tblMain.");
        return false;
    }
    QStringList missing;
    for (const char* field : {"ID", "body", "note", "page", "roman"})
        if (!columns.contains(QString::fromLatin1(field).toLower()))
            missing << QString::fromLatin1(field);
    if (!missing.isEmpty()) {
        error = QStringLiteral("The table tblMain lacks the field%1 %2.")
                    .arg(missing.size() > 1 ? QStringLiteral("s") : QString(),
                         missing.join(QStringLiteral(", ")));
        return false;
    }

    const qint64 version = dataVersion(error);
    if (version < 0)
        return false;

    auto text = std::make_unique<BookText>();
    QVariant lastId;
    if (!readRecords(*text, nullptr, limit, error, &lastId))
        return false;
    QSqlQuery kind(db);
    m_isView = kind.exec(QStringLiteral(
                   "SELECT type FROM sqlite_master WHERE name = 'tblMain' COLLATE NOCASE")) &&
               kind.next() && kind.value(0).toString() == QLatin1String("view");
    m_complete = limit < 0 || static_cast<int>(text->records().size()) < limit;
    if (m_complete)
        text->squeeze();
    m_text = std::move(text);
    m_lastId = lastId;
    m_dataVersion = version;
    ++m_readings;
    return true;
}

bool BookDatabase::complete(QString& error) {
    if (m_complete)
        return true;
    // Read by the ID the opening ended on: another writer adding or removing rows meanwhile
    // cannot shift the rest. The data version stays the opening's, so that a change made since
    // is seen by the next reloadIfChanged(), which reads the whole table again.
    const BookText::Mark opening = m_text->mark();
    QVariant lastId;
    if (!readRecords(*m_text, &m_lastId, -1, error, &lastId)) {
        m_text->rollback(opening);
        return false;
    }
    if (m_text->records().size() > opening.records)
        m_lastId = lastId;
    m_text->squeeze();
    m_complete = true;
    return true;
}

bool BookDatabase::readRecords(BookText& store, const QVariant* after, int limit, QString& error,
                               QVariant* lastId) const {
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // In a UTF-8 file the texts come as the bytes stored, without a round trip through UTF-16;
    // a file in another encoding gives them as text.
    QSqlQuery encoding(db);
    const bool utf8 = encoding.exec(QStringLiteral("PRAGMA encoding")) && encoding.next() &&
                      encoding.value(0).toString() == QLatin1String("UTF-8");
    const QString fields =
        utf8 ? QStringLiteral("ID, CAST(body AS BLOB), CAST(note AS BLOB), page, roman")
             : QStringLiteral("ID, body, note, page, roman");
    // From the record read last on, that record included: a second row with its ID is then
    // seen, and refused, as it would be within one reading.
    const QString select = QStringLiteral("SELECT ") + fields +
                           (after ? QStringLiteral(" FROM tblMain WHERE ID >= ? ORDER BY ID")
                                  : QStringLiteral(" FROM tblMain ORDER BY ID LIMIT ?"));
    const auto text = [utf8](const QVariant& value, bool& isNull) {
        isNull = value.isNull();
        return utf8 ? value.toByteArray() : value.toString().toUtf8();
    };
    const std::vector<Record>& records = store.records();

    if (limit < 0) {
        // Room for the rest at once. The file holds every text once, so its size bounds them
        // (room not written to costs no memory); the count decodes no text.
        QSqlQuery count(db);
        count.prepare(after ? QStringLiteral("SELECT count(*) FROM tblMain WHERE ID >= ?")
                            : QStringLiteral("SELECT count(*) FROM tblMain"));
        if (after)
            count.addBindValue(*after);
        if (count.exec() && count.next())
            store.reserve(size_t(std::max<qint64>(0, count.value(0).toLongLong())),
                          QFileInfo(m_path).size());
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(select);
    query.addBindValue(after ? *after : QVariant(limit));
    if (!query.exec()) {
        error = failureText(query.lastError());
        return false;
    }
    bool first = true;
    while (query.next()) {
        Record r;
        if (const QString fault = rowFault(query.value(0), query.value(3), r); !fault.isEmpty()) {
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
        bool bodyNull = false;
        bool noteNull = false;
        const QByteArray body = text(query.value(1), bodyNull);
        const QByteArray note = text(query.value(2), noteNull);
        const QVariant label = query.value(4);
        store.add(r, body, bodyNull, note, noteNull, label.toString(), label.isNull());
        if (lastId)
            *lastId = query.value(0);
    }
    if (query.lastError().isValid()) {
        error = failureText(query.lastError());
        return false;
    }
    return true;
}

bool BookDatabase::reloadIfChanged(QString& error) {
    const qint64 version = dataVersion(error);
    if (version < 0)
        return false;
    if (version == m_dataVersion)
        return true;
    return load(m_complete ? -1 : OpeningRecords, error);
}

int BookDatabase::indexOfId(qint64 id) {
    // Records are in ascending ID order.
    const auto find = [this, id] {
        const std::vector<Record>& records = m_text->records();
        const auto it =
            std::lower_bound(records.begin(), records.end(), id,
                             [](const Record& r, qint64 value) { return r.id < value; });
        return it != records.end() && it->id == id ? static_cast<int>(it - records.begin()) : -1;
    };
    const int index = find();
    QString error;
    if (index >= 0 || m_complete || !complete(error))
        return index;
    return find();
}

bool BookDatabase::reconnect(QString& error) {
    // Opening a path where no file is would make an empty book there.
    if (!fileIdOf(m_path)) {
        error = goneText(m_path);
        return false;
    }
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
    if (!connect(error))
        return false;
    m_reconnect = false;
    // The new connection counts versions of its own: the next reading takes the table in again.
    m_dataVersion = -1;
    return true;
}

QString BookDatabase::writeFailureText(const QSqlError& error) {
    if (!isReadOnlyError(error))
        return failureText(error);
    // A file that became writable again is written through a new connection; one opened on a
    // read-only file stays read-only.
    m_reconnect = true;
    const auto now = fileIdOf(m_path);
    if (!now)
        return goneText(m_path);
    if (m_fileId && *now != *m_fileId)
        return QStringLiteral("The book file %1 was replaced by another file while the program "
                              "was running.")
            .arg(m_path);
    return failureText(error);
}

bool BookDatabase::writeNote(int index, const QString& note, QString& error) {
    return writeNotes({{index, note}}, error);
}

bool BookDatabase::writeNotes(const std::vector<std::pair<int, QString>>& notes, QString& error) {
    std::vector<NoteWrite> writes;
    writes.reserve(notes.size());
    for (const auto& [index, note] : notes) {
        NoteWrite write{index, note, {}, true};
        if (index >= 0 && index < static_cast<int>(m_text->records().size())) {
            const Record& r = m_text->records()[static_cast<size_t>(index)];
            write.readNote = r.note().toByteArray();
            write.readNoteNull = r.noteNull;
        }
        writes.push_back(std::move(write));
    }
    return storeNotes(writes, error) == WriteStatus::Written;
}

BookDatabase::WriteStatus BookDatabase::storeNotes(const std::vector<NoteWrite>& notes,
                                                   QString& error) {
    for (const NoteWrite& write : notes) {
        if (write.index < 0 || write.index >= static_cast<int>(m_text->records().size())) {
            error = QStringLiteral("The section is no longer in the book.");
            return WriteStatus::Failed;
        }
    }
    if (m_isView) {
        error = QStringLiteral("This book cannot store notes: its table tblMain is a view, "
                               "which can only be read.");
        return WriteStatus::Failed;
    }
    if (m_reconnect && !reconnect(error))
        return WriteStatus::Failed;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // Another book copied over this one may carry the same change counter, and SQLite would then
    // keep the pages it holds of the old one: the checks below read the file itself.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA shrink_memory"));
    // One transaction, so that a write that would touch any row but its own is undone, and so
    // that the notes are stored all together or not at all.
    if (!db.transaction()) {
        error = writeFailureText(db.lastError());
        return WriteStatus::Failed;
    }
    // The fields are compared as the records were read: the bytes a UTF-8 file holds, the text
    // of a file in another encoding.
    QSqlQuery encoding(db);
    const bool utf8 = encoding.exec(QStringLiteral("PRAGMA encoding")) && encoding.next() &&
                      encoding.value(0).toString() == QLatin1String("UTF-8");
    encoding.finish();
    // What the file holds in the section's place: each field's type and stored bytes (the UPDATE
    // names the value exactly by them), and the text of a file in another encoding.
    QSqlQuery now(db);
    const bool selectPrepared = now.prepare(
        QStringLiteral(
            "SELECT typeof(note), CAST(note AS BLOB), typeof(body), CAST(body AS BLOB)") +
        (utf8 ? QString() : QStringLiteral(", note, body")) +
        QStringLiteral(" FROM tblMain WHERE ID = ?"));
    QSqlQuery query(db);
    const bool prepared =
        selectPrepared &&
        query.prepare(QStringLiteral(
            "UPDATE tblMain SET note = ? WHERE ID = ? AND typeof(note) = ? AND "
            "coalesce(CAST(note AS BLOB), x'') = coalesce(?, x'') AND typeof(body) = ? AND "
            "coalesce(CAST(body AS BLOB), x'') = coalesce(?, x'')"));
    const auto fail = [&](const QString& reason, WriteStatus status = WriteStatus::Failed) {
        error = reason;
        db.rollback();
        return status;
    };
    if (!prepared) {
        // A statement that cannot even be prepared means the table takes no notes at all.
        const QSqlError why = selectPrepared ? query.lastError() : now.lastError();
        return fail(isLockError(why)
                        ? failureText(why)
                        : QStringLiteral("This book cannot store notes: ") + describe(why));
    }
    const auto twice = [](qint64 id) {
        return QStringLiteral("The book file now holds the section %1 more than once; the note "
                              "was written into none of them.")
            .arg(id);
    };
    for (const NoteWrite& write : notes) {
        const Record& r = m_text->records()[static_cast<size_t>(write.index)];
        const qint64 id = r.id;
        now.addBindValue(id);
        if (!now.exec())
            return fail(writeFailureText(now.lastError()));
        if (!now.next())
            return fail(QStringLiteral("The section %1 is no longer in the book file.").arg(id));
        const QVariant noteType = now.value(0);
        const QVariant noteStored = now.value(1);
        const QVariant bodyType = now.value(2);
        const QVariant bodyStored = now.value(3);
        const bool noteNull = noteType.toString() == QLatin1String("null");
        const bool bodyNull = bodyType.toString() == QLatin1String("null");
        const QByteArray note = utf8 ? noteStored.toByteArray() : now.value(4).toString().toUtf8();
        const QByteArray body = utf8 ? bodyStored.toByteArray() : now.value(5).toString().toUtf8();
        // Another row with the ID would make a book no start opens.
        if (now.next())
            return fail(twice(id));
        now.finish();
        if (bodyNull != r.bodyNull || (!bodyNull && body != r.body())) {
            db.rollback();
            // As for any change by another program: every cursor over the book follows.
            QString reading;
            if (!load(m_complete ? -1 : OpeningRecords, reading))
                reading = QStringLiteral(" It could not be read again: ") + reading;
            error = QStringLiteral("The book file %1 no longer holds the section %2 as it is "
                                   "shown: another program changed the book or copied another "
                                   "book over it. The book has been read again.%3")
                        .arg(m_path)
                        .arg(id)
                        .arg(reading);
            return WriteStatus::BookChanged;
        }
        if (noteNull != write.readNoteNull || (!noteNull && note != write.readNote)) {
            db.rollback();
            // The snapshot takes in the note the file holds, so that what is written next
            // replaces that one.
            if (noteNull)
                m_text->clearNote(static_cast<size_t>(write.index));
            else
                m_text->setNote(static_cast<size_t>(write.index), note);
            error = QStringLiteral("Another program wrote a note for the section %1 meanwhile.")
                        .arg(id);
            return WriteStatus::NoteChanged;
        }
        query.addBindValue(write.text);
        query.addBindValue(id);
        query.addBindValue(noteType);
        query.addBindValue(noteStored);
        query.addBindValue(bodyType);
        query.addBindValue(bodyStored);
        if (!query.exec())
            return fail(writeFailureText(query.lastError()));
        // Within the transaction the row stays as read; should another writer still have come
        // between, nothing is written over it.
        if (const int rows = query.numRowsAffected(); rows != 1)
            return fail(rows > 1 ? twice(id)
                                 : QStringLiteral("Another program changed the section %1 "
                                                  "meanwhile.")
                                       .arg(id));
    }
    if (!db.commit())
        return fail(writeFailureText(db.lastError()));
    // Our own commit does not change data_version for this connection, so the snapshot stays
    // valid once it holds the notes as written.
    for (const NoteWrite& write : notes)
        m_text->setNote(static_cast<size_t>(write.index), write.text.toUtf8());
    return WriteStatus::Written;
}

bool BookDatabase::create(const QString& path, const std::vector<NewRecord>& rows, QString& error) {
    if (QFile::exists(path) && !QFile::remove(path)) {
        error = QStringLiteral("Cannot replace %1.").arg(path);
        return false;
    }
    const QString name = newConnectionName();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            error = describe(db.lastError());
        } else {
            QSqlQuery query(db);
            ok = query.exec(QString::fromLatin1(BookTableSchema)) && db.transaction();
            if (ok) {
                query.prepare(QStringLiteral(
                    "INSERT INTO tblMain (ID, body, note, page, roman) VALUES (?, ?, ?, ?, ?)"));
                for (const NewRecord& row : rows) {
                    query.addBindValue(row.id);
                    query.addBindValue(row.body.isNull() ? QVariant(QMetaType::fromType<QString>())
                                                         : row.body);
                    query.addBindValue(row.note.isNull() ? QVariant(QMetaType::fromType<QString>())
                                                         : row.note);
                    query.addBindValue(row.page);
                    query.addBindValue(row.roman.isNull() ? QVariant(QMetaType::fromType<QString>())
                                                          : row.roman);
                    if (!query.exec()) {
                        ok = false;
                        break;
                    }
                }
                ok = ok && db.commit();
            }
            if (!ok)
                error = describe(query.lastError().isValid() ? query.lastError() : db.lastError());
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace orv
