/*
 * Swaps line breaks for blanks one for one in the text to be shown: "\r\n" gives two blanks.
 */
#include "ui/OneLineRows.h"

namespace orv {

QString OneLineRows::displayText(const QVariant& value, const QLocale& locale) const {
    QString text = QStyledItemDelegate::displayText(value, locale);
    for (QChar& c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::LineSeparator)
            c = QLatin1Char(' ');
    return text;
}

} // namespace orv
