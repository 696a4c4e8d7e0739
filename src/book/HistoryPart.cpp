// Back and Forward through the places the reader jumped from.
#include "book/HistoryPart.h"

#include "book/Reading.h"
#include "book/RecordCursor.h"
#include "ui/Form.h"
#include "ui/MenuEntry.h"

namespace orv {

HistoryPart::HistoryPart(Reading& reading) : QObject(&reading.window()), m_reading(reading) {
    m_reading.window().setBackForwardHandler([this](bool forward) { go(forward); });
}

void HistoryPart::addViewEntries(QMenu& view) {
    Form& window = m_reading.window();
    m_back = menuEntry(&window, &view, QStringLiteral("mnuViewBack"), QStringLiteral("&Back"));
    m_back->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    m_forward =
        menuEntry(&window, &view, QStringLiteral("mnuViewForward"), QStringLiteral("&Forward"));
    m_forward->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    connect(m_back, &QAction::triggered, this, &HistoryPart::back);
    connect(m_forward, &QAction::triggered, this, &HistoryPart::forward);
    // The book the reader sees may have changed since (a query, UnQuery): the menu says so.
    connect(&view, &QMenu::aboutToShow, this, &HistoryPart::refreshEntries);
    refreshEntries();
}

void HistoryPart::noteJump(qint64 fromSectionId) {
    m_history.jumped(fromSectionId);
    refreshEntries();
}

void HistoryPart::refreshEntries() {
    if (!m_back)
        return;
    const Record* here = m_reading.firstRecord();
    const RecordCursor& cursor = m_reading.cursor();
    const History::Holds holds = [&cursor](qint64 id) { return cursor.holdsId(id); };
    m_back->setEnabled(here && m_history.backTarget(here->id, holds));
    m_forward->setEnabled(here && m_history.forwardTarget(here->id, holds));
}

void HistoryPart::go(bool forward) {
    const Record* here = m_reading.firstRecord();
    if (!here)
        return;
    const qint64 current = here->id;
    RecordCursor& cursor = m_reading.cursor();
    const History::Holds holds = [&cursor](qint64 id) { return cursor.holdsId(id); };
    const auto to =
        forward ? m_history.forwardTarget(current, holds) : m_history.backTarget(current, holds);
    // The page comes back as the layout now gives it from that section. A move refused because
    // the note could not be written has told the reader, and the history stays as it was.
    if (to && cursor.moveToId(*to)) {
        if (forward)
            m_history.forward(current, holds);
        else
            m_history.back(current, holds);
    }
    refreshEntries();
}

} // namespace orv
