#include "search/HeaderLines.h"

#include "book/Blanks.h"
#include "book/BookDatabase.h"
#include "book/RecordCursor.h"

#include <limits>

namespace orv {

namespace {
constexpr qsizetype OpeningLength = 70;
}

QString headerLine(const Record& record) {
    const QString body = record.bodyNull ? QString() : record.body;
    return QStringLiteral(" Page: ") + QString::number(record.page) + QStringLiteral("  ") +
           trimBlanks(body).left(OpeningLength) + QStringLiteral("...");
}

std::optional<QString> headersRefusal(const RecordCursor& cursor) {
    const std::shared_ptr<BookDatabase> book = cursor.book();
    if (!book)
        return std::nullopt;
    constexpr int low = std::numeric_limits<qint16>::min();
    constexpr int high = std::numeric_limits<qint16>::max();
    for (const Record& record : book->records()) {
        if (record.id >= low && record.id <= high)
            continue;
        return QStringLiteral("The headers index cannot list this book: section number ") +
               QString::number(record.id) + QStringLiteral(" is beyond ") +
               QString::number(record.id > high ? high : low) + QLatin1Char('.');
    }
    return std::nullopt;
}

} // namespace orv
