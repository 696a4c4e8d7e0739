#pragma once

#include <QString>
#include <QStringList>

namespace orv {

// The fixed layout of a printed page, in twips, whatever the display settings: a white window
// holding one word-wrapped text box in Arial 11.25 points bold, black on white. Only the lines
// that fit in the box's height are printed.
namespace PrintLayout {
constexpr int WindowWidth = 11400;
constexpr int WindowHeight = 8775;
constexpr int BoxLeft = 105;
constexpr int BoxTop = 105;
constexpr int BoxWidth = 11250;
constexpr int BoxHeight = 8100;
constexpr double FontPoints = 11.25;
inline QString fontName() {
    return QStringLiteral("Arial");
}
} // namespace PrintLayout

// The text File, Print prints for a page: the page text, an empty line, and the title with the
// page of the page's first section: "Orvanel p.40".
QString printedPageText(const QString& pageText, int firstSectionPage);

// The text's lines as the box breaks them before wrapping: at CR LF, and at a lone CR or LF.
QStringList printLines(const QString& text);

} // namespace orv
