#pragma once

#include "base/FixedTables.h"

#include <QDate>
#include <QString>

namespace orv {

using FeastCalendar = std::array<Feast, FeastCount + 1>; // rows 1..19

// A calendar row as the wizard lists it and prints it: the name and the date in brackets,
// "Splendor (March 21)".
QString feastItemText(const Feast& feast);

// The calendar row (1..19) the feast wizard proposes on the given day: the last row whose date,
// taken in the day's year, lies 0 to 18 days ahead; row 19 when none does.
int proposedFeast(const FeastCalendar& calendar, const QDate& today);

} // namespace orv
