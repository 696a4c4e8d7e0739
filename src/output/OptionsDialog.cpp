/*
 * Builds the options dialog and edits a private copy of the display settings, which the sample box
 * previews. The list and the font and colour buttons change only that copy, m_working; Ok writes
 * it through the m_display reference and then emits applied(), while any other way of closing
 * drops it. The settings object passed in must therefore outlive the dialog. One common dialog
 * object, cdlFont, serves the font and both colours, so each handler loads its fields before
 * showing it.
 */
#include "output/OptionsDialog.h"

#include "ui/Fonts.h"
#include "ui/Frame.h"
#include "ui/Names.h"
#include "ui/TextBox.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace orv {

namespace {
QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}
} // namespace

OptionsDialog::OptionsDialog(DisplaySettings& display, QWidget* parent)
    : Form(QStringLiteral("frmoptions"), parent, Qt::Dialog), m_display(display),
      m_working(display) {
    // The dialog deletes itself once closed, so it has to be created with new and its owner needs
    // a pointer that notices the deletion.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Options"));
    makeFixedDialog(5475, 2310);
    // No control box: the dialog closes by its own buttons.
    removeControlBox();
    QWidget* c = client();

    famGeneral = new Frame(QStringLiteral("famGeneral"), QStringLiteral("General settings"), c);
    placeTwips(famGeneral, 0, 105, 2415, 1695);
    lblParagraphsPerPage =
        new QLabel(QStringLiteral("# of sections to display per page"), famGeneral);
    lblParagraphsPerPage->setObjectName(QStringLiteral("lblParagraphsPerPage"));
    lblParagraphsPerPage->setWordWrap(true);
    lblParagraphsPerPage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTwips(lblParagraphsPerPage, 120, 360, 1455, 615);
    cboParagraphsPerPage = new QComboBox(famGeneral);
    cboParagraphsPerPage->setObjectName(QStringLiteral("cboParagraphsPerPage"));
    lblParagraphsPerPage->setBuddy(cboParagraphsPerPage);
    cboParagraphsPerPage->setEditable(false);
    // Items are added in ascending order from 1, which is what listPositionOf relies on: 4
    // sections is position 3.
    for (int n = MinParagraphsPerPage; n <= MaxParagraphsPerPage; ++n)
        cboParagraphsPerPage->addItem(QString::number(n));
    placeTwips(cboParagraphsPerPage, 1560, 480, 735, 315);

    famFont = new Frame(QStringLiteral("famFont"), QStringLiteral("Display font"), c);
    placeTwips(famFont, 2520, 120, 2895, 1695);
    txtSample = new LineBox(QStringLiteral("txtSample"), famFont);
    txtSample->setText(QStringLiteral("Sample"));
    txtSample->setAlignment(Qt::AlignCenter);
    placeTwips(txtSample, 120, 240, 1575, 1335);
    cmdChangeFont = button(QStringLiteral("cmdChangeFont"), QStringLiteral("&Font"), famFont);
    placeTwips(cmdChangeFont, 1800, 240, 975, 375);
    cmdColor = button(QStringLiteral("cmdColor"), QStringLiteral("Text C&olor"), famFont);
    placeTwips(cmdColor, 1800, 720, 975, 375);
    cmdBackColor = button(QStringLiteral("cmdBackColor"), QStringLiteral("Back C&olor"), famFont);
    placeTwips(cmdBackColor, 1800, 1200, 975, 375);

    const char* captions[] = {"&Ok", "&Cancel"};
    for (int i = 0; i < 2; ++i) {
        cmdOptions[i] = button(arrayName("cmdOptions", i), QString::fromLatin1(captions[i]), c);
        placeTwips(cmdOptions[i], i == 0 ? 3360 : 4410, 1890, 975, 375);
        connect(cmdOptions[i], &QPushButton::clicked, this, [this, i] { cmdOptionsClick(i); });
    }
    setDefaultButton(cmdOptions[0]);
    setCancelButton(cmdOptions[1]);

    // Connected after the list is filled: adding the first item to an empty list selects it, and
    // the handler would store 1 section in the working copy.
    connect(cboParagraphsPerPage, &QComboBox::currentIndexChanged, this,
            [this](int position) { m_working.selectListPosition(position); });
    connect(cmdChangeFont, &QPushButton::clicked, this, &OptionsDialog::cmdChangeFontClick);
    connect(cmdColor, &QPushButton::clicked, this, &OptionsDialog::cmdColorClick);
    connect(cmdBackColor, &QPushButton::clicked, this, &OptionsDialog::cmdBackColorClick);

    centerForm();
    loadWorkingSettings();
}

