/*
 * Gives the reader a button and a menu entry that both lead to open(), where the index window is
 * made. That window fills itself while it is constructed, and its jumps are passed on through this
 * part's own signal.
 */
#include "search/HeadersPart.h"

#include "book/Reading.h"
#include "search/HeadersWindow.h"
#include "ui/Button.h"
#include "ui/MenuEntry.h"
#include "ui/Twips.h"

namespace orv {

HeadersPart::HeadersPart(Reading& reading, QWidget* frame)
    : QObject(&reading.window()), m_reading(reading) {
    QPushButton* button = namedButton(QStringLiteral("cmdGoTo"), QStringLiteral("&Headers"), frame);
    placeTwips(button, 90, 645, 975, 330);
    connect(button, &QPushButton::clicked, this, &HeadersPart::open);
}

void HeadersPart::addViewEntries(QMenu& view) {
    QAction* entry =
        menuEntry(&m_reading.window(), &view, "mnuView", 1, QStringLiteral("&Headers Index..."),
                  QKeySequence(Qt::CTRL | Qt::Key_H));
    connect(entry, &QAction::triggered, this, &HeadersPart::open);
}

void HeadersPart::open() {
    // Closing hides the window at once but deletes it a little later, when the QPointer turns
    // null; a pointer that is set does not yet mean an open index.
    if (m_index && m_index->isVisible()) {
        m_index->bringToFront();
        return;
    }
    auto* index = new HeadersWindow(m_reading.cursor(), m_reading.queryInForce(),
                                    m_reading.pageFlags(), &m_reading.window());
    connect(index, &HeadersWindow::jumped, this, &HeadersPart::jumped);
    m_index = index;
    m_index->bringToFront();
}

} // namespace orv
