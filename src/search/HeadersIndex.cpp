// The headers index: the opening words of up to 500 sections, one line each; opened by the
// Headers button and View, Headers Index.
#include "app/MainWindow.h"

#include "book/DataControl.h"
#include "search/HeadersWindow.h"

#include <QAction>
#include <QPushButton>

namespace orv {

void MainWindow::wireHeaders() {
    connect(cmdGoTo, &QPushButton::clicked, this, &MainWindow::openHeadersIndex);
    connect(mnuView[1], &QAction::triggered, this, &MainWindow::openHeadersIndex);
}

void MainWindow::openHeadersIndex() {
    // At most one: an index that is open comes to the front as it is, without a new fill.
    if (frmHeaders && frmHeaders->isVisible()) {
        frmHeaders->bringToFront();
        return;
    }
    frmHeaders = new HeadersWindow(datMain->cursor(), this);
    frmHeaders->bringToFront();
}

} // namespace orv
