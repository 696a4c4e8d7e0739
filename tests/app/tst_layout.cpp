// The main window's layout on resize, its menu bar, the View and Tools dispatch, and menu
// shortcuts that must win over a focused text box.
#include "base/Module.h"
#include "support/MainHarness.h"
#include "support/TestMain.h"
#include "ui/MouseButton.h"
#include "ui/TextBox.h"
#include "ui/Twips.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>

using namespace orv;
using namespace orv::test;

namespace {

// Gives the window an inner area of the given size in pixels (15 twips each at 96 DPI).
void setInnerSize(MainWindow& w, int width, int height) {
    // Whatever the window holds outside its client area, such as the menu bar, is measured before
    // the resize and added back, so that the client area itself gets the requested height. For 600
    // by 400 the client ends up 400 pixels high, which is 6000 twips.
    const int menu = w.height() - w.client()->height();
    w.resize(width, height + menu);
    // The resize event must be delivered before a caller reads any geometry, or it would compare
    // the places of the previous size.
    QCoreApplication::processEvents();
}

// Every control the layout places, by name.
QList<QWidget*> placedControls(MainWindow& w) {
    // The order is fixed because lists built from it are compared element by element. The results
    // pane is not among them; its test looks at it separately.
    return {controls(w).famHidden, controls(w).txtMain,          controls(w).cmdBar,
            controls(w).txtNote,   controls(w).famTextToLookFor, controls(w).famMove,
            controls(w).famQuery,  controls(w).famGoTo};
}

QList<QRect> placesOf(MainWindow& w) {
    // Rectangles are held by value, so a list taken before a change can be compared with one taken
    // after it.
    QList<QRect> places;
    for (QWidget* control : placedControls(w))
        places << geometryTwips(control);
    return places;
}

// One entry as the table of the menu bar lists it: name, caption, shortcut and state.
QString describe(const QAction* a) {
    // The first three fields are written even when empty, so an unnamed separator reads "|-|". An
    // unused recent entry has neither caption nor shortcut and reads "mnuRecent(1)||" before its
    // state is added.
    QString line = a->objectName() + QLatin1Char('|') +
                   (a->isSeparator() ? QStringLiteral("-") : a->text()) + QLatin1Char('|') +
                   a->shortcut().toString(QKeySequence::PortableText);
    // State words follow in a fixed order, checked before hidden, and are left out when they don't
    // apply. An expected line without them therefore also asserts that the entry is visible and
    // unchecked.
    if (a->isChecked())
        line += QStringLiteral("|checked");
    if (!a->isVisible())
        line += QStringLiteral("|hidden");
    return line;
}

// Built once on first use and shared by every test here, hence const. A test that needs other
// contents copies the rows first, as noteWindowEntryToggles does.
const std::vector<Row>& book() {
    static const std::vector<Row> rows = BookFixture::simpleRows(12);
    return rows;
}

} // namespace

