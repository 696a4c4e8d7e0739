/*
 * Turns typed text into a page number, and looks pages up through the cursor's findFirst, folding
 * its return value, refusal flag and NoMatch into one PageSeek.
 */
#include "book/PageSeek.h"

#include "book/RecordCursor.h"

namespace orv {

namespace {
constexpr int FollowingPages = 10;
}

PageSeek seekPage(RecordCursor& cursor, const QString& criteria) {
    // False also covers an invalid criterion, which counts as a miss.
    if (!cursor.findFirst(criteria))
        return cursor.lastMoveRefused() ? PageSeek::Refused : PageSeek::Missed;
    return cursor.noMatch() ? PageSeek::Missed : PageSeek::Found;
}

void seekFollowingPages(RecordCursor& cursor, int page,
                        const std::function<QString(int)>& criteriaFor) {
    for (int k = 1; k <= FollowingPages; ++k)
        if (seekPage(cursor, criteriaFor(page + k)) != PageSeek::Missed)
            return;
}

int requestedPage(const QString& text) {
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return 0;
    // toInt() alone would accept a sign; here "+5" reads as 0.
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    // Digits too large for an int read as 0 too.
    bool ok = false;
    const int page = digits.toInt(&ok);
    return ok ? page : 0;
}

} // namespace orv
