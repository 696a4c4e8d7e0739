/*
 * Holds the lock through an SQLite connection under a random name of its own, apart from the
 * program's connections.
 */
#include "support/WriteLock.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

namespace orv::test {

WriteLock::WriteLock(const QString& path)
    : m_name(QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    QSqlQuery query(db);
    // Setting page to itself writes without changing a value. The lock counts as held only if all
    // three steps succeed.
    m_held = db.open() && query.exec(QStringLiteral("BEGIN EXCLUSIVE")) &&
             query.exec(QStringLiteral("UPDATE tblMain SET page = page"));
}

WriteLock::~WriteLock() {
    release();
    // The temporary handle ends with this statement, so no copy is left when the connection is
    // removed.
    QSqlDatabase::database(m_name, false).close();
    QSqlDatabase::removeDatabase(m_name);
}

void WriteLock::release() {
    if (!m_held)
        return;
    QSqlQuery query(QSqlDatabase::database(m_name, false));
    query.exec(QStringLiteral("ROLLBACK"));
    m_held = false;
}

} // namespace orv::test
