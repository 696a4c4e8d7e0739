// The page taken out of the main window: File, Print and Exit, File, Export to Text File,
// Edit, Copy, and View, This text in new window.
#include "app/MainWindow.h"

#include "app/Module.h"
#include "book/DataControl.h"
#include "output/CommonDialog.h"
#include "output/ExportText.h"
#include "output/PrintLayout.h"
#include "output/PrintText.h"
#include "output/SaveText.h"
#include "output/TempWindow.h"
#include "ui/Messages.h"
#include "ui/TextBox.h"

#include <QAction>

namespace orv {

void MainWindow::wireOutput() {
    connect(mnuFile[0], &QAction::triggered, this, &MainWindow::printCurrentPage);
    connect(mnuFile[2], &QAction::triggered, this, &MainWindow::exportPage);
    connect(mnuFile[4], &QAction::triggered, this, [this] { close(); });
    connect(mnuEdit[0], &QAction::triggered, this, &MainWindow::copyPageSelection);
    connect(mnuView[0], &QAction::triggered, this, &MainWindow::openTextWindow);
}

void MainWindow::printCurrentPage() {
    CancelErrorGuard cancelError(*cdlPrint);
    if (!cdlPrint->showPrinter(this))
        return;
    const Record* first = datMain->cursor().current();
    if (!first)
        return;
    printTextsOrSay(*cdlPrint, {printedPageText(txtMain->text(), first->page)},
                    QStringLiteral("The page was not printed."));
}

void MainWindow::exportPage() {
    const QString text = exportPageText(windowTitle(), txtMain->text(), txtNote->text());
    const SaveResult saved =
        saveTextAs(*cdlPrint, this, QStringLiteral("Save current page as text"), text);
    if (saved.outcome == SaveResult::Failed)
        Messages::current().show(Messages::Icon::Exclamation,
                                 QStringLiteral("The page was not saved.\r\n\r\n") + saved.reason);
}

void MainWindow::copyPageSelection() {
    // Only the page's selection counts, whichever box has the focus.
    copySelection(txtMain->selText(), QStringLiteral("Please highlight some text first"));
}

void MainWindow::openTextWindow() {
    // Each choice gives a fresh window with the page shown now.
    if (frmTempWindow)
        delete frmTempWindow.data();
    frmTempWindow = new TempWindow(txtMain->text(), mod().display, this);
    frmTempWindow->bringToFront();
}

} // namespace orv
