#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace orv {

// One section of the book as it lies in tblMain. Null and empty are different values.
// The texts are kept as UTF-8, as the file holds them: a page view shows a few sections at a
// time, and most text of a book takes a byte a character that way.
struct Record {
    qint64 id = 0; // SQLite's whole numbers are 64-bit; a narrower type would mix up sections
    int page = 0;
    QByteArray body;
    QByteArray note;
    QString roman;
    bool bodyNull = false;
    bool noteNull = true;
    bool romanNull = true;
    // Case-folded copies (UTF-8), so that LIKE tests do not fold the text again on every find.
    QByteArray bodyFolded;
    QByteArray noteFolded;
    QByteArray romanFolded;

    QString bodyText() const { return QString::fromUtf8(body); }
    QString noteText() const { return QString::fromUtf8(note); }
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
