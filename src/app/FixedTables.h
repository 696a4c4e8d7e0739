#pragma once

#include <QDate>

namespace orv {

struct Module;

// Fills the section labels "1".."19" and the feast calendar, and clears the flags
// syncingSection and seekingPage.
void buildFixedTables(Module& module);

// The calendar row (1..19) the feast wizard proposes on the given day: the last row whose date,
// taken in the day's year, lies 0 to 18 days ahead; row 19 when none does.
int proposedFeast(const Module& module, const QDate& today);

} // namespace orv
