#pragma once

#include <QStyledItemDelegate>

namespace orv {

// Shows each row of a list on one line: a line break in a row's text shows as a blank, so a row
// whose text begins with a short line is not cut short after it. The row's text stays as it is.
class OneLineRows final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override;
};

} // namespace orv
