#pragma once

#include "ui/Form.h"

class QLabel;

namespace orv {

// The borderless window shown in front while the main window loads.
class Splash : public Form {
    Q_OBJECT
public:
    Splash();
    QLabel* lblTitle = nullptr;

    // A message box shown while the splash is up (a stop at start) would lie beneath it, so the
    // splash closes and lets it be read.
    bool makesWayForBoxes() const override { return true; }
};

} // namespace orv
