// Moving through the book by the page scroll bar, the section list and the go-to-page dialog.
#include "base/Module.h"
#include "book/DataControl.h"
#include "book/GotoDialog.h"
#include "support/MainHarness.h"
#include "support/TestMain.h"
#include "support/WriteLock.h"
#include "ui/TextBox.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace orv;
using namespace orv::test;

namespace {

// Pages 3, 4, 6, 7, 9 to 11, 13 to 29 and 31 to 99 begin no section; the last section begins on
// page 100, well before the book's last page, 116.
std::vector<Row> pagedBook() {
    // Each row is id, page, section label and text. Pages 5 and 30 begin two sections each, so a
    // seek must choose the first of them, and the gaps after 12 and 30 are wide enough for a seek
    // to find nothing. Only "Three." and "Four." contain an r, which narrowToPageFive() relies on.
    return {
        {1, 1, QStringLiteral("1"), QStringLiteral("One.")},
        {2, 2, QStringLiteral("1"), QStringLiteral("Two.")},
        {3, 5, QStringLiteral("2"), QStringLiteral("Three.")},
        {4, 5, QStringLiteral("2"), QStringLiteral("Four.")},
        {5, 8, QStringLiteral("3"), QStringLiteral("Five.")},
        {6, 12, QStringLiteral("3"), QStringLiteral("Six.")},
        {7, 30, QStringLiteral("4"), QStringLiteral("Seven.")},
        {8, 30, QStringLiteral("4"), QStringLiteral("Eight.")},
        {9, 100, QStringLiteral("5"), QStringLiteral("Nine.")},
    };
}

// The reader's starting place in most cases: section 5, on page 8.
void startAtFive(MainHarness& h) {
    // Moves the cursor directly, past the controls under test. Messages are cleared last, so a
    // test that follows sees just what its own step brings up.
    h.cursor().findFirst(QStringLiteral("ID = 5"));
    QCOMPARE(h.cursor().current()->id, 5);
    h.messages().clear();
}

// A query for "r" selects sections 3 and 4, both on page 5, and leaves the reader on 3.
void narrowToPageFive(MainHarness& h) {
    // A failing check here returns from this helper and not from the test that called it; the test
    // is marked as failed but goes on.
    QVERIFY(h.runQuery({QStringLiteral("r")}));
    QCOMPARE(h.cursor().recordCount(), 2);
    QCOMPARE(h.cursor().current()->id, 3);
    h.messages().clear();
}

// Goes through the menu entry, as a reader would, and then asks the navigation part for its
// dialog. The result is null if none is open. Tests that close the dialog hold it in a QPointer,
// because it is deleted afterwards and a plain pointer would dangle.
GotoDialog* openDialog(MainHarness& h) {
    controls(h.window()).mnuTools[4]->trigger();
    return qobject_cast<GotoDialog*>(part<NavigationPart>(h.window()).gotoDialog());
}

// The window the program itself counts as active, not only the one the window system does.
bool becomesActive(QWidget* window) {
    // Activation arrives through the event loop, so this waits for it, at most two seconds, and
    // returns false if it does not come.
    return QTest::qWaitFor([window] { return window->isActiveWindow(); }, 2000);
}

const QString rangeMessage = QStringLiteral("Please enter or choose a number between 1 and 116");

} // namespace

