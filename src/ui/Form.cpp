#include "ui/Form.h"

#include "ui/Accessible.h"
#include "ui/ControlNames.h"
#include "ui/Desktop.h"
#include "ui/Fonts.h"
#include "ui/Keys.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <utility>

namespace orv {

Form::Form(const QString& name, QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    setObjectName(name);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_client = new QWidget(this);
    m_client->setObjectName(name + QStringLiteral(".client"));
    m_layout->addWidget(m_client);
    WindowEvents::instance();
}

Form::~Form() {
    WindowEvents::instance().forget(this);
    // The window's own handlers are gone by now; closing must not reach them through the
    // signals of its controls (a text box losing the focus, say).
    for (QObject* child : findChildren<QObject*>())
        child->blockSignals(true);
}

void Form::setDefaultButton(QPushButton* button) {
    m_default = button;
    button->setDefault(true);
}

void Form::setCancelButton(QPushButton* button) {
    m_cancel = button;
}

void Form::setFirstFocus(QWidget* control) {
    m_firstFocus = control;
}

void Form::setWheelHandler(std::function<bool(QWheelEvent*)> handler) {
    m_wheel = std::move(handler);
}

void Form::setBackForwardHandler(std::function<void(bool)> handler) {
    m_backForward = std::move(handler);
}

bool Form::windowKey(QWidget*, QKeyEvent* event) {
    // Seen before the focused control, which might take Enter for itself (an editable combo).
    if (event->type() != QEvent::KeyPress || !isActiveWindow() || QApplication::activePopupWidget())
        return false;
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_default) {
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        QPushButton* target = focused && focused->window() == this ? focused : m_default;
        if (target->isEnabled())
            target->click();
        return true;
    }
    if (key == Qt::Key_Escape && m_cancel) {
        if (m_cancel->isEnabled())
            m_cancel->click();
        return true;
    }
    return false;
}

bool Form::frontTakenByAnother(const Form* self) {
    const Form* active = WindowEvents::instance().activeForm();
    return active && active != self && active->holdsFront();
}

void Form::setMenuBar(QMenuBar* bar) {
    m_layout->setMenuBar(bar);
}

int Form::scaleWidth() const {
    m_layout->activate();
    return pixelsToTwipsX(m_client->width());
}

int Form::scaleHeight() const {
    m_layout->activate();
    return pixelsToTwipsY(m_client->height());
}

