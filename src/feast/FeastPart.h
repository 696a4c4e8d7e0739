#pragma once

#include <QObject>
#include <QPointer>

class QMenu;

namespace orv {

class Clock;
class CommonDialog;
class Form;
class Reading;

// Tools, Feast Preparation Wizard: at most one wizard; choosing the entry again brings it to the
// front as it is.
class FeastPart : public QObject {
    Q_OBJECT
public:
    // The print and save dialogs are the ones the page's own output uses.
    FeastPart(Reading& reading, CommonDialog& dialogs);

    void addToolsEntries(QMenu& tools);

    // The day the wizard proposes a feast for; the system's date when null.
    void setClock(const Clock* clock) { m_clock = clock; }
    // The wizard while it is open.
    Form* wizard() const { return m_wizard; }

signals:
    // The reader's community name, to be kept for the next start.
    void communityNameKept(const QString& name);

private:
    void openWizard();

    Reading& m_reading;
    CommonDialog& m_dialogs;
    const Clock* m_clock = nullptr;
    QPointer<Form> m_wizard;
};

} // namespace orv
