#pragma once

#include "about/Places.h"
#include "ui/Form.h"

class QPushButton;
class QTextBrowser;

namespace orv {

// The manual in a window of its own (Help, Contents): the same text the manual page is made
// from, with this run's own paths for the settings, the backups and the book folder.
class ManualWindow : public Form {
    Q_OBJECT
public:
    ManualWindow(const Places& places, QWidget* parent);

    QTextBrowser* txtManual = nullptr;
    QPushButton* cmdClose = nullptr;
};

// The manual's Markdown with the places filled in.
QString manualText(const Places& places);

} // namespace orv
