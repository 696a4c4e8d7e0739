// Pieces of the forms layer that meet the desktop: the hourglass pointer of long steps (shown
// while a window of the program is on the screen, restored on every way out, not set while no
// window is shown), the wait for a shown window's first paint, and the program's style.
#include "support/TestMain.h"
#include "ui/FirstPaint.h"
#include "ui/Hourglass.h"
#include "ui/ProgramStyle.h"

#include <memory>
#include <QElapsedTimer>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

using namespace orv;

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
