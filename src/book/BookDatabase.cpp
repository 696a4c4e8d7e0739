#include "book/BookDatabase.h"

#include "book/Fold.h"

#include <algorithm>
#include <map>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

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

bool isSqliteFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(16);
    // An empty file is a valid (empty) SQLite database; it then fails for lack of tblMain.
    return head.isEmpty() || head == QByteArrayLiteral("SQLite format 3\0");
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
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        error = QStringLiteral("The file does not exist.");
        return nullptr;
    }
    if (!isSqliteFile(path)) {
        error = QStringLiteral("The file is not a book database (it is not an SQLite database, or "
                               "it cannot be read).");
        return nullptr;
    }
    std::shared_ptr<BookDatabase> book(new BookDatabase);
    book->m_path = path;
    if (!book->connect(error) || !book->load(error))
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
    return true;
}

qint64 BookDatabase::dataVersion(QString& error) const {
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.exec(QStringLiteral("PRAGMA data_version")) || !query.next()) {
        error = describe(query.lastError());
        return -1;
    }
    return query.value(0).toLongLong();
}

bool BookDatabase::load(QString& error) {
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery info(db);
    if (!info.exec(QStringLiteral("PRAGMA table_info(tblMain)"))) {
        error = QStringLiteral("The file is not a book database: ") + describe(info.lastError());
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

    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(
            QStringLiteral("SELECT ID, body, note, page, roman FROM tblMain ORDER BY ID"))) {
        error = describe(query.lastError());
        return false;
    }
    std::vector<Record> records;
    while (query.next()) {
        Record r;
        r.id = query.value(0).toInt();
        const QVariant body = query.value(1);
        r.bodyNull = body.isNull();
        r.body = body.toString();
        const QVariant note = query.value(2);
        r.noteNull = note.isNull();
        r.note = note.toString();
        r.page = query.value(3).toInt();
        const QVariant roman = query.value(4);
        r.romanNull = roman.isNull();
        r.roman = roman.toString();
        r.bodyFolded = foldCase(r.body);
        if (!r.noteNull)
            r.noteFolded = foldCase(r.note);
        records.push_back(std::move(r));
    }
    if (query.lastError().isValid()) {
        error = describe(query.lastError());
        return false;
    }
    m_records = std::move(records);
    m_dataVersion = version;
    return true;
}

bool BookDatabase::reloadIfChanged(QString& error) {
    const qint64 version = dataVersion(error);
    if (version < 0)
        return false;
    if (version == m_dataVersion)
        return true;
    return load(error);
}

int BookDatabase::indexOfId(int id) const {
    // Records are in ascending ID order.
    const auto it = std::lower_bound(m_records.begin(), m_records.end(), id,
                                     [](const Record& r, int value) { return r.id < value; });
    return it != m_records.end() && it->id == id ? static_cast<int>(it - m_records.begin()) : -1;
}

bool BookDatabase::writeNote(int index, const QString& note, QString& error) {
    if (index < 0 || index >= static_cast<int>(m_records.size())) {
        error = QStringLiteral("The section is no longer in the book.");
        return false;
    }
    Record& record = m_records[static_cast<size_t>(index)];
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("UPDATE tblMain SET note = ? WHERE ID = ?"));
    query.addBindValue(note);
    query.addBindValue(record.id);
    if (!query.exec()) {
        error = describe(query.lastError());
        return false;
    }
    if (query.numRowsAffected() != 1) {
        error = QStringLiteral("The section %1 is no longer in the book file.").arg(record.id);
        return false;
    }
    // Our own commit does not change data_version for this connection, so the snapshot stays
    // valid once it holds the note as written.
    record.note = note;
    record.noteNull = false;
    record.noteFolded = foldCase(note);
    return true;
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
            ok = query.exec(QStringLiteral(
                     "CREATE TABLE tblMain (ID INTEGER PRIMARY KEY, body TEXT, note TEXT, "
                     "page INTEGER NOT NULL, roman TEXT)")) &&
                 db.transaction();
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
