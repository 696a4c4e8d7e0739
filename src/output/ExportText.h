#pragma once

#include <QString>

namespace orv {

// The exported page: the caption, an empty line, the page text and a line end; then, when the
// note is longer than one character, "Your Note:" and the note; then a final line end.
QString exportPageText(const QString& caption, const QString& pageText, const QString& note);

} // namespace orv