void Form::makeFixedDialog(int widthTwips, int heightTwips) {
    setWindowFlags((windowFlags() & ~Qt::WindowMinMaxButtonsHint) | Qt::Dialog |
                   Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(twipsToPixelsX(widthTwips), twipsToPixelsY(heightTwips));
    setFont(dialogFont());
    setShowInTaskbar(false);
}

void Form::removeControlBox() {
    setWindowFlags(
        (windowFlags() & ~(Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint)) |
        Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

void Form::setShowInTaskbar(bool show) {
    setSkipTaskbar(this, !show);
}

bool Form::showsInTaskbar() const {
    return !skipsTaskbar(this);
}

void Form::centerForm() {
    alignOnScreen(Qt::AlignCenter);
}

void Form::alignOnScreen(Qt::Alignment alignment) {
    alignWindow(this, alignment);
}

void Form::bringToFront() {
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

bool Form::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        // Sent before the window reaches the screen: the window manager reads these states there.
        applyWindowStates(this);
        settleWindowPlace(this);
        nameControls(this);
        // The controls are in sight by now: the focus given here is the one activation brings.
        if (m_firstFocus)
            m_firstFocus->setFocus(Qt::OtherFocusReason);
        // Where the toolkit draws the frame itself (Wayland), the frame is there once the show
        // is done, and no move or resize says so: the place is settled again then.
        QMetaObject::invokeMethod(
            this, [this] { settleWindowPlace(this); }, Qt::QueuedConnection);
        break;
    case QEvent::Move:
    case QEvent::Resize:
        settleWindowPlace(this);
        break;
    case QEvent::DeferredDelete:
        // A box's event loop still runs over the window: deleted once it has returned.
        if (m_modalRuns > 0) {
            m_deleteHeld = true;
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void Form::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Keep the client in step before the handlers read its size.
    if (QLayout* l = layout())
        l->activate();
    emit resized();
}

void Form::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        emit resized();
}

void Form::holdForModal() {
    ++m_modalRuns;
}

void Form::releaseFromModal() {
    if (--m_modalRuns > 0)
        return;
    if (std::exchange(m_deleteHeld, false)) {
        m_deactivationHeld = false;
        // Posted from here, after the loop returned: deleted by the loop below it.
        QCoreApplication::postEvent(this, new QDeferredDeleteEvent);
        return;
    }
    // The deactivation still holds when another window of the program is the active one now;
    // it is told from the event loop, not in the middle of the code that ran the box.
    if (std::exchange(m_deactivationHeld, false)) {
        const Form* active = WindowEvents::instance().activeForm();
        if (active && active != this)
            QMetaObject::invokeMethod(this, &Form::tellDeactivated, Qt::QueuedConnection);
    }
}

void Form::tellDeactivated() {
    if (m_modalRuns > 0) {
        m_deactivationHeld = true;
        return;
    }
    deactivated();
}

ModalScope::ModalScope(QWidget* over) {
    for (QWidget* window = over ? over->window() : nullptr; window;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
        if (auto* form = qobject_cast<Form*>(window)) {
            form->holdForModal();
            m_held.append(form);
        }
    }
}

ModalScope::~ModalScope() {
    for (const QPointer<Form>& form : std::as_const(m_held))
        if (form)
            form->releaseFromModal();
}

QWidget* boxParent() {
    QWidget* window = QApplication::activeWindow();
    // While the program is not the desktop's active one (the reader turned to another program,
    // or a compositor that has not said yet), the window of the program active last.
    if (!window)
        window = WindowEvents::instance().activeForm();
    while (window && (!window->isVisible() || window->windowType() == Qt::SplashScreen))
        window = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    return window;
}

WindowEvents& WindowEvents::instance() {
    static WindowEvents* events = [] {
        auto* e = new WindowEvents;
        qApp->installEventFilter(e);
        installAccessibleNames();
        return e;
    }();
    return *events;
}

WindowEvents::WindowEvents() : QObject(qApp) {}

Form* WindowEvents::activeForm() const {
    return qobject_cast<Form*>(m_active);
}

void WindowEvents::forget(Form* form) {
    if (m_active == form)
        m_active = nullptr;
}

bool WindowEvents::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    const QEvent::Type type = event->type();
    switch (type) {
    case QEvent::WindowActivate:
    case QEvent::Close:
    case QEvent::Hide:
        trackActivation(widget, type);
        return false;
    case QEvent::Show:
        if (widget->isWindow() && widget->isModal())
            makeWayFor(widget);
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (auto* form = qobject_cast<Form*>(widget->window());
            form && form->windowKey(widget, static_cast<QKeyEvent*>(event)))
            return true;
        return guardKeys(widget, event);
    case QEvent::InputMethod:
    case QEvent::HideToParent:
        return guardKeys(widget, event);
    case QEvent::Wheel: {
        auto* form = qobject_cast<Form*>(widget->window());
        return form && form->m_wheel && form->m_wheel(static_cast<QWheelEvent*>(event));
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        if (button != Qt::BackButton && button != Qt::ForwardButton)
            return false;
        auto* form = qobject_cast<Form*>(widget->window());
        if (!form || !form->m_backForward)
            return false;
        // One move a press; a quick second press comes as a double click and moves too.
        if (type != QEvent::MouseButtonRelease)
            form->m_backForward(button == Qt::ForwardButton);
        return true;
    }
    default:
        return false;
    }
}

void WindowEvents::trackActivation(QWidget* widget, QEvent::Type type) {
    auto* form = qobject_cast<Form*>(widget);
    if (!form || !form->isWindow())
        return;
    if (type == QEvent::WindowActivate) {
        if (form != m_active) {
            QPointer<Form> previous = qobject_cast<Form*>(m_active);
            m_active = form;
            if (previous)
                previous->tellDeactivated();
        }
    } else if (form == m_active) {
        m_active = nullptr;
    }
}

void WindowEvents::makeWayFor(QWidget* modal) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* form = qobject_cast<Form*>(window);
        if (form && form != modal && form->makesWayForBoxes())
            form->close();
    }
}

} // namespace orv
