#pragma once

#include <QString>

namespace orv {

struct Record;

// The most lines the headers index lists.
constexpr int MaxHeaderLines = 500;

// A line of the headers index: " Page: ", the page, two blanks, the first 70 characters of the
// trimmed body and "...".
QString headerLine(const Record& record);

// The opening words of a section as its line shows them: the first 70 characters of the trimmed
// body and "...".
QString openingWords(const Record& record);

} // namespace orv
