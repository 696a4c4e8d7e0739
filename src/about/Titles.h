#pragma once

#include <QString>

namespace orv {

// The text of Help, "Other Sarethi Software you can get!": the publisher's newest titles, its
// other products and where the full list is found, lines ended by CR LF.
QString otherTitlesMessage();

} // namespace orv
