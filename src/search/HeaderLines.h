#pragma once

#include <optional>
#include <QString>

namespace orv {

class RecordCursor;
struct Record;

// The most lines the headers index lists.
constexpr int MaxHeaderLines = 500;

// A line of the headers index: " Page: ", the page, two blanks, the first 70 characters of the
// trimmed body and "...".
QString headerLine(const Record& record);

// Why the headers index cannot list the book of the cursor: an ID that does not fit the 16 bits
// the index keeps per line. Empty when every ID fits.
std::optional<QString> headersRefusal(const RecordCursor& cursor);

} // namespace orv
