#pragma once

#include "ui/Form.h"

#include <array>
#include <QPointer>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace orv {

class Clock;
class CommonDialog;
class DataControl;
class FeastSelect;
class LineBox;
class TextBox;

// The feast preparation wizard: in five steps the reader names the community, chooses the feast,
// says how many writings to use and gives a theme word; the sections that hold the word are
// offered in the selection window, and the chosen writings are printed or saved on step 5. It
// reads the book through a data control of its own, so the main window's cursor never moves.
class FeastWizard : public Form {
    Q_OBJECT
public:
    // databaseName is the book file of the main window; the clock gives the day the proposed
    // feast depends on; cdlPrint is the main window's print and save dialog, which the output of
    // step 5 uses.
    FeastWizard(const QString& databaseName, const Clock& clock, CommonDialog& cdlPrint,
                QWidget* parent);

    QLabel* lblStep = nullptr;
    QLabel* lblStepNumber = nullptr;
    std::array<QGroupBox*, 5> famFeast{};
    std::array<QLabel*, 5> lblFeast{};
    TextBox* txtCommunityName = nullptr;
    QComboBox* cmbFeastname = nullptr;
    QComboBox* cmbNumber = nullptr;
    LineBox* txtConcept = nullptr;
    std::array<QPushButton*, 4> cmdNext{};
    std::array<QPushButton*, 4> cmdPrevious{};
    std::array<QPushButton*, 2> cmdOutput{};
    QPushButton* cmdcancel = nullptr;
    DataControl* datFeast = nullptr;

    int stepNumber() const { return m_step; }
    // The selection window while it is open.
    FeastSelect* selectWindow() const;

    void showStep();
    void cmdNextClick(int index);
    void cmdPreviousClick(int index);
    // Searches the book for the theme word; true when sections were found and the reader goes on.
    bool findTopicWritings();
    // Step 5: each chosen writing printed on a page of its own; the wizard stays open.
    void printFeastWritings();
    // Step 5: the chosen writings saved to one text file, then the wizard closes. A file that
    // could not be written is reported and the wizard stays, so nothing chosen is lost.
    void saveFeastWritings();

signals:
    // Step 1 was left with this community name: it is to be written to the settings at once.
    void communityNameKept(const QString& name);

private:
    void createControls();
    void load();
    void openSelection();

    const Clock& m_clock;
    CommonDialog& m_cdlPrint;
    int m_step = 1;
    QPointer<FeastSelect> m_select;
};

} // namespace orv
