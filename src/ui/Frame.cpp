#include "ui/Frame.h"

#include "ui/Fonts.h"
#include "ui/Keys.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

namespace orv {

Frame::Frame(const QString& name, const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent) {
    setObjectName(name);
    // The small face of the desktop's dialogs lets every caption fit.
    if (!caption.isEmpty())
        setFont(dialogFont());
}

bool Frame::event(QEvent* event) {
    const bool handled = QGroupBox::event(event);
    if (event->type() == QEvent::ShowToParent && window()->isVisible())
        focusFirstControl(this);
    return handled;
}

void Frame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const QString caption = title();
    // An etched line: a dark rectangle with a light one a pixel below and to the right.
    const QRect line = rect().adjusted(0, caption.isEmpty() ? 0 : metrics.height() / 2, -2, -2);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(line);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(line.translated(1, 1));
    if (caption.isEmpty())
        return;
    const int gap = metrics.horizontalAdvance(QLatin1Char(' ')) / 2 + 1;
    const QRect text(6, 0, metrics.horizontalAdvance(caption) + 2 * gap, metrics.height());
    painter.fillRect(text, palette().brush(backgroundRole()));
    style()->drawItemText(&painter, text, Qt::AlignCenter, palette(), isEnabled(), caption,
                          QPalette::WindowText);
}

} // namespace orv