void OptionsDialog::loadWorkingSettings() {
    m_working = WorkingSettings(m_display);
    // Selecting the entry runs the list's handler, which stores the same number back.
    cboParagraphsPerPage->setCurrentIndex(listPositionOf(m_working.values().paragraphsPerPage));
    updateSample();
}

void OptionsDialog::updateSample() {
    const DisplaySettings& w = m_working.values();
    txtSample->setFont(shownFont(w.fontName, w.fontSize, w.fontBold != 0, w.fontItalic != 0));
    QPalette palette = txtSample->palette();
    // Red sits in the low byte, so 255 shows as pure red and 16711680 as pure blue.
    palette.setColor(QPalette::Text, colorFromValue(w.foreColor));
    palette.setColor(QPalette::Base, colorFromValue(w.backColor));
    txtSample->setPalette(palette);
}

void OptionsDialog::afterCommonDialog() {
    // The focus comes back to Ok, not to the button that opened the dialog: the reader's Enter
    // then ends the options instead of opening the dialog again.
    cmdOptions[0]->setFocus();
}

void OptionsDialog::cmdChangeFontClick() {
    const DisplaySettings& w = m_working.values();
    // The dialog can only offer installed faces: it opens on the one the name is shown in.
    cdlFont.fontName = installedFace(w.fontName);
    cdlFont.fontSize = w.fontSize;
    cdlFont.fontBold = w.fontBold != 0;
    cdlFont.fontItalic = w.fontItalic != 0;
    const bool chosen = cdlFont.showFont(this);
    afterCommonDialog();
    if (!chosen)
        return;
    // The size is rounded to whole points, halves to the even neighbour, and then limited: 10.5 is
    // stored as 10, 11.5 as 12, and 0.4 rounds to 0 and is raised to 1. The old name goes along
    // with the chosen one because the dialog opened on the installed face, which can differ from
    // the stored name.
    m_working.setFont(keptFaceName(w.fontName, cdlFont.fontName), cdlFont.wholeFontSize(),
                      cdlFont.fontBold, cdlFont.fontItalic);
    updateSample();
}

void OptionsDialog::cmdColorClick() {
    // cdlFont.color may still hold the value of the other colour button, so it is set each time
    // before the dialog opens.
    cdlFont.color = m_working.values().foreColor;
    const bool chosen = cdlFont.showColor(this);
    afterCommonDialog();
    // A cancel returns before the working copy is touched, so the sample needs no update.
    if (!chosen)
        return;
    m_working.setForeColor(cdlFont.color);
    updateSample();
}

void OptionsDialog::cmdBackColorClick() {
    cdlFont.color = m_working.values().backColor;
    const bool chosen = cdlFont.showColor(this);
    afterCommonDialog();
    if (!chosen)
        return;
    m_working.setBackColor(cdlFont.color);
    updateSample();
}

void OptionsDialog::cmdOptionsClick(int index) {
    if (index == 0) {
        // The copy comes before the signal because the slots connected to applied() read the
        // settings object, not this dialog.
        m_working.copyBackTo(m_display);
        emit applied();
    }
    // Reached by both buttons; for Cancel it is the only step. Deletion waits for the event loop,
    // so returning from here through the button's click signal is still valid.
    close();
}

void OptionsDialog::deactivated() {
    // Closes without copying back, so changes not confirmed with Ok are lost, as with Cancel.
    close();
}

} // namespace orv