// Each test builds its own MainHarness and drives a real main window, then compares geometry in
// twips or menu entries as text. A slot with a _data partner runs once per row of it. Settings are
// read and changed through mod(), so many checks come in pairs: what the window shows and what
// mod() holds.
class TestLayout : public QObject {
    Q_OBJECT

private slots:
    // The expected numbers hang together. With 6000 twips of height the bottom row starts at 6000
    // - 1095 - 50 = 4855. The note pane ends at 4805 - 75 = 4730, so it starts at 4730 - 700 =
    // 4030, the bar above it at 4030 - 195 = 3835, and the text from 150 down to there is 3685
    // high.
    void resize_data() {
        QTest::addColumn<bool>("viewNote");
        QTest::addColumn<QSize>("before"); // inner pixels of an earlier layout, or empty
        QTest::addColumn<QSize>("inner");  // inner pixels
        QTest::addColumn<int>("rowTop");
        QTest::addColumn<QRect>("famHidden");
        QTest::addColumn<QRect>("txtMain");
        QTest::addColumn<QRect>("cmdBar"); // left -20000: only the left is checked
        QTest::addColumn<QRect>("txtNote");

        // 9000 by 6000 twips: the reading area is 6000 - 1095 - 100 high, and the note pane
        // ends 75 twips above its bottom.
        QTest::newRow("note pane shown")
            << true << QSize() << QSize(600, 400) << 4855 << QRect(0, 0, 9000, 4805)
            << QRect(50, 150, 8900, 3685) << QRect(50, 3835, 8900, 195)
            << QRect(50, 4030, 8900, 700);
        // Without the pane and its bar the text runs down to where the pane would have ended: 4730
        // - 150 = 4580. The zeros beside -20000 are placeholders, except the note pane's height of
        // 700, which is compared.
        QTest::newRow("note pane hidden")
            << false << QSize() << QSize(600, 400) << 4855 << QRect(0, 0, 9000, 4805)
            << QRect(50, 150, 8900, 4580) << QRect(-20000, 0, 0, 0) << QRect(-20000, 0, 0, 700);
        // 1050 twips high: the reading area would need a negative height and keeps its last one,
        // its width still follows; the bottom row moves up out of view.
        QTest::newRow("too low for the reading area")
            << true << QSize(600, 400) << QSize(500, 70) << -95 << QRect(0, 0, 7500, 4805)
            << QRect(50, 150, 7400, 3685) << QRect(50, 3835, 7400, 195)
            << QRect(50, 4030, 7400, 700);
    }
    void resize() {
        QFETCH(bool, viewNote);
        QFETCH(QSize, before);
        QFETCH(QSize, inner);
        QFETCH(int, rowTop);
        QFETCH(QRect, famHidden);
        QFETCH(QRect, txtMain);
        QFETCH(QRect, cmdBar);
        QFETCH(QRect, txtNote);
        MainHarness h(book());
        MainWindow& w = h.window();
        // The expected rectangles are worked out for a note pane of 700 twips, so a different
        // default should fail here and not as a puzzling difference in geometry further down.
        QCOMPARE(mod().display.noteHeight, 700);
        // Set directly and not through the menu entry, so the value takes effect with the layout
        // that the following resize brings about.
        mod().display.viewNote = viewNote;
        // A default QSize is -1 by -1 and so not valid, which is how a row says that it needs no
        // earlier layout. The row that is too low does need one, because the height it expects is
        // the one kept from 600 by 400.
        if (before.isValid())
            setInnerSize(w, before.width(), before.height());
        setInnerSize(w, inner.width(), inner.height());
        // Confirms that the helper reached the requested client size, 600 * 15 = 9000 twips wide
        // for instance, before any control is judged against it.
        QCOMPARE(w.scaleWidth(), inner.width() * 15);
        QCOMPARE(w.scaleHeight(), inner.height() * 15);

        // All four frames of the bottom row share one top, which is negative when the window is
        // too low: 1050 - 1095 - 50 = -95.
        for (QGroupBox* frame : {controls(w).famTextToLookFor, controls(w).famMove,
                                 controls(w).famQuery, controls(w).famGoTo})
            QCOMPARE(geometryTwips(frame).y(), rowTop);
        // The bottom row keeps its design lefts and sizes.
        QCOMPARE(geometryTwips(controls(w).famTextToLookFor), QRect(0, rowTop, 3510, 1095));
        QCOMPARE(geometryTwips(controls(w).famMove), QRect(3570, rowTop, 3045, 1095));
        QCOMPARE(geometryTwips(controls(w).famQuery), QRect(6720, rowTop, 1110, 1095));
        QCOMPARE(geometryTwips(controls(w).famGoTo), QRect(7920, rowTop, 1215, 1095));
        QCOMPARE(geometryTwips(controls(w).famHidden), famHidden);
        QCOMPARE(geometryTwips(controls(w).txtMain), txtMain);
        // Hidden controls are recognised by their place far to the left, not by isVisible(). Only
        // that left edge and the note pane's height are compared, since the other values in the
        // row mean nothing.
        if (cmdBar.x() == -20000) {
            QCOMPARE(geometryTwips(controls(w).cmdBar).x(), -20000);
            QCOMPARE(geometryTwips(controls(w).txtNote).x(), -20000);
            QCOMPARE(geometryTwips(controls(w).txtNote).height(), txtNote.height());
            // Out of the reading area: nothing of them can be seen or clicked.
            QVERIFY(!controls(w).famHidden->rect().intersects(controls(w).cmdBar->geometry()));
            QVERIFY(!controls(w).famHidden->rect().intersects(controls(w).txtNote->geometry()));
        } else {
            QCOMPARE(geometryTwips(controls(w).cmdBar), cmdBar);
            QCOMPARE(geometryTwips(controls(w).txtNote), txtNote);
        }
        // FakeMessages records what the program would have told the reader, so an error raised
        // during layout fails the test even when the geometry came out right.
        QVERIFY(h.messages().shown.isEmpty());
    }

