#pragma once

#include "ui/Form.h"

#include <array>

class QComboBox;
class QPushButton;

namespace orv {

class RecordCursor;
struct PageFlags;

// The go-to-page dialog: the reader types or picks a printed page, and the main cursor moves to
// the first section that begins on it (or on one of the ten pages after it).
class GotoDialog : public Form {
    Q_OBJECT
public:
    // The page view's flags keep a missed page silent while the dialog seeks.
    GotoDialog(RecordCursor& cursor, PageFlags& flags, QWidget* parent);

    QComboBox* cmbPage = nullptr;
    std::array<QPushButton*, 2> cmdGoto{};

    // 0 is Go, 1 is Cancel.
    void cmdGotoClick(int index);

    // The dialog keeps itself in front until Go or Cancel closes it.
    void deactivated() override;
    bool holdsFront() const override { return true; }

signals:
    // Go showed a page that begins elsewhere: the reader jumped from that section.
    void jumped(qint64 fromSectionId);

private:
    void load();
    void go();

    RecordCursor& m_cursor;
    PageFlags& m_flags;
};

} // namespace orv
