#pragma once

#include <QString>
#include <QStringList>

class QPaintDevice;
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

// Prints each text as a page of its own, in order, all in one job: printed into a file, a job
// of its own for each text would leave only the last one in the file.
bool printTexts(CommonDialog& cdlPrint, const QStringList& texts, QString* error = nullptr);

// Prints as printTexts does and tells the reader when it failed: the heading of the command
// ("The page was not printed."), an empty line and the reason, with the exclamation icon. Every
// print command goes through here, so that none fails without a word. False on a failure.
bool printTextsOrSay(CommonDialog& cdlPrint, const QStringList& texts, const QString& notPrinted);

// Lays blocks of text out on pages of the fixed layout for the given device: as many blocks as
// fit on a page, an empty line between two; a block that does not fit where the page is left
// starts a new page, and one longer than a whole page runs on over as many as it needs. Each
// page's text is what printTexts() prints as that page.
QStringList pagesOfBlocks(QPaintDevice* device, const QStringList& blocks);

} // namespace orv
