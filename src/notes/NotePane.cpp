// The note pane bound to the current section, the splitter bar above it, and View, Note Window.
#include "app/MainWindow.h"

#include "base/Module.h"
#include "ui/MouseButton.h"
#include "ui/TextBox.h"
#include "ui/Twips.h"

#include <cmath>
#include <QAction>
#include <QGroupBox>

namespace orv {

namespace {
constexpr int MinimumNote = 500; // twips

qint16 toHeight(double twips) {
    return static_cast<qint16>(std::clamp<long>(std::lround(twips), -32768, 32767));
}
} // namespace

void MainWindow::wireNotePane() {
    connect(mnuView[2], &QAction::triggered, this, &MainWindow::toggleNoteWindow);
    connect(mnuTools[3], &QAction::triggered, this, &MainWindow::findYourNote);
    connect(txtNote, &TextBox::pointerMoved, this, &MainWindow::txtNotePlaceholder);
    connect(txtNote, &TextBox::focusLost, this, &MainWindow::txtNotePlaceholder);
    connect(cmdBar, &MouseButton::mouseMoved, this, &MainWindow::cmdBarMouseMove);
    connect(cmdBar, &MouseButton::mouseReleased, this,
            [this](Qt::MouseButton button, QPoint) { cmdBarMouseUp(button); });
}

void MainWindow::toggleNoteWindow() {
    const bool show = !mod().display.viewNote;
    mnuView[2]->setChecked(show);
    mod().display.viewNote = show;
    resizeHandling();
}

void MainWindow::findYourNote() {
    if (!mnuView[2]->isChecked())
        toggleNoteWindow();
    openNoteSearch();
}

void MainWindow::txtNotePlaceholder() {
    // A note is never stored empty: an emptied pane holds one blank, which marks it changed so
    // that the blank is what the section keeps.
    if (txtNote->text().isEmpty())
        txtNote->setText(QStringLiteral(" "));
}

void MainWindow::cmdBarMouseMove(QPoint position, Qt::MouseButtons buttons) {
    cmdBar->setCursor(Qt::SizeVerCursor);
    if (buttons != Qt::LeftButton)
        return;
    // Keep the bar in sight while it crosses either text box.
    txtMain->lower();
    txtNote->lower();
    cmdBar->raise();
    const QRect bar = geometryTwips(cmdBar);
    const int top = bar.y() + pixelsToTwipsY(position.y());
    placeTwips(cmdBar, bar.x(), top, bar.width(), bar.height());
    mod().display.noteHeight =
        toHeight(geometryTwips(famHidden).height() - geometryTwips(txtMain).y() - top);
    cmdBar->setCursor(Qt::SizeVerCursor);
}

void MainWindow::cmdBarMouseUp(Qt::MouseButton button) {
    if (button == Qt::LeftButton) {
        DisplaySettings& d = mod().display;
        if (d.noteHeight < MinimumNote)
            d.noteHeight = MinimumNote;
        const int limit = geometryTwips(famHidden).height() - MinimumNote;
        if (d.noteHeight > limit)
            d.noteHeight = toHeight(limit);
        cmdBar->unsetCursor();
        resizeHandling();
    }
    txtNote->setFocus();
}

} // namespace orv
