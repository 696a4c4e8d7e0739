// The headers index: the opening words of up to 500 sections, one line each.
#include "app/MainWindow.h"

namespace orv {

void MainWindow::wireHeaders() {}
void MainWindow::openHeadersIndex() {}

} // namespace orv
