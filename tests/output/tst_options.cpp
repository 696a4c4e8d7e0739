// The display options: the options dialog with its sample, the Sections per page entries and
// the Font Size presets, as the reader reaches them from the main window.
#include "base/Module.h"
#include "book/DataControl.h"
#include "output/OptionsDialog.h"
#include "support/FakeDialogs.h"
#include "support/MainHarness.h"
#include "support/TestMain.h"
#include "ui/Fonts.h"
#include "ui/TextBox.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>

using namespace orv;
using namespace orv::test;

namespace {

// Thirty sections are enough for three full pages at the largest setting of ten. The rows are
// built once and shared by the tests, so they are handed out as const.
const std::vector<Row>& book() {
    static const std::vector<Row> rows = BookFixture::simpleRows(30);
    return rows;
}

// Each section on the page ends with a blank line, so counting blank lines counts sections. This
// holds as long as the sections themselves contain none.
int sectionsShown(const MainHarness& h) {
    return static_cast<int>(h.pageText().count(QStringLiteral("\r\n\r\n")));
}

// mnuPara is indexed by the number of sections, from 1 to 10, so the index is also the value. The
// whole list is returned, not just the first hit, to catch two entries checked at once.
QList<int> checkedParagraphEntries(MainWindow& w) {
    QList<int> checked;
    for (int n = 1; n <= 10; ++n)
        if (controls(w).mnuPara[n]->isChecked())
            checked << n;
    return checked;
}

// Unlike mnuPara, the presets are indexed from 0.
QList<int> checkedPresets(MainWindow& w) {
    QList<int> checked;
    for (int i = 0; i < 5; ++i)
        if (controls(w).mnuFont[i]->isChecked())
            checked << i;
    return checked;
}

// Tools, Options, as the reader opens it.
QPointer<OptionsDialog> openOptions(MainHarness& h) {
    // The dialog is not run modally: the call returns while it is open, and the test goes on to
    // work its controls. The pointer returned becomes null when the dialog is deleted, which is
    // how the tests notice that it has closed. It is also null when no dialog was opened, so
    // callers check it first.
    controls(h.window()).mnuTools[1]->trigger();
    QPointer<OptionsDialog> dialog =
        qobject_cast<OptionsDialog*>(part<DisplayPart>(h.window()).optionsDialog());
    // Waits until the dialog is the active window, because keys and the closing on a click
    // elsewhere depend on that. A failure only warns, as a helper cannot end the test that called
    // it.
    if (dialog && !settlesActive(dialog))
        qWarning("the options dialog did not become active");
    return dialog;
}

// Always bold, while the default face is not, so the bold flag tells whether a chosen font
// arrived.
QFont dialogChoice(double points) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

} // namespace

