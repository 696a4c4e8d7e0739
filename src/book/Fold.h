#pragma once

#include <QString>

namespace orv {

// Unicode case folding used for every case-insensitive comparison of book text.
// Texts folded with it can be compared with a plain substring search.
QString foldCase(const QString& text);

} // namespace orv
