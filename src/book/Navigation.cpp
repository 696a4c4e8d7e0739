// Moving through the book: the page scroll bar, the section list and the go-to-page dialog.
#include "app/MainWindow.h"

namespace orv {

void MainWindow::wireNavigation() {}
void MainWindow::hsbMainScroll(int) {}
void MainWindow::hsbMainChange(int) {}
void MainWindow::cmbGotoClick() {}
void MainWindow::openGotoDialog() {}

} // namespace orv
