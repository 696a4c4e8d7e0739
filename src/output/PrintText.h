#pragma once

#include <QString>

class QPainter;

namespace orv {

class CommonDialog;

// Draws the fixed print layout with the text onto the painter's device at its own resolution:
// the window's white area from the device's top left corner, the text in the box, cut at the
// box's foot. The layout is shrunk, never stretched, when the printable area is smaller.
void drawPrintLayout(QPainter& painter, const QString& text);

// Sets the printer up from the print dialog just shown: its copies, portrait.
void setUpPrinter(CommonDialog& cdlPrint);

// Prints the text as one page of the fixed layout on the printer of cdlPrint, whose print dialog
// the caller has shown. False, with the reason, on a printer fault; the caller ends its command.
bool printText(CommonDialog& cdlPrint, const QString& text, QString* error = nullptr);

} // namespace orv
