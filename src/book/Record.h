#pragma once

#include <QString>
#include <QVariant>

namespace orv {

// One section of the book as it lies in tblMain. Null and empty are different values.
struct Record {
    qint64 id = 0; // SQLite's whole numbers are 64-bit; a narrower type would mix up sections
    int page = 0;
    QString body;
    QString note;
    QString roman;
    bool bodyNull = false;
    bool noteNull = true;
    bool romanNull = true;
    // Case-folded copies, so that LIKE tests do not fold the text again on every find.
    QString bodyFolded;
    QString noteFolded;
};

// A row as written into a new book file (fixtures, the sample-book tool).
struct NewRecord {
    qint64 id = 0;
    QVariant body; // null QVariant writes Null
    QVariant note;
    int page = 0;
    QVariant roman;
};

enum class FieldId { ID, Body, Note, Page, Roman };

} // namespace orv
