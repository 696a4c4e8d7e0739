#pragma once

#include "book/Record.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <utility>
#include <vector>

namespace orv::test {

// A row of a fixture book; body, note and roman are null QVariants for Null.
struct Row {
    qint64 id;
    int page;
    QVariant roman;
    QVariant body;
    QVariant note = QVariant();
};

// Writes a small vardel.mdb from the rows into a temporary folder and removes it afterwards.
class BookFixture {
public:
    explicit BookFixture(const std::vector<Row>& rows);
    const QString& path() const { return m_path; }
    QString folder() const { return m_dir.path(); }

    // The note stored in the file for a section, read straight from the file; null for Null.
    QVariant storedNote(qint64 id) const;

    // Rows 1..count on pages that rise every `perPage` sections, labelled in runs of `perLabel`,
    // bodies "Section <id> ...".
    static std::vector<Row> simpleRows(int count, int perPage = 2, int perLabel = 5);

    // Writes a file with statements of the test's own, for the files the fixture cannot make;
    // each statement binds the values given with it. Returns the first error, or an empty text.
    static QString writeRaw(const QString& path,
                            const std::vector<std::pair<QString, QVariantList>>& statements);
    // A tblMain without a key, holding rows of the given IDs and pages as they are (bodies "x"),
    // for the rows no book should hold.
    static QString writeUnkeyed(const QString& path,
                                const std::vector<std::pair<QVariant, QVariant>>& idsAndPages);

private:
    QTemporaryDir m_dir;
    QString m_path;
};

} // namespace orv::test
