#pragma once

#include <QObject>
#include <QPointer>

class QMenu;

namespace orv {

class Form;

// The main window's Help menu: the list of the publisher's other titles, and the About box.
class HelpPart : public QObject {
    Q_OBJECT
public:
    HelpPart(Form& window, QMenu& help);

    // The About box while it is open.
    Form* aboutBox() const { return m_about; }

private:
    void showAbout();

    Form& m_window;
    QPointer<Form> m_about;
};

} // namespace orv