// Each test builds its own MainHarness, so no place, query, flag or message passes from one row to
// the next.
class TestNavigation : public QObject {
    Q_OBJECT

private slots:
    void scrollBarSeeksPage_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("id"); // the first section shown afterwards
        // Sections 7 and 8 both begin on page 30; the first is the one to show.
        QTest::newRow("page begins a section") << 30 << 7;
        QTest::newRow("page inside a section: the next page that begins one") << 3 << 3;
        QTest::newRow("three pages on") << 9 << 6;
        // The seek tries the page asked for and up to ten after it: 20 + 10 = 30 is just reached.
        // The next row starts at 19 and would need an eleventh step, so the reader stays on
        // section 5.
        QTest::newRow("ten pages on") << 20 << 7;
        QTest::newRow("eleven pages on: the view stays") << 19 << 5;
        QTest::newRow("last section's page") << 100 << 9;
        // The bar runs to the book's last page, but after page 100 nothing begins, so the seek
        // ends without a hit.
        QTest::newRow("last pages, no further section") << 116 << 5;
    }
    void scrollBarSeeksPage() {
        QFETCH(int, value);
        QFETCH(int, id);
        MainHarness h(pagedBook());
        QCOMPARE(controls(h.window()).hsbMain->maximum(), 116);
        startAtFive(h);
        // Kept to show that a seek without a hit leaves the text as it was, not just the cursor.
        const QString before = h.pageText();
        controls(h.window()).hsbMain->setValue(value);
        QCOMPARE(h.cursor().current()->id, id);
        if (id == 5)
            QCOMPARE(h.pageText(), before);
        else
            QVERIFY(h.pageText().startsWith(h.cursor().current()->bodyText()));
        // Finding nothing is no error and brings up no message. The flag must be down again after
        // a hit and after a miss alike.
        QVERIFY(h.messages().shown.isEmpty());
        QVERIFY(!h.window().pageFlags().seekingPage);
        QVERIFY(controls(h.window()).cmdLocate->isHidden());
    }

    void arrowsOfTheScrollBar() {
        MainHarness h(pagedBook());
        controls(h.window()).hsbMain->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(h.cursor().current()->id, 2);
        // From page 2 a page step of five leads to 7, where nothing begins, so the seek goes on to
        // section 5 on page 8.
        controls(h.window()).hsbMain->triggerAction(QAbstractSlider::SliderPageStepAdd); // page 7
        QCOMPARE(h.cursor().current()->id, 5);
    }

    void tagFollowsTheDraggedThumb_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("left");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("id"); // shown after the thumb is let go
        // 1380 wide: left = 1380 x 1.15 x value / 116 + 3570, the frame's left.
        QTest::newRow("page 40") << 40 << 4117 << "Page  40" << 2;
        // 1380 x 1.15 = 1587, and at page 116 the whole of it is added: 1587 + 3570 = 5157. Page 1
        // adds 1587 / 116 = 13.68, giving 3583.68, for which 3584 is expected: the nearest whole
        // number, not the one below.
        QTest::newRow("right end") << 116 << 5157 << "Page  116" << 2;
        QTest::newRow("page 1") << 1 << 3584 << "Page  1" << 1;
    }
    void tagFollowsTheDraggedThumb() {
        QFETCH(int, value);
        QFETCH(int, left);
        QFETCH(QString, caption);
        QFETCH(int, id);
        MainHarness h(pagedBook());
        MainWindow& w = h.window();
        // Starts on page 2 so that page 1 is a real move in the last row. From page 40 and from
        // 116 no section begins within ten pages, so those rows end where they started.
        controls(w).hsbMain->setValue(2);
        QCOMPARE(h.cursor().current()->id, 2);
        QVERIFY(controls(w).cmdLocate->isHidden());

        // With the slider marked as down, the bar takes the new position as a drag and emits
        // sliderMoved, as it does under the mouse.
        controls(w).hsbMain->setSliderDown(true);
        controls(w).hsbMain->setSliderPosition(value);
        QVERIFY(controls(w).cmdLocate->isVisible());
        QCOMPARE(controls(w).cmdLocate->text(), caption);
        const QRect tag = geometryTwips(controls(w).cmdLocate);
        // Measured in twips, the unit the expected places are given in, and not in pixels.
        QCOMPARE(tag.x(), left);
        // Above the bar: the frame's top + the bar's top in it - the tag's height + 20.
        QCOMPARE(tag.y(), geometryTwips(controls(w).famMove).y() + 735 - 330 + 20);
        QCOMPARE(tag.size(), QSize(1380, 330));
        QCOMPARE(h.cursor().current()->id, 2); // nothing is sought while the thumb moves

        // Letting go seeks the page and puts the tag away.
        controls(w).hsbMain->setSliderDown(false);
        QVERIFY(controls(w).cmdLocate->isHidden());
        QCOMPARE(h.cursor().current()->id, id);
        QVERIFY(!h.window().pageFlags().seekingPage);
    }

    // The thumb is back on page 1 before it is let go, so the release brings no change of value.
    // The tag has to go away all the same, which it would not if it were hidden only when a page
    // is sought.
    void dragBackToTheStartPutsTheTagAway() {
        MainHarness h(pagedBook());
        MainWindow& w = h.window();
        controls(w).hsbMain->setSliderDown(true);
        controls(w).hsbMain->setSliderPosition(50);
        controls(w).hsbMain->setSliderPosition(1);
        QVERIFY(controls(w).cmdLocate->isVisible());
        controls(w).hsbMain->setSliderDown(false);
        QVERIFY(controls(w).cmdLocate->isHidden());
        QCOMPARE(h.cursor().current()->id, 1);
    }

    void scrollBarRefusesUnderAQuery() {
        MainHarness h(pagedBook());
        narrowToPageFive(h);
        // Taken after the query, to show that the refusal leaves the selection as it is and does
        // not widen it to the whole book.
        const QString selection = h.cursor().recordSource();
        // Page 30 begins section 7, which is outside the selection. The reader gets the message
        // and stays on section 3.
        controls(h.window()).hsbMain->setValue(30);
        QCOMPARE(h.messages().texts(),
                 QStringList{QStringLiteral("Please press the UnQuery button to return all the "
                                            "paragraphs back before using this tool.")});
        QCOMPARE(h.messages().shown.first().icon, Messages::Icon::Information);
        QCOMPARE(h.cursor().current()->id, 3);
        QCOMPARE(h.cursor().recordSource(), selection);
        QVERIFY(!h.window().pageFlags().seekingPage);
    }

    // A note that cannot be stored keeps the cursor where it is; the reader hears of it once,
    // not once for every page tried.
    void unsavableNoteStopsTheSeek() {
        MainHarness h(pagedBook());
        // The note is changed before the lock is taken. Leaving the section then has something to
        // save, and the save fails because the lock holds the book's file.
        controls(h.window()).txtNote->setPlainText(QStringLiteral("Keep me"));
        WriteLock lock(h.book().path());
        // Without the lock the note would be stored and the seek would succeed, so the checks
        // below would test something else.
        QVERIFY(lock.held());

        // Page 3 begins nothing, 5 and 8 and 12 would each be a hit.
        controls(h.window()).hsbMain->setValue(3);
        // From page 3 the seek reaches as far as 13. One that went on after the first failure
        // would try to leave again at pages 5, 8 and 12 and complain each time.
        QCOMPARE(h.messages().shown.size(), 1);
        QVERIFY(
            h.messages().shown.first().text.startsWith(QStringLiteral("Your note was not saved.")));
        QCOMPARE(h.cursor().current()->id, 1);
        QVERIFY(!h.window().pageFlags().seekingPage);
    }

    void sectionList_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("query");
        QTest::addColumn<bool>("syncing");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        // Stands in the rows that expect no message; sectionList() compares the icon just where
        // there is a message.
        const int none = static_cast<int>(Messages::Icon::None);
        QTest::newRow("label's first section") << "4" << false << false << 7 << QString() << none;
        // The label can be picked from the list although no section of pagedBook() carries it.
        QTest::newRow("label no section holds")
            << "7" << false << false << 5 << "No more text found with your attributes."
            << static_cast<int>(Messages::Icon::Information);
        QTest::newRow("during a query")
            << "4" << true << false << 3
            << "You can't use this tool in a query. Press the UnQuery button if need be."
            << static_cast<int>(Messages::Icon::Exclamation);
        // With the flag up, a change in the list is the program following the reader, so it must
        // not set off a find: neither the place nor the messages change.
        QTest::newRow("while the list is being synchronised")
            << "4" << false << true << 5 << QString() << none;
    }
    void sectionList() {
        QFETCH(QString, label);
        QFETCH(bool, query);
        QFETCH(bool, syncing);
        QFETCH(int, id);
        QFETCH(QString, message);
        QFETCH(int, icon);
        MainHarness h(pagedBook());
        if (query)
            narrowToPageFive(h);
        else
            startAtFive(h);
        h.messages().clear();
        // Set after the reader has been placed, so that it is up during the choice below and
        // nothing before it.
        h.window().pageFlags().syncingSection = syncing;
        // The reader picks the label from the list by typing it.
        QComboBox* list = controls(h.window()).cmbGoto;
        // Typing in the list counts as the reader's own choice, for which Qt emits activated.
        // setCurrentIndex() would not do that.
        QTest::keyClicks(list, label);
        QCOMPARE(list->currentText(), label);
        QCOMPARE(h.cursor().current()->id, id);
        QCOMPARE(h.messages().texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty())
            QCOMPARE(static_cast<int>(h.messages().shown.first().icon), icon);
    }

    void loadSelectsTheFirstLabelWithoutAFind() {
        MainHarness h(pagedBook(), false);
        // The window is shown only further down, so the checks up to there see what loading alone
        // has left.
        QVERIFY(h.loaded());
        // pagedBook() uses five labels, so the 19 entries are not gathered from its sections.
        QCOMPARE(controls(h.window()).cmbGoto->count(), 19);
        QCOMPARE(controls(h.window()).cmbGoto->currentText(), QStringLiteral("1"));
        QVERIFY(!h.window().pageFlags().syncingSection);
        // A find before the book is open would have failed and left its reason.
        QCOMPARE(h.cursor().lastError(), QString());
        h.window().show();
        QCOMPARE(h.cursor().current()->id, 1);

        // Nor does any choice the program itself makes move the book.
        startAtFive(h);
        // Setting the index from code emits currentIndexChanged but not activated, which Qt keeps
        // for choices made by the user. The book must not move on it.
        controls(h.window()).cmbGoto->setCurrentIndex(3);
        QCOMPARE(h.cursor().current()->id, 5);
        QVERIFY(h.messages().shown.isEmpty());
    }

    void dialogLoads() {
        MainHarness h(pagedBook());
        GotoDialog* d = openDialog(h);
        QVERIFY(d);
        QCOMPARE(d->objectName(), QStringLiteral("frmGoto"));
        QCOMPARE(d->windowTitle(), QStringLiteral("Go to page..."));
        QCOMPARE(d->size(), QSize(twipsToPixelsX(2580), twipsToPixelsY(1230)));
        // Checked through the window flags, since the buttons themselves belong to the window
        // system.
        QVERIFY(!(d->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(d->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(d->cmbPage->count(), 116);
        QCOMPARE(d->cmbPage->itemText(0), QStringLiteral("1"));
        // Page n is entry n - 1, so the last of the 116 entries has index 115.
        QCOMPARE(d->cmbPage->itemText(115), QStringLiteral("116"));
        QCOMPARE(d->cmbPage->currentText(), QStringLiteral("1"));
        QVERIFY(d->cmbPage->isEditable());
        QCOMPARE(d->cmdGoto[0]->text(), QStringLiteral("&Go!"));
        QCOMPARE(d->cmdGoto[1]->text(), QStringLiteral("&Cancel"));
        QVERIFY(d->cmdGoto[0]->isDefault());

        // At most one: asking again brings the same dialog forward.
        QCOMPARE(openDialog(h), d);
        // Comparing pointers shows that the same dialog is returned; counting the children shows
        // that no second one was made and left behind.
        QCOMPARE(h.window().findChildren<GotoDialog*>().size(), 1);
    }

    void dialogGo_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("id"); // 5: the view stays
        QTest::addColumn<bool>("refused");
        // Zero and 117 lie just outside the range on either side; 1 and 116 further down are its
        // ends and are accepted.
        QTest::newRow("0") << "0" << 5 << true;
        QTest::newRow("117") << "117" << 5 << true;
        QTest::newRow("a word") << "word" << 5 << true;
        QTest::newRow("empty") << "" << 5 << true;
        // The number at the front does not count: the whole text must be a number, apart from
        // blanks around it.
        QTest::newRow("trailing letters") << "12abc" << 5 << true;
        QTest::newRow("a fraction") << "7.5" << 5 << true;
        QTest::newRow("12") << "12" << 6 << false;
        QTest::newRow("blanks around") << "  12 " << 6 << false;
        QTest::newRow("inside a section") << "25" << 7 << false;
        // 13 is a page of the book, so it is not refused; the next beginning, on page 30, is 17
        // pages on and out of reach. The dialog closes as after a hit.
        QTest::newRow("no section within ten pages") << "13" << 5 << false;
        QTest::newRow("116") << "116" << 5 << false;
        QTest::newRow("1") << "1" << 1 << false;
    }
    void dialogGo() {
        QFETCH(QString, text);
        QFETCH(int, id);
        QFETCH(bool, refused);
        MainHarness h(pagedBook());
        startAtFive(h);
        QPointer<GotoDialog> d = openDialog(h);
        QVERIFY(d);
        // Puts text into the edit field as if typed, which allows entries that are not in the
        // list.
        d->cmbPage->setEditText(text);
        d->cmdGoto[0]->click();
        QCOMPARE(h.cursor().current()->id, id);
        QVERIFY(!h.window().pageFlags().seekingPage);
        if (refused) {
            QCOMPARE(h.messages().texts(), QStringList{rangeMessage});
            QCOMPARE(h.messages().shown.first().icon, Messages::Icon::Information);
            // After a refusal the dialog stays open with the focus back in the page field, so the
            // reader can correct the number at once.
            QVERIFY(d && d->isVisible());
            QCOMPARE(d->focusWidget(), d->cmbPage);
        } else {
            QVERIFY(h.messages().shown.isEmpty());
            // The dialog is deleted once the event loop runs, so the pointer becomes null a little
            // after the click. The navigation part must have let go of it too, or the next opening
            // would return a dead dialog.
            QTRY_VERIFY(!d);
            QVERIFY(!part<NavigationPart>(h.window()).gotoDialog());
        }
    }

    void dialogKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("id");
        // Qt has separate codes for the main Enter key and the one on the keypad, so both are
        // tried.
        QTest::newRow("Enter is Go") << int(Qt::Key_Return) << 6;
        QTest::newRow("keypad Enter is Go") << int(Qt::Key_Enter) << 6;
        QTest::newRow("Esc is Cancel") << int(Qt::Key_Escape) << 5;
    }
    void dialogKeys() {
        QFETCH(int, key);
        QFETCH(int, id);
        MainHarness h(pagedBook());
        startAtFive(h);
        QPointer<GotoDialog> d = openDialog(h);
        // Key and focus handling depend on the window being active, so this comes before
        // setFocus().
        QVERIFY(becomesActive(d));
        d->cmbPage->setFocus();
        // The field starts out with 1. Without the selection the typed digits would be added to it
        // instead of replacing it.
        d->cmbPage->lineEdit()->selectAll();
        QTest::keyClicks(d->cmbPage, QStringLiteral("12"));
        QCOMPARE(d->cmbPage->currentText(), QStringLiteral("12"));
        // Sent to the combo box, where the reader's focus is: the key has to get from there to the
        // dialog's buttons.
        QTest::keyClick(d->cmbPage, static_cast<Qt::Key>(key));
        QCOMPARE(h.cursor().current()->id, id);
        QTRY_VERIFY(!d);
        QVERIFY(h.messages().shown.isEmpty());
    }

    void dialogCancel() {
        MainHarness h(pagedBook());
        startAtFive(h);
        QPointer<GotoDialog> d = openDialog(h);
        // Page 12 would lead to section 6, so staying on 5 shows that Cancel drops a valid entry.
        d->cmbPage->setEditText(QStringLiteral("12"));
        d->cmdGoto[1]->click();
        QTRY_VERIFY(!d);
        QCOMPARE(h.cursor().current()->id, 5);
        QVERIFY(!h.window().pageFlags().seekingPage);
        QVERIFY(h.messages().shown.isEmpty());
    }

    // Unlike the scroll bar and the section list, the dialog works during a query and seeks among
    // the selected sections.
    void dialogSeeksWithinAQuery() {
        MainHarness h(pagedBook());
        narrowToPageFive(h);
        // Moves off section 3 first, since the seek is to end there and would otherwise show no
        // change. From page 3 the next beginning is page 5, where 3 comes before 4.
        h.cursor().findFirst(QStringLiteral("ID = 4"));
        h.messages().clear();
        QPointer<GotoDialog> d = openDialog(h);
        d->cmbPage->setEditText(QStringLiteral("3"));
        d->cmdGoto[0]->click();
        QCOMPARE(h.cursor().current()->id, 3);
        QVERIFY(h.messages().shown.isEmpty());
        QTRY_VERIFY(!d);
    }

    // Another window of the program becoming active gets a beep, and the dialog comes back.
    void dialogStaysInFront() {
        MainHarness h(pagedBook());
        MainWindow& w = h.window();
        QPointer<GotoDialog> d = openDialog(h);
        // The dialog must be active first; otherwise activating the main window below would take
        // nothing away from it and no beep would be due.
        QVERIFY(becomesActive(d));
        QCOMPARE(h.messages().beeps, 0);
        w.activateWindow();
        QTRY_COMPARE(h.messages().beeps, 1);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(d.data()));
        QVERIFY(d->isVisible());
        // Checked again after the dialog has come back, because its own return must not count as
        // another window pushing forward.
        QCOMPARE(h.messages().beeps, 1);

        // Once it is closed the main window is free again.
        d->cmdGoto[1]->click();
        QTRY_VERIFY(!d);
        w.activateWindow();
        QVERIFY(becomesActive(&w));
        // The count stays at one: with the dialog gone, activating the main window is no longer
        // answered with a beep.
        QCOMPARE(h.messages().beeps, 1);
    }
};

ORV_TEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
