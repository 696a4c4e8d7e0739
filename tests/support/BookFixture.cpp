/*
 * Makes small SQLite books for tests and reads them back. The constructor goes through
 * BookDatabase::create(), while writeRaw() and storedNote() open the file with plain SQL over a
 * connection of their own, named by a fresh UUID so that it cannot clash with another.
 * writeUnkeyed() only composes statements and hands them to writeRaw().
 */
#include "support/BookFixture.h"

#include "book/BookDatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <QUuid>

namespace orv::test {

BookFixture::BookFixture(const std::vector<Row>& rows) {
    m_path = m_dir.path() + QStringLiteral("/vardel.mdb");
    std::vector<NewRecord> records;
    // NewRecord is filled by position, and its order differs from Row: body and note come before
    // page and roman.
    for (const Row& r : rows)
        records.push_back({r.id, r.body, r.note, r.page, r.roman});
    QString error;
    if (!BookDatabase::create(m_path, records, error))
        qFatal("cannot write fixture book: %s", qPrintable(error));
}

// Null also comes back when the file does not open or has no such section.
QVariant BookFixture::storedNote(qint64 id) const {
    const QString name = QUuid::createUuid().toString();
    QVariant note;
    {
        // The inner block destroys the database handle and the query before removeDatabase(),
        // which requires that neither is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(m_path);
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT note FROM tblMain WHERE ID = ?"));
            q.addBindValue(id);
            if (q.exec() && q.next())
                note = q.value(0);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return note;
}

std::vector<Row> BookFixture::simpleRows(int count, int perPage, int perLabel) {
    std::vector<Row> rows;
    // Integer division makes the runs: with the defaults, section 7 gets page 1 + 6 / 2 = 4 and
    // label 1 + 6 / 5 = 2. Both divisors must be above zero.
    for (int id = 1; id <= count; ++id)
        rows.push_back({id, 1 + (id - 1) / perPage, QString::number(1 + (id - 1) / perLabel),
                        QStringLiteral("Section %1 text.").arg(id)});
    return rows;
}

QString BookFixture::writeRaw(const QString& path,
                              const std::vector<std::pair<QString, QVariantList>>& statements) {
    const QString name = QUuid::createUuid().toString();
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            error = db.lastError().text();
        QSqlQuery q(db);
        for (const auto& [sql, values] : statements) {
            // A failed open or statement stops the rest, so the first error is the one returned.
            if (!error.isEmpty())
                break;
            q.prepare(sql);
            for (const QVariant& value : values)
                q.addBindValue(value);
            if (!q.exec())
                error = sql + QStringLiteral(": ") + q.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

QString BookFixture::writeUnkeyed(const QString& path,
                                  const std::vector<std::pair<QVariant, QVariant>>& idsAndPages) {
    std::vector<std::pair<QString, QVariantList>> statements = {
        {QStringLiteral("CREATE TABLE tblMain (ID INTEGER, body TEXT, note TEXT, page INTEGER NOT "
                        "NULL, roman TEXT)"),
         {}}};
    // Without a key on ID, null and repeated IDs are accepted; a null page still fails on NOT
    // NULL.
    for (const auto& [id, page] : idsAndPages)
        statements.push_back(
            {QStringLiteral("INSERT INTO tblMain VALUES (?, 'x', NULL, ?, '1')"), {id, page}});
    return writeRaw(path, statements);
}

} // namespace orv::test
