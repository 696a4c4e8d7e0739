#pragma once

#include <optional>
#include <QString>

namespace orv {

// What a Copy puts on the clipboard for a selection: nothing for fewer than two characters, else
// the selected text with the line ends the platform's own editors use (LF here, CR LF on
// Windows).
std::optional<QString> textToCopy(const QString& selected);

} // namespace orv
