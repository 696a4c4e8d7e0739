/*
 * Lays out four arrow buttons around a sunken caption and turns their clicks into moves of the
 * record cursor. Each button passes its index to arrow(), so the Arrow enum, the constructor's
 * arrays and m_buttons must keep the same order. The children sit in no layout; resizeEvent()
 * places them by hand.
 */
#include "book/DataControl.h"

#include <QLabel>
#include <QResizeEvent>
#include <QToolButton>

namespace orv {

namespace {
enum Arrow { First, Previous, Next, Last };
}

DataControl::DataControl(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    const char* names[] = {"first", "previous", "next", "last"};
    const Qt::ArrowType arrows[] = {Qt::LeftArrow, Qt::LeftArrow, Qt::RightArrow, Qt::RightArrow};
    const char* texts[] = {"|<", "<", ">", ">|"};
    // The captions are pictures of arrows: a screen reader says what each does instead.
    const char* spoken[] = {"First section", "Previous section", "Next section", "Last section"};
    for (int i = 0; i < 4; ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(names[i]));
        button->setText(QString::fromLatin1(texts[i]));
        button->setAccessibleName(QString::fromLatin1(spoken[i]));
        if (i == Previous || i == Next)
            button->setArrowType(arrows[i]);
        // While Previous or Next is held down, clicked is emitted again and again, so arrow() runs
        // once per repeat.
        button->setAutoRepeat(i == Previous || i == Next);
        // A click on an arrow leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, i] { arrow(i); });
        m_buttons[i] = button;
    }
    m_caption = new QLabel(this);
    m_caption->setObjectName(name + QStringLiteral(".caption"));
    m_caption->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    m_caption->setFrameShape(QFrame::Panel);
    m_caption->setFrameShadow(QFrame::Sunken);
    m_caption->setIndent(4);
}

void DataControl::setCaption(const QString& caption) {
    m_caption->setText(caption);
}

QString DataControl::caption() const {
    return m_caption->text();
}

void DataControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int h = height();
    const int w = width();
    // Buttons are square until the width runs short; the cap of a sixth keeps at least a third for
    // the caption. At 300 by 24, b is 24 and the caption gets 204; at 60 by 24, b is 10 and it
    // gets 20.
    const int b = std::min(h, w / 6);
    m_buttons[First]->setGeometry(0, 0, b, h);
    m_buttons[Previous]->setGeometry(b, 0, b, h);
    m_buttons[Next]->setGeometry(w - 2 * b, 0, b, h);
    m_buttons[Last]->setGeometry(w - b, 0, b, h);
    m_caption->setGeometry(2 * b, 0, std::max(0, w - 4 * b), h);
}

void DataControl::arrow(int which) {
    RecordCursor& c = m_cursor;
    if (c.recordCount() == 0)
        return;
    switch (which) {
    case First:
        c.moveFirst();
        break;
    case Previous:
        // At the first record the arrow stays on it; the set may begin after the book's first.
        c.readToward(-1);
        if (c.position() > 0)
            c.movePrevious();
        break;
    case Next:
        // At the last record the arrow stays on it; the set may end before the book's last.
        c.readToward(1);
        // Positions count from 0: with 5 records the last is 4, and 4 < 4 fails, so the cursor
        // stays.
        if (c.position() < c.recordCount() - 1)
            c.moveNext();
        break;
    case Last:
        c.moveLast();
        break;
    }
}

} // namespace orv
