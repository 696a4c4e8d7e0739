// The note pane bound to the current section, and the splitter bar above it.
#include "app/MainWindow.h"

namespace orv {

void MainWindow::wireNotePane() {}
void MainWindow::txtNotePlaceholder() {}
void MainWindow::cmdBarMouseMove(QPoint, Qt::MouseButtons) {}
void MainWindow::cmdBarMouseUp(Qt::MouseButton) {}

} // namespace orv
