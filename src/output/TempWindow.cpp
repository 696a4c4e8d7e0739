/*
 * Shows a page text in a small window of its own and copies selected text to the clipboard. The
 * constructor builds the box and its buttons, ties each button to cmdTempClick by index and puts
 * the text in last. copySelection is a free function, shared by this window's Copy button and the
 * main page's Copy command.
 */
#include "output/TempWindow.h"

#include "base/Module.h"
#include "output/CopyText.h"
#include "ui/Fonts.h"
#include "ui/Messages.h"
#include "ui/Names.h"
#include "ui/TextBox.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>

namespace orv {

void copySelection(const QString& selected, const QString& refusal) {
    // No value means the selection is refused; the return comes before clear(), so the clipboard
    // is not touched.
    const std::optional<QString> text = textToCopy(selected);
    if (!text) {
        inform(refusal);
        return;
    }
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(*text);
}

TempWindow::TempWindow(const QString& text, const DisplaySettings& display, QWidget* parent)
    : Form(QStringLiteral("frmTempWindow"), parent, Qt::Dialog) {
    // Closing deletes the window, so it must be made with new, and a pointer kept to it has to
    // notice, as the QPointer in OutputPart does.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Temporary Window"));
    makeFixedDialog(7905, 5100);
    // No control box: the window closes by its own button or Esc.
    removeControlBox();

    txtTempWindow = new TextBox(QStringLiteral("txtTempWindow"), client());
    // The only box of the window, with no label: it holds the page text.
    txtTempWindow->setAccessibleName(QStringLiteral("Page text"));
    placeTwips(txtTempWindow, 0, 0, 7815, 4575);
    txtTempWindow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtTempWindow->setFont(shownFont(display.fontName, display.fontSize, display.fontBold != 0,
                                     display.fontItalic != 0));
    // The display font, not its colours.
    QPalette palette = txtTempWindow->palette();
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    txtTempWindow->setPalette(palette);

    // The index is what cmdTempClick goes by, not the place on screen: from the left stand 1 at
    // 4320, 2 at 5520 and 0 at 6720.
    const char* captions[] = {"Cl&ose", "&Copy", "Select &All"};
    const int lefts[] = {6720, 4320, 5520};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(QString::fromLatin1(captions[i]), client());
        button->setObjectName(arrayName("cmdTemp", i));
        placeTwips(button, lefts[i], 4680, 1095, 375);
        // The index is captured by value, since the loop's variable is gone by the time of a
        // click.
        connect(button, &QPushButton::clicked, this, [this, i] { cmdTempClick(i); });
        cmdTemp[static_cast<size_t>(i)] = button;
    }
    // The box comes before the buttons in the tab order, Copy before Select All and Close.
    setTabOrder(txtTempWindow, cmdTemp[1]);
    setTabOrder(cmdTemp[1], cmdTemp[2]);
    setTabOrder(cmdTemp[2], cmdTemp[0]);
    setDefaultButton(cmdTemp[1]);
    setCancelButton(cmdTemp[0]);

    centerForm();
    txtTempWindow->showValue(text);
}

void TempWindow::cmdTempClick(int index) {
    switch (index) {
    case 0:
        close();
        break;
    case 1:
        copySelection(txtTempWindow->selText(), QStringLiteral("Please highlight some test first"));
        break;
    case 2:
        // The box takes the focus, so that keys act on the new selection.
        txtTempWindow->setFocus();
        txtTempWindow->select(0, txtTempWindow->textLength());
        break;
    default:
        break;
    }
}

} // namespace orv
