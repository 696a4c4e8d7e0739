#pragma once

#include <QApplication>

namespace orv {

// Shows the hourglass pointer for its lifetime, so that every way out restores the pointer.
class Hourglass {
public:
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

} // namespace orv
