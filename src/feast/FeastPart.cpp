/*
 * Adds the feast wizard's entry to the Tools menu, opens the wizard over the reading window and
 * passes its communityNameKept() signal on as the part's own.
 */
#include "feast/FeastPart.h"

#include "book/Reading.h"
#include "book/RecordCursor.h"
#include "feast/Clock.h"
#include "feast/FeastWizard.h"
#include "ui/MenuEntry.h"

namespace orv {

FeastPart::FeastPart(Reading& reading, CommonDialog& dialogs)
    : QObject(&reading.window()), m_reading(reading), m_dialogs(dialogs) {}

void FeastPart::addToolsEntries(QMenu& tools) {
    QAction* entry = menuEntry(&m_reading.window(), &tools, "mnuTools", 6,
                               QStringLiteral("&Feast Preparation Wizard..."));
    connect(entry, &QAction::triggered, this, &FeastPart::openWizard);
}

void FeastPart::openWizard() {
    // The wizard deletes itself on closing, which clears this QPointer; the next choice then
    // builds a new one at step 1.
    if (!m_wizard) {
        auto* wizard =
            new FeastWizard(m_reading.cursor().databaseName(), m_clock ? *m_clock : Clock::system(),
                            m_dialogs, &m_reading.window());
        connect(wizard, &FeastWizard::communityNameKept, this, &FeastPart::communityNameKept);
        m_wizard = wizard;
    }
    m_wizard->bringToFront();
}

} // namespace orv
