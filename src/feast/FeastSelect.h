#pragma once

#include "feast/Writings.h"
#include "ui/Form.h"

#include <array>
#include <functional>
#include <vector>

class QGroupBox;
class QListWidget;
class QPushButton;

namespace orv {

class RecordCursor;

// The selection of the writings for a feast: the sections the wizard found, one row each; the
// reader turns rows on and off and confirms. Confirming fills the module's feast output in list
// order.
class FeastSelect : public Form {
    Q_OBJECT
public:
    // feast is the wizard's record set, which stays on the search's selection while this window
    // is open; heading gives the community name and the feast as the wizard shows them now.
    FeastSelect(const RecordCursor& feast, std::function<FeastHeading()> heading, QWidget* parent);

    QGroupBox* famFeast = nullptr;
    QListWidget* lstFeast = nullptr;
    std::array<QPushButton*, 2> cmdFeastSelect{};

    // The ID of the section behind each row.
    const std::vector<qint64>& writingIds() const { return m_writingIds; }

    void fillWritingsList();
    // 0 cancel, 1 confirm.
    void cmdFeastSelectClick(int index);

signals:
    // The writings are in the feast output; the wizard goes on to step 5.
    void confirmed();

private:
    const RecordCursor& m_feast;
    std::function<FeastHeading()> m_heading;
    std::vector<qint64> m_writingIds;
};

} // namespace orv
