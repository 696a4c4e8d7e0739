#include "search/HeaderLines.h"

#include "book/Blanks.h"
#include "book/Record.h"

namespace orv {

namespace {
constexpr qsizetype OpeningLength = 70;
}

QString headerLine(const Record& record) {
    const QString body = record.bodyNull ? QString() : record.body;
    return QStringLiteral(" Page: ") + QString::number(record.page) + QStringLiteral("  ") +
           trimBlanks(body).left(OpeningLength) + QStringLiteral("...");
}

} // namespace orv
