#pragma once

#include "ui/Form.h"

class QLabel;
class QPushButton;

namespace orv {

// The About box: the book's title as a study tool, and Close. It goes away as soon as another
// window of the program becomes active.
class AboutBox : public Form {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent);

    QLabel* lblTitle = nullptr;
    QPushButton* cmdClose = nullptr;

    void deactivated() override;
};

} // namespace orv
