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
};

} // namespace orv
