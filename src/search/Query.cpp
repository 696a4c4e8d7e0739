// The query dialog and the filtered view.
#include "app/MainWindow.h"

namespace orv {

void MainWindow::wireQuery() {}
void MainWindow::cmdQueryClick(int) {}
void MainWindow::unQuery() {}

} // namespace orv
