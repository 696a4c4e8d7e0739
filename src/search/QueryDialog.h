#pragma once

#include "ui/Form.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;

namespace orv {

class LineBox;
class MainWindow;

// The query dialog: up to seven terms joined by AND and OR. Its terms outlive it; the joiners
// and the check box start afresh at every opening.
class QueryDialog : public Form {
    Q_OBJECT
public:
    explicit QueryDialog(MainWindow& main);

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

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    MainWindow& m_main;
    bool m_running = false;
};

} // namespace orv
