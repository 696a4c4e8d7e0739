#pragma once

class QWidget;

namespace orv {

// Gives each control of the window that the keyboard reaches and that says nothing of itself (a
// text box, a list, a drop-down list, a scroll bar) the name a screen reader reads for it: the
// text of the label that is its buddy, or else the caption of the frame it sits in; the edit
// field of a combo box takes the box's name. A name given where the control is made is kept. Form
// calls this each time the window is shown.
void nameControls(QWidget* window);

} // namespace orv
