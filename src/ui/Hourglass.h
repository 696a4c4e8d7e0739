#pragma once

#include <QApplication>
#include <QWindow>

namespace orv {

// Shows the hourglass pointer for its lifetime, so that every way out restores the pointer.
// The pointer's shape matters only over a window the reader can see: while no window of the
// program is on the screen (the first page is composed as the main window is about to show),
// nothing is set, which spares loading the pointer from the desktop's theme at start.
class Hourglass {
public:
    Hourglass() : m_shown(anyWindowOnScreen()) {
        if (m_shown)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~Hourglass() {
        if (m_shown)
            QApplication::restoreOverrideCursor();
    }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

private:
    static bool anyWindowOnScreen() {
        const QWindowList windows = QGuiApplication::topLevelWindows();
        for (const QWindow* window : windows) {
            if (window->isExposed())
                return true;
        }
        return false;
    }
    bool m_shown;
};

} // namespace orv
