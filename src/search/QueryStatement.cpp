/*
 * Turns the terms and joiners of the query dialog into three forms of one selection: a statement
 * text, a chain of Criteria tests and the words shown to the reader. One loop extends all three
 * together, so a skipped term is missing from each of them.
 */
#include "search/QueryStatement.h"

#include <utility>
#include <vector>

namespace orv {

namespace {

// "*", the term, "*" as a double-quoted literal, every double quote of the term doubled.
QString likePattern(const QString& term) {
    // The term say "hi" becomes "*say ""hi""*", so its quotes do not end the literal early.
    QString quoted = term;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QStringLiteral("\"*") + quoted + QStringLiteral("*\"");
}

} // namespace

std::optional<QueryStatement> buildQueryStatement(const std::array<QString, 7>& terms,
                                                  const std::array<QString, 6>& joiners) {
    if (terms[0].isEmpty())
        return std::nullopt;
    QString text = QStringLiteral("SELECT * FROM tblMain WHERE body LIKE ") + likePattern(terms[0]);
    std::vector<std::pair<Criteria::Join, Criteria>> tests;
    tests.emplace_back(Criteria::Join::And, Criteria::contains(FieldId::Body, terms[0]));
    QString words = terms[0];
    for (size_t i = 1; i < terms.size(); ++i) {
        if (terms[i].isEmpty())
            continue;
        // The joiner before a term goes with it. Terms A, empty, C with joiners OR, AND give A AND
        // C: the OR is dropped with the empty term. Any joiner other than OR counts as AND.
        const QString& joiner = joiners[i - 1];
        const bool isOr = joiner.compare(QLatin1String("OR"), Qt::CaseInsensitive) == 0;
        text += QLatin1Char(' ') + (isOr ? QStringLiteral("OR") : QStringLiteral("AND")) +
                QStringLiteral(" body LIKE ") + likePattern(terms[i]);
        words += (isOr ? QStringLiteral(" OR ") : QStringLiteral(" AND ")) + terms[i];
        tests.emplace_back(isOr ? Criteria::Join::Or : Criteria::Join::And,
                           Criteria::contains(FieldId::Body, terms[i]));
    }
    return QueryStatement{text, Criteria::chain(tests), words};
}

} // namespace orv
