/*
 * Builds two lookup tables on first call, each in a function-local static that later calls return
 * by reference, so callers share one copy.
 */
#include "base/FixedTables.h"

namespace orv {

namespace {

struct FeastRow {
    const char* name;
    int month;
    int day;
};

// The order starts in March, so the months wrap: row 16 is 12/31 and row 17 is 1/19. A missing row
// would still compile, leaving a null name and month 0.
constexpr FeastRow feastRows[FeastCount] = {
    {"Splendor", 3, 21},    {"Glory", 4, 9},    {"Beauty", 4, 28},     {"Grandeur", 5, 17},
    {"Light", 6, 5},        {"Mercy", 6, 24},   {"Words", 7, 13},      {"Perfection", 8, 1},
    {"Names", 8, 20},       {"Might", 9, 8},    {"Will", 9, 27},       {"Knowledge", 10, 16},
    {"Power", 11, 4},       {"Speech", 11, 23}, {"Questions", 12, 12}, {"Honour", 12, 31},
    {"Sovereignty", 1, 19}, {"Dominion", 2, 7}, {"Loftiness", 3, 2},
};

} // namespace

const std::array<QString, SectionLabelCount + 1>& sectionLabels() {
    static const std::array<QString, SectionLabelCount + 1> labels = [] {
        std::array<QString, SectionLabelCount + 1> rows;
        for (int row = 1; row <= SectionLabelCount; ++row)
            rows[static_cast<size_t>(row)] = QString::number(row);
        return rows;
    }();
    return labels;
}

const std::array<Feast, FeastCount + 1>& feastCalendar() {
    static const std::array<Feast, FeastCount + 1> calendar = [] {
        std::array<Feast, FeastCount + 1> rows;
        for (int row = 1; row <= FeastCount; ++row) {
            // Row 1 takes feastRows[0]; element 0 of the result keeps an empty name and month 0.
            const FeastRow& f = feastRows[row - 1];
            rows[static_cast<size_t>(row)] = Feast{QString::fromLatin1(f.name), f.month, f.day};
        }
        return rows;
    }();
    return calendar;
}

} // namespace orv
