/*
 * Builds a page's printed text and cuts text into the lines that drawPrintLayout and pagesOfBlocks
 * wrap.
 */
#include "output/PrintLayout.h"

#include "base/Title.h"

#include <QRegularExpression>

namespace orv {

QString printedPageText(const QString& pageText, int firstSectionPage) {
    return pageText + QStringLiteral("\r\n\r\n") + bookTitle() + QStringLiteral(" p.") +
           QString::number(firstSectionPage);
}

QStringList printLines(const QString& text) {
    // CR LF comes first so that the pair makes one break, not two.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    return text.split(lineEnd);
}

} // namespace orv