class TestOptions : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and each data row. The tests count on the default settings, such as 4
    // sections and 12 points, which a size saved by an earlier run at exit would replace.
    void init() { clearSettings(); }

    void dialogRoundTrip_data() {
        QTest::addColumn<int>("listPosition");  // -1: the list is left as it opened
        QTest::addColumn<double>("fontPoints"); // 0: no font chosen
        QTest::addColumn<QColor>("fore");       // invalid: not chosen
        QTest::addColumn<QColor>("back");
        QTest::addColumn<QString>("close"); // ok, cancel, esc, main
        QTest::addColumn<int>("fontSize");  // stored after Ok

        // A default-made QColor is invalid, which the test reads as "no colour chosen".
        const QColor none;
        const QColor green(0, 128, 0);
        const QColor yellow(255, 255, 192);
        QTest::newRow("sections, Cancel") << 9 << 0.0 << none << none << "cancel" << 12;
        QTest::newRow("sections, Esc") << 9 << 0.0 << none << none << "esc" << 12;
        QTest::newRow("sections, click into the main window")
            << 9 << 0.0 << none << none << "main" << 12;
        QTest::newRow("sections, Ok") << 9 << 0.0 << none << none << "ok" << 12;
        QTest::newRow("Ok without a change") << -1 << 0.0 << none << none << "ok" << 12;
        // Half points are rounded to the even neighbour: 10.5 is stored as 10, and 11.5 in the
        // next row as 12. Ordinary rounding up would give 11 for the first.
        QTest::newRow("font 10.5, Ok") << -1 << 10.5 << none << none << "ok" << 10;
        QTest::newRow("font 11.5, Ok") << -1 << 11.5 << none << none << "ok" << 12;
        QTest::newRow("font, Cancel") << -1 << 11.5 << none << none << "cancel" << 12;
        QTest::newRow("text colour, Ok") << -1 << 0.0 << green << none << "ok" << 12;
        QTest::newRow("back colour, Ok") << -1 << 0.0 << none << yellow << "ok" << 12;
        QTest::newRow("everything, click into the main window")
            << 0 << 14.0 << green << yellow << "main" << 12;
        QTest::newRow("everything, Ok") << 0 << 14.0 << green << yellow << "ok" << 14;
    }
    void dialogRoundTrip() {
        QFETCH(int, listPosition);
        QFETCH(double, fontPoints);
        QFETCH(QColor, fore);
        QFETCH(QColor, back);
        QFETCH(QString, close);
        QFETCH(int, fontSize);
        MainHarness h(book());
        MainWindow& w = h.window();
        FakeDialogs dialogs;
        // A copy, not a reference, as it has to keep the values from before the dialog.
        const DisplaySettings before = mod().display;
        const QString page = h.pageText();

        QPointer<OptionsDialog> d = openOptions(h);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("Options"));
        QCOMPARE(d->cboParagraphsPerPage->count(), 10);
        // The list opens on the current setting, 4 sections, which is position 3.
        QCOMPARE(d->cboParagraphsPerPage->currentText(), QStringLiteral("4"));
        if (listPosition >= 0)
            d->cboParagraphsPerPage->setCurrentIndex(listPosition);
        if (fontPoints > 0) {
            // The choice is queued first because click() runs the button's whole handler,
            // including the font dialog, before it returns.
            dialogs.chooseFont(dialogChoice(fontPoints));
            d->cmdChangeFont->click();
            // The sample shows it at once, the page not yet.
            QCOMPARE(d->txtSample->font().pointSize(), roundHalfToEven(fontPoints));
            QVERIFY(d->txtSample->font().bold());
            QCOMPARE(controls(w).txtMain->font().pointSize(), 12);
        }
        if (fore.isValid()) {
            dialogs.chooseColor(fore);
            d->cmdColor->click();
            QCOMPARE(d->txtSample->palette().color(QPalette::Text), fore);
            // The page still shows the default white text; only the sample has taken the new
            // colour.
            QCOMPARE(controls(w).txtMain->palette().color(QPalette::Text), QColor(Qt::white));
        }
        if (back.isValid()) {
            dialogs.chooseColor(back);
            d->cmdBackColor->click();
            QCOMPARE(d->txtSample->palette().color(QPalette::Base), back);
        }
        // Whatever closes the dialog, the page stays as it is until Ok shows it again, and so
        // do the check marks.
        QCOMPARE(mod().display, before);
        // Puts a false text on the page and removes the mark from the current entry. If closing
        // the dialog refreshes the window, both are put right; if not, both stay wrong. That makes
        // a needless refresh after Cancel visible, and a missing one after Ok, even when no
        // setting was changed.
        controls(w).txtMain->showValue(QStringLiteral("stale"));
        controls(w).mnuPara[4]->setChecked(false);

        if (close == QLatin1String("ok"))
            d->cmdOptions[0]->click();
        else if (close == QLatin1String("cancel"))
            d->cmdOptions[1]->click();
        else if (close == QLatin1String("esc"))
            QTest::keyClick(d->cboParagraphsPerPage, Qt::Key_Escape);
        else
            w.activateWindow();
        // Closing is not finished when the click or key returns, and activating another window
        // takes the event loop's help. This keeps processing events until the dialog is deleted
        // and the pointer is null.
        QTRY_VERIFY(!d);
        QVERIFY(h.messages().shown.isEmpty());

        const bool ok = close == QLatin1String("ok");
        // The other three ways of closing must be alike: the settings as before, the page text
        // still false and no entry checked again.
        if (!ok) {
            QCOMPARE(mod().display, before);
            QCOMPARE(h.pageText(), QStringLiteral("stale"));
            QCOMPARE(checkedParagraphEntries(w), QList<int>());
            return;
        }
        // Position 0 means 1 section, position 9 means 10. When the list was not touched, the
        // default 4 is expected.
        const int paragraphs = listPosition >= 0 ? listPosition + 1 : 4;
        const DisplaySettings& after = mod().display;
        QCOMPARE(after.paragraphsPerPage, qint16(paragraphs));
        QCOMPARE(sectionsShown(h), paragraphs);
        // The first 15 characters hold "Section 1 text.", so the page must still begin with the
        // same section however many it now shows.
        QVERIFY(h.pageText().startsWith(page.left(15)));
        QCOMPARE(checkedParagraphEntries(w), QList<int>{paragraphs});
        QCOMPARE(after.fontSize, qint16(fontSize));
        QCOMPARE(controls(w).txtMain->font().pointSize(), fontSize);
        QCOMPARE(controls(w).txtNote->font().pointSize(), fontSize);
        // Without a chosen font the stored name must be the one from before, even though Ok writes
        // the settings back.
        QCOMPARE(after.fontName, fontPoints > 0 ? QStringLiteral("DejaVu Sans") : before.fontName);
        QCOMPARE(after.fontBold, qint16(fontPoints > 0 ? -1 : 0));
        const QColor shownFore = fore.isValid() ? fore : QColor(Qt::white);
        // The defaults are white text on blue, so an unchosen colour has to come out as one of
        // these.
        const QColor shownBack = back.isValid() ? back : QColor(0, 0, 255);
        QCOMPARE(after.foreColor, valueFromColor(shownFore));
        QCOMPARE(after.backColor, valueFromColor(shownBack));
        for (TextBox* box : {controls(w).txtMain, controls(w).txtNote}) {
            QCOMPARE(box->palette().color(QPalette::Text), shownFore);
            QCOMPARE(box->palette().color(QPalette::Base), shownBack);
        }
        // The dialog has no say over the note pane, so its height and visibility pass through
        // unchanged.
        QCOMPARE(after.noteHeight, before.noteHeight);
        QCOMPARE(after.viewNote, before.viewNote);
    }

    // A face name from another machine stays as it was stored unless the reader picks another.
    void storedFaceNameIsKept_data() {
        QTest::addColumn<QString>("chosen"); // empty: the face the name is shown in
        QTest::addColumn<QString>("stored");
        QTest::newRow("size changed only") << ""
                                           << "MS Sans Serif";
        QTest::newRow("another face") << "DejaVu Serif"
                                      << "DejaVu Serif";
    }
    void storedFaceNameIsKept() {
        QFETCH(QString, chosen);
        QFETCH(QString, stored);
        MainHarness h(book());
        MainWindow& w = h.window();
        DisplaySettings display = mod().display;
        display.fontName = QStringLiteral("MS Sans Serif");
        // Applies the changed record to the running window, so the options dialog opens on the
        // foreign name.
        part<DisplayPart>(w).change(display);
        const QString shown = installedFace(QStringLiteral("MS Sans Serif"));
        QVERIFY(QFontDatabase::families().contains(shown));
        QCOMPARE(controls(w).txtMain->font().family(), shown);

        FakeDialogs dialogs;
        QPointer<OptionsDialog> d = openOptions(h);
        QVERIFY(d);
        QCOMPARE(d->txtSample->font().family(), shown);
        QFont choice(chosen.isEmpty() ? shown : chosen);
        // Both rows also change the size, which shows that the rest of the choice is taken over
        // even when the name is not.
        choice.setPointSize(14);
        dialogs.chooseFont(choice);
        d->cmdChangeFont->click();
        // The dialog opens on the face the reader sees.
        QCOMPARE(dialogs.shown.value(0).font.family(), shown);
        d->cmdOptions[0]->click();
        QTRY_VERIFY(!d);
        QCOMPARE(mod().display.fontName, stored);
        QCOMPARE(mod().display.fontSize, qint16(14));
        // The box shows whatever face stands in for the stored name, so the expected family goes
        // through the same lookup.
        QCOMPARE(controls(w).txtMain->font().family(), installedFace(stored));
    }

    // Enter after the font or a colour dialog, chosen or cancelled, presses Ok: the reader's
    // keys do not open the dialog again through the button that opened it.
    void enterAfterCommonDialogPressesOk_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("chosen");
        // The names are those of the dialog's buttons and double as row titles. The test finds
        // each button by its object name, so a renamed object fails here at QVERIFY(opener).
        for (const char* button : {"cmdChangeFont", "cmdColor", "cmdBackColor"}) {
            QTest::addRow("%s, chosen", button) << button << true;
            QTest::addRow("%s, cancelled", button) << button << false;
        }
    }
    void enterAfterCommonDialogPressesOk() {
        QFETCH(QString, button);
        QFETCH(bool, chosen);
        MainHarness h(book());
        FakeDialogs dialogs;
        QPointer<OptionsDialog> d = openOptions(h);
        QVERIFY(d);
        auto* opener = d->findChild<QPushButton*>(button);
        QVERIFY(opener);
        const bool font = button == QLatin1String("cmdChangeFont");
        // Exactly one answer is queued, for the kind of dialog the button opens.
        if (font && chosen)
            dialogs.chooseFont(dialogChoice(14));
        else if (font)
            dialogs.cancelFont();
        else if (chosen)
            dialogs.chooseColor(QColor(0x12, 0x34, 0x56));
        else
            dialogs.cancelColor();
        // The button is worked by keyboard, as a reader would: it takes the focus and Space
        // presses it. Only then is it a question where the focus is once the font or colour dialog
        // has gone.
        opener->setFocus();
        QTest::keyClick(opener, Qt::Key_Space);
        QCOMPARE(dialogs.shown.size(), qsizetype(1));
        // The Return must not be sent before the options dialog is active again, or it would test
        // a state the reader never meets.
        QVERIFY(settlesActive(d));
        // Return goes to whichever widget has the focus, as a real key press does, or to the
        // dialog when none has it. If the focus were still on the opening button, that button
        // would take the key.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d.data(),
                        Qt::Key_Return);
        QTRY_VERIFY(!d);
        // Still one: the Return pressed Ok and did not open the font or colour dialog a second
        // time.
        QCOMPARE(dialogs.shown.size(), qsizetype(1));
    }

    // The real font and colour dialogs are modal over the options dialog and do not close it.
    // A click into the main window meanwhile drops the options dialog only once the font or
    // colour dialog has returned.
    void commonDialogsKeepTheDialogOpen_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("mainActivated");
        for (const char* button : {"cmdChangeFont", "cmdColor", "cmdBackColor"}) {
            QTest::addRow("%s", button) << button << false;
            QTest::addRow("%s, main window activated meanwhile", button) << button << true;
        }
    }
    void commonDialogsKeepTheDialogOpen() {
        QFETCH(QString, button);
        QFETCH(bool, mainActivated);
        MainHarness h(book());
        const DisplaySettings before = mod().display;
        // One change is made in the options dialog itself, position 1 for 2 sections, so the end
        // of the test can tell a dialog that was dropped from one that was confirmed.
        DisplaySettings expected = before;
        expected.paragraphsPerPage = 2;
        QPointer<OptionsDialog> d = openOptions(h);
        QVERIFY(d);
        d->cboParagraphsPerPage->setCurrentIndex(1);
        bool seen = false;
        bool keptWhileUp = false;
        // Cancel the common dialog as soon as it is the active window.
        std::function<void()> cancelWhenShown = [&] {
            // The button's click does not return while the real dialog is up, so this has to run
            // from a timer inside that dialog's event loop. Until the dialog is active it sets the
            // timer again, every 20 ms. It refers to itself and to the test's variables by
            // reference, which works because they live until the test ends.
            QWidget* modal = QApplication::activeModalWidget();
            // The options dialog is ruled out so that the Escape reaches the font or colour dialog
            // on top of it.
            if (modal && modal != d && modal->isActiveWindow()) {
                seen = true;
                if (mainActivated) {
                    h.window().activateWindow();
                    // Waits up to two seconds until the main window counts as the active form,
                    // then a little longer, so that a dialog closing too early has had time to do
                    // so before it is looked at.
                    keptWhileUp = QTest::qWaitFor(
                        [&] { return WindowEvents::instance().activeForm() == &h.window(); }, 2000);
                    QTest::qWait(20);
                    keptWhileUp = keptWhileUp && d && d->isVisible();
                }
                QTest::keyClick(modal, Qt::Key_Escape);
                return;
            }
            QTimer::singleShot(20, cancelWhenShown);
        };
        // Started before the click, since nothing after the click runs until the modal dialog has
        // closed.
        QTimer::singleShot(0, cancelWhenShown);
        d->findChild<QPushButton*>(button)->click();
        QVERIFY(seen);
        if (mainActivated) {
            QVERIFY(keptWhileUp);
            // Once the font or colour dialog has returned, the postponed closing takes place. It
            // acts like Cancel: the 2 sections chosen earlier are not stored.
            QTRY_VERIFY(!d);
            QCOMPARE(mod().display, before);
            return;
        }
        // Lets closing events still in the queue arrive first; without this the next check could
        // pass just before the dialog goes away.
        QCoreApplication::processEvents();
        QVERIFY(d);
        d->cmdOptions[0]->click();
        QTRY_VERIFY(!d);
        // The cancelled dialog changed nothing: font and colours are as they were.
        QCOMPARE(mod().display, expected);
    }

    // Choosing Options again while the dialog is open must give the same dialog with its
    // unconfirmed choice. A fresh one would stand at position 3, for the stored 4 sections, and
    // not at 6.
    void oneDialogAtATime() {
        MainHarness h(book());
        QPointer<OptionsDialog> d = openOptions(h);
        QVERIFY(d);
        d->cboParagraphsPerPage->setCurrentIndex(6);
        controls(h.window()).mnuTools[1]->trigger();
        QCOMPARE(part<DisplayPart>(h.window()).optionsDialog(), d.data());
        QCOMPARE(d->cboParagraphsPerPage->currentIndex(), 6);
        QCOMPARE(h.window().findChildren<OptionsDialog*>().size(), 1);
    }

    void sectionsPerPageKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("paragraphs");
        QTest::newRow("Shift+F1") << int(Qt::Key_F1) << 1;
        QTest::newRow("Shift+F2") << int(Qt::Key_F2) << 2;
        QTest::newRow("Shift+F9") << int(Qt::Key_F9) << 9;
        QTest::newRow("Shift+F11 is ten") << int(Qt::Key_F11) << 10;
        // The keys skip F10, so ten sections are on F11. Shift+F10 must leave the default 4 in
        // place.
        QTest::newRow("Shift+F10 does nothing") << int(Qt::Key_F10) << 4;
    }
    void sectionsPerPageKeys() {
        QFETCH(int, key);
        QFETCH(int, paragraphs);
        MainHarness h(book());
        MainWindow& w = h.window();
        controls(w).txtMain->setFocus();
        QTest::keyClick(controls(w).txtMain, static_cast<Qt::Key>(key), Qt::ShiftModifier);
        // The stored setting, the page and the check marks are compared separately, as each could
        // fall behind the others.
        QCOMPARE(mod().display.paragraphsPerPage, qint16(paragraphs));
        QCOMPARE(sectionsShown(h), paragraphs);
        QCOMPARE(checkedParagraphEntries(w), QList<int>{paragraphs});
        QVERIFY(h.pageText().startsWith(QStringLiteral("Section 1 text.")));
    }

    // Every change of the sections per page stores the note being typed, as a page move does.
    void noteTypedBeforeAChangeIsStored_data() {
        QTest::addColumn<bool>("throughDialog");
        QTest::newRow("Shift+F2") << false;
        QTest::newRow("options dialog") << true;
    }
    void noteTypedBeforeAChangeIsStored() {
        QFETCH(bool, throughDialog);
        MainHarness h(book());
        MainWindow& w = h.window();
        controls(w).txtNote->setFocus();
        QTest::keyClicks(controls(w).txtNote, QStringLiteral("Read again"));
        // Typing alone does not store the note; it is still pending at this point, so finding it
        // stored later is the work of the change.
        QVERIFY(h.book().storedNote(1).isNull());
        if (throughDialog) {
            QPointer<OptionsDialog> d = openOptions(h);
            QVERIFY(d);
            d->cboParagraphsPerPage->setCurrentIndex(1);
            d->cmdOptions[0]->click();
        } else {
            // Sent to the note box itself, where the focus is while typing: the key must work from
            // there and leave the note's text alone.
            QTest::keyClick(controls(w).txtNote, Qt::Key_F2, Qt::ShiftModifier);
        }
        QCOMPARE(sectionsShown(h), 2);
        QCOMPARE(h.book().storedNote(1), QVariant(QStringLiteral("Read again")));
        QCOMPARE(controls(w).txtNote->text(), QStringLiteral("Read again"));
        // The note has been stored, so none may still be marked as waiting, although its text
        // remains in the box.
        QVERIFY(!h.cursor().hasPendingNote());
    }

    void presetsChangeTheSizeOnly() {
        MainHarness h(book());
        MainWindow& w = h.window();
        // No entry is checked at first, because the default 12 points is none of the preset sizes.
        QCOMPARE(checkedPresets(w), QList<int>());
        DisplaySettings chosen = mod().display;
        chosen.fontBold = -1;
        chosen.fontItalic = -1;
        chosen.foreColor = valueFromColor(QColor(0, 0, 128));
        part<DisplayPart>(w).change(chosen);
        // d refers to the live record and follows each change, while before is a copy that stays
        // fixed.
        const DisplaySettings& d = mod().display;
        const DisplaySettings before = d;

        const int sizes[] = {10, 14, 17, 24, 30};
        // Out of order, so that the mark has to move up as well as down. The run ends on entry 3,
        // which the check after the options dialog relies on.
        for (int i : {2, 0, 4, 1, 3}) {
            controls(w).mnuFont[i]->trigger();
            DisplaySettings expected = before;
            expected.fontSize = static_cast<qint16>(sizes[i]);
            QCOMPARE(d, expected);
            QCOMPARE(checkedPresets(w), QList<int>{i});
            for (TextBox* box : {controls(w).txtMain, controls(w).txtNote}) {
                QCOMPARE(box->font().pointSize(), sizes[i]);
                QVERIFY(box->font().bold() && box->font().italic());
                QCOMPARE(box->palette().color(QPalette::Text), QColor(0, 0, 128));
            }
        }

        // A size set in the dialog leaves the last preset's mark where it is.
        FakeDialogs dialogs;
        QPointer<OptionsDialog> dialog = openOptions(h);
        QVERIFY(dialog);
        dialogs.chooseFont(dialogChoice(20));
        dialog->cmdChangeFont->click();
        dialog->cmdOptions[0]->click();
        QTRY_VERIFY(!dialog);
        QCOMPARE(d.fontSize, qint16(20));
        // The mark is still on the 24 point entry though the size is now 20. Zooming behaves
        // differently: it clears the mark when the new size is no preset.
        QCOMPARE(checkedPresets(w), QList<int>{3});
    }

    // The zoom keys and Ctrl with the wheel change the size as a preset does: both text boxes,
    // the preset marks, and the size written at exit. The note pane's focus does not stop them.
    void zoomByKeysAndWheel() {
        MainHarness h(book());
        MainWindow& w = h.window();
        DisplaySettings display = mod().display;
        // Bold is switched on so that a zoom step that rebuilt the font from its size alone would
        // be noticed.
        display.fontBold = -1;
        part<DisplayPart>(w).change(display);
        controls(w).txtNote->setFocus();
        // A failed comparison in here leaves only the lambda, so later steps still run, though the
        // test is marked as failed.
        const auto sizeIs = [&](int points, QList<int> presets) {
            QCOMPARE(int(mod().display.fontSize), points);
            for (TextBox* box : {controls(w).txtMain, controls(w).txtNote}) {
                QCOMPARE(box->font().pointSize(), points);
                QVERIFY(box->font().bold());
            }
            QCOMPARE(checkedPresets(w), presets);
        };
        // The sizes run on from step to step: 12 to 14, then 16, two steps back to 12, then 10 and
        // by Ctrl+0 back to 12. Entry 1 is checked at 14 and entry 0 at 10; 12 and 16 have no
        // entry. Ctrl with the equals key counts as zooming in, so Shift is not needed for the
        // plus.
        QTest::keySequence(controls(w).txtNote, QKeySequence(Qt::CTRL | Qt::Key_Equal));
        sizeIs(14, {1});
        QTest::keySequence(controls(w).txtNote, QKeySequence(Qt::CTRL | Qt::Key_Plus));
        sizeIs(16, {});
        QTest::keySequence(controls(w).txtNote, QKeySequence(Qt::CTRL | Qt::Key_Minus));
        QTest::keySequence(controls(w).txtNote, QKeySequence(Qt::CTRL | Qt::Key_Minus));
        sizeIs(12, {});
        // Sent to the find box this time, so the zoom keys are tried from each of the three text
        // fields.
        QTest::keySequence(controls(w).txtFind, QKeySequence(Qt::CTRL | Qt::Key_Minus));
        sizeIs(10, {0});
        QTest::keySequence(controls(w).txtMain, QKeySequence(Qt::CTRL | Qt::Key_0));
        sizeIs(12, {});
        QVERIFY(controls(w).txtNote->text().isEmpty()); // the keys typed nothing

        const auto wheel = [&](QWidget* over, int delta, Qt::KeyboardModifiers modifiers) {
            const QPointF at(over->width() / 2.0, over->height() / 2.0);
            // Built by hand, at the middle of the widget and with no pixel distance, only an
            // angle. Qt counts that angle in eighths of a degree, and 120 is one notch of an
            // ordinary wheel.
            QWheelEvent event(at, over->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                              modifiers, Qt::NoScrollPhase, false);
            QApplication::sendEvent(over, &event);
        };
        wheel(controls(w).txtMain->viewport(), 120, Qt::ControlModifier);
        sizeIs(14, {1});
        // Two notches in one event make two steps, from 14 down to 10.
        wheel(controls(w).txtNote->viewport(), -240, Qt::ControlModifier);
        sizeIs(10, {0});
        // A touchpad's small steps add up to a notch.
        wheel(controls(w).txtMain->viewport(), 60, Qt::ControlModifier);
        // Half a notch changes nothing yet but must be remembered; the second half completes it
        // and takes the size from 10 to 12.
        sizeIs(10, {0});
        wheel(controls(w).txtMain->viewport(), 60, Qt::ControlModifier);
        sizeIs(12, {});
        // Without Ctrl the wheel scrolls, as ever.
        wheel(controls(w).txtMain->viewport(), 120, Qt::NoModifier);
        sizeIs(12, {});

        // The wheel zooms over a control outside the text boxes as well.
        wheel(controls(w).famMove, 120, Qt::ControlModifier);
        sizeIs(14, {1});
        // The size is written when the window closes, so the settings file can be read only after
        // this.
        w.close();
        QCOMPARE(SettingsStore(h.settingsPath()).value(QStringLiteral("FontSize")),
                 QStringLiteral("14"));
    }

    void dialogControls() {
        MainHarness h(book());
        QPointer<OptionsDialog> d = openOptions(h);
        QVERIFY(d);
        // At 15 twips to the pixel, 5475 by 2310 twips comes to 365 by 154.
        QCOMPARE(d->client()->size(), QSize(365, 154)); // 5475 by 2310 twips
        // With no close button in the title bar, the dialog is left by Ok, Cancel, Esc or by going
        // to another window.
        QVERIFY(!(d->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(d->windowFlags() & Qt::WindowMinMaxButtonsHint));
        QCOMPARE(d->txtSample->text(), QStringLiteral("Sample"));
        // The alignment is a set of flags that can hold a vertical part too, so the one bit is
        // tested and not the whole value.
        QVERIFY(d->txtSample->alignment() & Qt::AlignHCenter);
        QCOMPARE(d->cmdColor->text(), QStringLiteral("Text C&olor"));
        QCOMPARE(d->cmdBackColor->text(), QStringLiteral("Back C&olor"));
        QCOMPARE(d->cmdOptions[0]->text(), QStringLiteral("&Ok"));
        QVERIFY(d->cmdOptions[0]->isDefault());
        QCOMPARE(d->cmdOptions[1]->text(), QStringLiteral("&Cancel"));
        // Each control lies inside its frame or the dialog.
        for (QWidget* control : d->client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(d->client()->rect().contains(control->geometry()),
                     qPrintable(control->objectName()));
        // A widget's geometry is given relative to its parent, so only direct children are taken
        // and each is measured against its own frame.
        for (QGroupBox* frame : {d->famGeneral, d->famFont})
            for (QWidget* control : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                QVERIFY2(frame->rect().contains(control->geometry()),
                         qPrintable(control->objectName()));
    }
};

ORV_TEST_MAIN(TestOptions)
#include "tst_options.moc"
