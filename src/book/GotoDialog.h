#pragma once

#include "ui/Form.h"

#include <array>
#include <functional>

class QComboBox;
class QPushButton;

namespace orv {

class MainWindow;
class RecordCursor;

// One find for a printed page while SeekingPage is set, answered by the reposition handler
// through PageFound. Refused: the cursor could not leave the record because a changed note could
// not be written; the reader has been told, and no further page should be tried.
enum class PageSeek { Found, Missed, Refused };
PageSeek seekPage(RecordCursor& cursor, const QString& criteria);

// Tries the ten pages after `page` in turn, each with the criteria `criteriaFor` writes, and
// stops at the first that begins a section.
void seekFollowingPages(RecordCursor& cursor, int page,
                        const std::function<QString(int)>& criteriaFor);

// The go-to-page dialog: the reader types or picks a printed page, and the main cursor moves to
// the first section that begins on it (or on one of the ten pages after it).
class GotoDialog : public Form {
    Q_OBJECT
public:
    explicit GotoDialog(MainWindow& main);

    QComboBox* cmbPage = nullptr;
    std::array<QPushButton*, 2> cmdGoto{};

    // 0 is Go, 1 is Cancel.
    void cmdGotoClick(int index);

    // The dialog keeps itself in front until Go or Cancel closes it.
    void deactivated() override;
    bool holdsFront() const override { return true; }

private:
    void load();
    void go();

    MainWindow& m_main;
};

} // namespace orv
