// Pieces of the forms layer that meet the desktop: the hourglass pointer of long steps (shown
// while a window of the program is on the screen, restored on every way out, not set while no
// window is shown).
#include "support/TestMain.h"
#include "ui/Hourglass.h"

#include <memory>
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
};

ORV_TEST_MAIN(TestForms)
#include "tst_forms.moc"