    // The results pane takes its width from the reading area's right, at most half the window;
    // hidden again, the layout is the one without it.
    void resultsPane_data() {
        QTest::addColumn<QSize>("inner"); // inner pixels
        QTest::addColumn<QRect>("famHidden");
        QTest::addColumn<QRect>("famResults");
        // The window is 15000 twips wide and half of that is more than the pane wants, so it gets
        // its full 4500 and the reading area keeps 10500.
        QTest::newRow("wide") << QSize(1000, 400) << QRect(0, 0, 10500, 4805)
                              << QRect(10500, 0, 4500, 4805);
        // Half of 7500 is 3750, less than 4500, so the limit decides and both sides get the same
        // width.
        QTest::newRow("narrow: half the window")
            << QSize(500, 400) << QRect(0, 0, 3750, 4805) << QRect(3750, 0, 3750, 4805);
    }
    void resultsPane() {
        QFETCH(QSize, inner);
        QFETCH(QRect, famHidden);
        QFETCH(QRect, famResults);
        MainHarness h(book());
        MainWindow& w = h.window();
        setInnerSize(w, inner.width(), inner.height());
        // Taken at the final size and before the pane is first shown, as the reference for the
        // last comparison in this test.
        const QList<QRect> without = placesOf(w);
        auto* pane = w.findChild<QGroupBox*>(QStringLiteral("famResults"));
        auto* entry = w.findChild<QAction*>(QStringLiteral("mnuViewResults"));
        QVERIFY(pane && entry);
        QVERIFY(!pane->isVisible());

        entry->trigger();
        QVERIFY(pane->isVisible());
        QVERIFY(entry->isChecked());
        QCOMPARE(geometryTwips(controls(w).famHidden), famHidden);
        QCOMPARE(geometryTwips(pane), famResults);
        const QRect text = geometryTwips(controls(w).txtMain);
        // The text keeps a margin of 50 twips on both sides of the narrowed reading area, so in
        // the wide row it is 10500 - 100 = 10400. The note pane has to follow to the same width.
        QCOMPARE(text.width(), famHidden.width() - 100);
        QCOMPARE(geometryTwips(controls(w).txtNote).width(), text.width());
        // The pane's list lies inside it, below its caption.
        auto* list = pane->findChild<QWidget*>(QStringLiteral("lstResults"));
        QVERIFY(list && pane->rect().contains(list->geometry()));

        entry->trigger();
        QVERIFY(!pane->isVisible());
        QVERIFY(!entry->isChecked());
        QCOMPARE(placesOf(w), without);
    }

