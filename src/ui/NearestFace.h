#pragma once

#include <QString>
#include <QStringList>

namespace orv {

// The installed face to show a font name in. A name that is installed (in any case) is itself;
// any other is shown in an installed face of the kind its words suggest (serif, sans serif or
// fixed pitch), metric-compatible stand-ins first, so that "Times New Roman" carried over from
// another machine still reads as a serif face. Empty only when nothing is installed. The name
// itself is kept as it was stored; only the face on the screen differs.
QString nearestFace(const QString& wanted, const QStringList& installed);

} // namespace orv
