#pragma once

#include <QObject>

class QWidget;

namespace orv {

// The first control of an area that Tab reaches, in the window's tab order: visible, enabled and
// taking the focus by Tab. Null when the area has none.
QWidget* firstControl(QWidget* area);
// Gives the focus to the area's first control. When the area has none, a focus left in a hidden
// control is taken away.
void focusFirstControl(QWidget* area);

// Keeps the keyboard on what the reader sees, in every window of the program:
// - a control that is put out of sight (with its step or frame) gives up the focus, and a key
//   sent to a control out of sight is dropped;
// - Enter presses the focused button, in a window without a default button too;
// - Alt with a letter or digit that no access key of the window claims types nothing: it beeps.
// Installed once on the application by the first window.
class KeyGuard : public QObject {
    Q_OBJECT
public:
    static KeyGuard& instance();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyGuard();
};

} // namespace orv
