/*
 * Decides what assistive tools are told of certain widgets, through a factory that the toolkit
 * calls when it needs an accessible interface. A role stored on the widget by setAccessibleRole()
 * wins; otherwise a combo box gets an interface of its own. For the rest the factory returns null,
 * which passes the question on to the factories installed earlier. The toolkit keeps an interface
 * once made, so a role has to be set before the control is first asked about.
 */
#include "ui/Accessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace orv {

namespace {

constexpr const char* RoleProperty = "orvAccessibleRole";

class ComboBoxAccessible : public QAccessibleWidget {
public:
    explicit ComboBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {
        addControllingSignal(QStringLiteral("activated(int)"));
    }

    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }

    // Value follows what is typed in an editable box, which need not be one of its items. Name
    // stays empty when none was set, and does not fall back to the item.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return box()->isEditable() ? box()->lineEdit()->text() : box()->currentText();
        if (t == QAccessible::Name)
            return box()->accessibleName();
        return QAccessibleWidget::text(t);
    }

    // The list of items first, as the toolkit has it, then the edit field of an editable box.
    int childCount() const override { return box()->isEditable() ? 2 : 1; }
    // The numbering has to agree with childCount() and indexOfChild(): 0 is the list, 1 the edit
    // field, which exists only while the box is editable.
    QAccessibleInterface* child(int index) const override {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && box()->isEditable())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child->object() == box()->view())
            return 0;
        if (box()->isEditable() && child->object() == box()->lineEdit())
            return 1;
        return -1;
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = box()->view()->isVisible();
        s.editable = box()->isEditable();
        return s;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction()} << QAccessibleWidget::actionNames();
    }
    // Show menu and press both toggle the list, so a second call closes it; other actions, such as
    // setting the focus, go to the base class.
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction()) {
            if (box()->view()->isVisible())
                box()->hidePopup();
            else
                box()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* programInterfaces(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    const QVariant role = widget->property(RoleProperty);
    if (role.isValid())
        return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
    // The toolkit asks by the object's class name and then by those of its base classes, so a
    // class derived from QComboBox can be matched here too.
    if (className == QLatin1String("QComboBox"))
        return new ComboBoxAccessible(static_cast<QComboBox*>(widget));
    return nullptr;
}

} // namespace

void installAccessibleNames() {
    // Installed after the toolkit's own, so asked first.
    QAccessible::installFactory(programInterfaces);
}

void setAccessibleRole(QWidget* control, QAccessible::Role role) {
    // Stored as an int in a dynamic property, which the factory reads back; a control without it
    // yields an invalid variant there.
    control->setProperty(RoleProperty, static_cast<int>(role));
}

} // namespace orv
