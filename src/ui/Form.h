#pragma once

#include <functional>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>

class QKeyEvent;
class QMenuBar;
class QPushButton;
class QVBoxLayout;
class QWheelEvent;

namespace orv {

// Base of every window of the program. The window carries its name as object name, is placed
// in twips, can centre itself, and hears deactivated() when another window of the program
// becomes active (message boxes and the common dialogs do not count).
//
// While a box or dialog runs its own event loop over the window (see ModalScope), the window
// stays: closing it then hides it at once but deletes it only once that loop has returned, and a
// deactivation that comes meanwhile reaches it only then, when it still holds.
class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(const QString& name, QWidget* parent = nullptr,
                  Qt::WindowFlags flags = Qt::Window);
    ~Form() override;

    // The inner area: controls are placed in twips relative to it.
    QWidget* client() const { return m_client; }
    void setMenuBar(QMenuBar* bar);

    // Inner size in twips (ScaleWidth, ScaleHeight).
    int scaleWidth() const;
    int scaleHeight() const;

    // The window's frame, as its description gives it. Call these before the window is first
    // shown; the window manager reads them when the window reaches the screen.
    //
    // A fixed dialog: an inner area of the given size in twips (the area the controls are placed
    // in; the frame is added around it) that the reader cannot resize, a title bar with a close
    // box and no minimise or maximise button, the small dialog face, and no entry in the task
    // bar (setShowInTaskbar(true) gives it one). Some window managers (openbox) keep a minimise
    // button on every window whatever it asks for; bringToFront() brings such a dialog back.
    void makeFixedDialog(int widthTwips, int heightTwips);
    // No control box: neither close box nor window menu in the title bar; the window's own buttons
    // close it. A window manager that keeps a close box regardless closes the window through it.
    void removeControlBox();
    // Whether the desktop's task bar lists the window (the skip-taskbar state on X11). Windows
    // are listed unless they say otherwise.
    void setShowInTaskbar(bool show);
    bool showsInTaskbar() const;
    // A borderless window that stays above the others (the splash) gives Qt::SplashScreen,
    // Qt::FramelessWindowHint and Qt::WindowStaysOnTopHint to the constructor.

    // Places: a top-level window's places and sizes in twips (placeTwips, geometryTwips) are its
    // outer ones, frame and title bar included, from the top left corner of the screen's
    // available area.
    //
    // Puts the window's outer frame in the middle of the screen's available area.
    void centerForm();
    // Puts it against the given edges of that area instead (Qt::AlignTop | Qt::AlignRight: the
    // top right corner), in the middle along a direction where no edge is given.
    void alignOnScreen(Qt::Alignment alignment);

    // Shows the window in front of the others and makes it the active one, restoring it first
    // when it was minimised. The windows that keep themselves in front use this.
    void bringToFront();

    // Enter presses the default button (or the button that has the focus), Esc the cancel
    // button, wherever the focus is in the window.
    void setDefaultButton(QPushButton* button);
    void setCancelButton(QPushButton* button);
    // The control that has the focus each time the window is shown, whatever the window's
    // making did to the focus on the way.
    void setFirstFocus(QWidget* control);

    // A wheel turned over any part of the window reaches the handler before the part under the
    // pointer; true: the handler took it.
    void setWheelHandler(std::function<bool(QWheelEvent*)> handler);
    // The mouse's back or forward button pressed over any part of the window reaches the
    // handler (true: forward) instead of the part under the pointer.
    void setBackForwardHandler(std::function<void(bool)> handler);

    // Another window of the program became the active one.
    virtual void deactivated() {}

    // Windows that bring themselves back to the front when another window of the program
    // becomes active. Two such windows never fight: each yields to the other.
    virtual bool holdsFront() const { return false; }
    // Whether the window just made active holds the front itself.
    static bool frontTakenByAnother(const Form* self);

    // A window that closes as soon as a modal window of the program comes up (the splash).
    virtual bool makesWayForBoxes() const { return false; }

signals:
    void resized();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // A key pressed or released in one of the window's controls, before the control and the key
    // guard see it; true: taken. Here Enter and Esc go to the default and cancel buttons while
    // the window is the active one and no menu is open.
    virtual bool windowKey(QWidget* control, QKeyEvent* key);

private:
    friend class ModalScope;
    friend class WindowEvents;
    void holdForModal();
    void releaseFromModal();
    // Calls deactivated(), or keeps it for later while a modal loop runs over the window.
    void tellDeactivated();

    QVBoxLayout* m_layout = nullptr;
    QWidget* m_client = nullptr;
    QPushButton* m_default = nullptr;
    QPushButton* m_cancel = nullptr;
    QPointer<QWidget> m_firstFocus;
    std::function<bool(QWheelEvent*)> m_wheel;
    std::function<void(bool)> m_backForward;
    int m_modalRuns = 0;
    bool m_deleteHeld = false;
    bool m_deactivationHeld = false;
};

// Held around every box and dialog that runs its own event loop (exec) over a window: while it
// lives, that window and every window it belongs to are not deleted (see Form). The message
// boxes and the common dialogs open inside one; a new kind of modal dialog does the same.
class ModalScope {
public:
    explicit ModalScope(QWidget* over);
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    QList<QPointer<Form>> m_held;
};

// The window a box opening now stands over: the active window (while the program is not the
// desktop's active one, its window active last), or the nearest window on the screen it belongs
// to. Null when there is none, or when only the splash is there: the splash makes way for the
// box and goes.
QWidget* boxParent();

// The program's one application-wide event filter, installed by the first window. It routes
// each event to the window of the program it concerns, in this order:
// 1. activation: it keeps which window is the active one and tells the one that lost it;
// 2. a modal window coming up: the windows that make way for boxes close;
// 3. a key: first the window's own turn (Form::windowKey), then the key guard (ui/Keys.h);
// 4. the wheel: the window's wheel handler;
// 5. the mouse's back and forward buttons: the window's handler for them.
// Only the keys, the wheel and those two buttons can be taken from the control they were sent
// to.
class WindowEvents : public QObject {
    Q_OBJECT
public:
    static WindowEvents& instance();
    Form* activeForm() const;
    void forget(Form* form);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowEvents();
    void trackActivation(QWidget* widget, QEvent::Type type);
    static void makeWayFor(QWidget* modal);
    QWidget* m_active = nullptr;
};

} // namespace orv
