#pragma once

#include "ui/Form.h"

#include <QtGlobal>
#include <vector>

class QGroupBox;
class QListWidget;
class QPushButton;

namespace orv {

class RecordCursor;
struct PageFlags;

// The headers index: the opening words of up to 500 sections, one line each, from the page on
// the screen to the end of the book (or the query's selection from its first section). The
// reader picks a line and the main cursor goes to that section.
class HeadersWindow : public Form {
    Q_OBJECT
public:
    // Builds the window and fills it from the cursor's position at this moment; under a query,
    // from the selection's first section.
    // The walk sets the page view's flags, so that its moves show no page.
    HeadersWindow(RecordCursor& cursor, bool underQuery, PageFlags& flags, QWidget* parent);

    QGroupBox* famHidden = nullptr;
    QListWidget* lstAll = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdAll = nullptr;

    // One ID per line of lstAll, in the same order.
    const std::vector<qint64>& headerIds() const { return m_headerIds; }

    // Goes to the section of the selected line and closes the window; nothing without a line.
    void openSelected();

    // The index stays in front until it is closed.
    void deactivated() override;
    bool holdsFront() const override { return true; }

signals:
    // A line opened a page that begins elsewhere: the reader jumped from that section.
    void jumped(qint64 fromSectionId);

protected:
    bool windowKey(QWidget* control, QKeyEvent* key) override;

private:
    void fillHeaders();
    // Steps through the records and adds their lines; false when a move of the cursor failed.
    bool addLines(RecordCursor& cursor);

    RecordCursor& m_cursor;
    const bool m_underQuery;
    PageFlags& m_flags;
    std::vector<qint64> m_headerIds;
};

} // namespace orv
