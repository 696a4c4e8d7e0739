#pragma once

#include "base/Module.h"

#include <array>
#include <optional>

namespace orv {

// Points above this would overflow the 16-bit twip measure (20 twips a point) of the forms.
constexpr int MaxFontSize = 1638;

constexpr int MinParagraphsPerPage = 1;
constexpr int MaxParagraphsPerPage = 10;

// Whether n is a number of sections a page can show.
constexpr bool validParagraphsPerPage(int n) {
    return n >= MinParagraphsPerPage && n <= MaxParagraphsPerPage;
}

// The list of the options dialog offers "1" to "10": entry p stands for p + 1 sections.
constexpr int listPositionOf(int paragraphsPerPage) {
    return paragraphsPerPage - 1;
}
std::optional<qint16> paragraphsAtListPosition(int position);

// The View menu's font size presets, by entry.
struct FontPreset {
    const char* caption;
    qint16 size; // points
};
constexpr int FontPresetCount = 5;
extern const std::array<FontPreset, FontPresetCount> fontPresets;

// Sets the size of the preset at index, and nothing else: face, style and colours stay. False
// for an index that has no preset.
bool applyFontPreset(DisplaySettings& display, int index);

// Zooming the page and note text from the keyboard or the wheel: steps of two points within
// MinZoomSize to MaxZoomSize, and back to the default size. A size set elsewhere outside that
// range is never moved further out by a step.
constexpr int ZoomStep = 2;
constexpr int MinZoomSize = 6;
constexpr int MaxZoomSize = 72;
constexpr int NormalFontSize = 12;
enum class Zoom { In, Out, Normal };
qint16 zoomedFontSize(int current, Zoom zoom);

// The preset entry of a size, or -1 when no preset has it.
int fontPresetOf(int size);

// The settings the options dialog works on: a whole copy taken when it opens, given back whole
// only when the reader presses Ok. Every other way of closing simply drops it.
class WorkingSettings {
public:
    explicit WorkingSettings(const DisplaySettings& from) : m_values(from) {}

    const DisplaySettings& values() const { return m_values; }

    // A click in the sections list; a position outside the list changes nothing.
    void selectListPosition(int position);
    int listPosition() const { return listPositionOf(m_values.paragraphsPerPage); }

    // What the font dialog gives back, the size in whole points; a size the settings could not
    // hold is brought into 1 to MaxFontSize.
    void setFont(const QString& name, int size, bool bold, bool italic);
    void setForeColor(qint32 color) { m_values.foreColor = color; }
    void setBackColor(qint32 color) { m_values.backColor = color; }

    void copyBackTo(DisplaySettings& display) const { display = m_values; }

private:
    DisplaySettings m_values;
};

} // namespace orv
