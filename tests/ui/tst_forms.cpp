// Pieces of the forms layer that meet the desktop: the hourglass pointer of long steps (shown
// while a window of the program is on the screen, restored on every way out, not set while no
// window is shown), the wait for a shown window's first paint, the program's style, and the
// windows that must stay while a message box runs over them; the one filter that routes keys,
// the wheel and a modal window coming up to the window concerned.
#include "support/TestMain.h"
#include "ui/FirstPaint.h"
#include "ui/Form.h"
#include "ui/Hourglass.h"
#include "ui/Messages.h"
#include "ui/ProgramStyle.h"

#include <functional>
#include <memory>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

using namespace orv;

namespace {

// Runs `during` inside the event loop of the next box or dialog that opens modal, then closes it
// with Esc.
void whileModal(std::function<void(QWidget*)> during) {
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [poll, during = std::move(during)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            QTimer::singleShot(10, *poll);
            return;
        }
        during(modal);
        // Whatever was posted meanwhile (a deletion among it) is delivered inside the loop.
        QTest::qWait(20);
        if (QApplication::activeModalWidget() == modal)
            QTest::keyClick(modal, Qt::Key_Escape);
        *poll = nullptr;
    };
    QTimer::singleShot(0, *poll);
}

bool becomesActive(QWidget* window) {
    window->show();
    window->activateWindow();
    return QTest::qWaitFor([window] { return window->isActiveWindow(); }, 2000);
}

// A window that closes itself when another window of the program becomes active.
class SelfClosing : public Form {
public:
    SelfClosing() : Form(QStringLiteral("frmSelfClosing")) {
        setAttribute(Qt::WA_DeleteOnClose);
        resize(200, 100);
    }
    int deactivations = 0;
    void deactivated() override {
        ++deactivations;
        close();
    }
};

// A dialog with a default, a cancel and a third button, a text box and a text box out of sight;
// it counts the presses of each button.
class KeyDialog : public Form {
public:
    KeyDialog() : Form(QStringLiteral("frmKeys")) {
        resize(300, 120);
        edit = new QLineEdit(client());
        hidden = new QLineEdit(client());
        hidden->hide();
        ok = button("ok");
        cancel = button("cancel");
        other = button("other");
        setDefaultButton(ok);
        setCancelButton(cancel);
    }
    QPushButton* button(const char* name) {
        auto* b = new QPushButton(QLatin1String(name), client());
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this,
                [this, name] { pressed.append(QLatin1String(name)); });
        return b;
    }
    QLineEdit* edit = nullptr;
    QLineEdit* hidden = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* other = nullptr;
    QStringList pressed;
};

// A window like the splash: it gives way to every box.
class MakesWay : public Form {
public:
    MakesWay() : Form(QStringLiteral("frmMakesWay")) { resize(100, 50); }
    bool makesWayForBoxes() const override { return true; }
};

} // namespace

class TestForms : public QObject {
    Q_OBJECT

private slots:
    void nothingIsSetWhileNoWindowIsShown() {
        QWidget hidden;
        {
            Hourglass hourglass;
            QVERIFY(!QApplication::overrideCursor());
        }
        QVERIFY(!QApplication::overrideCursor());
    }

    void shownOverAWindowOnTheScreenAndRestored() {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        {
            Hourglass outer;
            QVERIFY(QApplication::overrideCursor());
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            {
                Hourglass inner;
                QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            }
            // The inner step's end leaves the outer step's pointer.
            QVERIFY(QApplication::overrideCursor());
        }
        QVERIFY(!QApplication::overrideCursor());
    }

    void aWindowClosedDuringTheStepStillRestoresThePointer() {
        auto window = std::make_unique<QWidget>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        {
            Hourglass hourglass;
            window.reset();
        }
        QVERIFY(!QApplication::overrideCursor());
    }

