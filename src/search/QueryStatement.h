#pragma once

#include "book/Criteria.h"

#include <array>
#include <optional>
#include <QString>

namespace orv {

// The selection a query makes: the statement the record source shows, and the same test built
// without parsing the terms, so that whatever a term holds it is matched literally.
struct QueryStatement {
    QString text;
    Criteria where;
    // The terms as typed with the joiners between them, as the reader is shown the query.
    QString words;
};

// Builds the selection from seven terms and the six joiners ("AND" or "OR") that stand before
// terms 1 to 6. Empty terms are skipped with their joiner; terms are used exactly as typed.
// Nothing when the first term is empty.
std::optional<QueryStatement> buildQueryStatement(const std::array<QString, 7>& terms,
                                                  const std::array<QString, 6>& joiners);

} // namespace orv
