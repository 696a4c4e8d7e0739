/*
 * Keeps the window state, the menu entry and the stored setting in step, with the window as the
 * source: toggle() only changes the window, and eventFilter copies the result to the other two.
 */
#include "output/FullScreenPart.h"

#include "base/Module.h"
#include "ui/Form.h"
#include "ui/MenuEntry.h"

#include <QEvent>

namespace orv {

FullScreenPart::FullScreenPart(Form& window) : QObject(&window), m_window(window) {
    if (mod().display.fullScreen)
        window.setWindowState(window.windowState() | Qt::WindowFullScreen);
    window.installEventFilter(this);
}

void FullScreenPart::addViewEntries(QMenu& view) {
    m_entry = menuEntry(&m_window, &view, QStringLiteral("mnuViewFullScreen"),
                        QStringLiteral("&Full Screen"));
    m_entry->setShortcut(QKeySequence(Qt::Key_F11));
    m_entry->setCheckable(true);
    m_entry->setChecked(mod().display.fullScreen);
    // Uses triggered, not toggled: the setChecked in eventFilter emits toggled and would otherwise
    // flip the window back.
    connect(m_entry, &QAction::triggered, this, &FullScreenPart::toggle);
}

void FullScreenPart::toggle() {
    // Flips the full screen bit alone, so a maximized window is still maximized afterwards.
    m_window.setWindowState(m_window.windowState() ^ Qt::WindowFullScreen);
}

bool FullScreenPart::eventFilter(QObject* watched, QEvent* event) {
    // The window manager may change the state too: the entry and the setting follow the window.
    if (watched == &m_window && event->type() == QEvent::WindowStateChange) {
        const bool full = m_window.windowState() & Qt::WindowFullScreen;
        mod().display.fullScreen = full;
        // The entry is null until addViewEntries has run.
        if (m_entry)
            m_entry->setChecked(full);
    }
    return false;
}

} // namespace orv
