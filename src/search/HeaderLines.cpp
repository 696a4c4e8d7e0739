#include "search/HeaderLines.h"

#include "book/Blanks.h"
#include "book/Record.h"

#include <algorithm>

namespace orv {

namespace {
constexpr qsizetype OpeningLength = 70;
}

QString headerLine(const Record& record) {
    // Only the opening is decoded: OpeningLength characters take at most four bytes each.
    const QByteArrayView body = trimBlanks(QByteArrayView(record.body));
    const QString opening = QString::fromUtf8(body.first(std::min(body.size(), OpeningLength * 4)));
    return QStringLiteral(" Page: ") + QString::number(record.page) + QStringLiteral("  ") +
           opening.left(OpeningLength) + QStringLiteral("...");
}

} // namespace orv
