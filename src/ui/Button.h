#pragma once

#include <QPushButton>

namespace orv {

// A push button known by its control name.
inline QPushButton* namedButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace orv
