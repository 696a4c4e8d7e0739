// The note pane: notes stored whenever the reader leaves the section, never stored empty, kept
// when they cannot be written; the splitter bar; hiding the pane.
#include "base/Module.h"
#include "book/DataControl.h"
#include "support/MainHarness.h"
#include "support/TestMain.h"
#include "support/WriteLock.h"
#include "ui/MouseButton.h"
#include "ui/TextBox.h"
#include "ui/Twips.h"

#include <functional>
#include <QGroupBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QToolButton>

using namespace orv;
using namespace orv::test;

namespace {

// Drives a whole main window over a small fixture book and checks the note pane from outside:
// through its widgets, the notes in the stored book and the messages shown. Each test starts its
// own MainHarness on the rows built here, where only IDs 1 and 5 carry a note. Moving the cursor
// or clicking a control makes the window store the old note and load the next one. Splitter and
// hiding tests compare widget geometry in twips with the settings held in mod().
std::vector<Row> noteBook() {
    std::vector<Row> rows = BookFixture::simpleRows(12, 2, 4);
    rows[0].note = QStringLiteral("First note");
    rows[4].note = QStringLiteral("Fifth note");
    return rows;
}

// Delivers the event synchronously, so the widget's handler has finished when this returns and the
// caller can check at once. As Qt reports it, `button` is the one that caused the event and
// `buttons` are those still down: a drag is NoButton with LeftButton held, a release is LeftButton
// with none held.
void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

} // namespace

// Qt Test runs each private slot as a test, and one with a matching _data slot once per row. As
// the harness is built inside the test body, a row never sees notes typed or stored by the row
// before.
class TestNotePane : public QObject {
    Q_OBJECT

private slots:
    void paneFollowsTheFirstSection() {
        MainHarness h(noteBook());
        QCOMPARE(controls(h.window()).txtNote->text(), QStringLiteral("First note"));
        h.cursor().findFirst(QStringLiteral("ID = 5"));
        QCOMPARE(controls(h.window()).txtNote->text(), QStringLiteral("Fifth note"));
        // A Null note has to clear the pane; otherwise the text of section 5 would still stand
        // there and could be stored for section 2.
        h.cursor().findFirst(QStringLiteral("ID = 2")); // Null note
        QCOMPARE(controls(h.window()).txtNote->text(), QString());
    }

