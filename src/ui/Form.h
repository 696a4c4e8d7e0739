#pragma once

#include <QWidget>

class QMenuBar;
class QVBoxLayout;

namespace orv {

// Base of every window of the program. The window carries its name as object name, is placed
// in twips, can centre itself, and hears deactivated() when another window of the program
// becomes active (message boxes and the common dialogs do not count).
class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(const QString& name, QWidget* parent = nullptr,
                  Qt::WindowFlags flags = Qt::Window);
    ~Form() override;

    // The inner area: controls are placed in twips relative to it.
    QWidget* client() const { return m_client; }
    void setMenuBar(QMenuBar* bar);

    // Inner size in twips (ScaleWidth, ScaleHeight).
    int scaleWidth() const;
    int scaleHeight() const;

    // A fixed dialog of the given outer size in twips: no minimise or maximise button.
    void makeFixedDialog(int widthTwips, int heightTwips);

    // Puts the window in the middle of the screen.
    void centerForm();

    // Another window of the program became the active one.
    virtual void deactivated() {}

signals:
    void resized();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_client = nullptr;
};

// Decides which window of the program is the active one and tells the window that lost
// activation. Installed once on the application.
class ActivationTracker : public QObject {
    Q_OBJECT
public:
    static ActivationTracker& instance();
    Form* activeForm() const;
    void forget(Form* form);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ActivationTracker();
    QWidget* m_active = nullptr;
};

} // namespace orv