    void belowMinimumSnapsBack_data() {
        QTest::addColumn<QSize>("asked"); // outer pixels
        QTest::addColumn<QSize>("outer"); // outer twips afterwards
        // 30 pixels are 450 twips, below the minimum of 1000, so only the width is corrected; the
        // 300 pixels of height are 4500 twips and stay as asked.
        QTest::newRow("too narrow") << QSize(30, 300) << QSize(1000, 4500);
        QTest::newRow("too low") << QSize(400, 20) << QSize(6000, 1000);
        QTest::newRow("both") << QSize(10, 10) << QSize(1000, 1000);
    }
    void belowMinimumSnapsBack() {
        QFETCH(QSize, asked);
        QFETCH(QSize, outer);
        MainHarness h(book());
        MainWindow& w = h.window();
        // The window manager's decoration counts towards the minimum but not towards resize(),
        // which takes the inner size. The difference is subtracted so that the outer size is the
        // one asked for.
        const QSize frame = w.frameGeometry().size() - w.size();
        w.resize(asked - frame);
        QCoreApplication::processEvents();
        // Compared in pixels through the same conversion, because 1000 twips are not a whole
        // number of pixels at 15 twips each.
        QCOMPARE(w.frameGeometry().width(), twipsToPixelsX(outer.width()));
        QCOMPARE(w.frameGeometry().height(), twipsToPixelsY(outer.height()));
        // The layout ran for the size the window ended at.
        QCOMPARE(geometryTwips(controls(w).famMove).y(), w.scaleHeight() - 1095 - 50);
        QVERIFY(h.messages().shown.isEmpty());
    }

    void minimisedChangesNothing() {
        MainHarness h(book());
        MainWindow& w = h.window();
        setInnerSize(w, 600, 400);
        const QList<QRect> before = placesOf(w);
        w.showMinimized();
        // A window manager may carry out a state change later, so the test polls for it. Going on
        // too early would resize a window that is not minimised yet.
        QTRY_VERIFY(w.isMinimized());
        w.resize(500, 300);
        // Both layout functions are called directly, so the check doesn't depend on whether the
        // platform delivers a resize event to a minimised window.
        w.resizeHandling();
        w.layoutMainWindow();
        QCOMPARE(placesOf(w), before);

        // Restoring places everything for the size the window has now.
        w.showNormal();
        QTRY_VERIFY(!w.isMinimized());
        QCoreApplication::processEvents();
        QCOMPARE(geometryTwips(controls(w).famMove).y(), w.scaleHeight() - 1095 - 50);
        // With the results pane hidden the reading area spans the whole client width again.
        QCOMPARE(geometryTwips(controls(w).famHidden).width(), w.scaleWidth());
    }

