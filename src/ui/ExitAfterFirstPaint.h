#pragma once

#include <cstdlib>
#include <functional>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace orv {

// For start-up measurements only (bench/startup.sh): BRAMWICK_EXIT_AFTER_FIRST_PAINT=page ends
// the process as soon as the widget has painted once; =book first runs wholeBook (which reads
// the rest of the book) so that a peak-memory reading counts it. That way out saves nothing and
// runs no clean-up, so that the time measured ends at the first page.
class ExitAfterFirstPaint : public QObject {
public:
    static void watch(QWidget* widget, std::function<void()> wholeBook = {}) {
        const QByteArray mode = qgetenv("BRAMWICK_EXIT_AFTER_FIRST_PAINT");
        if (mode.isEmpty())
            return;
        auto* watcher = new ExitAfterFirstPaint(widget);
        if (mode == "book")
            watcher->m_wholeBook = std::move(wholeBook);
        widget->installEventFilter(watcher);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Queued, so that the paint finishes and the window's image reaches the screen first.
        if (event->type() == QEvent::Paint)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_wholeBook)
                        m_wholeBook();
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        return false;
    }

private:
    explicit ExitAfterFirstPaint(QObject* parent) : QObject(parent) {}
    std::function<void()> m_wholeBook;
};

} // namespace orv
