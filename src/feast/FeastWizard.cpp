/*
 * Leads the reader through five steps, from the community name to printing or saving the chosen
 * writings. All five frames exist from the start; m_step names the current one and showStep()
 * brings it into view. Next on step 4 searches the wizard's own record set for the topic and opens
 * a FeastSelect window over the result. That window fills the module's feast output, and its
 * confirmed() signal is the one way to step 5, so the output buttons come into reach only after a
 * selection was confirmed.
 */
#include "feast/FeastWizard.h"

#include "base/Module.h"
#include "book/DataControl.h"
#include "book/FileKind.h"
#include "feast/Clock.h"
#include "feast/FeastCalendar.h"
#include "feast/FeastSelect.h"
#include "feast/TopicSearch.h"
#include "feast/Writings.h"
#include "output/CommonDialog.h"
#include "output/PrintText.h"
#include "output/SaveText.h"
#include "ui/Fonts.h"
#include "ui/Frame.h"
#include "ui/Hourglass.h"
#include "ui/Messages.h"
#include "ui/Names.h"
#include "ui/TextBox.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace orv {

namespace {

// Steps count from 1 in m_step, while the frame arrays count from 0. The " of 5" in the step label
// is written out separately, in createControls() and showStep().
constexpr int StepCount = 5;
// Where a step's frame stands when it is shown, and where the others wait out of view.
constexpr int FrameLeft = 1000;
constexpr int FrameTop = 105;
// A frame 3270 wide placed here ends at -16730, well to the left of the window.
constexpr int OutOfView = -20000;
// The number of writings chosen when the wizard opens: the item "5".
constexpr int DefaultNumberIndex = 4;

QLabel* stepLabel(const QString& name, const QString& caption, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(programFont(QStringLiteral("MS Sans Serif"), 13.5));
    // Without this the label would not paint the blue Window colour set below.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::blue);
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

// The order matters: createControls() creates datFeast, which the lines after it use, and load()
// fills controls that must already exist. The print dialog object is used as late as step 5, so it
// has to outlive the wizard.
FeastWizard::FeastWizard(const QString& databaseName, const Clock& clock, CommonDialog& cdlPrint,
                         QWidget* parent)
    : Form(QStringLiteral("frmFeast"), parent, Qt::Dialog), m_clock(clock), m_cdlPrint(cdlPrint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("19-Day Feast Preparation Wizard"));
    makeFixedDialog(4365, 2310);
    createControls();

    centerForm();
    datFeast->setDatabaseName(databaseName);
    datFeast->setRecordSource(wholeTable());
    // A book that cannot be read is reported when the search needs it.
    datFeast->refresh();
    load();
}

void FeastWizard::createControls() {
    lblStep = stepLabel(QStringLiteral("lblStep"), QStringLiteral("Step"), client());
    // The two step labels end at 105 + 855 = 960, just left of the current frame at 1000.
    placeTwips(lblStep, 105, 210, 855, 435);
    lblStepNumber = stepLabel(QStringLiteral("lblStepNumber"), QStringLiteral("1 of 5"), client());
    placeTwips(lblStepNumber, 105, 630, 855, 435);

    const char* captions[StepCount] = {"Community Name", "Feast Name", "How Many Writings to Use",
                                       "Topic for this Feast", "Output"};
    const char* texts[StepCount] = {
        "Please enter the name of the Assembly administering this Feast. eg 'Local Spiritual "
        "Assembly of the Sarethis of London'",
        "Please choose the name of the Feast.",
        "How many Writings would you like to use? You will be able to change this later if you "
        "wish.",
        "Enter ONE word describing a theme for the Writings to be selected. eg 'unity'",
        "How would you like to output the Writings you chose? SAVE TO DISK is strongly "
        "recommended as it gives you more control."};
    // The explanation fills the frame's top; steps 2 to 4 put their one control below it.
    const int textHeights[StepCount] = {780, 435, 630, 630, 810};
    // Every frame is built out of view; showStep(), called at the end of load(), brings in the
    // first.
    for (int i = 0; i < StepCount; ++i) {
        auto* frame =
            new Frame(arrayName("famFeast", i), QString::fromLatin1(captions[i]), client());
        placeTwips(frame, OutOfView, FrameTop, 3270, 2115);
        famFeast[static_cast<size_t>(i)] = frame;
        auto* label = new QLabel(QString::fromLatin1(texts[i]), frame);
        label->setObjectName(arrayName("lblFeast", i));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        placeTwips(label, 120, 210, 3030, textHeights[i]);
        lblFeast[static_cast<size_t>(i)] = label;
    }

    txtCommunityName = new TextBox(QStringLiteral("txtCommunityName"), famFeast[0]);
    // Without scroll bars, like the classic multi-line box: the name has the whole width.
    txtCommunityName->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtCommunityName->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    placeTwips(txtCommunityName, 120, 1020, 3030, 510);
    cmbFeastname = new QComboBox(famFeast[1]);
    cmbFeastname->setObjectName(QStringLiteral("cmbFeastname"));
    placeTwips(cmbFeastname, 120, 735, 3030, 315);
    cmbNumber = new QComboBox(famFeast[2]);
    cmbNumber->setObjectName(QStringLiteral("cmbNumber"));
    for (int n = 1; n <= 19; ++n)
        cmbNumber->addItem(QString::number(n));
    placeTwips(cmbNumber, 120, 930, 1065, 315);
    txtConcept = new LineBox(QStringLiteral("txtConcept"), famFeast[3]);
    placeTwips(txtConcept, 120, 930, 3030, 315);

    // Next i stands in frame i and Previous i in frame i + 1, so step 1 has no Previous and step 5
    // has no Next.
    for (int i = 0; i < 4; ++i) {
        QPushButton* next =
            button(arrayName("cmdNext", i), QStringLiteral(">> &Next"), famFeast[size_t(i)]);
        placeTwips(next, 1995, 1575, 1065, 435);
        connect(next, &QPushButton::clicked, this, [this, i] { cmdNextClick(i); });
        cmdNext[static_cast<size_t>(i)] = next;
        QPushButton* previous = button(arrayName("cmdPrevious", i), QStringLiteral("<< Previous"),
                                       famFeast[size_t(i + 1)]);
        placeTwips(previous, 840, 1575, 1065, 435);
        connect(previous, &QPushButton::clicked, this, [this, i] { cmdPreviousClick(i); });
        cmdPrevious[static_cast<size_t>(i)] = previous;
    }
    cmdOutput[0] = button(arrayName("cmdOutput", 0), QStringLiteral("&Print"), famFeast[4]);
    placeTwips(cmdOutput[0], 840, 1050, 1065, 435);
    cmdOutput[1] = button(arrayName("cmdOutput", 1), QStringLiteral("&Save to Disk"), famFeast[4]);
    placeTwips(cmdOutput[1], 1995, 1050, 1065, 435);
    cmdcancel = button(QStringLiteral("cmdcancel"), QStringLiteral("&Cancel"), famFeast[4]);
    placeTwips(cmdcancel, 1995, 1575, 1065, 435);
    connect(cmdOutput[0], &QPushButton::clicked, this, &FeastWizard::printFeastWritings);
    connect(cmdOutput[1], &QPushButton::clicked, this, &FeastWizard::saveFeastWritings);
    connect(cmdcancel, &QPushButton::clicked, this, &QWidget::close);

    // The wizard's own cursor over the book; the reader never moves it by hand.
    datFeast = new DataControl(QStringLiteral("datFeast"), client());
    datFeast->hide();
}

void FeastWizard::load() {
    const Module& m = mod();
    txtCommunityName->setText(m.communityName);
    txtCommunityName->setSelStart(txtCommunityName->textLength());
    // Calendar rows start at 1 and list items at 0, so row 1 becomes item 0 and row 19 becomes
    // item 18.
    for (int row = 1; row <= FeastCount; ++row)
        cmbFeastname->addItem(feastItemText(feastCalendar()[static_cast<size_t>(row)]));
    cmbNumber->setCurrentIndex(DefaultNumberIndex);
    // The items must be in the list before one can be selected. proposedFeast() returns a row from
    // 1 to 19, hence the - 1: row 19, its answer when no feast is near, selects item 18.
    cmbFeastname->setCurrentIndex(proposedFeast(feastCalendar(), m_clock.today()) - 1);
    setWindowState(Qt::WindowNoState);
    m_step = 1;
    showStep();
}

FeastSelect* FeastWizard::selectWindow() const {
    return m_select;
}

// Makes the window match m_step, so it has to follow every change of that field. With m_step 3 the
// label reads "3 of 5" and famFeast[2] is shown.
void FeastWizard::showStep() {
    lblStepNumber->setText(QString::number(m_step) + QStringLiteral(" of 5"));
    for (int i = 0; i < StepCount; ++i) {
        QGroupBox* frame = famFeast[static_cast<size_t>(i)];
        const bool current = i == m_step - 1;
        moveTwips(frame, current ? FrameLeft : OutOfView, FrameTop);
        // Out of view is also out of reach: Tab never lands in another step's controls.
        frame->setVisible(current);
    }
}

// The index is that of the button, so case 0 is Next on step 1. Cases 0 to 2 simply go one step
// on; case 3 leaves m_step at 4, and the wizard moves on when the selection window confirms.
void FeastWizard::cmdNextClick(int index) {
    switch (index) {
    case 0:
        // Kept at once, so that a name typed here survives whatever happens to the wizard.
        mod().communityName = txtCommunityName->text();
        // The module is updated before the signal, so a receiver that reads the name there finds
        // the new one. An empty name is kept and announced as well.
        emit communityNameKept(mod().communityName);
        m_step = 2;
        showStep();
        break;
    case 1:
        m_step = 3;
        showStep();
        break;
    case 2:
        m_step = 4;
        showStep();
        txtConcept->setFocus();
        break;
    case 3:
        // A blank topic is refused before any search, so the current record set and an open
        // selection window stay as they are.
        if (isBlankTopic(txtConcept->text())) {
            inform(blankTopicMessage());
            txtConcept->setFocus();
            return;
        }
        if (findTopicWritings())
            openSelection();
        break;
    default:
        break;
    }
}

// Previous i stands on step i + 2 and leads to step i + 1: button 3, on step 5, returns to step 4.
// Frames are only hidden, so what was entered in them is still there.
void FeastWizard::cmdPreviousClick(int index) {
    m_step = index + 1;
    showStep();
}

// Returns true when the selection window should open: enough writings were found, or fewer and the
// reader agreed to go on. In the other cases the wizard stays on step 4, where the topic can be
// changed.
bool FeastWizard::findTopicWritings() {
    // The list of an earlier search refers to sections of the set this search replaces.
    if (m_select)
        m_select->close();
    const int wanted = cmbNumber->currentText().toInt();
    TopicSearch result;
    {
        // The inner block ends the hourglass's life before any message or question below is shown.
        Hourglass hourglass;
        result = searchTopic(datFeast->cursor(), txtConcept->text(), wanted);
    }
    switch (result.outcome) {
    case TopicSearch::Outcome::Found:
        return true;
    case TopicSearch::Outcome::Fewer:
        // By the time of this question the search has already run and an earlier selection window
        // is closed; answering no does not bring either back.
        return Messages::current().ask(fewerWritingsQuestion(result.found, wanted));
    case TopicSearch::Outcome::NotFound:
        inform(noTopicWritingsMessage());
        txtConcept->setFocus();
        return false;
    case TopicSearch::Outcome::Failed:
        Messages::current().show(Messages::Icon::Critical,
                                 openStop(datFeast->databaseName(), result.error));
        return false;
    }
    return false;
}

// The heading is passed as a function that reads the two controls when called, so the output
// carries the name and feast shown at the moment of confirming, not those at the time of the
// search.
void FeastWizard::openSelection() {
    auto* select = new FeastSelect(
        datFeast->cursor(),
        [this] {
            return FeastHeading{txtCommunityName->text(), cmbFeastname->currentText()};
        },
        this);
    // confirmed() is emitted before the selection window closes, with the feast output already
    // filled.
    connect(select, &FeastSelect::confirmed, this, [this] {
        m_step = 5;
        showStep();
    });
    m_select = select;
    select->bringToFront();
}

// Entry 0 of the feast output is left out with mid(1), so printing starts at entry 1. The wizard
// stays open afterwards, and the same writings can still be saved.
void FeastWizard::printFeastWritings() {
    if (!m_cdlPrint.showPrinter(this))
        return;
    // One page a writing.
    printTextsOrSay(m_cdlPrint, mod().feastOutput.mid(1),
                    QStringLiteral("The writings were not printed."));
}

void FeastWizard::saveFeastWritings() {
    // Unlike printing, saving hands over the whole output, entry 0 included.
    const SaveResult saved = saveTextAs(m_cdlPrint, this, QStringLiteral("Save Feast Writings"),
                                        feastFileText(mod().feastOutput));
    switch (saved.outcome) {
    case SaveResult::Saved:
        inform(feastSavedMessage(saved.path));
        break;
    case SaveResult::Cancelled:
    case SaveResult::Declined:
        break;
    case SaveResult::Failed:
        // Only a failed save returns early and keeps the wizard open for another try. A completed,
        // cancelled or declined save reaches the close() below.
        Messages::current().show(Messages::Icon::Exclamation,
                                 QStringLiteral("The writings were not saved.\r\n\r\n") +
                                     saved.reason);
        return;
    }
    close();
}

} // namespace orv
