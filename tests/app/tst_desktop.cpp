// The windows on the desktop: outer places, the frames the window descriptions ask for, and the
// same places, fonts and captions on a high-DPI screen. CTest runs this on a 1280 by 1024 screen
// twice, at a device pixel ratio of 1 and of 2 (ORV_EXPECT_DPR), with the same expectations.
#include "app/Splash.h"
#include "book/GotoDialog.h"
#include "support/MainHarness.h"
#include "support/TestMain.h"
#include "ui/Fonts.h"
#include "ui/Frame.h"
#include "ui/TextBox.h"
#include "ui/Twips.h"

#include <memory>
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

using namespace orv;
using namespace orv::test;

namespace {

double expectedRatio() {
    const QByteArray value = qgetenv("ORV_EXPECT_DPR");
    return value.isEmpty() ? 1.0 : value.toDouble();
}

const std::vector<Row>& book() {
    static const std::vector<Row> rows = BookFixture::simpleRows(12);
    return rows;
}

QString withoutMnemonic(QString text) {
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

// The controls of a window whose caption does not fit them.
QStringList cutOffCaptions(const QWidget* window) {
    QStringList cut;
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(window) || button->text().isEmpty())
            continue;
        const int text = button->fontMetrics().horizontalAdvance(withoutMnemonic(button->text()));
        // Option buttons and check boxes give room to their mark; push buttons to their bevel.
        const bool marked =
            qobject_cast<const QRadioButton*>(button) || qobject_cast<const QCheckBox*>(button);
        const int room = button->width() - (marked ? 18 : 4);
        if (text > room)
            cut << QStringLiteral("%1 (%2 pixels in %3)")
                       .arg(button->objectName())
                       .arg(text)
                       .arg(room);
    }
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->isVisibleTo(window) && !label->text().isEmpty() && !label->wordWrap() &&
            label->fontMetrics().horizontalAdvance(label->text()) > label->width())
            cut << label->objectName();
    }
    for (const Frame* frame : window->findChildren<Frame*>()) {
        if (!frame->title().isEmpty() &&
            frame->fontMetrics().horizontalAdvance(frame->title()) > frame->width() - 12)
            cut << frame->objectName();
    }
    return cut;
}

// Opens a window as the reader does, through the menu entry or button of the given name, and
// returns it; the main window itself for an empty name, a splash of its own for "frmSplash".
QWidget* openWindow(MainHarness& h, const QString& opener, const QString& window,
                    std::unique_ptr<QWidget>& owned) {
    if (window == QLatin1String("frmSplash")) {
        owned = std::make_unique<Splash>();
        owned->show();
        return owned.get();
    }
    if (opener.isEmpty())
        return &h.window();
    if (auto* action = h.window().findChild<QAction*>(opener))
        action->trigger();
    else if (auto* button = h.window().findChild<QAbstractButton*>(opener))
        button->click();
    else
        return nullptr;
    QCoreApplication::processEvents();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == window && top->isVisible())
            return top;
    return nullptr;
}

void addWindowColumns() {
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("window");
}

} // namespace

class TestDesktop : public QObject {
    Q_OBJECT

private slots:
    // The faces the program asks for, as it maps them at start.
    void initTestCase() { installFontSubstitutions(); }

    void screenIsTheOneAskedFor() {
        const QScreen* screen = QGuiApplication::primaryScreen();
        QCOMPARE(screen->devicePixelRatio(), expectedRatio());
        QCOMPARE(screen->availableGeometry(), QRect(0, 0, 1280, 1024));
        // Twips follow the logical screen, whatever the ratio.
        QCOMPARE(screenWidthTwips(), 19200);
        QCOMPARE(screenHeightTwips(), 15360);
    }

