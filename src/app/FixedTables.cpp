/*
 * Copies the built-in feast list and the section numbers into a Module and clears two of its
 * flags. MainWindow::load() runs it before filling its section list from those labels.
 */
#include "app/FixedTables.h"

#include "app/Module.h"

namespace orv {

namespace {

struct FeastRow {
    const char* name;
    int month;
    int day;
};

// The nineteen feasts of the year, in calendar order starting at the new year.
constexpr FeastRow feastRows[FeastCount] = {
    {"Splendor", 3, 21},    {"Glory", 4, 9},    {"Beauty", 4, 28},     {"Grandeur", 5, 17},
    {"Light", 6, 5},        {"Mercy", 6, 24},   {"Words", 7, 13},      {"Perfection", 8, 1},
    {"Names", 8, 20},       {"Might", 9, 8},    {"Will", 9, 27},       {"Knowledge", 10, 16},
    {"Power", 11, 4},       {"Speech", 11, 23}, {"Questions", 12, 12}, {"Honour", 12, 31},
    {"Sovereignty", 1, 19}, {"Dominion", 2, 7}, {"Loftiness", 3, 2},
};

} // namespace

void buildFixedTables(Module& module) {
    for (int row = 1; row <= SectionLabelCount; ++row)
        module.sectionLabels[row] = QString::number(row);
    // Rows count from 1 and feastRows from 0: row 1 takes feastRows[0], Splendor on 3/21, and row
    // 17 is already in January.
    for (int row = 1; row <= FeastCount; ++row) {
        const FeastRow& f = feastRows[row - 1];
        module.feastCalendar[row] = Feast{QString::fromLatin1(f.name), f.month, f.day};
    }
    module.syncingSection = false;
    module.seekingPage = false;
}

} // namespace orv
