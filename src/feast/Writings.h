#pragma once

#include "book/Record.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace orv {

class RecordCursor;

// The selection list shows at most this many of the sections found.
constexpr int MaxWritingRows = 500;

// The caption of the selection window when the list is full.
QString writingsLimitCaption();

// One row of the selection list: "Page: ", the page, four blanks, the first 70 characters of the
// body without its leading and trailing blanks, and "...".
QString writingRow(const Record& record);

// The rows of the selection list and the ID of the section behind each row.
struct WritingsList {
    QStringList rows;
    std::vector<qint64> ids;
    bool full = false; // the limit was reached; the caption says so
};

// The list for the record set of the wizard's cursor, in the set's order, from its first record.
WritingsList writingsList(const RecordCursor& feast);

// The heading and the title that frame every writing.
struct FeastHeading {
    QString communityName;
    QString feast; // as the wizard lists it, "Splendor (March 21)"
};

// The text of one writing as it is printed on its own page and saved to the file.
QString writingText(const FeastHeading& heading, const Record& record);

// The texts of the chosen writings: element 0 empty, then one element for each chosen row of the
// list in list order, whatever order the rows were chosen in. The sections are found by ID in the
// wizard's record set; a row whose section is no longer there is left out.
QStringList feastOutput(const FeastHeading& heading, const RecordCursor& feast,
                        const std::vector<qint64>& ids, QList<int> chosenRows);

// The line that marks where a page break belongs in the saved file.
QString pageBreakMarker();

// The saved file: each writing of the output (elements 1 to n), then an empty line, the marker
// and an empty line; lines end in CR LF.
QString feastFileText(const QStringList& output);

// The notice after a save: where the file went.
QString feastSavedMessage(const QString& path);

// The reader's choice of rows is needed before anything is built.
QString noWritingChosenMessage();

} // namespace orv
