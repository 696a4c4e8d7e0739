#include "feast/FeastCalendar.h"

#include <QLocale>

namespace orv {

namespace {

// How many days ahead of the day a feast may lie and still be proposed.
constexpr qint64 ProposalWindow = 18;

} // namespace

QString feastItemText(const Feast& feast) {
    // The month is always named in English, whatever the reader's locale.
    return feast.name + QStringLiteral(" (") + QLocale::c().monthName(feast.month) +
           QLatin1Char(' ') + QString::number(feast.day) + QLatin1Char(')');
}

int proposedFeast(const FeastCalendar& calendar, const QDate& today) {
    int proposed = FeastCount;
    for (int row = 1; row <= FeastCount; ++row) {
        const Feast& f = calendar[static_cast<size_t>(row)];
        const QDate date(today.year(), f.month, f.day);
        if (!date.isValid())
            continue;
        const qint64 ahead = today.daysTo(date);
        if (ahead >= 0 && ahead <= ProposalWindow)
            proposed = row;
    }
    return proposed;
}

} // namespace orv
