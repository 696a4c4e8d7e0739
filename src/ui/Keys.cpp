#include "ui/Keys.h"

#include "ui/Form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace orv {

namespace {

bool takesTab(const QWidget* w, const QWidget* window) {
    const bool shown = window->isVisible() ? w->isVisible() : w->isVisibleTo(window);
    return shown && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

// The window of the program a widget belongs to; message boxes and the common dialogs are not.
Form* programWindow(const QWidget* w) {
    return qobject_cast<Form*>(w->window());
}

// A control inside a window that cannot be seen, whatever it was told itself.
bool outOfSight(const QWidget* w) {
    return !w->isWindow() && w->window()->isVisible() && !w->isVisible();
}

// Moves a focus that a control out of sight holds to the first control of its window.
void rescueFocus(QWidget* window) {
    QWidget* focused = window->focusWidget();
    if (!focused || !outOfSight(focused))
        return;
    if (QWidget* first = firstControl(window))
        first->setFocus(Qt::TabFocusReason);
    else
        focused->clearFocus();
}

bool isAltLetter(const QKeyEvent* key) {
    const Qt::KeyboardModifiers mods = key->modifiers();
    if (!(mods & Qt::AltModifier) || (mods & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).isLetterOrNumber();
}

} // namespace

QWidget* firstControl(QWidget* area) {
    const QWidget* window = area->window();
    for (QWidget* w = area->nextInFocusChain(); w && w != area; w = w->nextInFocusChain()) {
        if (area->isAncestorOf(w) && takesTab(w, window))
            return w;
    }
    return nullptr;
}

void focusFirstControl(QWidget* area) {
    if (QWidget* first = firstControl(area))
        first->setFocus(Qt::TabFocusReason);
    else
        rescueFocus(area->window());
}

bool guardKeys(QWidget* widget, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::InputMethod &&
        type != QEvent::HideToParent)
        return false;
    if (!programWindow(widget))
        return false;

    if (type == QEvent::HideToParent) {
        // Qt hands the focus on to the next control only when one is in sight; a step put away
        // before the next one is shown would keep it.
        rescueFocus(widget->window());
        return false;
    }
    if (outOfSight(widget)) {
        rescueFocus(widget->window());
        return true;
    }
    if (type != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        key->modifiers() == Qt::NoModifier) {
        // Enter presses the focused button, as Space does, in a window with no default button
        // too (a window with one has taken Enter before this).
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            if (button->isEnabled())
                button->click();
            return true;
        }
    }
    if (isAltLetter(key)) {
        // Access keys have had their turn: this one names none of the window's controls.
        QApplication::beep();
        return true;
    }
    return false;
}

} // namespace orv