    // Every way of leaving the section stores the note typed for it.
    void typedNoteIsStoredOnLeaving_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("page turn") << 0;
        QTest::newRow("jump to a section") << 1;
        QTest::newRow("find") << 2;
        QTest::newRow("sections per page") << 3;
        QTest::newRow("last arrow") << 4;
    }
    void typedNoteIsStoredOnLeaving() {
        QFETCH(int, how);
        MainHarness h(noteBook());
        // With everything selected, the first key replaces "First note", so the stored text must
        // equal the typed words exactly.
        controls(h.window()).txtNote->selectAll();
        QTest::keyClicks(controls(h.window()).txtNote, QStringLiteral("Typed by hand"));
        switch (how) {
        case 0:
            controls(h.window()).datMain->findChild<QToolButton*>(QStringLiteral("next"))->click();
            break;
        case 1:
            h.cursor().findFirst(QStringLiteral("ROMAN = '3'"));
            break;
        case 2:
            // The text to find belongs to another section, so a successful find has to leave
            // section 1.
            controls(h.window()).txtFind->setText(QStringLiteral("Section 7"));
            controls(h.window()).cmdFind[2]->click();
            break;
        case 3:
            controls(h.window()).mnuPara[2]->trigger();
            break;
        case 4:
            controls(h.window()).datMain->findChild<QToolButton*>(QStringLiteral("last"))->click();
            break;
        }
        // Read from the stored book, not from the pane. Coming back to ID 1 afterwards also proves
        // that the window's own copy of the record took the new note.
        QCOMPARE(h.book().storedNote(1).toString(), QStringLiteral("Typed by hand"));
        QVERIFY(h.messages().shown.isEmpty());
        h.cursor().findFirst(QStringLiteral("ID = 1"));
        QCOMPARE(controls(h.window()).txtNote->text(), QStringLiteral("Typed by hand"));
    }

    // Tab leaves the note pane for the next control; it never types a tab into the note.
    void tabLeavesTheNoteAlone() {
        MainHarness h(noteBook());
        TextBox* note = controls(h.window()).txtNote;
        note->setFocus();
        // Waits until the focus has really arrived. Without it the last check, that the focus is
        // gone, would pass even if Tab did nothing.
        QTRY_VERIFY(note->hasFocus());
        QTest::keyClick(note, Qt::Key_Tab);
        QCOMPARE(note->text(), QStringLiteral("First note"));
        QVERIFY(!note->isChanged());
        QVERIFY(!note->hasFocus());
    }

    // Section 2 is entered and left without typing. Its note must stay Null, so merely passing
    // through may not turn it into an empty or blank string.
    void untouchedNotesAreNotWritten() {
        MainHarness h(noteBook());
        h.cursor().findFirst(QStringLiteral("ID = 2"));
        h.cursor().findFirst(QStringLiteral("ID = 3"));
        QVERIFY(h.book().storedNote(2).isNull());
        QCOMPARE(h.book().storedNote(1).toString(), QStringLiteral("First note"));
    }

    void emptyNoteIsStoredAsOneBlank_data() {
        QTest::addColumn<bool>("byPointer");
        QTest::newRow("pointer crosses an empty pane") << true;
        QTest::newRow("emptied note loses the focus") << false;
    }
    // Either way the pane itself fills in the blank before the section is left, so leaving it has
    // one space to store. The pointer row works on ID 2, the focus row on ID 1.
    void emptyNoteIsStoredAsOneBlank() {
        QFETCH(bool, byPointer);
        MainHarness h(noteBook());
        TextBox* note = controls(h.window()).txtNote;
        if (byPointer) {
            h.cursor().findFirst(QStringLiteral("ID = 2")); // Null note
            // Sent to the viewport, because a Qt scroll area receives its mouse events there and
            // not on the outer widget.
            sendMouse(note->viewport(), QEvent::MouseMove, QPoint(5, 5), Qt::NoButton,
                      Qt::NoButton);
        } else {
            note->setFocus();
            note->selectAll();
            QTest::keyClick(note, Qt::Key_Delete);
            QCOMPARE(note->text(), QString());
            controls(h.window()).txtMain->setFocus();
            QCoreApplication::processEvents();
        }
        QCOMPARE(note->text(), QStringLiteral(" "));
        // Taken before the click, since "next" moves the cursor and current() would then name the
        // following section.
        const int id = h.cursor().current()->id;
        controls(h.window()).datMain->findChild<QToolButton*>(QStringLiteral("next"))->click();
        QCOMPARE(h.book().storedNote(id).toString(), QStringLiteral(" "));
    }

    // A failed write has to cancel the move that caused it, or the typed text would be lost with
    // the pane's reload. The note then stays pending, and the next attempt stores it.
    void unwritableNoteStaysAndIsRetried() {
        MainHarness h(noteBook());
        controls(h.window()).txtNote->setPlainText(QStringLiteral("Keep me"));
        auto* next = controls(h.window()).datMain->findChild<QToolButton*>(QStringLiteral("next"));
        {
            // Held for this block only, so the click on "next" further down meets an unlocked
            // book.
            WriteLock lock(h.book().path());
            next->click();
            // One report per attempt, the page and the note where they were.
            QCOMPARE(h.messages().shown.size(), 1);
            QCOMPARE(h.messages().shown[0].icon, Messages::Icon::Exclamation);
            QVERIFY(
                h.messages().shown[0].text.startsWith(QStringLiteral("Your note was not saved.")));
            QVERIFY(h.messages().shown[0].text.contains(QStringLiteral("lock")));
            QCOMPARE(h.cursor().current()->id, 1);
            QCOMPARE(controls(h.window()).txtNote->text(), QStringLiteral("Keep me"));
            QVERIFY(h.pageText().startsWith(QStringLiteral("Section 1 text.")));

            // A page seek is one attempt too: one report, no further pages tried.
            h.messages().clear();
            // Changing the sections per page also has to store the note first, so it fails in the
            // same way and the page keeps its old number of sections.
            controls(h.window()).mnuPara[2]->trigger();
            QCOMPARE(h.messages().shown.size(), 1);
            QCOMPARE(h.pageText().count(QStringLiteral("\r\n\r\n")), 2);
            QCOMPARE(controls(h.window()).txtNote->text(), QStringLiteral("Keep me"));
        }
        QCOMPARE(h.book().storedNote(1).toString(), QStringLiteral("First note"));
        // Cleared so that the check after the retry sees only what the retry itself reports.
        h.messages().clear();
        next->click();
        QVERIFY(h.messages().shown.isEmpty());
        QCOMPARE(h.book().storedNote(1).toString(), QStringLiteral("Keep me"));
        QCOMPARE(h.cursor().current()->id, 2);
    }

    void splitterLimits_data() {
        QTest::addColumn<int>("dragTwips");
        QTest::addColumn<QString>("expect"); // "min", "max" or "free"
        QTest::newRow("far upwards") << -100000 << "max";
        QTest::newRow("below the reading area") << 100000 << "min";
        QTest::newRow("a little") << -300 << "free";
    }
    // Moving the bar and applying the height are separate steps: a move with the left button held
    // shifts only the bar, and the release turns the bar's place into noteHeight, kept between 500
    // and the height of famHidden less 500.
    void splitterLimits() {
        QFETCH(int, dragTwips);
        QFETCH(QString, expect);
        MainHarness h(noteBook());
        MainWindow& w = h.window();
        w.resize(1000, 700);
        QCoreApplication::processEvents();
        // All measured before the drag, because the release lays the window out again and the
        // expected height is worked out from the old places.
        const int barTop = geometryTwips(controls(w).cmdBar).y();
        const int hidden = geometryTwips(controls(w).famHidden).height();
        const int mainTop = geometryTwips(controls(w).txtMain).y();
        const QRect notePlace = geometryTwips(controls(w).txtNote);
        // Mouse positions are whole pixels, so the expected height uses dy converted back to
        // twips, not dragTwips. At 96 dpi, with 15 twips to a pixel, -300 twips is 20 pixels
        // upwards.
        const int dy = twipsToPixelsY(dragTwips);
        sendMouse(controls(w).cmdBar, QEvent::MouseMove, QPoint(5, dy), Qt::NoButton,
                  Qt::LeftButton);
        // While dragging only the bar moves.
        QCOMPARE(geometryTwips(controls(w).txtNote), notePlace);
        QVERIFY(geometryTwips(controls(w).cmdBar).y() != barTop);
        // The release point plays no part in the height; the bar's last dragged place decides it.
        sendMouse(controls(w).cmdBar, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton,
                  Qt::NoButton);
        // A bar moved up makes the note taller. With famHidden 9000 high, txtMain at 100, the bar
        // at 6000 and a drag of -300, the free case gives 9000 - 100 - 5700 = 3200.
        const int height = mod().display.noteHeight;
        if (expect == QLatin1String("max"))
            QCOMPARE(height, hidden - 500);
        else if (expect == QLatin1String("min"))
            QCOMPARE(height, 500);
        else
            QCOMPARE(height, hidden - mainTop - (barTop + pixelsToTwipsY(dy)));
        // The layout followed the new height, and the caret is in the note.
        QCOMPARE(geometryTwips(controls(w).txtNote).height(), height);
        QCOMPARE(QApplication::focusWidget(), controls(w).txtNote);
    }

    void splitterIgnoresOtherButtons() {
        MainHarness h(noteBook());
        MainWindow& w = h.window();
        const QRect bar = geometryTwips(controls(w).cmdBar);
        // Kept as qint16, the type of noteHeight, since QCOMPARE wants both sides of one type.
        const qint16 height = mod().display.noteHeight;
        sendMouse(controls(w).cmdBar, QEvent::MouseMove, QPoint(5, -40), Qt::NoButton,
                  Qt::NoButton);
        sendMouse(controls(w).cmdBar, QEvent::MouseMove, QPoint(5, -40), Qt::NoButton,
                  Qt::RightButton);
        QCOMPARE(geometryTwips(controls(w).cmdBar), bar);
        QCOMPARE(controls(w).cmdBar->cursor().shape(), Qt::SizeVerCursor);
        // Puts the focus elsewhere first, so finding it in the note afterwards shows that the
        // release moved it there, even with the right button and an unchanged height.
        controls(w).txtMain->setFocus();
        sendMouse(controls(w).cmdBar, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::RightButton,
                  Qt::NoButton);
        QCOMPARE(mod().display.noteHeight, height);
        QCOMPARE(QApplication::focusWidget(), controls(w).txtNote);
    }

    // Hiding moves the pane and the bar to x = -20000 instead of dropping them, so the note still
    // loads with each section. The pane must therefore leave the Tab order as well, and take its
    // focus policy back when shown again.
    void hiddenPaneStillFollowsTheCursor() {
        MainHarness h(noteBook());
        MainWindow& w = h.window();
        controls(w).mnuView[2]->trigger();
        QVERIFY(!mod().display.viewNote);
        QVERIFY(!controls(w).mnuView[2]->isChecked());
        QCOMPARE(geometryTwips(controls(w).txtNote).x(), -20000);
        QCOMPARE(geometryTwips(controls(w).cmdBar).x(), -20000);
        h.cursor().findFirst(QStringLiteral("ID = 5"));
        QCOMPARE(controls(w).txtNote->text(), QStringLiteral("Fifth note"));
        // Keys cannot reach the pane out of view.
        controls(w).txtMain->setFocus();
        // Each Tab goes to whichever widget has the focus at that moment, so the loop walks the
        // window's focus chain and checks every stop before moving on.
        for (int i = 0; i < 20; ++i) {
            QVERIFY(QApplication::focusWidget() != controls(w).txtNote);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        controls(w).mnuView[2]->trigger();
        QVERIFY(mod().display.viewNote);
        QCOMPARE(geometryTwips(controls(w).txtNote).x(), geometryTwips(controls(w).txtMain).x());
        QCOMPARE(geometryTwips(controls(w).txtNote).height(), int(mod().display.noteHeight));
        QCOMPARE(controls(w).txtNote->focusPolicy(), Qt::StrongFocus);
    }
};

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included here,
// after the class, for the test to link.
ORV_TEST_MAIN(TestNotePane)
#include "tst_notepane.moc"