    void menuBar_data() {
        QTest::addColumn<QString>("menu"); // empty for the bar itself
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("bar") << QString()
                             << QStringList{"mnuMain(0)|&File|",     "mnuMain(1)|&Edit|",
                                            "mnuMain(2)|&View|",     "mnuMain(3)|&Tools|",
                                            "mnuMain(4)|&BookMark|", "mnuMain(5)|&Help|"};
        // The Exit caption carries its own key text after the tab and names two shortcuts, while
        // the last field holds only the first one, as QAction::shortcut() returns just the primary
        // key.
        QTest::newRow("File") << "mnuMain(0)"
                              << QStringList{"mnuOpenBook|&Open Book...|Ctrl+Shift+O",
                                             "mnuOpenBookBar|-|",
                                             "mnuFile(0)|&Print|Ctrl+P",
                                             "mnuFile(1)|-|",
                                             "mnuFile(2)|&Export to Text File|Ctrl+T",
                                             "mnuExportNotes|Export &Notes...|",
                                             "mnuPrintNotes|Print N&otes...|",
                                             "mnuFile(3)|-|",
                                             "mnuRecent(0)|&1 vardel.mdb|",
                                             "mnuRecent(1)|||hidden",
                                             "mnuRecent(2)|||hidden",
                                             "mnuRecent(3)|||hidden",
                                             "mnuRecent(4)|||hidden",
                                             "mnuRecentBar|-|",
                                             "mnuFile(4)|E&xit\tCtrl+X, Ctrl+Q|Ctrl+X"};
        QTest::newRow("Edit") << "mnuMain(1)" << QStringList{"mnuEdit(0)|&Copy|Ctrl+C"};
        QTest::newRow("View") << "mnuMain(2)"
                              << QStringList{"mnuView(0)|&This text in new window...|Ctrl+N",
                                             "mnuView(1)|&Headers Index...|Ctrl+H",
                                             "mnuView(2)|&Note Window||checked",
                                             "mnuViewResults|&Results|Ctrl+R",
                                             "mnuView(3)|-|",
                                             "mnuView(4)|&Sections per page|",
                                             "mnuView(5)|&Font Size|",
                                             "mnuViewFullScreen|&Full Screen|F11",
                                             "|-|",
                                             "mnuViewBack|&Back|Alt+Left",
                                             "mnuViewForward|&Forward|Alt+Right"};
        QStringList para;
        // A single arg() fills all three places, so n = 4 gives "mnuPara(4)|4|Shift+F4", and that
        // entry alone is expected to be checked at the start. Ten sections stand outside the loop
        // because their key is Shift+F11, not Shift+F10.
        for (int n = 1; n <= 9; ++n)
            para << QStringLiteral("mnuPara(%1)|%1|Shift+F%1").arg(n) +
                        (n == 4 ? QStringLiteral("|checked") : QString());
        para << QStringLiteral("mnuPara(10)|10|Shift+F11");
        QTest::newRow("Sections per page") << "mnuView(4)" << para;
        QTest::newRow("Font Size")
            << "mnuView(5)"
            << QStringList{"mnuFont(0)|&Small|", "mnuFont(1)|&Medium|", "mnuFont(2)|&Large|",
                           "mnuFont(3)|&Extra Large|", "mnuFont(4)|&Really too large|"};
        QTest::newRow("Tools") << "mnuMain(3)"
                               << QStringList{"mnuTools(1)|&Options...|Ctrl+O",
                                              "mnuTools(2)|-|",
                                              "mnuTools(3)|&Find Your Note...|Ctrl+Y",
                                              "mnuTools(4)|&Goto Page...|F5",
                                              "mnuTools(5)|-|",
                                              "mnuTools(6)|&Feast Preparation Wizard...|"};
        QStringList bookmarks{"mnuBookMark(0)|&Add Bookmark|Ctrl+A",
                              "mnuBookMark(1)|&Edit/Remove BookMarks|", "mnuBookMark(2)|-|"};
        // Nine places, 3 to 11, are there from the start but hidden and without a caption while
        // there are no bookmarks.
        for (int i = 3; i <= 11; ++i)
            bookmarks << QStringLiteral("mnuBookMark(%1)|||hidden").arg(i);
        QTest::newRow("BookMark") << "mnuMain(4)" << bookmarks;
        QTest::newRow("Help") << "mnuMain(5)"
                              << QStringList{"mnuHelpContents|&Contents|F1", "|-|",
                                             "mnuHelp(0)|Other Sarethi Software you can get!|",
                                             "mnuHelp(1)|-|", "mnuHelp(2)|&About...|"};
    }
    // View, Full Screen (F11) and back: the entry, the window and the setting kept at exit go
    // together, also when the window manager changes the state. (The next start opening in
    // full screen is the end-to-end case's.)
    void fullScreen() {
        {
            MainHarness h(book());
            MainWindow& w = h.window();
            auto* entry = w.findChild<QAction*>(QStringLiteral("mnuViewFullScreen"));
            QVERIFY(entry);
            QVERIFY(!entry->isChecked());
            QVERIFY(!w.isFullScreen());
            // The key is sent to the window, which tests the shortcut; leaving full screen goes
            // through the entry itself, so both ways in are covered.
            QTest::keyClick(&w, Qt::Key_F11);
            QTRY_VERIFY(w.isFullScreen());
            QVERIFY(entry->isChecked());
            QVERIFY(mod().display.fullScreen);
            entry->trigger();
            QTRY_VERIFY(!w.isFullScreen());
            QVERIFY(!entry->isChecked());
            QVERIFY(!mod().display.fullScreen);
            w.showFullScreen(); // as a window manager's own key would
            QTRY_VERIFY(entry->isChecked());
            QVERIFY(mod().display.fullScreen);
        }
    }

