#pragma once

#include <array>
#include <QString>

namespace orv {

constexpr int QueryTermCount = 7;

// The main window's query, kept by its query part for the whole run: the terms the dialog shows
// again at its next opening, and whether a query is in force. The flag is set when one runs,
// cleared only by UnQuery, and still set when the query found nothing and the whole table was
// put back. The other meaning, "the cursor shows a selection", is the record source's
// (isWholeTable in book/Criteria.h).
struct QueryState {
    std::array<QString, QueryTermCount> terms;
    bool active = false;
    // The query in force as the reader is shown it: its terms joined as they were run.
    QString words;
};

} // namespace orv
