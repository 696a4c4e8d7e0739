#pragma once

#include <QString>

namespace orv {

// The object name of a member of a control array: "cmdFind(0)".
inline QString arrayName(const char* base, int index) {
    return QString::fromLatin1(base) + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

} // namespace orv
