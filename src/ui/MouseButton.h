#pragma once

#include <QMouseEvent>
#include <QPushButton>

namespace orv {

// A command button that reports pointer moves (with the buttons held) and releases, in pixels
// from its own top left corner.
class MouseButton : public QPushButton {
    Q_OBJECT
public:
    MouseButton(const QString& name, const QString& caption, QWidget* parent = nullptr)
        : QPushButton(caption, parent) {
        setObjectName(name);
        setMouseTracking(true);
    }

signals:
    void mouseMoved(QPoint position, Qt::MouseButtons buttons);
    void mouseReleased(Qt::MouseButton button, QPoint position);

protected:
    void mouseMoveEvent(QMouseEvent* event) override {
        QPushButton::mouseMoveEvent(event);
        emit mouseMoved(event->position().toPoint(), event->buttons());
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        QPushButton::mouseReleaseEvent(event);
        emit mouseReleased(event->button(), event->position().toPoint());
    }
};

} // namespace orv
