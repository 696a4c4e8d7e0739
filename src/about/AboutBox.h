#pragma once

#include "about/Places.h"
#include "ui/Form.h"

class QLabel;
class QPushButton;
class QTextBrowser;

namespace orv {

// The About box: the book's title as a study tool, the version, the licence and where this run
// keeps the settings and the note backups, and Close. It goes away as soon as another window of
// the program becomes active.
class AboutBox : public Form {
    Q_OBJECT
public:
    AboutBox(const Places& places, QWidget* parent);

    QLabel* lblTitle = nullptr;
    QTextBrowser* txtDetails = nullptr;
    QPushButton* cmdClose = nullptr;

    void deactivated() override;
};

} // namespace orv
