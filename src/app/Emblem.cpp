/*
 * Draws the emblem through two outputs from one set of measurements. splashScene or iconScene
 * fills a Scene with positions, radii and stroke widths; paintScene paints it with QPainter, and
 * emblemSvg writes an icon scene as text. The star, rays and colours are shared, but the order of
 * the layers is written out in both, so a change to one usually needs the same change in the
 * other.
 */
#include "app/Emblem.h"

#include <cmath>
#include <numbers>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace orv {

namespace {

const QColor FieldColour(255, 255, 255);
const QColor HorizonColour(222, 230, 248);
const QColor GlowInner(255, 236, 200);
const QColor GlowOuter(240, 180, 120);
const QColor StarEdge(190, 120, 70);
const QColor RayColour(200, 160, 120, 120);
const QColor TileEdge(176, 184, 204);

constexpr int StarPoints = 9;
constexpr int Rays = 36;
// All three factors multiply the outer radius. In an icon the rays end at 0.3 * 1.25 = 0.375 of
// the side from the centre, inside the tile's edge at 0.4375. They are drawn unclipped, so a
// RayEnd above about 1.45 would cross that edge.
constexpr double InnerRadius = 0.45; // of the outer radius
constexpr double RayStart = 1.05;
constexpr double RayEnd = 1.25;

// Where everything goes, for the painter and the SVG alike.
struct Scene {
    QRectF field;
    double cornerRadius = 0; // a rounded tile; 0 for a plain field
    double horizonTop = 0;   // the horizon fades in from here to the bottom of the field
    QPointF centre;
    double outer = 0; // the star's outer radius
    double starStroke = 1;
    double rayStroke = 1;
    double tileStroke = 0; // the tile's edge; 0 for none
};

// Apart from the field, everything is measured from the height, so a wider area only adds room to
// the right of the star. At height 200 the centre is (110, 100) and the outer radius 84. The
// corner radius and tile stroke stay 0: square corners, no edge.
Scene splashScene(const QSizeF& area) {
    const double h = area.height();
    Scene s;
    s.field = QRectF(QPointF(0, 0), area);
    s.horizonTop = h * 0.55;
    s.centre = QPointF(h * 0.55, h * 0.5);
    s.outer = h * 0.42;
    s.starStroke = 1.2;
    s.rayStroke = 1;
    return s;
}

// For side 64 the margin is 4, the field 56 wide, the horizon starts at 4 + 30.8 = 34.8 and the
// star's radius is 19.2.
Scene iconScene(double side) {
    const double margin = side / 16;
    Scene s;
    s.field = QRectF(margin, margin, side - 2 * margin, side - 2 * margin);
    s.cornerRadius = side * 0.16;
    s.horizonTop = margin + s.field.height() * 0.55;
    s.centre = QPointF(side / 2, side / 2);
    s.outer = side * 0.3;
    // The lower limits keep lines visible in small icons: at side 16 the star's edge would
    // otherwise be 0.2 wide.
    s.starStroke = std::max(1.0, side / 80);
    s.rayStroke = std::max(0.75, side / 110);
    s.tileStroke = std::max(1.0, side / 96);
    return s;
}

QPolygonF starPolygon(const Scene& s) {
    QPolygonF star;
    for (int i = 0; i < 2 * StarPoints; ++i) {
        // Starts at -90 degrees, which is straight up as y grows downwards, and steps by 20
        // degrees. Even steps are tips and odd ones notches, 18 points in all; the outline is
        // closed by whoever draws the polygon.
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / StarPoints;
        const double r = (i % 2 == 0) ? s.outer : s.outer * InnerRadius;
        star << QPointF(s.centre.x() + r * std::cos(angle), s.centre.y() + r * std::sin(angle));
    }
    return star;
}

QLineF ray(const Scene& s, int i) {
    // Rays stand 10 degrees apart from the right-hand side, and the tips lie on multiples of 10
    // too, so each tip has a ray in line with it.
    const double angle = i * 2 * std::numbers::pi / Rays;
    const QPointF direction(std::cos(angle), std::sin(angle));
    return {s.centre + direction * s.outer * RayStart, s.centre + direction * s.outer * RayEnd};
}

void paintScene(QPainter& p, const Scene& s) {
    // Painter state is saved because the clip, pen, brush and render hint all change below; the
    // caller gets its own back.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    tile.addRoundedRect(s.field, s.cornerRadius, s.cornerRadius);
    p.setClipPath(tile);
    p.fillRect(s.field, FieldColour);
    // The gradient begins in the field's own colour, so no line shows where the horizon starts.
    QLinearGradient horizon(0, s.horizonTop, 0, s.field.bottom());
    horizon.setColorAt(0, FieldColour);
    horizon.setColorAt(1, HorizonColour);
    p.fillRect(
        QRectF(s.field.left(), s.horizonTop, s.field.width(), s.field.bottom() - s.horizonTop),
        horizon);
    // The edge is stroked half outside its path, so the clip has to be off first or the outer half
    // would be cut away.
    p.setClipping(false);
    if (s.tileStroke > 0) {
        p.setPen(QPen(TileEdge, s.tileStroke));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tile);
    }

