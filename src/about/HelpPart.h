#pragma once

#include "about/Places.h"

#include <QObject>
#include <QPointer>

class QMenu;

namespace orv {

class Form;

// The main window's Help menu: the manual, the list of the publisher's other titles, and the
// About box; both windows name the places of this run.
class HelpPart : public QObject {
    Q_OBJECT
public:
    HelpPart(Form& window, QMenu& help, const Places& places);

    // The About box while it is open.
    Form* aboutBox() const { return m_about; }
    // The manual while it is open.
    Form* manual() const { return m_manual; }

private:
    void showAbout();
    void showManual();

    Form& m_window;
    Places m_places;
    QPointer<Form> m_about;
    QPointer<Form> m_manual;
};

} // namespace orv
