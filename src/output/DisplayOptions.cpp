/*
 * Holds the rules for font size and sections per page that the menus, the zoom keys and the
 * options dialog rely on. Positions and indexes are checked before use, and one out of range
 * changes nothing. The functions only compute or store values; showing the result is left to the
 * caller.
 */
#include "output/DisplayOptions.h"

#include <algorithm>

namespace orv {

const std::array<FontPreset, FontPresetCount> fontPresets = {{
    {"&Small", 10},
    {"&Medium", 14},
    {"&Large", 17},
    {"&Extra Large", 24},
    {"&Really too large", 30},
}};

std::optional<qint16> paragraphsAtListPosition(int position) {
    const int n = position + 1;
    if (!validParagraphsPerPage(n))
        return std::nullopt;
    return static_cast<qint16>(n);
}

bool applyFontPreset(DisplaySettings& display, int index) {
    if (index < 0 || index >= FontPresetCount)
        return false;
    display.fontSize = fontPresets[static_cast<size_t>(index)].size;
    return true;
}

qint16 zoomedFontSize(int current, Zoom zoom) {
    switch (zoom) {
    case Zoom::In:
        // A size already at or past the limit is returned as it is, so zooming in cannot shrink
        // it.
        if (current >= MaxZoomSize)
            return static_cast<qint16>(current);
        return static_cast<qint16>(std::clamp(current + ZoomStep, MinZoomSize, MaxZoomSize));
    case Zoom::Out:
        if (current <= MinZoomSize)
            return static_cast<qint16>(current);
        return static_cast<qint16>(std::clamp(current - ZoomStep, MinZoomSize, MaxZoomSize));
    case Zoom::Normal:
        break;
    }
    return NormalFontSize;
}

int fontPresetOf(int size) {
    const auto at = std::find_if(fontPresets.begin(), fontPresets.end(),
                                 [size](const FontPreset& preset) { return preset.size == size; });
    // -1 for a size between presets, such as 12, which leaves every font menu entry unchecked.
    return at == fontPresets.end() ? -1 : static_cast<int>(at - fontPresets.begin());
}

void WorkingSettings::selectListPosition(int position) {
    if (const auto n = paragraphsAtListPosition(position))
        m_values.paragraphsPerPage = *n;
}

void WorkingSettings::setFont(const QString& name, int size, bool bold, bool italic) {
    m_values.fontName = name;
    // Clamped before the cast, so a huge size cannot wrap in 16 bits.
    m_values.fontSize = static_cast<qint16>(std::clamp(size, 1, MaxFontSize));
    // The stored form of a true font flag is -1.
    m_values.fontBold = bold ? qint16(-1) : qint16(0);
    m_values.fontItalic = italic ? qint16(-1) : qint16(0);
}

} // namespace orv
