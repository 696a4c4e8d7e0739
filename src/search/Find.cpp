// Finding text in the book: Next, Previous, First and Last, as any part or as a whole word.
#include "app/MainWindow.h"

namespace orv {

void MainWindow::wireFind() {}
void MainWindow::cmdFindClick(int) {}
bool MainWindow::findInPage(const QString&) { return false; }
void MainWindow::txtFindKeyDown(int) {}

} // namespace orv
