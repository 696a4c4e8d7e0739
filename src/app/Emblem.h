#pragma once

#include <QSizeF>
#include <QString>

class QIcon;
class QPainter;

namespace orv {

// The program's emblem: a nine-pointed star in a ring of thin rays, over a white field with a
// soft horizon. One drawing serves the splash, the window icon and the installed icons, so that
// they always match.

// The splash picture: the star stands left of the title, the field fills the area.
void paintSplashArtwork(QPainter& painter, const QSizeF& area);

// The icon: the star in the middle of a rounded tile that fills a square of the given side.
void paintEmblem(QPainter& painter, double side);

// The same icon as an SVG document of the given side.
QString emblemSvg(int side);

// The icon as the windows show it, drawn at the usual sizes.
QIcon emblemIcon();

} // namespace orv
