/*
 * Builds a section's line for the headers index from its page number and the start of its body.
 */
#include "search/HeaderLines.h"

#include "book/Blanks.h"
#include "book/Record.h"

namespace orv {

namespace {
constexpr qsizetype OpeningLength = 70;
}

QString headerLine(const Record& record) {
    return QStringLiteral(" Page: ") + QString::number(record.page) + QStringLiteral("  ") +
           openingWords(record);
}

QString openingWords(const Record& record) {
    // The dots follow even a short body: "Amen" gives "Amen...".
    return leftOfUtf8(trimBlanks(record.body()), OpeningLength) + QStringLiteral("...");
}

} // namespace orv
