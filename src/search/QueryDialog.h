#pragma once

#include "ui/Form.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;

namespace orv {

class LineBox;
class RecordCursor;
struct QueryState;

// The query dialog: up to seven terms joined by AND and OR. Its terms outlive it; the joiners
// and the check box start afresh at every opening.
class QueryDialog : public Form {
    Q_OBJECT
public:
    // The terms come from the state and go back to it when the dialog closes; a query run sets
    // it in force.
    QueryDialog(RecordCursor& cursor, QueryState& state, QWidget* parent);

    QGroupBox* famQuery = nullptr;
    QCheckBox* chkHeader = nullptr;
    std::array<LineBox*, 7> txtQuery{};
    std::array<QComboBox*, 6> cboAndOr{};
    std::array<QPushButton*, 3> cmdQuery{};

    // 0 OK, 1 Clear Form, 2 Cancel.
    void cmdQueryClick(int index);
    void runQuery();

    void deactivated() override;
    bool holdsFront() const override { return true; }

signals:
    // The cursor now shows the query's selection (or the whole table again, when the query found
    // nothing). The opener puts the first term into its find box and lists or counts the result.
    void queryRan(const QString& firstTerm, bool listHeaders);
    // Another window of the program took the front: the opener loads the dialog afresh.
    void reloadRequested();
    // Cancel closed the dialog.
    void cancelled();
    // The query showed a page that begins elsewhere: the reader jumped from that section.
    void jumped(qint64 fromSectionId);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    RecordCursor& m_cursor;
    QueryState& m_state;
    bool m_running = false;
};

} // namespace orv