    // The gradient's radius is the star's, so the outer colour is reached exactly at the tips.
    QRadialGradient glow(s.centre, s.outer);
    glow.setColorAt(0, GlowInner);
    glow.setColorAt(1, GlowOuter);
    p.setPen(QPen(StarEdge, s.starStroke));
    p.setBrush(glow);
    p.drawPolygon(starPolygon(s));
    p.setPen(QPen(RayColour, s.rayStroke));
    for (int i = 0; i < Rays; ++i)
        p.drawLine(ray(s, i));
    p.restore();
}

// QString::number ignores the locale and writes a decimal point; a decimal comma would break the
// SVG coordinates.
QString number(double v) {
    return QString::number(v, 'f', 2);
}

// HexRgb drops the alpha, so the translucent RayColour needs a separate stroke-opacity in the SVG:
// 120 / 255, written as 0.47.
QString colour(const QColor& c) {
    return c.name(QColor::HexRgb);
}

} // namespace

void paintSplashArtwork(QPainter& painter, const QSizeF& area) {
    paintScene(painter, splashScene(area));
}

void paintEmblem(QPainter& painter, double side) {
    paintScene(painter, iconScene(side));
}

QString emblemSvg(int side) {
    const Scene s = iconScene(side);
    const QRectF& f = s.field;
    // The same rectangle attributes serve the clip path, the field and the edge, which keeps the
    // three aligned.
    const QString rect = QStringLiteral("x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\"")
                             .arg(number(f.x()), number(f.y()), number(f.width()),
                                  number(f.height()), number(s.cornerRadius));
    QString points;
    for (const QPointF& pt : starPolygon(s))
        points += number(pt.x()) + QLatin1Char(',') + number(pt.y()) + QLatin1Char(' ');
    points.chop(1);
    QString rays;
    for (int i = 0; i < Rays; ++i) {
        const QLineF l = ray(s, i);
        rays += QStringLiteral("    <line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\"/>\n")
                    .arg(number(l.x1()), number(l.y1()), number(l.x2()), number(l.y2()));
    }

    QString svg;
    svg += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    svg += QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                          "viewBox=\"0 0 %1 %1\">\n")
               .arg(side);
    svg += QStringLiteral("  <defs>\n");
    svg += QStringLiteral("    <linearGradient id=\"horizon\" gradientUnits=\"userSpaceOnUse\" "
                          "x1=\"0\" y1=\"%1\" x2=\"0\" y2=\"%2\">\n")
               .arg(number(s.horizonTop), number(f.bottom()));
    svg +=
        QStringLiteral("      <stop offset=\"0\" stop-color=\"%1\"/>\n").arg(colour(FieldColour));
    svg +=
        QStringLiteral("      <stop offset=\"1\" stop-color=\"%1\"/>\n").arg(colour(HorizonColour));
    svg += QStringLiteral("    </linearGradient>\n");
    svg += QStringLiteral("    <radialGradient id=\"glow\" gradientUnits=\"userSpaceOnUse\" "
                          "cx=\"%1\" cy=\"%2\" r=\"%3\">\n")
               .arg(number(s.centre.x()), number(s.centre.y()), number(s.outer));
    svg += QStringLiteral("      <stop offset=\"0\" stop-color=\"%1\"/>\n").arg(colour(GlowInner));
    svg += QStringLiteral("      <stop offset=\"1\" stop-color=\"%1\"/>\n").arg(colour(GlowOuter));
    svg += QStringLiteral("    </radialGradient>\n");
    svg += QStringLiteral("    <clipPath id=\"tile\"><rect %1/></clipPath>\n").arg(rect);
    svg += QStringLiteral("  </defs>\n");
    // Only the field and horizon belong in the clipped group; the edge follows after it, to keep
    // its full width as in paintScene.
    svg += QStringLiteral("  <g clip-path=\"url(#tile)\">\n");
    svg += QStringLiteral("    <rect %1 fill=\"%2\"/>\n").arg(rect, colour(FieldColour));
    svg += QStringLiteral("    <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" "
                          "fill=\"url(#horizon)\"/>\n")
               .arg(number(f.x()), number(s.horizonTop), number(f.width()),
                    number(f.bottom() - s.horizonTop));
    svg += QStringLiteral("  </g>\n");
    // Written without a test for 0, since iconScene makes this stroke at least 1.
    svg += QStringLiteral("  <rect %1 fill=\"none\" stroke=\"%2\" stroke-width=\"%3\"/>\n")
               .arg(rect, colour(TileEdge), number(s.tileStroke));
    svg += QStringLiteral("  <polygon points=\"%1\" fill=\"url(#glow)\" stroke=\"%2\" "
                          "stroke-width=\"%3\" stroke-linejoin=\"miter\"/>\n")
               .arg(points, colour(StarEdge), number(s.starStroke));
    svg += QStringLiteral("  <g stroke=\"%1\" stroke-opacity=\"%2\" stroke-width=\"%3\">\n")
               .arg(colour(RayColour), number(RayColour.alphaF()), number(s.rayStroke));
    svg += rays;
    svg += QStringLiteral("  </g>\n</svg>\n");
    return svg;
}

QIcon emblemIcon() {
    QIcon icon;
    // Each size is painted afresh, not scaled from one picture, so that the minimum stroke widths
    // take effect.
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(side, side);
        // A new pixmap's contents are undefined, and the margin and corners outside the tile are
        // never painted.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paintEmblem(painter, side);
        // Painting has to end before the pixmap is handed to the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace orv
