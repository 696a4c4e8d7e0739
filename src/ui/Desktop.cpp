#include "ui/Desktop.h"

#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <QWidget>

#if defined(ORV_HAVE_XCB) && QT_CONFIG(xcb)
#define ORV_SETS_NET_WM_STATE
#include <xcb/xcb.h>
#endif

namespace orv {

namespace {

// A place asked for before the window's own frame was known.
struct PendingPlace {
    enum class Kind { Outer, Aligned } kind = Kind::Outer;
    QRect outer;
    Qt::Alignment alignment;
    QMargins frameUsed;
};

QHash<const QWidget*, PendingPlace>& pendingPlaces() {
    static QHash<const QWidget*, PendingPlace> places;
    return places;
}

void remember(QWidget* window, const PendingPlace& place) {
    auto& places = pendingPlaces();
    if (!places.contains(window))
        QObject::connect(window, &QObject::destroyed, [window] { pendingPlaces().remove(window); });
    places.insert(window, place);
}

// The frame of the last window whose frame the window manager reported: the best guess for a
// window that is not on the screen yet.
QMargins& lastFrameSeen() {
    static QMargins frame;
    return frame;
}

bool hasNoFrame(const QWidget* window) {
    const Qt::WindowFlags flags = window->windowFlags();
    const Qt::WindowType type = window->windowType();
    return (flags & Qt::FramelessWindowHint) || (flags & Qt::BypassWindowManagerHint) ||
           type == Qt::SplashScreen || type == Qt::Popup || type == Qt::ToolTip;
}

QMargins reportedFrame(const QWidget* window) {
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// Whether the frame the window has now is the one the window manager gave it.
bool frameKnown(const QWidget* window) {
    return hasNoFrame(window) || (window->isVisible() && !reportedFrame(window).isNull());
}

QRect availableArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void applyOuter(QWidget* window, const QRect& outer, const QMargins& frame) {
    window->resize(outer.width() - frame.left() - frame.right(),
                   outer.height() - frame.top() - frame.bottom());
    // A top-level window's move places its frame, title bar included.
    window->move(outer.topLeft());
}

QPoint alignedTopLeft(const QWidget* window, Qt::Alignment alignment, const QMargins& frame) {
    const QSize outer = window->size().grownBy(frame);
    const QRect area = availableArea();
    const int left = (alignment & Qt::AlignLeft)    ? area.x()
                     : (alignment & Qt::AlignRight) ? area.x() + area.width() - outer.width()
                                                    : area.x() + (area.width() - outer.width()) / 2;
    const int top = (alignment & Qt::AlignTop) ? area.y()
                    : (alignment & Qt::AlignBottom)
                        ? area.y() + area.height() - outer.height()
                        : area.y() + (area.height() - outer.height()) / 2;
    return {left, top};
}

} // namespace

QMargins windowFrameMargins(const QWidget* window) {
    if (hasNoFrame(window))
        return {};
    if (window->isVisible()) {
        const QMargins frame = reportedFrame(window);
        if (!frame.isNull())
            return frame;
    }
    return lastFrameSeen();
}

void placeWindowOuter(QWidget* window, const QRect& outer) {
    const QMargins frame = windowFrameMargins(window);
    if (frameKnown(window))
        pendingPlaces().remove(window);
    else
        remember(window, {PendingPlace::Kind::Outer, outer, {}, frame});
    applyOuter(window, outer, frame);
}

QRect windowOuterGeometry(const QWidget* window) {
    if (frameKnown(window))
        return window->isVisible() ? window->frameGeometry() : window->geometry();
    const auto it = pendingPlaces().constFind(window);
    if (it != pendingPlaces().constEnd() && it->kind == PendingPlace::Kind::Outer)
        return it->outer;
    return {window->pos(), window->size().grownBy(windowFrameMargins(window))};
}

void alignWindow(QWidget* window, Qt::Alignment alignment) {
    const QMargins frame = windowFrameMargins(window);
    if (frameKnown(window))
        pendingPlaces().remove(window);
    else
        remember(window, {PendingPlace::Kind::Aligned, {}, alignment, frame});
    window->move(alignedTopLeft(window, alignment, frame));
}

void settleWindowPlace(QWidget* window) {
    if (!window->isWindow() || !window->isVisible() || hasNoFrame(window))
        return;
    const QMargins frame = reportedFrame(window);
    if (frame.isNull())
        return; // the window manager has not framed the window yet
    lastFrameSeen() = frame;
    const auto it = pendingPlaces().constFind(window);
    if (it == pendingPlaces().constEnd())
        return;
    const PendingPlace place = *it;
    pendingPlaces().erase(it);
    if (place.frameUsed == frame)
        return;
    if (place.kind == PendingPlace::Kind::Outer)
        applyOuter(window, place.outer, frame);
    else
        window->move(alignedTopLeft(window, place.alignment, frame));
}

namespace {
constexpr const char* kSkipTaskbarProperty = "orvSkipTaskbar";

#ifdef ORV_SETS_NET_WM_STATE
// Set once the program has put the skip-taskbar state on the window: only then can a show need
// to take it off again. A window that never skips the task bar costs no request to the X server.
constexpr const char* kSkipTaskbarSentProperty = "orvSkipTaskbarSent";

// The atoms the states need, asked of the X server once: each question is a round trip to it.
struct NetWmAtoms {
    xcb_atom_t state = XCB_ATOM_NONE;
    xcb_atom_t skipTaskbar = XCB_ATOM_NONE;
    xcb_atom_t activeWindow = XCB_ATOM_NONE;
};

const NetWmAtoms& netWmAtoms(xcb_connection_t* connection) {
    static xcb_connection_t* askedOf = nullptr;
    static NetWmAtoms atoms;
    if (askedOf == connection)
        return atoms;
    askedOf = connection;
    const auto ask = [connection](const char* name) {
        return xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name);
    };
    const auto answer = [connection](xcb_intern_atom_cookie_t cookie) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return atom;
    };
    // Both questions go out before the first answer is awaited.
    const xcb_intern_atom_cookie_t state = ask("_NET_WM_STATE");
    const xcb_intern_atom_cookie_t skipTaskbar = ask("_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_intern_atom_cookie_t activeWindow = ask("_NET_ACTIVE_WINDOW");
    atoms.state = answer(state);
    atoms.skipTaskbar = answer(skipTaskbar);
    atoms.activeWindow = answer(activeWindow);
    return atoms;
}

xcb_connection_t* x11Connection() {
    // Other platforms (offscreen among them) may answer for X11 without a connection of their own.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Asks for the window's activation with the source of a pager or task bar: the reader's own
// choice, which the window manager does not weigh against the time of the last key.
void requestActivationByReader(QWidget* window) {
    xcb_connection_t* connection = x11Connection();
    if (!connection || (window->windowFlags() & Qt::BypassWindowManagerHint))
        return;
    const auto id = static_cast<xcb_window_t>(window->effectiveWinId());
    const xcb_atom_t activeWindow = netWmAtoms(connection).activeWindow;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!id || activeWindow == XCB_ATOM_NONE || !screen)
        return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = activeWindow;
    message.data.data32[0] = 2; // source: a pager, acting for the reader
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

// Adds or removes one state in the _NET_WM_STATE of a window that is not mapped yet; Qt keeps
// the states it finds there when it maps the window.
void setNetWmState(QWidget* window, xcb_atom_t NetWmAtoms::*which, bool on) {
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    const auto id = static_cast<xcb_window_t>(window->effectiveWinId());
    const NetWmAtoms& atoms = netWmAtoms(connection);
    const xcb_atom_t property = atoms.state;
    const xcb_atom_t state = atoms.*which;
    if (!id || property == XCB_ATOM_NONE || state == XCB_ATOM_NONE)
        return;

    QList<xcb_atom_t> states;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, id, property, XCB_ATOM_ATOM, 0, 1024);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr)) {
        if (reply->type == XCB_ATOM_ATOM && reply->format == 32) {
            const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            states = QList<xcb_atom_t>(data, data + xcb_get_property_value_length(reply) / 4);
        }
        free(reply);
    }
    if (states.contains(state) == on)
        return;
    if (on)
        states.append(state);
    else
        states.removeAll(state);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, property, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.constData());
    xcb_flush(connection);
}
#endif
} // namespace

void setSkipTaskbar(QWidget* window, bool skip) {
    window->setProperty(kSkipTaskbarProperty, skip);
}

bool skipsTaskbar(const QWidget* window) {
    return window->property(kSkipTaskbarProperty).toBool();
}

void activateForReader(QWidget* window) {
    window->raise();
    window->activateWindow();
#ifdef ORV_SETS_NET_WM_STATE
    if (window->isVisible())
        requestActivationByReader(window);
#endif
}

void applyWindowStates(QWidget* window) {
    // No window manager reads the states of a window that bypasses it.
    if (!window->isWindow() || (window->windowFlags() & Qt::BypassWindowManagerHint))
        return;
#ifdef ORV_SETS_NET_WM_STATE
    const bool skip = skipsTaskbar(window);
    if (!skip && !window->property(kSkipTaskbarSentProperty).toBool())
        return;
    setNetWmState(window, &NetWmAtoms::skipTaskbar, skip);
    window->setProperty(kSkipTaskbarSentProperty, skip);
#endif
}

} // namespace orv
