#pragma once

#include <QFont>

namespace orv {

// Maps the Windows faces the program names ("MS Sans Serif", "Times New Roman", "Arial") to
// installed faces where the system lacks them. Call once at start.
void installFontSubstitutions();

// The small face of dialogs and frames: MS Sans Serif 8.25 points.
QFont dialogFont();

// A font of the given face and size in points.
QFont programFont(const QString& family, double points, bool bold = false, bool italic = false);

} // namespace orv
