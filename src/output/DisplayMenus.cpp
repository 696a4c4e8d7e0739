// How the book is shown: View, Sections per page and Font Size, and the options dialog
// (Tools, Options).
#include "app/MainWindow.h"

#include "base/Module.h"
#include "output/DisplayOptions.h"
#include "output/OptionsDialog.h"

#include <QAction>
#include <QApplication>
#include <QWheelEvent>

namespace orv {

namespace {

// One notch of a mouse wheel; a touchpad sends its scroll in smaller parts.
constexpr int WheelNotch = 120;

} // namespace

void MainWindow::wireDisplayOptions() {
    for (int n = MinParagraphsPerPage; n <= MaxParagraphsPerPage; ++n)
        connect(mnuPara[n], &QAction::triggered, this, [this, n] { mnuParaClick(n); });
    for (int i = 0; i < FontPresetCount; ++i)
        connect(mnuFont[i], &QAction::triggered, this, [this, i] { mnuFontClick(i); });
    connect(mnuTools[1], &QAction::triggered, this, &MainWindow::openOptionsDialog);

    // The zoom keys belong to the window, not to a menu entry.
    const auto zoomKey = [this](const char* name, Zoom step, const QList<QKeySequence>& keys) {
        auto* action = new QAction(this);
        action->setObjectName(QLatin1String(name));
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, [this, step] { zoom(step); });
        return action;
    };
    actZoomIn =
        zoomKey("actZoomIn", Zoom::In,
                {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)});
    actZoomOut = zoomKey("actZoomOut", Zoom::Out, {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
    actZoomNormal = zoomKey("actZoomNormal", Zoom::Normal, {QKeySequence(Qt::CTRL | Qt::Key_0)});
    // Ctrl with the wheel over any part of the window zooms the text, once a notch.
    setWheelHandler([this, turned = 0](QWheelEvent* wheel) mutable {
        if (!(wheel->modifiers() & Qt::ControlModifier))
            return false;
        turned += wheel->angleDelta().y();
        for (; turned >= WheelNotch; turned -= WheelNotch)
            zoom(Zoom::In);
        for (; turned <= -WheelNotch; turned += WheelNotch)
            zoom(Zoom::Out);
        return true;
    });
}

void MainWindow::setFontSize(int points) {
    mod().display.fontSize = static_cast<qint16>(points);
    // The preset of the size is checked, and only that one.
    const int preset = fontPresetOf(points);
    for (int i = 0; i < FontPresetCount; ++i)
        mnuFont[i]->setChecked(i == preset);
    applyDisplaySettings();
}

void MainWindow::zoom(Zoom step) {
    const qint16 size = zoomedFontSize(mod().display.fontSize, step);
    if (size != mod().display.fontSize)
        setFontSize(size);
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
    DisplaySettings preset = mod().display;
    if (applyFontPreset(preset, index))
        setFontSize(preset.fontSize);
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