    void aShownWindowHasPaintedWhenTheWaitEnds() {
        class Counted : public QWidget {
        public:
            int paints = 0;

        protected:
            void paintEvent(QPaintEvent*) override { ++paints; }
        } window;
        window.resize(200, 100);
        window.show();
        QVERIFY(letWindowPaint(&window, 5000));
        QVERIFY(window.paints > 0);
    }

    // A window that never comes on the screen ends the wait at its limit, not later.
    void aWindowThatIsNotShownEndsTheWaitAtTheLimit() {
        QWidget window;
        window.winId(); // a native window that is never shown
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!letWindowPaint(&window, 50));
        QVERIFY(clock.elapsed() >= 50);
        QVERIFY2(clock.elapsed() < 2000, "the wait went on past its limit");
    }

    // A box stands over the active window; that window closed meanwhile goes only once the box
    // has returned.
    void aWindowClosedUnderItsBoxStaysUntilTheBoxReturns() {
        QPointer<Form> window = new Form(QStringLiteral("frmTest"));
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->resize(200, 100);
        QVERIFY(becomesActive(window));
        bool over = false;
        bool kept = false;
        whileModal([&](QWidget* box) {
            over = box->parentWidget() == window;
            window->close();
            QTest::qWait(20);
            kept = window && !window->isVisible();
        });
        inform(QStringLiteral("A word"));
        QVERIFY(over);
        QVERIFY(kept);
        QTRY_VERIFY(!window);
    }

    // A window that closes itself on deactivation hears of a deactivation during its box only when
    // the box has returned, and not at all when it is the active window again by then.
    void aDeactivationDuringABoxWaitsForTheBox_data() {
        QTest::addColumn<bool>("backInFront");
        QTest::newRow("another window stays in front") << false;
        QTest::newRow("the window is in front again") << true;
    }
    void aDeactivationDuringABoxWaitsForTheBox() {
        QFETCH(bool, backInFront);
        Form other(QStringLiteral("frmOther"));
        other.resize(200, 100);
        other.show();
        QPointer<SelfClosing> window = new SelfClosing;
        const auto cleanup = qScopeGuard([&] { delete window.data(); });
        QVERIFY(becomesActive(window));
        const auto activates = [](Form* form) {
            form->activateWindow();
            return QTest::qWaitFor([form] { return WindowEvents::instance().activeForm() == form; },
                                   2000);
        };
        bool keptWhileUp = false;
        bool activated = false;
        whileModal([&](QWidget*) {
            activated = activates(&other);
            keptWhileUp = window && window->isVisible() && window->deactivations == 0;
            if (backInFront)
                activated = activated && activates(window);
        });
        Messages::current().show(Messages::Icon::Information, QStringLiteral("A word"));
        QVERIFY(activated);
        QVERIFY(keptWhileUp);
        QVERIFY(window);
        if (backInFront) {
            QTest::qWait(50);
            QVERIFY(window && window->isVisible());
            QCOMPARE(window->deactivations, 0);
        } else {
            QTRY_VERIFY(!window);
        }
    }

    // A key goes first to its window (Enter and Esc to the default and cancel buttons), then to
    // the key guard (a key for a control out of sight is dropped).
    void keysReachTheWindowBeforeTheGuard_data() {
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("hiddenText");
        QTest::newRow("Enter in a text box: the default button")
            << "edit" << int(Qt::Key_Return) << "ok"
            << "";
        QTest::newRow("Enter on a focused button: that one")
            << "other" << int(Qt::Key_Return) << "other"
            << "";
        QTest::newRow("Esc: the cancel button") << "edit" << int(Qt::Key_Escape) << "cancel"
                                                << "";
        QTest::newRow("Enter out of sight: the window's turn came first")
            << "hidden" << int(Qt::Key_Enter) << "ok"
            << "";
        QTest::newRow("a letter out of sight: dropped") << "hidden" << int(Qt::Key_A) << ""
                                                        << "";
        QTest::newRow("a letter in sight: typed") << "edit" << int(Qt::Key_A) << ""
                                                  << "";
    }
    void keysReachTheWindowBeforeTheGuard() {
        QFETCH(QString, to);
        QFETCH(int, key);
        QFETCH(QString, pressed);
        QFETCH(QString, hiddenText);
        KeyDialog dialog;
        QVERIFY(becomesActive(&dialog));
        QWidget* target = to == QLatin1String("edit")     ? static_cast<QWidget*>(dialog.edit)
                          : to == QLatin1String("hidden") ? static_cast<QWidget*>(dialog.hidden)
                                                          : static_cast<QWidget*>(dialog.other);
        if (target->isVisible())
            target->setFocus();
        QTest::keyClick(target, static_cast<Qt::Key>(key));
        QCOMPARE(dialog.pressed.join(QLatin1Char(',')), pressed);
        QCOMPARE(dialog.hidden->text(), hiddenText);
        if (key == Qt::Key_A && to == QLatin1String("edit"))
            QCOMPARE(dialog.edit->text(), QStringLiteral("a"));
    }

    // The wheel over any part of a window reaches the window's handler first; what the handler
    // leaves goes on to the part under the pointer, and another window's wheel is not its.
    void wheelReachesItsWindowsHandler() {
        KeyDialog dialog;
        KeyDialog other;
        QList<int> turns;
        bool take = true;
        dialog.setWheelHandler([&](QWheelEvent* wheel) {
            turns.append(wheel->angleDelta().y());
            return take;
        });
        const auto turn = [](QWidget* over, int delta) {
            QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta),
                              Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(over, &wheel);
            return wheel.isAccepted();
        };
        turn(dialog.edit, 120);
        take = false;
        turn(dialog.ok, -120);
        turn(other.edit, 240);
        QCOMPARE(turns, (QList<int>{120, -120}));
    }

    // A modal window coming up closes the windows that make way for boxes, and only those.
    void aModalWindowClosesTheWindowsThatMakeWay() {
        MakesWay splash;
        KeyDialog stays;
        splash.show();
        stays.show();
        QDialog box;
        box.setModal(true);
        box.show();
        QVERIFY(!splash.isVisible());
        QVERIFY(stays.isVisible());
        box.hide();
        // A window that is not modal leaves it as it is.
        splash.show();
        QDialog plain;
        plain.show();
        QVERIFY(splash.isVisible());
    }

    // The menu bar's arrow, read without asking the image plugins, is the style's own: the same
    // sizes and the same pixels, either way round.
    void menuBarArrowIsTheStylesOwn_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("horizontal")
            << int(QStyle::SP_ToolBarHorizontalExtensionButton) << Qt::LeftToRight;
        QTest::newRow("horizontal, right to left")
            << int(QStyle::SP_ToolBarHorizontalExtensionButton) << Qt::RightToLeft;
        QTest::newRow("vertical") << int(QStyle::SP_ToolBarVerticalExtensionButton)
                                  << Qt::LeftToRight;
    }
    void menuBarArrowIsTheStylesOwn() {
        QFETCH(int, which);
        QFETCH(Qt::LayoutDirection, direction);
        const auto pixmap = static_cast<QStyle::StandardPixmap>(which);
        auto* style = dynamic_cast<ProgramStyle*>(QApplication::style());
        QVERIFY(style);
        const std::unique_ptr<QStyle> plain(QStyleFactory::create(style->baseStyle()->name()));
        QVERIFY(plain);
        QStyleOption option;
        option.direction = direction;
        const QIcon ours = style->standardIcon(pixmap, &option);
        const QIcon theirs = plain->standardIcon(pixmap, &option);
        QVERIFY(!ours.isNull());
        QCOMPARE(ours.availableSizes(), theirs.availableSizes());
        for (const QSize& size : theirs.availableSizes())
            QCOMPARE(ours.pixmap(size).toImage(), theirs.pixmap(size).toImage());
    }
};

ORV_TEST_MAIN(TestForms)
#include "tst_forms.moc"
