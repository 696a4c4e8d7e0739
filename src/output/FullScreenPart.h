#pragma once

#include <QObject>

class QAction;
class QMenu;

namespace orv {

class Form;

// View, Full Screen (F11): the main window fills the screen without frame or title bar, and back.
// The choice is a display setting, so that the next start opens the same way.
class FullScreenPart : public QObject {
    Q_OBJECT
public:
    // Puts the window in full screen before it is first shown when the settings say so.
    explicit FullScreenPart(Form& window);

    void addViewEntries(QMenu& view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggle();

    Form& m_window;
    QAction* m_entry = nullptr;
};

} // namespace orv
