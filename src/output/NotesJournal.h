#pragma once

#include "book/Record.h"

#include <optional>
#include <QString>
#include <QStringList>
#include <vector>

namespace orv {

// A note the reader is still typing: the journal takes it in place of the stored one.
struct TypedNote {
    qint64 id = 0;
    QString text;
};

// The reader's notes as one document, a block for each section whose note holds more than
// blanks, in reading order: a heading with the section label and the page ("Section: 3  p.40",
// or "p.40" for a section without a label), the section's opening words as the headers index
// shows them, then the note. Line ends are CR LF.
QStringList notesJournalBlocks(const std::vector<Record>& records,
                               const std::optional<TypedNote>& typed = std::nullopt);

// The blocks as a text file: each one followed by a line end and an empty line.
QString notesJournalText(const QStringList& blocks);

} // namespace orv
