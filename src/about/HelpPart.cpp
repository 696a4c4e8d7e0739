/*
 * Fills the Help menu and opens what its entries lead to: the manual, the message on other titles
 * and the About box. The constructor wires the entries; the two windows are made on first use,
 * with the main window as parent, and later calls bring forward the one still open.
 */
#include "about/HelpPart.h"

#include "about/AboutBox.h"
#include "about/ManualWindow.h"
#include "about/Titles.h"
#include "ui/MenuEntry.h"
#include "ui/Messages.h"

namespace orv {

HelpPart::HelpPart(Form& window, QMenu& help, const Places& places)
    : QObject(&window), m_window(window), m_places(places) {
    QAction* contents =
        menuEntry(&window, &help, QStringLiteral("mnuHelpContents"), QStringLiteral("&Contents"));
    contents->setShortcut(QKeySequence(Qt::Key_F1));
    connect(contents, &QAction::triggered, this, &HelpPart::showManual);
    help.addSeparator();
    QAction* titles = menuEntry(&window, &help, "mnuHelp", 0,
                                QStringLiteral("Other Sarethi Software you can get!"));
    menuEntry(&window, &help, "mnuHelp", 1, QStringLiteral("-"));
    QAction* about = menuEntry(&window, &help, "mnuHelp", 2, QStringLiteral("&About..."));
    connect(titles, &QAction::triggered, this, [] { inform(otherTitlesMessage()); });
    connect(about, &QAction::triggered, this, &HelpPart::showAbout);
}

// A closed box hides at once but is deleted later, from the event loop, so the pointer alone does
// not tell whether it is still open.
void HelpPart::showAbout() {
    // At most one About box: an open one comes to the front.
    if (!m_about || !m_about->isVisible())
        m_about = new AboutBox(m_places, &m_window);
    m_about->bringToFront();
}

void HelpPart::showManual() {
    // One manual window: an open one comes to the front.
    if (!m_manual)
        m_manual = new ManualWindow(m_places, &m_window);
    m_manual->bringToFront();
}

} // namespace orv
