#pragma once

#include "jet/TableSource.h"

#include <functional>
#include <QString>

namespace orv {

// The Jet file a converted book was made from, as it was then; kept in the book so that a later
// start can tell whether the file was changed elsewhere since.
struct SourceStamp {
    QString path;
    qint64 modifiedMs = 0;
    qint64 size = 0;

    static SourceStamp of(const QString& path);
    bool operator==(const SourceStamp&) const = default;
};

struct ConversionReport {
    qint64 sections = 0;
    // Notes written in this program kept where the file holds another note (or none).
    qint64 notesKept = 0;
    // Sections the file no longer holds, kept because this program wrote their notes.
    qint64 sectionsKept = 0;
};

// Rows written so far and rows to write; returning false cancels (nothing is replaced).
using ConvertProgress = std::function<bool(qint64 done, qint64 total)>;

// Makes a book at target from a table of sections (tblMain's fields ID, body, note, page and
// roman; other fields are left out). When target already holds a book, each section keeps the
// note written in this program, when there is one, over the table's; sections the table no longer
// holds are kept for such notes. The book is written to a temporary file beside target and put in
// its place only when complete, so a failure leaves target as it was. notesFrom names the book
// whose notes are kept when that is not target itself (the book of a file that was moved).
bool convertToBook(TableSource& source, const QString& target, const SourceStamp& stamp,
                   const ConvertProgress& progress, ConversionReport& report, QString& error,
                   const QString& notesFrom = QString());

// The stamp kept in a converted book; false when the file holds none (or cannot be read).
bool readSourceStamp(const QString& bookPath, SourceStamp& stamp);

} // namespace orv