    void menuBar() {
        QFETCH(QString, menu);
        QFETCH(QStringList, entries);
        MainHarness h(book());
        // The cast gives both branches a common type, since neither QMenuBar* nor QMenu* converts
        // to the other. Both are widgets, and actions() lists their entries in display order.
        QWidget* owner = menu.isEmpty() ? static_cast<QWidget*>(h.window().findChild<QMenuBar*>())
                                        : h.window().findChild<QMenu*>(menu);
        QVERIFY(owner);
        QStringList actual;
        for (const QAction* a : owner->actions())
            actual << describe(a);
        QCOMPARE(actual, entries);
    }

    void noteWindowEntryToggles() {
        std::vector<Row> rows = book();
        // Only the last row gets a note, so its text can appear in the pane only after the cursor
        // has moved there.
        rows.back().note = QStringLiteral("Last note");
        MainHarness h(rows);
        MainWindow& w = h.window();
        setInnerSize(w, 600, 400);
        controls(w).mnuView[2]->trigger();
        QVERIFY(!mod().display.viewNote);
        QVERIFY(!controls(w).mnuView[2]->isChecked());
        QCOMPARE(geometryTwips(controls(w).txtNote).x(), -20000);
        QCOMPARE(geometryTwips(controls(w).cmdBar).x(), -20000);
        QCOMPARE(geometryTwips(controls(w).txtMain).height(), 4580);
        // The pane stays bound while hidden: it follows the cursor.
        h.cursor().moveLast();
        QCOMPARE(controls(w).txtNote->text(), QStringLiteral("Last note"));

        // Changed while the pane is hidden, so showing it again has to use the new height: the
        // pane starts at 4730 - 900 = 3830, the bar at 3635, and the text shrinks to 3635 - 150 =
        // 3485.
        mod().display.noteHeight = 900;
        controls(w).mnuView[2]->trigger();
        QVERIFY(mod().display.viewNote);
        QVERIFY(controls(w).mnuView[2]->isChecked());
        QCOMPARE(geometryTwips(controls(w).txtMain), QRect(50, 150, 8900, 3485));
        QCOMPARE(geometryTwips(controls(w).cmdBar), QRect(50, 3635, 8900, 195));
        QCOMPARE(geometryTwips(controls(w).txtNote), QRect(50, 3830, 8900, 900));
    }

    void findYourNoteShowsThePaneFirst_data() {
        QTest::addColumn<bool>("paneShown");
        // The row with the pane already shown matters as much as the other: an entry that merely
        // toggled the pane would hide it there.
        QTest::newRow("pane hidden") << false;
        QTest::newRow("pane shown") << true;
    }
    void findYourNoteShowsThePaneFirst() {
        QFETCH(bool, paneShown);
        MainHarness h(book());
        MainWindow& w = h.window();
        if (!paneShown)
            controls(w).mnuView[2]->trigger();
        QCOMPARE(mod().display.viewNote, paneShown);
        controls(w).mnuTools[3]->trigger();
        QVERIFY(mod().display.viewNote);
        QVERIFY(controls(w).mnuView[2]->isChecked());
        // A left edge of 50 is the normal margin, so pane and bar are back in the reading area and
        // not at -20000.
        QCOMPARE(geometryTwips(controls(w).txtNote).x(), 50);
        QCOMPARE(geometryTwips(controls(w).cmdBar).x(), 50);
    }

