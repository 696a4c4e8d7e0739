// Tools, Feast Preparation Wizard: at most one wizard; choosing the entry again brings it to the
// front as it is.
#include "app/MainWindow.h"

#include "app/SettingsStore.h"
#include "book/DataControl.h"
#include "feast/Clock.h"
#include "feast/FeastWizard.h"
#include "ui/Messages.h"

#include <QAction>

namespace orv {

void MainWindow::wireFeast() {
    connect(mnuTools[6], &QAction::triggered, this, &MainWindow::openFeastWizard);
}

void MainWindow::openFeastWizard() {
    if (!frmFeast) {
        // The clock is chosen when the wizard is built: feastClock if it is set, otherwise the
        // system's. A clock set later does not reach a wizard already open.
        auto* wizard = new FeastWizard(datMain->databaseName(),
                                       feastClock ? *feastClock : Clock::system(), *cdlPrint, this);
        connect(wizard, &FeastWizard::communityNameKept, this, [this](const QString& name) {
            // The name goes into m_settings before sync() is tried, so a failed write still leaves
            // it there in memory. The notice is taken only when the write succeeded, so at most
            // one of the two messages appears.
            m_settings.setValue(QStringLiteral("Communityname"), name);
            if (!m_settings.sync())
                Messages::current().show(
                    Messages::Icon::Exclamation,
                    QStringLiteral("The community name could not be written to the settings file. "
                                   "It is kept while the program runs and written again when it "
                                   "ends."));
            else if (const QString notice = m_settings.takeNotice(); !notice.isEmpty())
                inform(notice);
        });
        frmFeast = wizard;
    }
    frmFeast->bringToFront();
}

} // namespace orv
