#pragma once

#include "jet/BookConversion.h"
#include "jet/JetReadProcess.h"

#include <QString>

namespace orv {

// The folder of the books this program made from Jet files: in the user's data folder, apart
// from anything the reader keeps.
QString convertedBooksFolder();

// The converted book of a Jet file: the same file always finds the same book (the name carries
// a hash of the file's canonical path).
QString convertedBookPath(const QString& jetPath);

struct JetBookOpening {
    QString bookPath;
    bool firstConversion = false; // no converted book existed before
    bool converted = false;       // read from the Jet file on this start
    ConversionReport report;
    // Said to the reader when the changed Jet file could not be read again and the book made
    // from it earlier is opened instead.
    QString warning;
};

// Progress over the whole opening: the reading of the Jet file, then the writing of the book.
struct OpeningProgress {
    std::function<bool(qint64 done, qint64 total)> reading;
    std::function<bool(qint64 done, qint64 total)> writing;
};

// The book to open for a Jet file: its converted book, made (or made again, keeping the notes
// written here) when it is missing or the Jet file changed since. A file moved from where it was
// converted before keeps the notes of its earlier book. The Jet file is only read.
ReadOutcome prepareJetBook(const QString& jetPath, const JetReadOptions& options,
                           const OpeningProgress& progress, JetBookOpening& out, QString& error);

} // namespace orv
