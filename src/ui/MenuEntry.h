#pragma once

#include "ui/Names.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace orv {

// One entry of a window's menu: a named action, a separator for "-". The action belongs to the
// window, so that its keys work wherever the window has the focus.
inline QAction* menuEntry(QWidget* window, QMenu* menu, const char* base, int index,
                          const QString& caption, const QKeySequence& shortcut = {}) {
    QAction* action =
        caption == QLatin1String("-") ? menu->addSeparator() : menu->addAction(caption);
    action->setObjectName(arrayName(base, index));
    action->setParent(window);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
}

// A named entry outside the numbered ones of its menu.
inline QAction* menuEntry(QWidget* window, QMenu* menu, const QString& name,
                          const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setParent(window);
    return action;
}

} // namespace orv
