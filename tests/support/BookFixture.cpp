#include "support/BookFixture.h"

#include "book/BookDatabase.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <QUuid>

namespace orv::test {

BookFixture::BookFixture(const std::vector<Row>& rows) {
    m_path = m_dir.path() + QStringLiteral("/vardel.mdb");
    std::vector<NewRecord> records;
    for (const Row& r : rows)
        records.push_back({r.id, r.body, r.note, r.page, r.roman});
    QString error;
    if (!BookDatabase::create(m_path, records, error))
        qFatal("cannot write fixture book: %s", qPrintable(error));
}

QVariant BookFixture::storedNote(qint64 id) const {
    const QString name = QUuid::createUuid().toString();
    QVariant note;
    {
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
    for (int id = 1; id <= count; ++id)
        rows.push_back({id, 1 + (id - 1) / perPage, QString::number(1 + (id - 1) / perLabel),
                        QStringLiteral("Section %1 text.").arg(id)});
    return rows;
}

} // namespace orv::test