    // The main window fills 98% by 95% of the screen from its top left corner, frame and title
    // bar included: the frame does not start above the screen.
    void mainWindowIsPlacedByItsFrame() {
        MainHarness h(book());
        MainWindow& w = h.window();
        QTRY_COMPARE(w.frameGeometry(), QRect(0, 0, 1254, 973));
        QCOMPARE(geometryTwips(&w), QRect(0, 0, 18816, 14592));
        const QMargins frame(w.geometry().left() - w.frameGeometry().left(),
                             w.geometry().top() - w.frameGeometry().top(),
                             w.frameGeometry().right() - w.geometry().right(),
                             w.frameGeometry().bottom() - w.geometry().bottom());
        QVERIFY(!frame.isNull());
        QCOMPARE(w.scaleWidth(), (1254 - frame.left() - frame.right()) * 15);

        // The controls' places in twips, which do not depend on the ratio.
        QCOMPARE(geometryTwips(controls(w).famHidden).width(), w.scaleWidth());
        QCOMPARE(geometryTwips(controls(w).famMove),
                 QRect(3570, w.scaleHeight() - 1145, 3045, 1095));
        QCOMPARE(geometryTwips(controls(w).txtMain).x(), 50);
        QCOMPARE(geometryTwips(controls(w).txtNote).height(), 700);
        // And their device pixels grow with it.
        QCOMPARE(controls(w).txtMain->width() * w.devicePixelRatio(),
                 twipsToPixelsX(geometryTwips(controls(w).txtMain).width()) * expectedRatio());
    }

    void dialogsAreCentredByTheirFrame() {
        MainHarness h(book());
        GotoDialog dialog(h.cursor(), h.window().pageFlags(), &h.window());
        dialog.show();
        QTRY_VERIFY(dialog.frameGeometry() != dialog.geometry());
        const QRect outer = dialog.frameGeometry();
        QCOMPARE(dialog.size(), QSize(twipsToPixelsX(2580), twipsToPixelsY(1230)));
        QVERIFY(qAbs(outer.center().x() - 640) <= 1);
        QVERIFY(qAbs(outer.center().y() - 512) <= 1);
    }

    // A dialog minimised by the reader (the window manager may offer it even where the dialog
    // has no such button) comes back when it is asked for again: it has no task bar entry.
    void minimisedDialogComesBackWhenAskedFor() {
        MainHarness h(book());
        QAction* gotoPage = h.window().findChild<QAction*>(QStringLiteral("mnuTools(4)"));
        gotoPage->trigger();
        QWidget* dialog = part<NavigationPart>(h.window()).gotoDialog();
        QVERIFY(dialog && dialog->isVisible());
        dialog->showMinimized();
        QTRY_VERIFY(dialog->isMinimized());
        gotoPage->trigger();
        QCOMPARE(part<NavigationPart>(h.window()).gotoDialog(), dialog);
        QTRY_VERIFY(!dialog->isMinimized());
        QTRY_VERIFY(dialog->isActiveWindow());
    }

    void fontsKeepTheirPointSizes() {
        MainHarness h(book());
        const QFontInfo page(controls(h.window()).txtMain->font());
        QCOMPARE(page.pointSizeF(), 12.0);
        QCOMPARE(page.pixelSize(), 16); // at 96 logical dots per inch, in logical pixels
        GotoDialog dialog(h.cursor(), h.window().pageFlags(), &h.window());
        QCOMPARE(QFontInfo(dialog.font()).pointSizeF(), 8.25);
    }

    void splashIsDrawnAtTheScreensResolution() {
        Splash splash;
        splash.show();
        QCOMPARE(splash.size(), QSize(309, 121));
        const QPixmap image = splash.grab();
        QCOMPARE(image.devicePixelRatio(), expectedRatio());
        QCOMPARE(image.size(), splash.size() * expectedRatio());
    }

