#pragma once

#include <QString>
#include <QStringList>

namespace orv {

// Half to the even neighbour: 10.5 gives 10, 11.5 gives 12, -0.5 gives 0.
int roundHalfToEven(double value);

// A dialog filter "description|pattern|description|pattern" as the name filters a Qt file dialog
// shows: "Text File (*.txt)|*.txt" is "Text File (*.txt)". A description that does not name its
// pattern gets it in brackets; patterns joined by ';' are listed with blanks between.
QStringList nameFiltersFromFilter(const QString& filter);

} // namespace orv
