// How the book is shown: View, Sections per page and Font Size, and the options dialog
// (Tools, Options).
#include "app/MainWindow.h"

#include "app/Module.h"
#include "output/DisplayOptions.h"
#include "output/OptionsDialog.h"

#include <QAction>

namespace orv {

void MainWindow::wireDisplayOptions() {
    for (int n = MinParagraphsPerPage; n <= MaxParagraphsPerPage; ++n)
        connect(mnuPara[n], &QAction::triggered, this, [this, n] { mnuParaClick(n); });
    for (int i = 0; i < FontPresetCount; ++i)
        connect(mnuFont[i], &QAction::triggered, this, [this, i] { mnuFontClick(i); });
    connect(mnuTools[1], &QAction::triggered, this, &MainWindow::openOptionsDialog);
}

void MainWindow::checkParagraphsEntry() {
    for (int n = MinParagraphsPerPage; n <= MaxParagraphsPerPage; ++n)
        mnuPara[n]->setChecked(n == mod().display.paragraphsPerPage);
}

void MainWindow::mnuParaClick(int index) {
    if (!validParagraphsPerPage(index))
        return;
    // Showing the page again stores a note still being typed before the page changes.
    mod().display.paragraphsPerPage = static_cast<qint16>(index);
    checkParagraphsEntry();
    applyDisplaySettings();
}

void MainWindow::mnuFontClick(int index) {
    if (!applyFontPreset(mod().display, index))
        return;
    for (int i = 0; i < FontPresetCount; ++i)
        mnuFont[i]->setChecked(i == index);
    applyDisplaySettings();
}

void MainWindow::openOptionsDialog() {
    // At most one: a dialog that is open comes to the front as it is.
    if (!frmoptions || !frmoptions->isVisible()) {
        auto* dialog = new OptionsDialog(mod().display, this);
        connect(dialog, &OptionsDialog::applied, this, [this] {
            applyDisplaySettings();
            checkParagraphsEntry();
        });
        frmoptions = dialog;
    }
    frmoptions->bringToFront();
}

} // namespace orv
