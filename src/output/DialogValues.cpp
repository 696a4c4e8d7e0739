/*
 * Holds the value conversions for the dialogs: font size rounding and the rewriting of filter
 * strings.
 */
#include "output/DialogValues.h"

#include <cmath>

namespace orv {

int roundHalfToEven(double value) {
    const double below = std::floor(value);
    // Between 0 and 1 for negatives too, since floor goes down: -0.5 gives below -1 and fraction
    // 0.5, and the odd -1 moves up to 0.
    const double fraction = value - below;
    double rounded = below;
    if (fraction > 0.5)
        rounded = below + 1;
    else if (fraction == 0.5)
        rounded = std::fmod(below, 2.0) == 0 ? below : below + 1;
    return static_cast<int>(rounded);
}

QStringList nameFiltersFromFilter(const QString& filter) {
    QStringList filters;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Takes parts in pairs; a last description without a pattern is dropped.
    // "Pictures|*.png;*.jpg" becomes "Pictures (*.png *.jpg)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns)
            pattern = pattern.trimmed();
        const QString joined = patterns.join(QLatin1Char(' '));
        if (joined.isEmpty())
            continue;
        const QString bracketed = QLatin1Char('(') + joined + QLatin1Char(')');
        if (description.isEmpty())
            filters << bracketed;
        else if (description.contains(bracketed))
            filters << description;
        else
            filters << description + QLatin1Char(' ') + bracketed;
    }
    return filters;
}

} // namespace orv
