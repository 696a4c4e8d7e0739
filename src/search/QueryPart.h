#pragma once

#include "search/QueryState.h"

#include <QObject>
#include <QPointer>

class QGroupBox;
class QWidget;

namespace orv {

class Form;
class Reading;

// The query buttons of the main window, Query and UnQuery, and the filtered view they give.
class QueryPart : public QObject {
    Q_OBJECT
public:
    QueryPart(Reading& reading, QWidget* client);

    QGroupBox* frame() const { return m_frame; }
    const QueryState& state() const { return m_state; }
    // The query dialog while it is open.
    Form* dialog() const { return m_dialog; }

    // Another book is opened: the query's dialog closes and the whole table is the source again
    // (read at the next refresh); the terms stay for the next query.
    void dropQuery();

signals:
    // The query's first term, to be looked for and marked on the pages it gives.
    void termChosen(const QString& term);
    // The query asks for its result to be listed in the headers index.
    void headersWanted();

private:
    void openDialog();
    void unQuery();
    void queryRan(const QString& firstTerm, bool listHeaders);
    void showResults();
    // Closes the query dialog (its terms are kept) and opens it afresh in front.
    void reopenDialog();

    Reading& m_reading;
    QGroupBox* m_frame = nullptr;
    QueryState m_state;
    QPointer<Form> m_dialog;
};

} // namespace orv
