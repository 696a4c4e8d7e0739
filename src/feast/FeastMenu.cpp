// Tools, Feast Preparation Wizard: at most one wizard; choosing the entry again brings it to the
// front as it is.
#include "app/MainWindow.h"

#include "book/DataControl.h"
#include "feast/Clock.h"
#include "feast/FeastWizard.h"

#include <QAction>

namespace orv {

void MainWindow::wireFeast() {
    connect(mnuTools[6], &QAction::triggered, this, &MainWindow::openFeastWizard);
}

void MainWindow::openFeastWizard() {
    if (!frmFeast) {
        frmFeast = new FeastWizard(datMain->databaseName(), m_settings,
                                   feastClock ? *feastClock : Clock::system(), *cdlPrint, this);
    }
    frmFeast->bringToFront();
}

} // namespace orv
