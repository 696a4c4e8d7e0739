#pragma once

class QEvent;
class QWidget;

namespace orv {

// The first control of an area that Tab reaches, in the window's tab order: visible, enabled and
// taking the focus by Tab. Null when the area has none.
QWidget* firstControl(QWidget* area);
// Gives the focus to the area's first control. When the area has none, a focus left in a hidden
// control is taken away.
void focusFirstControl(QWidget* area);

// The key guard keeps the keyboard on what the reader sees, in every window of the program:
// - a control that is put out of sight (with its step or frame) gives up the focus, and a key
//   sent to a control out of sight is dropped;
// - Enter presses the focused button, in a window without a default button too;
// - Alt with a letter or digit that no access key of the window claims types nothing: it beeps.
// It has its turn in the program's event filter (WindowEvents in ui/Form.h), after the window's
// own, for a key, an input method event or a control put away; true: the event is taken.
bool guardKeys(QWidget* widget, QEvent* event);

} // namespace orv
