// The Help menu: the list of the publisher's other titles, and the About box.
#include "app/MainWindow.h"

#include "about/AboutBox.h"
#include "about/Titles.h"
#include "ui/Messages.h"

#include <QAction>

namespace orv {

void MainWindow::wireHelp() {
    for (const int i : {0, 2})
        connect(mnuHelp[i], &QAction::triggered, this, [this, i] { mnuHelpClick(i); });
}

void MainWindow::mnuHelpClick(int index) {
    switch (index) {
    case 0:
        inform(otherTitlesMessage());
        break;
    case 2:
        // At most one About box: an open one comes to the front.
        if (!frmAbout || !frmAbout->isVisible())
            frmAbout = new AboutBox(this);
        frmAbout->bringToFront();
        break;
    default:
        break;
    }
}

} // namespace orv
