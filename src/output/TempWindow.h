#pragma once

#include "ui/Form.h"

#include <array>

class QPushButton;

namespace orv {

class TextBox;
struct DisplaySettings;

// Puts a selection on the clipboard, or shows the message when fewer than two characters are
// selected; the clipboard then keeps what it held.
void copySelection(const QString& selected, const QString& refusal);

// The text window: the page text at the moment it opened, in the display font but black on
// white, to select and copy. Edits made in it reach nothing else.
class TempWindow : public Form {
    Q_OBJECT
public:
    TempWindow(const QString& text, const DisplaySettings& display, QWidget* parent);

    TextBox* txtTempWindow = nullptr;
    // 1 "&Copy" (Enter), 2 "Select &All", 0 "Cl&ose" (Esc).
    std::array<QPushButton*, 3> cmdTemp{};

    void cmdTempClick(int index);
};

} // namespace orv
