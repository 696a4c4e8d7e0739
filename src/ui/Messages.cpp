/*
 * Puts messages on the screen as modal boxes unless another implementation has been installed.
 * Callers reach it through current(), which reads one shared pointer on each call, so install()
 * takes effect from the next message on. Each box lives on the stack and blocks its caller until
 * answered.
 */
#include "ui/Messages.h"

#include "base/Title.h"
#include "ui/Form.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace orv {

namespace {

class BoxMessages final : public Messages {
public:
    void show(Icon icon, const QString& text) override {
        QWidget* parent = boxParent();
        // Declared before the box, so the scope ends only after the box is destroyed.
        const ModalScope scope(parent);
        QMessageBox box(toQt(icon), bookTitle(), text, QMessageBox::Ok, parent);
        aboveSplash(box);
        box.exec();
    }
    bool ask(const QString& text) override {
        QWidget* parent = boxParent();
        const ModalScope scope(parent);
        QMessageBox box(QMessageBox::Question, bookTitle(), text,
                        QMessageBox::Yes | QMessageBox::No, parent);
        box.setDefaultButton(QMessageBox::Yes);
        aboveSplash(box);
        // Esc counts as No here, so dismissing the question gives false.
        return box.exec() == QMessageBox::Yes;
    }
    bool offer(Icon icon, const QString& text, const QString& button) override {
        QWidget* parent = boxParent();
        const ModalScope scope(parent);
        QMessageBox box(toQt(icon), bookTitle(), text, QMessageBox::Ok, parent);
        QPushButton* other = box.addButton(button, QMessageBox::ActionRole);
        box.setDefaultButton(QMessageBox::Ok);
        // Qt picks no escape button by itself from an accept and an action button; without this
        // Esc would do nothing.
        box.setEscapeButton(QMessageBox::Ok);
        aboveSplash(box);
        box.exec();
        // exec() has no standard value for an added button, so the pointers are compared while the
        // box still owns them.
        return box.clickedButton() == other;
    }
    void beep() override { QApplication::beep(); }

private:
    // A box with no window of the program behind it comes at start, while the splash keeps
    // itself in front: it must not open hidden under the splash.
    static void aboveSplash(QMessageBox& box) {
        if (!box.parentWidget())
            box.setWindowFlag(Qt::WindowStaysOnTopHint);
    }

    static QMessageBox::Icon toQt(Icon icon) {
        switch (icon) {
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::Exclamation:
            return QMessageBox::Warning;
        case Icon::Critical:
            return QMessageBox::Critical;
        case Icon::Question:
            return QMessageBox::Question;
        case Icon::None:
            break;
        }
        return QMessageBox::NoIcon;
    }
};

// Not owned: whoever installs an object must install null before destroying it.
Messages* installed = nullptr;

} // namespace

Messages& Messages::current() {
    static BoxMessages boxes;
    return installed ? *installed : boxes;
}

void Messages::install(Messages* messages) {
    installed = messages;
}

} // namespace orv
