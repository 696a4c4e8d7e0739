#pragma once

#include <QRect>

class QWidget;

namespace orv {

constexpr int TwipsPerInch = 1440;

// Conversion between twips and device-independent pixels, from the screen's logical DPI
// (96 DPI: 15 twips a pixel).
int twipsToPixelsX(int twips);
int twipsToPixelsY(int twips);
int pixelsToTwipsX(int pixels);
int pixelsToTwipsY(int pixels);

// Places a widget from twips: left, top, width, height. Negative sizes are rejected (false) and
// leave the widget as it was. A control is placed in its container's inner area. A top-level
// window is placed by its outer frame, title bar included, from the top left corner of the
// screen's available area (see ui/Desktop.h).
bool placeTwips(QWidget* widget, int left, int top, int width, int height);
bool moveTwips(QWidget* widget, int left, int top);
QRect geometryTwips(const QWidget* widget);

// The screen's available size in twips.
int screenWidthTwips();
int screenHeightTwips();

} // namespace orv
