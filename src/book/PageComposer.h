#pragma once

#include <QString>

namespace orv {

class RecordCursor;
struct Record;

// The most characters of composed text a page shows whole.
constexpr int PageTextLimit = 31500;

// Cuts a composed text longer than the limit and appends the separator and the warning.
QString limitPageText(QString composed);

struct ComposedPage {
    QString text; // limited, ready for the page text box
    int firstPage = 0;
    QString lastPage; // decimal text
};

// Walks the cursor over the sections of the page that begins at its current record: each body
// and an empty line, as many as perPage, then back to the first section. The cursor must stand
// on a record. A note pending in the cursor's binding is stored by the walk; when it cannot be
// stored the cursor stays put and the page is read without moving.
ComposedPage composePage(RecordCursor& cursor, int perPage);

// "Orvanel", the section part and "  p." first, or "  pp." first-last.
QString pageCaption(const Record& current, int firstPage, const QString& lastPage,
                    bool queryActive);

// Zero-based position of the first occurrence of needle in text at or after from, ignoring
// case; -1 when there is none.
int indexOfIgnoringCase(const QString& text, const QString& needle, int from = 0);

} // namespace orv
