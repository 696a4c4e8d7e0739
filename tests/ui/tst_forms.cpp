// Pieces of the forms layer that meet the desktop: the hourglass pointer of long steps (shown
// while a window of the program is on the screen, restored on every way out, not set while no
// window is shown), the wait for a shown window's first paint, the program's style, and the
// windows that must stay while a message box runs over them.
#include "support/TestMain.h"
#include "ui/FirstPaint.h"
#include "ui/Form.h"
#include "ui/Hourglass.h"
#include "ui/Messages.h"
#include "ui/ProgramStyle.h"

#include <functional>
#include <memory>
#include <QElapsedTimer>
#include <QPointer>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTimer>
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
            return QTest::qWaitFor(
                [form] { return ActivationTracker::instance().activeForm() == form; }, 2000);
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
