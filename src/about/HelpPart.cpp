#include "about/HelpPart.h"

#include "about/AboutBox.h"
#include "about/Titles.h"
#include "ui/MenuEntry.h"
#include "ui/Messages.h"

namespace orv {

HelpPart::HelpPart(Form& window, QMenu& help) : QObject(&window), m_window(window) {
    QAction* titles = menuEntry(&window, &help, "mnuHelp", 0,
                                QStringLiteral("Other Sarethi Software you can get!"));
    menuEntry(&window, &help, "mnuHelp", 1, QStringLiteral("-"));
    QAction* about = menuEntry(&window, &help, "mnuHelp", 2, QStringLiteral("&About..."));
    connect(titles, &QAction::triggered, this, [] { inform(otherTitlesMessage()); });
    connect(about, &QAction::triggered, this, &HelpPart::showAbout);
}

void HelpPart::showAbout() {
    // At most one About box: an open one comes to the front.
    if (!m_about || !m_about->isVisible())
        m_about = new AboutBox(&m_window);
    m_about->bringToFront();
}

} // namespace orv
