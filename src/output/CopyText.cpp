/*
 * Turns a selection into clipboard text; length counts UTF-16 units, so one surrogate pair passes.
 */
#include "output/CopyText.h"

namespace orv {

std::optional<QString> textToCopy(const QString& selected) {
    if (selected.size() < 2)
        return std::nullopt;
#ifdef Q_OS_WIN
    return selected;
#else
    QString text = selected;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
#endif
}

} // namespace orv
