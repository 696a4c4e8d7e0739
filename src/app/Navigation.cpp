// Moving through the book: the page scroll bar, the section list and the go-to-page dialog
// (Tools, Goto Page).
#include "app/MainWindow.h"

#include "base/Module.h"
#include "book/DataControl.h"
#include "book/GotoDialog.h"
#include "book/PageSeek.h"
#include "ui/Messages.h"
#include "ui/Twips.h"

#include <cmath>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollBar>

namespace orv {

namespace {

// A number the way the page tag and the scroll bar's finds write it: one leading blank for a
// number that is not negative.
QString withLeadingBlank(int number) {
    return number < 0 ? QString::number(number) : QLatin1Char(' ') + QString::number(number);
}

QString scrollCriteria(int page) {
    return QStringLiteral("page =") + withLeadingBlank(page);
}

} // namespace

void MainWindow::wireNavigation() {
    connect(mnuTools[4], &QAction::triggered, this, &MainWindow::openGotoDialog);
    // Tracking is off: sliderMoved comes while the thumb is dragged, valueChanged on arrow and
    // track clicks and when the thumb is let go somewhere else.
    connect(hsbMain, &QScrollBar::sliderMoved, this, &MainWindow::hsbMainScroll);
    connect(hsbMain, &QScrollBar::valueChanged, this, &MainWindow::hsbMainChange);
    connect(hsbMain, &QScrollBar::sliderReleased, this, [this] {
        // Let go where it started: no change follows, but the tag must not stay behind.
        if (hsbMain->sliderPosition() == hsbMain->value())
            cmdLocate->hide();
    });
    // Only the reader's choice moves the book; the program's own selection of an entry does not.
    connect(cmbGoto, &QComboBox::activated, this, [this] { cmbGotoClick(); });
}

void MainWindow::hsbMainScroll(int value) {
    if (cmdLocate->isHidden())
        cmdLocate->show();
    cmdLocate->raise();
    const QRect tag = geometryTwips(cmdLocate);
    const QRect frame = geometryTwips(famMove);
    const double share = 1.15 * value / hsbMain->maximum();
    const int left = static_cast<int>(std::lround(tag.width() * share)) + frame.x();
    const int top = frame.y() + geometryTwips(hsbMain).y() - tag.height() + 20;
    moveTwips(cmdLocate, left, top);
    cmdLocate->setText(QStringLiteral("Page ") + withLeadingBlank(value));
}

void MainWindow::hsbMainChange(int value) {
    cmdLocate->hide();
    FlagGuard seeking(mod().seekingPage);
    if (!datMain->cursor().isWholeTable()) {
        inform(QStringLiteral("Please press the UnQuery button to return all the paragraphs back "
                              "before using this tool."));
        return;
    }
    RecordCursor& cursor = datMain->cursor();
    if (seekPage(cursor, scrollCriteria(value)) == PageSeek::Missed)
        seekFollowingPages(cursor, value, scrollCriteria);
}

void MainWindow::cmbGotoClick() {
    const Module& m = mod();
    if (m.syncingSection)
        return;
    if (m.queryActive) {
        Messages::current().show(
            Messages::Icon::Exclamation,
            QStringLiteral(
                "You can't use this tool in a query. Press the UnQuery button if need be."));
        return;
    }
    datMain->cursor().findFirst(QStringLiteral("ROMAN = '") + cmbGoto->currentText().trimmed() +
                                QLatin1Char('\''));
}

void MainWindow::openGotoDialog() {
    // At most one: a dialog that is open comes to the front.
    if (!frmGoto || !frmGoto->isVisible())
        frmGoto = new GotoDialog(datMain->cursor(), this);
    frmGoto->bringToFront();
}

} // namespace orv
