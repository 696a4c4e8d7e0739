#pragma once

#include <QMargins>
#include <QRect>
#include <Qt>

class QWidget;

namespace orv {

// How the program's top-level windows sit on the desktop, under whatever window manager runs.
//
// Places given to a top-level window are its outer ones: frame and title bar included, as the
// reader sees the window. The window manager adds the frame only once the window is on the screen,
// so a window placed before that is sized with the frame of the last window seen, and put right
// (size and place, or its alignment) as soon as its own frame is known. Form forwards its move,
// resize and show events here for that; other widgets are not placed this way.

// The window's outer place, in device-independent pixels on the desktop.
void placeWindowOuter(QWidget* window, const QRect& outer);
QRect windowOuterGeometry(const QWidget* window);

// Puts the window's outer frame against the given edges of the screen's available area, and in
// the middle along a direction where no edge is given (Qt::AlignCenter: in the middle).
void alignWindow(QWidget* window, Qt::Alignment alignment);

// The frame the window manager puts around the window: its own once the window is shown, an
// estimate before.
QMargins windowFrameMargins(const QWidget* window);

// Keeps the window out of the desktop's task bar (and the window lists that follow it). Takes
// effect when the window is next shown.
void setSkipTaskbar(QWidget* window, bool skip);
bool skipsTaskbar(const QWidget* window);

// Makes the window the active one, in front, as the reader's own choice: a window manager that
// keeps a program from taking the focus from its own window (openbox) may refuse a plain request
// when the reader's last key went to another window of the program.
void activateForReader(QWidget* window);

// Called by Form on its show event, before the window reaches the screen: hands the window
// manager the states that Qt's window flags do not carry.
void applyWindowStates(QWidget* window);
// Called by Form on its move, resize and show events.
void settleWindowPlace(QWidget* window);

} // namespace orv
