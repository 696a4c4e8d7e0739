#pragma once

#include <QFont>

namespace orv {

// Maps the Windows faces the program names ("MS Sans Serif", "Times New Roman", "Arial") to
// installed faces where the system lacks them. Call once at start.
void installFontSubstitutions();

// The installed face a font name is shown in: the name itself when it is installed, else the
// nearest installed face of its kind.
QString installedFace(const QString& family);

// The face name to keep after the font dialog: the stored name when the reader left the face it
// is shown in, so that a name from another machine survives a change of size or style.
QString keptFaceName(const QString& stored, const QString& chosen);

// The small face of dialogs and frames: MS Sans Serif 8.25 points.
QFont dialogFont();

// A font of the given face and size in points.
QFont programFont(const QString& family, double points, bool bold = false, bool italic = false);

// The same in the installed face the name is shown in: for the reader's display font, whose name
// may come from another machine and is kept as stored.
QFont shownFont(const QString& family, double points, bool bold = false, bool italic = false);

} // namespace orv