    void captionsFit_data() {
        addWindowColumns();
        QTest::newRow("main window") << ""
                                     << "frmMain";
        QTest::newRow("splash") << ""
                                << "frmSplash";
        QTest::newRow("go to page") << "mnuTools(4)"
                                    << "frmGoto";
        QTest::newRow("query") << "cmdQuery(0)"
                               << "frmQuery";
        QTest::newRow("headers index") << "cmdGoTo"
                                       << "frmHeaders";
        QTest::newRow("note search") << "mnuTools(3)"
                                     << "frmNoteSearch";
        QTest::newRow("add bookmark") << "mnuBookMark(0)"
                                      << "frmAddBookMark";
        QTest::newRow("bookmark editor") << "mnuBookMark(1)"
                                         << "frmBookMark";
        QTest::newRow("text window") << "mnuView(0)"
                                     << "frmTempWindow";
        QTest::newRow("options") << "mnuTools(1)"
                                 << "frmoptions";
        QTest::newRow("feast wizard") << "mnuTools(6)"
                                      << "frmFeast";
        QTest::newRow("about") << "mnuHelp(2)"
                               << "frmAbout";
    }
    void captionsFit() {
        QFETCH(QString, opener);
        QFETCH(QString, window);
        MainHarness h(book());
        std::unique_ptr<QWidget> owned;
        QWidget* shown = openWindow(h, opener, window, owned);
        QVERIFY(shown);
        const QStringList cut = cutOffCaptions(shown);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }

    // What each window's frame offers: its description, through the window flags the window
    // manager reads.
    void framesFollowTheDescriptions_data() {
        addWindowColumns();
        QTest::addColumn<bool>("minMax");
        QTest::addColumn<bool>("closeBox");
        QTest::addColumn<bool>("inTaskbar");
        QTest::addColumn<bool>("resizable");
        QTest::newRow("main window") << ""
                                     << "frmMain" << true << true << true << true;
        QTest::newRow("splash") << ""
                                << "frmSplash" << false << false << false << false;
        QTest::newRow("go to page") << "mnuTools(4)"
                                    << "frmGoto" << false << true << false << false;
        QTest::newRow("query, no close box") << "cmdQuery(0)"
                                             << "frmQuery" << false << false << false << false;
        QTest::newRow("headers index") << "cmdGoTo"
                                       << "frmHeaders" << false << true << false << false;
        QTest::newRow("note search, no close box")
            << "mnuTools(3)"
            << "frmNoteSearch" << false << false << false << false;
        QTest::newRow("add bookmark") << "mnuBookMark(0)"
                                      << "frmAddBookMark" << false << true << false << false;
        QTest::newRow("bookmark editor") << "mnuBookMark(1)"
                                         << "frmBookMark" << false << true << false << false;
        QTest::newRow("text window, no control box")
            << "mnuView(0)"
            << "frmTempWindow" << false << false << false << false;
        QTest::newRow("options, no control box")
            << "mnuTools(1)"
            << "frmoptions" << false << false << false << false;
        QTest::newRow("feast wizard") << "mnuTools(6)"
                                      << "frmFeast" << false << true << false << false;
        QTest::newRow("about") << "mnuHelp(2)"
                               << "frmAbout" << false << true << false << false;
    }
    void framesFollowTheDescriptions() {
        QFETCH(QString, opener);
        QFETCH(QString, window);
        QFETCH(bool, minMax);
        QFETCH(bool, closeBox);
        QFETCH(bool, inTaskbar);
        QFETCH(bool, resizable);
        MainHarness h(book());
        std::unique_ptr<QWidget> owned;
        auto* form = qobject_cast<Form*>(openWindow(h, opener, window, owned));
        QVERIFY(form);
        // Flags as the window manager gets them: those Qt adds for the window's type included.
        const Qt::WindowFlags flags = form->windowHandle()->flags();
        if (window == QLatin1String("frmSplash")) {
            QVERIFY(flags & Qt::FramelessWindowHint);
            QVERIFY(flags & Qt::WindowStaysOnTopHint);
        } else {
            QVERIFY(flags & Qt::WindowTitleHint);
        }
        QCOMPARE(bool(flags & Qt::WindowMinimizeButtonHint), minMax);
        QCOMPARE(bool(flags & Qt::WindowMaximizeButtonHint), minMax);
        QCOMPARE(bool(flags & Qt::WindowCloseButtonHint), closeBox);
        QCOMPARE(form->showsInTaskbar(), inTaskbar);
        QCOMPARE(form->minimumSize() != form->maximumSize(), resizable);
    }
};

ORV_TEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
