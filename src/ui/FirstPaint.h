#pragma once

#include <cstdlib>
#include <functional>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace orv {

// Runs work once, right after the widget has painted for the first time: queued, so that the
// paint finishes and the window's image reaches the screen first; not at all when the widget
// is destroyed before. When several are set on one widget, the one set last runs first.
class AfterFirstPaint : public QObject {
public:
    static void run(QWidget* widget, std::function<void()> work) {
        widget->installEventFilter(new AfterFirstPaint(widget, std::move(work)));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && m_work) {
            // The widget is the context: when it is gone before the call, so is the call.
            QMetaObject::invokeMethod(watched, std::exchange(m_work, {}), Qt::QueuedConnection);
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    AfterFirstPaint(QObject* parent, std::function<void()> work)
        : QObject(parent), m_work(std::move(work)) {}
    std::function<void()> m_work;
};

// Lets the pending window events run until the window system has put the shown window on the
// screen, where it paints at once, or until the limit has passed (a window the desktop does not
// show, a platform that never says). Returns whether it is on the screen. Under a window manager
// the window comes on the screen a moment after show(): a single pass over the pending events
// would usually end before that, leaving the window unpainted.
inline bool letWindowPaint(QWidget* window, int limitMs) {
    QWindow* handle = window->windowHandle();
    if (!handle)
        return false;
    // The wait for events ends when the window is on the screen or when this fires, whichever
    // comes first; a timer that has fired is no longer active.
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    limit.start(limitMs);
    QCoreApplication::processEvents();
    while (!handle->isExposed() && limit.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    return handle->isExposed();
}

// For start-up measurements only (bench/startup.sh): BRAMWICK_EXIT_AFTER_FIRST_PAINT=page ends
// the process as soon as the widget has painted once; =book first runs wholeBook (which reads
// the rest of the book) so that a peak-memory reading counts it. That way out saves nothing and
// runs no clean-up, so that the time measured ends at the first page. Set it after any other
// work on the widget's first paint, so that it comes first.
inline void exitAfterFirstPaintIfAsked(QWidget* widget, std::function<void()> wholeBook = {}) {
    const QByteArray mode = qgetenv("BRAMWICK_EXIT_AFTER_FIRST_PAINT");
    if (mode.isEmpty())
        return;
    if (mode != "book")
        wholeBook = {};
    AfterFirstPaint::run(widget, [wholeBook] {
        if (wholeBook)
            wholeBook();
        std::_Exit(0);
    });
}

} // namespace orv
