#pragma once

#include <QGroupBox>

namespace orv {

// A frame whose caption sits across its top line, so that the contents keep their places in
// twips from the frame's top left corner and the caption stays clear of them. A frame shown
// in a window already on the screen (the next step of a wizard) takes the focus to its first
// control.
class Frame : public QGroupBox {
    Q_OBJECT
public:
    Frame(const QString& name, const QString& caption, QWidget* parent);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace orv
