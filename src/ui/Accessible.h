#pragma once

#include <QAccessible>

class QWidget;

namespace orv {

// What a screen reader is told of the controls whose toolkit default misleads it, installed
// once for the whole program (Form does it):
// - a drop-down list is heard by its own name (its label's or frame's, see ui/ControlNames.h),
//   with the item chosen as its value, where the toolkit would give the item as its name;
// - a control given a role with setAccessibleRole() is heard as that role (a bar that is
//   dragged is a splitter, not a push button).
void installAccessibleNames();
void setAccessibleRole(QWidget* control, QAccessible::Role role);

} // namespace orv
