#pragma once

#include "book/History.h"

#include <QObject>

class QAction;
class QMenu;

namespace orv {

class Reading;

// Back and Forward through the places the reader jumped from (View, Back and Forward, Alt+Left
// and Alt+Right, and the mouse's back and forward buttons), for the run. Under a query a place
// outside its sections is passed over, and counts again after UnQuery.
class HistoryPart : public QObject {
    Q_OBJECT
public:
    explicit HistoryPart(Reading& reading);

    void addViewEntries(QMenu& view);

    void back() { go(false); }
    void forward() { go(true); }

public slots:
    // The reader jumped away from the section: it becomes the place Back goes to.
    void noteJump(qint64 fromSectionId);
    // The entries are enabled when there is somewhere to go.
    void refreshEntries();

private:
    void go(bool forward);

    Reading& m_reading;
    History m_history;
    QAction* m_back = nullptr;
    QAction* m_forward = nullptr;
};

} // namespace orv
