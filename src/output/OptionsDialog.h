#pragma once

#include "output/CommonDialog.h"
#include "output/DisplayOptions.h"
#include "ui/Form.h"

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace orv {

class LineBox;

// The options dialog: sections per page, the display font and both colours, with a sample
// that shows the font and colours at once. It works on a copy of the display settings and gives
// it back only on Ok; Cancel, or another window of the program becoming active, drops it.
class OptionsDialog : public Form {
    Q_OBJECT
public:
    OptionsDialog(DisplaySettings& display, QWidget* parent);

    QGroupBox* famGeneral = nullptr;
    QLabel* lblParagraphsPerPage = nullptr;
    QComboBox* cboParagraphsPerPage = nullptr;
    QGroupBox* famFont = nullptr;
    LineBox* txtSample = nullptr;
    QPushButton* cmdChangeFont = nullptr;
    QPushButton* cmdColor = nullptr;
    QPushButton* cmdBackColor = nullptr;
    std::array<QPushButton*, 2> cmdOptions{}; // Ok, Cancel
    CommonDialog cdlFont;

    const WorkingSettings& working() const { return m_working; }

    void loadWorkingSettings();
    void updateSample();
    void afterCommonDialog();
    void cmdChangeFontClick();
    void cmdColorClick();
    void cmdBackColorClick();
    // 0 is Ok, 1 is Cancel.
    void cmdOptionsClick(int index);

    void deactivated() override;

signals:
    // Ok copied the working settings back: the page is to be shown with them.
    void applied();

private:
    DisplaySettings& m_display;
    WorkingSettings m_working;
};

} // namespace orv
