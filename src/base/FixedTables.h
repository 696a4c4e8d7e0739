#pragma once

#include <array>
#include <QString>

namespace orv {

constexpr int SectionLabelCount = 19;
constexpr int FeastCount = 19;

struct Feast {
    QString name;
    int month = 0; // 1..12
    int day = 0;
};

// The tables that never change, built on first use; index 0 unused so rows read 1..19.
// The section labels "1".."19" of the section list.
const std::array<QString, SectionLabelCount + 1>& sectionLabels();
// The nineteen feasts of the year, in calendar order starting at the new year.
const std::array<Feast, FeastCount + 1>& feastCalendar();

} // namespace orv
