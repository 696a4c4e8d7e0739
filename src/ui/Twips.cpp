/*
 * Converts between twips and pixels with the primary screen's logical DPI, and places and measures
 * widgets in twips. placeTwips stores the requested rectangle on the widget before it sets the
 * pixel geometry, and geometryTwips hands that rectangle back while it still converts to the
 * widget's present pixels. After a move or resize by other means the answer is computed from the
 * pixels instead. Windows are measured from the corner of the available screen area, controls from
 * their parent.
 */
#include "ui/Twips.h"

#include "ui/Desktop.h"

#include <cmath>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace orv {

namespace {
double dpiX() {
    // Falls back to 96 without a screen or with a DPI of zero or less, because pixelsToTwipsX
    // divides by the result.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return dpi > 0 ? dpi : 96.0;
}
double dpiY() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return dpi > 0 ? dpi : 96.0;
}
// Halves round away from zero: at 96 DPI, 7 twips (0.47) become 0 pixels and 8 twips (0.53) become
// 1.
int round(double v) {
    return static_cast<int>(std::lround(v));
}
} // namespace

int twipsToPixelsX(int twips) {
    return round(twips * dpiX() / TwipsPerInch);
}
int twipsToPixelsY(int twips) {
    return round(twips * dpiY() / TwipsPerInch);
}
int pixelsToTwipsX(int pixels) {
    return round(pixels * TwipsPerInch / dpiX());
}
int pixelsToTwipsY(int pixels) {
    return round(pixels * TwipsPerInch / dpiY());
}

namespace {
// The twips a widget was last placed at, so that reading a place back gives exactly what was
// set rather than a value rounded through pixels.
constexpr const char* kTwipsProperty = "orvTwips";

// Windows are placed from the top left corner of the area the desktop leaves free for them.
QPoint screenOrigin() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().topLeft() : QPoint();
}

QRect pixelsOf(const QRect& t) {
    return {twipsToPixelsX(t.x()), twipsToPixelsY(t.y()), twipsToPixelsX(t.width()),
            twipsToPixelsY(t.height())};
}
} // namespace

bool placeTwips(QWidget* widget, int left, int top, int width, int height) {
    if (width < 0 || height < 0)
        return false;
    const QRect twips(left, top, width, height);
    widget->setProperty(kTwipsProperty, twips);
    if (widget->isWindow())
        placeWindowOuter(widget, pixelsOf(twips).translated(screenOrigin()));
    else
        widget->setGeometry(pixelsOf(twips));
    return true;
}

bool moveTwips(QWidget* widget, int left, int top) {
    // Taking the size from geometryTwips keeps it exact over repeated moves: at 96 DPI a width of
    // 4087 twips shows as 272 pixels, which alone would read back as 4080.
    const QRect current = geometryTwips(widget);
    return placeTwips(widget, left, top, current.width(), current.height());
}

QRect geometryTwips(const QWidget* widget) {
    const QRect g = widget->isWindow() ? windowOuterGeometry(widget).translated(-screenOrigin())
                                       : widget->geometry();
    const QVariant stored = widget->property(kTwipsProperty);
    if (stored.isValid()) {
        const QRect twips = stored.toRect();
        if (pixelsOf(twips) == g)
            return twips;
    }
    return {pixelsToTwipsX(g.x()), pixelsToTwipsY(g.y()), pixelsToTwipsX(g.width()),
            pixelsToTwipsY(g.height())};
}

int screenWidthTwips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return pixelsToTwipsX(screen ? screen->availableGeometry().width() : 1024);
}

int screenHeightTwips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return pixelsToTwipsY(screen ? screen->availableGeometry().height() : 768);
}

} // namespace orv
