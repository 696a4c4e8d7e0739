/*
 * Walks the window's child widgets and names the unnamed ones from text near them, trying a buddy
 * label before the enclosing group boxes. The labels are collected once per call and handed to
 * each lookup. A name set here counts as given on the next call, so a later change of the label's
 * text does not reach it.
 */
#include "ui/ControlNames.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

namespace orv {

namespace {

QString withoutAccessKey(QString text) {
    // "&&" stands for an ampersand of its own; a single one marks the access key.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    // By now only single ampersands are left, so "Save && E&xit" ends as "Save & Exit".
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text.simplified();
}

QString describedName(const QWidget* control, const QList<QLabel*>& labels) {
    // The edit field of a combo box is the box itself to the reader.
    if (const auto* combo = qobject_cast<const QComboBox*>(control->parentWidget()))
        return combo->accessibleName().isEmpty() ? describedName(combo, labels)
                                                 : combo->accessibleName();
    for (const QLabel* label : labels) {
        if (label->buddy() == control && !label->text().isEmpty())
            return withoutAccessKey(label->text());
    }
    // The innermost titled frame wins and untitled ones are passed over; the walk stops before the
    // window itself.
    for (const QWidget* w = control->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        if (const auto* frame = qobject_cast<const QGroupBox*>(w);
            frame && !frame->title().isEmpty())
            return withoutAccessKey(frame->title());
    }
    return {};
}

bool saysItsName(const QWidget* control) {
    const auto* button = qobject_cast<const QAbstractButton*>(control);
    return button && !button->text().isEmpty();
}

} // namespace

void nameControls(QWidget* window) {
    const QList<QLabel*> labels = window->findChildren<QLabel*>();
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // A bit test, so Qt::StrongFocus passes as well, while Qt::ClickFocus alone does not.
        if (control->isWindow() || !(control->focusPolicy() & Qt::TabFocus) ||
            !control->accessibleName().isEmpty() || saysItsName(control))
            continue;
        const QString name = describedName(control, labels);
        if (!name.isEmpty())
            control->setAccessibleName(name);
    }
}

} // namespace orv