    // The menu's keys work while a text box has the focus, and the box does not act on them.
    void menuShortcutsWinOverTextBoxes_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("entry"); // empty: no entry at all
        const auto ctrl = [](Qt::Key k) { return QKeySequence(Qt::CTRL | k); };
        const auto shift = [](Qt::Key k) { return QKeySequence(Qt::SHIFT | k); };
        QTest::newRow("Copy in the note pane") << "txtNote" << ctrl(Qt::Key_C) << "mnuEdit(0)";
        QTest::newRow("Exit in the note pane") << "txtNote" << ctrl(Qt::Key_X) << "mnuFile(4)";
        QTest::newRow("Add Bookmark in the note pane")
            << "txtNote" << ctrl(Qt::Key_A) << "mnuBookMark(0)";
        QTest::newRow("Copy in the page text") << "txtMain" << ctrl(Qt::Key_C) << "mnuEdit(0)";
        QTest::newRow("Exit in the find box") << "txtFind" << ctrl(Qt::Key_X) << "mnuFile(4)";
        QTest::newRow("Add Bookmark in the find box")
            << "txtFind" << ctrl(Qt::Key_A) << "mnuBookMark(0)";
        QTest::newRow("ten sections") << "txtNote" << shift(Qt::Key_F11) << "mnuPara(10)";
        QTest::newRow("nine sections") << "txtMain" << shift(Qt::Key_F9) << "mnuPara(9)";
        // F10 is the gap in the section keys. The row makes sure that it fires no entry, neither
        // that for nine sections nor that for ten.
        QTest::newRow("Shift+F10 does nothing") << "txtNote" << shift(Qt::Key_F10) << QString();
    }
    void menuShortcutsWinOverTextBoxes() {
        QFETCH(QString, box);
        QFETCH(QKeySequence, key);
        QFETCH(QString, entry);
        MainHarness h(book());
        MainWindow& w = h.window();
        // Only the routing of the key is under test: the entries' own work is cut off.
        QStringList fired;
        // With null for receiver and method, disconnect() drops everything attached to the signal,
        // so Exit cannot close the window in mid-test. Each action then only records its name,
        // which also shows when one key fires two entries.
        for (QAction* action : w.findChildren<QAction*>()) {
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this,
                    [&fired, action] { fired << action->objectName(); });
        }
        controls(w).txtNote->setPlainText(QStringLiteral("Some note"));
        controls(w).txtFind->setText(QStringLiteral("some words"));
        w.activateWindow();
        // Qt matches window shortcuts only in the active window. Without this wait a key could
        // reach the box with no entry firing, and the test would fail for the wrong reason.
        QVERIFY(QTest::qWaitFor([&w] { return w.isActiveWindow(); }, 2000));
        QWidget* target = w.findChild<QWidget*>(box);
        QVERIFY(target);
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
        // The page text and the note pane are one class and the find box may be another, so both
        // casts are tried and the small lambdas below hide which one succeeded.
        auto* text = qobject_cast<TextBox*>(target);
        auto* line = qobject_cast<LineBox*>(target);
        QVERIFY(text || line);
        const auto contents = [&] { return text ? text->text() : line->text(); };
        const auto selected = [&] { return text ? text->selLength() : line->selLength(); };
        // Four selected characters give the box something to act on. Had it handled the key
        // itself, Ctrl+X would cut "Some" from "Some note" and Ctrl+A would raise the selection
        // from 4 to 9.
        text ? text->select(0, 4) : line->select(0, 4);
        const QString before = contents();

        QTest::keySequence(target, key);
        // The whole list is compared, so exactly one entry must fire, and exactly once, or none at
        // all where the row names no entry.
        QCOMPARE(fired, entry.isEmpty() ? QStringList() : QStringList{entry});
        QCOMPARE(contents(), before);
        QCOMPARE(selected(), 4);
    }
};

// The class is declared in a .cpp file, so the code moc generates for Q_OBJECT has to be included
// here, after the class definition it refers to.
ORV_TEST_MAIN(TestLayout)
#include "tst_layout.moc"
