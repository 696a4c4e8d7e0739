#pragma once

#include "search/QueryState.h"

#include <QObject>
#include <QPointer>

class QGroupBox;
class QLabel;
class QWidget;

namespace orv {

class Form;
class Reading;

// The query buttons of the main window, Query and UnQuery, and the filtered view they give.
class QueryPart : public QObject {
    Q_OBJECT
public:
    QueryPart(Reading& reading, QWidget* client);

    // The line that says a query is in force (lblQuery), at the top of the given reading area;
    // hidden while none is.
    void addQueryLine(QWidget* area);

    QGroupBox* frame() const { return m_frame; }
    QLabel* queryLine() const { return m_line; }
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
    // The query line was shown, changed or hidden: the window lays itself out again.
    void lineChanged();
    // A query or UnQuery showed a page that begins elsewhere: the reader jumped from there.
    void jumped(qint64 fromSectionId);

private:
    void openDialog();
    void unQuery();
    void queryRan(const QString& firstTerm, bool listHeaders);
    void showResults();
    // Closes the query dialog (its terms are kept) and opens it afresh in front.
    void reopenDialog();
    void showLine();

    Reading& m_reading;
    QGroupBox* m_frame = nullptr;
    QLabel* m_line = nullptr;
    QueryState m_state;
    QPointer<Form> m_dialog;
};

} // namespace orv
