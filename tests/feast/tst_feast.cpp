// The feast wizard as a reader meets it: opening from the Tools menu, the five steps, the
// community name kept at once, the theme search and its messages, the selection of writings and
// the main window's cursor left alone.
#include "app/SettingsStore.h"
#include "base/Module.h"
#include "book/DataControl.h"
#include "book/FileKind.h"
#include "feast/Clock.h"
#include "feast/FeastSelect.h"
#include "feast/FeastWizard.h"
#include "output/CommonDialog.h"
#include "output/TextFile.h"
#include "search/QueryDialog.h"
#include "support/FakeDialogs.h"
#include "support/MainHarness.h"
#include "support/ReadOnlyFolder.h"
#include "support/SmallDisk.h"
#include "support/TestMain.h"
#include "ui/Fonts.h"
#include "ui/TextBox.h"
#include "ui/Twips.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QStyledItemDelegate>
#include <QWindow>

#include <sys/stat.h>

using namespace orv;
using namespace orv::test;

namespace {

// Stands in for the calendar, so the feast offered at step 2 depends on the date a test gives and
// not on the day the tests run.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDate day) : m_day(day) {}
    QDate today() const override { return m_day; }

private:
    QDate m_day;
};

// Three sections of twelve speak of unity; one of them twice, in another case.
std::vector<Row> feastBook() {
    // Each row is id, page, section number and body. The page is twice the id, so sections 3, 6
    // and 10 later show as p.6, p.12 and p.20. Section 6 has a null number and blanks around its
    // body, which lets the tests tell trimmed text from text kept whole.
    std::vector<Row> rows;
    for (int id = 1; id <= 12; ++id) {
        QString body = QStringLiteral("Plain section %1.").arg(id);
        if (id == 3)
            body = QStringLiteral("The unity of the friends.");
        if (id == 6)
            body = QStringLiteral("  Unity, and again UNITY.  ");
        if (id == 10)
            body = QStringLiteral("A garden of unity");
        rows.push_back({id, 2 * id, id == 6 ? QVariant() : QVariant(QStringLiteral("4")), body});
    }
    return rows;
}

// The main window with a fixed clock, plus shortcuts that walk the wizard by its own buttons. The
// base is built first and the clock next, so the constructor body can hand a finished clock to a
// finished window. The feast part receives a pointer, so the clock has to stay where it is while
// the window uses it.
struct Wizard : MainHarness {
    explicit Wizard(const std::vector<Row>& rows = feastBook(), QDate day = QDate(2023, 12, 20))
        : MainHarness(rows), clock(day) {
        part<FeastPart>(window()).setClock(&clock);
        // Drops whatever was reported while the window was built, so a test counts its own
        // messages from zero.
        messages().clear();
    }

    // Asks the feast part afresh on each call instead of keeping a pointer, so after a close the
    // tests can poll this until it turns null.
    FeastWizard* wizard() { return qobject_cast<FeastWizard*>(part<FeastPart>(window()).wizard()); }
    FeastWizard* open() {
        controls(window()).mnuTools[6]->trigger();
        return wizard();
    }
    // Null both when no wizard is open and when the wizard has no list open, so a test can ask
    // without checking the wizard first.
    FeastSelect* select() { return wizard() ? wizard()->selectWindow() : nullptr; }

    // From step 1 to step 4 with the theme word typed.
    FeastWizard* toStep4(const QString& word, int wanted = 5) {
        // The word is typed but Next on step 4 is not pressed: the caller does that, after queuing
        // answers for any question the search will ask. The wanted number runs from 1 to 19 and
        // becomes a list index by subtracting one, so 5 picks index 4.
        FeastWizard* w = open();
        w->cmdNext[0]->click();
        w->cmdNext[1]->click();
        w->cmbNumber->setCurrentIndex(wanted - 1);
        w->cmdNext[2]->click();
        w->txtConcept->setText(word);
        return w;
    }

    // Clicks rows of the selection list in the order given.
    void clickRows(std::initializer_list<int> rows) {
        // Rows count from 0 and a list must already be open. The clicks carry no modifier key, and
        // each one switches its row on or off without touching the others.
        QListWidget* list = select()->lstFeast;
        for (int row : rows)
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(row)).center());
    }

    // On to step 5 with the "unity" sections of rows chosen.
    FeastWizard* toStep5(std::initializer_list<int> rows = {0}) {
        // Asks for three writings because the default book holds three sections with "unity"; a
        // larger number would raise the "Only 3" question. At least one row has to be given, since
        // confirming an empty choice leaves the wizard on step 4. Button 1 of the list confirms,
        // button 0 cancels.
        FeastWizard* w = toStep4(QStringLiteral("unity"), 3);
        w->cmdNext[3]->click();
        clickRows(rows);
        select()->cmdFeastSelect[1]->click();
        return w;
    }

    FixedClock clock;
};

} // namespace

// Each test builds its own Wizard as a local, so windows do not carry over, even when a failed
// check returns early. What does carry over is the module state behind mod(), which several tests
// write. Closing is checked with QTRY_VERIFY because a closed window goes away only once the event
// loop has run.
class TestFeast : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installFontSubstitutions(); }
    // Runs after each test and each data row, when the local Wizard is already destroyed, so no
    // open window still relies on the state being reset.
    void cleanup() { resetModule(); }

    void openingShowsStepOne_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("feast");
        // Each date falls soon after one feast, and the feast expected is the next one to come.
        // March 22 is one day past Splendor (March 21), so Glory on April 9 is offered.
        QTest::newRow("Dec 20") << QDate(2023, 12, 20) << QStringLiteral("Honour (December 31)");
        QTest::newRow("Mar 22") << QDate(2024, 3, 22) << QStringLiteral("Glory (April 9)");
        QTest::newRow("Feb 9") << QDate(2024, 2, 9) << QStringLiteral("Loftiness (March 2)");
    }
    void openingShowsStepOne() {
        QFETCH(QDate, today);
        QFETCH(QString, feast);
        Wizard h(feastBook(), today);
        // Set after the window is built but before the wizard opens, which shows that the wizard
        // takes the name from the module when it opens.
        mod().communityName = QStringLiteral("Assembly of Tern");
        FeastWizard* w = h.open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("19-Day Feast Preparation Wizard"));
        QCOMPARE(w->lblStep->text(), QStringLiteral("Step"));
        QCOMPARE(w->lblStepNumber->text(), QStringLiteral("1 of 5"));
        QCOMPARE(w->txtCommunityName->text(), QStringLiteral("Assembly of Tern"));
        // "Assembly of Tern" has 16 characters, so the cursor stands behind the last one and
        // typing goes on from the end.
        QCOMPARE(w->txtCommunityName->selStart(), 16);
        QCOMPARE(w->cmbFeastname->count(), 19);
        QCOMPARE(w->cmbFeastname->itemText(0), QStringLiteral("Splendor (March 21)"));
        QCOMPARE(w->cmbFeastname->currentText(), feast);
        QCOMPARE(w->cmbNumber->count(), 19);
        QCOMPARE(w->cmbNumber->currentText(), QStringLiteral("5"));
        QCOMPARE(w->txtConcept->text(), QString());
        // All five steps live in the window at once as group boxes. The one in use stands 1000
        // twips from the left edge and the others are parked at -20000.
        QCOMPARE(geometryTwips(w->famFeast[0]).left(), 1000);
        for (int i = 1; i < 5; ++i)
            QCOMPARE(geometryTwips(w->famFeast[size_t(i)]).left(), -20000);
        // Until a theme is searched for, the wizard's own record set covers the whole table, in
        // the same database as the main window's.
        QCOMPARE(w->datFeast->recordSource(), QStringLiteral("tblMain"));
        QCOMPARE(w->datFeast->databaseName(), controls(h.window()).datMain->databaseName());
    }

    void openedTwiceOnlyComesToTheFront() {
        Wizard h;
        FeastWizard* w = h.open();
        w->cmdNext[0]->click();
        w->cmbFeastname->setCurrentIndex(2);
        // The second trigger returns the same object, and the step and the feast picked before are
        // still there.
        QCOMPARE(h.open(), w);
        QCOMPARE(w->stepNumber(), 2);
        QCOMPARE(w->cmbFeastname->currentIndex(), 2);
        // Closed, it opens afresh on step 1.
        w->close();
        QTRY_VERIFY(!h.wizard());
        FeastWizard* again = h.open();
        QVERIFY(again);
        QCOMPARE(again->stepNumber(), 1);
        // The feast picked in the closed wizard is forgotten: the choice comes from the clock
        // again, which stands at December 20.
        QCOMPARE(again->cmbFeastname->currentText(), QStringLiteral("Honour (December 31)"));
    }

    // The community name reaches the settings file as step 1 is left, while the wizard is
    // still open: a wizard that goes later by any way keeps it.
    void communityNameIsWrittenWhenStepOneIsLeft() {
        Wizard h;
        FeastWizard* w = h.open();
        w->txtCommunityName->setText(QStringLiteral("Assembly of Vale"));
        // Typing alone must not write anything. Without this check, a name stored at each
        // keystroke would pass as well.
        QVERIFY(!QSettings(h.settingsPath(), QSettings::IniFormat)
                     .contains(QStringLiteral("Settings/Communityname")));
        w->cmdNext[0]->click();
        QCOMPARE(QSettings(h.settingsPath(), QSettings::IniFormat)
                     .value(QStringLiteral("Settings/Communityname"))
                     .toString(),
                 QStringLiteral("Assembly of Vale"));
        QCOMPARE(mod().communityName, QStringLiteral("Assembly of Vale"));
        QVERIFY(h.wizard());
    }

    void nextAndPreviousKeepWhatWasTyped() {
        Wizard h;
        FeastWizard* w = h.open();
        w->txtCommunityName->setText(QStringLiteral("Assembly of Vale"));
        w->cmdNext[0]->click();
        w->cmbFeastname->setCurrentIndex(6);
        w->cmdNext[1]->click();
        w->cmbNumber->setCurrentIndex(2);
        w->cmdNext[2]->click();
        QCOMPARE(w->lblStepNumber->text(), QStringLiteral("4 of 5"));
        QCOMPARE(geometryTwips(w->famFeast[3]).left(), 1000);
        QCOMPARE(geometryTwips(w->famFeast[0]).left(), -20000);
        w->txtConcept->setText(QStringLiteral("light"));
        // cmdPrevious[i] belongs to step i + 2 and leads to step i + 1, so the loop presses the
        // buttons of steps 4, 3 and 2 in that order.
        for (int i = 2; i >= 0; --i) {
            w->cmdPrevious[size_t(i)]->click();
            QCOMPARE(w->stepNumber(), i + 1);
            QCOMPARE(w->lblStepNumber->text(), QString::number(i + 1) + QStringLiteral(" of 5"));
        }
        QCOMPARE(w->txtCommunityName->text(), QStringLiteral("Assembly of Vale"));
        QCOMPARE(w->cmbFeastname->currentIndex(), 6);
        // Index 2 of a list that starts at 1, hence "3".
        QCOMPARE(w->cmbNumber->currentText(), QStringLiteral("3"));
        QCOMPARE(w->txtConcept->text(), QStringLiteral("light"));
    }

    void tabLeavesTheCommunityName() {
        Wizard h;
        FeastWizard* w = h.open();
        // Focus is given only within the active window, and activation may arrive late, so the
        // test waits for both before it sends the key.
        w->activateWindow();
        QTRY_VERIFY(w->isActiveWindow());
        w->txtCommunityName->setFocus();
        QTRY_VERIFY(w->txtCommunityName->hasFocus());
        QTest::keyClick(w->txtCommunityName, Qt::Key_Tab);
        // An unchanged text shows that Tab was not typed into the box as a character; the next
        // check shows where the focus went instead.
        QCOMPARE(w->txtCommunityName->text(), mod().communityName);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->cmdNext[0]));
    }

    // However the reader moves between the steps, the focus lands on the first control of the
    // step shown, Tab stays among that step's controls, and keys typed then leave the controls of
    // the steps out of view as they were (a stray letter in the community name is printed on
    // every page of the writings).
    void keysReachOnlyTheStepShown_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QString>("how");
        // Steps 1 to 3 are the ones that Next leaves directly. From step 4 the way on leads
        // through the selection list, so that move is not among the rows.
        for (int from = 1; from <= 3; ++from) {
            for (const char* how : {"click", "space", "enter", "access key"})
                QTest::addRow("%d to %d by %s", from, from + 1, how)
                    << from << true << QString::fromLatin1(how);
        }
        // The Previous buttons have no access key.
        for (int from = 2; from <= 5; ++from) {
            for (const char* how : {"click", "space", "enter"})
                QTest::addRow("%d back to %d by %s", from, from - 1, how)
                    << from << false << QString::fromLatin1(how);
        }
    }
    void keysReachOnlyTheStepShown() {
        QFETCH(int, from);
        QFETCH(bool, forward);
        QFETCH(QString, how);
        Wizard h;
        mod().communityName = QStringLiteral("Assembly of Tern");
        // Step 5 is reached only by a confirmed choice, so toStep5 does the whole walk. For the
        // other steps the loop below presses Next: from 3, it clicks cmdNext[0] and cmdNext[1].
        FeastWizard* w = from == 5 ? h.toStep5() : h.open();
        for (int step = 1; step < from && from < 5; ++step)
            w->cmdNext[size_t(step - 1)]->click();
        QCOMPARE(w->stepNumber(), from);
        w->activateWindow();
        QTRY_VERIFY(w->isActiveWindow());
        // Keys go to the window and not to a chosen widget, so Qt hands them to whatever has the
        // focus and tries shortcuts too, as with real typing. Sent straight to a widget, they
        // would hide a focus left in the wrong place.
        QWindow* window = w->windowHandle();

        // Next buttons are numbered from step 1 and Previous buttons from step 2. From step 3,
        // forward is cmdNext[2] and back is cmdPrevious[1].
        QPushButton* button =
            forward ? w->cmdNext[size_t(from - 1)] : w->cmdPrevious[size_t(from - 2)];
        if (how == QLatin1String("click")) {
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (how == QLatin1String("access key")) {
            QTest::keyClick(window, Qt::Key_N, Qt::AltModifier);
        } else {
            // The mouse click needs no preparation, but Space and Enter act on the focused button,
            // so the focus is put there first.
            button->setFocus();
            QTRY_VERIFY(button->hasFocus());
            QTest::keyClick(window, how == QLatin1String("space") ? Qt::Key_Space : Qt::Key_Return);
        }
        const int to = forward ? from + 1 : from - 1;
        // An access key presses its button a moment later, as the reader sees it go down.
        QTRY_COMPARE(w->stepNumber(), to);

        // Indexed by the step reached, less one. Step 5 has no field to fill in, so its Previous
        // button comes first.
        QWidget* const first[] = {w->txtCommunityName, w->cmbFeastname, w->cmbNumber, w->txtConcept,
                                  w->cmdPrevious[3]};
        QCOMPARE(QApplication::focusWidget(), first[to - 1]);
        QGroupBox* shown = w->famFeast[size_t(to - 1)];
        // Each press must land on a visible control inside the group box shown. The parked boxes
        // are still part of the window, so a tab order running into them would be caught here.
        for (int tab = 0; tab < 6; ++tab) {
            QTest::keyClick(window, Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            QVERIFY2(focused && focused->isVisible() && shown->isAncestorOf(focused),
                     qPrintable(focused ? focused->objectName() : QStringLiteral("no focus")));
        }
        // One step backwards, so the keys below are typed from wherever Shift+Tab leads. If that
        // were a parked control, the comparisons after them would show a change.
        QTest::keyClick(window, Qt::Key_Tab, Qt::ShiftModifier);

        const QString name = w->txtCommunityName->text();
        const int feast = w->cmbFeastname->currentIndex();
        const int number = w->cmbNumber->currentIndex();
        const QString theme = w->txtConcept->text();
        // P would type into a text box or jump in a list, Alt+P would press a button that had such
        // an access key, and the arrows and End move a list. The first entry spells out std::pair
        // because the bare braces after it give the compiler no type.
        for (const auto& [key, mods] : {std::pair{Qt::Key_P, Qt::NoModifier},
                                        {Qt::Key_P, Qt::AltModifier},
                                        {Qt::Key_Up, Qt::NoModifier},
                                        {Qt::Key_Down, Qt::NoModifier},
                                        {Qt::Key_End, Qt::NoModifier}})
            QTest::keyClick(window, key, mods);
        QCOMPARE(w->stepNumber(), to);
        // The step shown may change its own control, for instance when P is typed into the theme
        // on step 4, so only the controls of the other steps are compared.
        if (to != 1)
            QCOMPARE(w->txtCommunityName->text(), name);
        if (to != 2)
            QCOMPARE(w->cmbFeastname->currentIndex(), feast);
        if (to != 3)
            QCOMPARE(w->cmbNumber->currentIndex(), number);
        if (to != 4)
            QCOMPARE(w->txtConcept->text(), theme);
    }

    void communityNameStoredAtStepOne_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("a name") << QStringLiteral("Assembly of Tern, Vale");
        // An empty name is a valid entry: Next accepts it and it is stored like any other.
        QTest::newRow("empty") << QString();
    }
    void communityNameStoredAtStepOne() {
        QFETCH(QString, name);
        Wizard h;
        FeastWizard* w = h.open();
        w->txtCommunityName->setText(name);
        w->cmdNext[0]->click();
        QCOMPARE(w->stepNumber(), 2);
        QCOMPARE(mod().communityName, name);
        // In the file now, not only at exit: a copy of the file read on its own holds it.
        const QString copy = h.settingsPath() + QStringLiteral(".copy.ini");
        // QSettings objects opened on one path in the same process share values that may not be on
        // disk yet. A copy under another path can show only what has really been written.
        QVERIFY(QFile::copy(h.settingsPath(), copy));
        // The default "-" tells a missing key from a stored empty name: in the "empty" row a key
        // that was never written would read as "-" and fail.
        QCOMPARE(SettingsStore(copy).value(QStringLiteral("CommunityName"), QStringLiteral("-")),
                 name);
        // The next opening starts from it.
        w->close();
        QTRY_VERIFY(!h.wizard());
        QCOMPARE(h.open()->txtCommunityName->text(), name);
    }

    // A name that cannot go into the file is kept for the run, and the reader is told so.
    void communityNameThatCannotBeStored() {
        Wizard h;
        FeastWizard* w = h.open();
        QFile::remove(h.settingsPath());
        // A folder now stands where the settings file was, so writing the file must fail, whatever
        // rights the tests run with.
        QVERIFY(QDir().mkdir(h.settingsPath()));
        h.messages().clear();
        w->txtCommunityName->setText(QStringLiteral("Assembly of Tern"));
        w->cmdNext[0]->click();
        QCOMPARE(h.messages().texts(),
                 QStringList{QStringLiteral(
                     "The community name could not be written to the settings file. It is kept "
                     "while the program runs and written again when it ends.")});
        QCOMPARE(h.messages().shown[0].icon, Messages::Icon::Exclamation);
        // The failure does not hold the reader back: the name is in the module and the wizard goes
        // on to step 2.
        QCOMPARE(mod().communityName, QStringLiteral("Assembly of Tern"));
        QCOMPARE(w->stepNumber(), 2);
    }

    void blankThemeIsRefused() {
        Wizard h;
        // Three blanks count as no theme at all. The search does not start, so no list opens and
        // the record source stays the whole table.
        FeastWizard* w = h.toStep4(QStringLiteral("   "));
        w->cmdNext[3]->click();
        QCOMPARE(h.messages().texts(),
                 QStringList{QStringLiteral("Please enter a concept or theme for this Feast.")});
        QCOMPARE(h.messages().shown[0].icon, Messages::Icon::Information);
        QCOMPARE(w->stepNumber(), 4);
        QVERIFY(!h.select());
        QCOMPARE(w->datFeast->recordSource(), QStringLiteral("tblMain"));
    }

    void themeFoundNowhere() {
        Wizard h;
        FeastWizard* w = h.toStep4(QStringLiteral("zqxv"));
        w->show();
        w->cmdNext[3]->click();
        QCOMPARE(h.messages().texts(), QStringList{QStringLiteral(
                                           "Sorry, there were no sections containing your text.")});
        QCOMPARE(w->stepNumber(), 4);
        QVERIFY(!h.select());
        // The search that found nothing must not leave its empty result behind: the record set is
        // the full table of 12 again, ready for the next word, and the focus returns to the theme.
        QCOMPARE(w->datFeast->recordSource(), QStringLiteral("tblMain"));
        QCOMPARE(w->datFeast->cursor().recordCount(), 12);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->txtConcept));
    }

    void fewerFoundThanWanted_data() {
        QTest::addColumn<bool>("goOn");
        QTest::newRow("No stays on step 4") << false;
        QTest::newRow("Yes lists the three") << true;
    }
    void fewerFoundThanWanted() {
        QFETCH(bool, goOn);
        Wizard h;
        // The blanks around the word must be dropped before the search: "A garden of unity" ends
        // with the word and would not match " unity ". Case is ignored, and section 6 counts once
        // though it has the word twice, which gives three.
        FeastWizard* w = h.toStep4(QStringLiteral(" unity "), 5);
        // Queued before the click, because the question is asked and answered while the click is
        // still being handled.
        h.messages().answers = {goOn};
        w->cmdNext[3]->click();
        QCOMPARE(h.messages().texts(),
                 QStringList{QStringLiteral("Only 3 Writtings were found, while you requested  5"
                                            "\r\n\r\nContinue on?")});
        // Yes does not move the wizard either: the list opens while step 4 stays, and confirming a
        // choice there is what leads to step 5.
        QCOMPARE(w->stepNumber(), 4);
        // Unlike a search that finds nothing, a No keeps the three sections found as the record
        // set.
        QCOMPARE(w->datFeast->cursor().recordCount(), 3);
        QCOMPARE(h.select() != nullptr, goOn);
        if (goOn) {
            QCOMPARE(h.select()->lstFeast->count(), 3);
            QCOMPARE(h.select()->windowTitle(),
                     QStringLiteral("Select those Writtings for your Feast"));
            // The row trims the body and then adds three dots. Section 6 ends in a full stop of
            // its own, so four dots in a row are right.
            QCOMPARE(h.select()->lstFeast->item(1)->text(),
                     QStringLiteral("Page: 12    Unity, and again UNITY...."));
            QCOMPARE(h.select()->lstFeast->selectedItems().size(), 0);
        }
    }

    void aRowWithALineBreakShowsOnOneLine() {
        Wizard h({{1, 1, QVariant(), QStringLiteral("Orvanel\r\nSayings on unity")}});
        FeastWizard* w = h.toStep4(QStringLiteral("unity"), 1);
        w->cmdNext[3]->click();
        QListWidgetItem* item = h.select()->lstFeast->item(0);
        // The item keeps the line break in its text; it is the delegate that replaces it for
        // display. Carriage return and line feed each become one blank, hence the two blanks
        // below.
        QCOMPARE(item->text(), QStringLiteral("Page: 1    Orvanel\r\nSayings on unity..."));
        auto* rows = qobject_cast<QStyledItemDelegate*>(h.select()->lstFeast->itemDelegate());
        QVERIFY(rows);
        QCOMPARE(rows->displayText(item->data(Qt::DisplayRole), QLocale()),
                 QStringLiteral("Page: 1    Orvanel  Sayings on unity..."));
    }

    void enoughFoundAsksNothing() {
        Wizard h;
        // Three wanted and three found is the boundary: the question comes only when fewer are
        // found than asked for.
        FeastWizard* w = h.toStep4(QStringLiteral("unity"), 3);
        w->cmdNext[3]->click();
        QVERIFY(h.messages().texts().isEmpty());
        QVERIFY(h.select());
        QCOMPARE(h.select()->writingIds(), (std::vector<qint64>{3, 6, 10}));
    }

    void searchLeavesTheMainWindowAlone() {
        Wizard h;
        // A query in the main window: the sections with "section 1" (1, 11, 12).
        controls(h.window()).cmdQuery[0]->click();
        auto* query = qobject_cast<QueryDialog*>(part<QueryPart>(h.window()).dialog());
        QVERIFY(query);
        // Section 10 does not match although its id would fit, because its body is the garden
        // sentence and not "Plain section 10.".
        query->txtQuery[0]->setText(QStringLiteral("section 1"));
        query->cmdQuery[0]->click();
        QCOMPARE(h.cursor().recordCount(), 3);
        // Moves off the first record to section 11, so a main window sent back to the start by the
        // wizard's search would be noticed.
        h.cursor().moveNext();
        const QString page = h.pageText();
        const QString source = h.cursor().recordSource();
        h.messages().clear();

        FeastWizard* w = h.toStep4(QStringLiteral("unity"), 3);
        w->cmdNext[3]->click();
        // The wizard finds its three sections through its own record set, while the main window's
        // source, count, position and page text stay as noted before.
        QCOMPARE(h.select()->writingIds(), (std::vector<qint64>{3, 6, 10}));
        QCOMPARE(h.cursor().recordSource(), source);
        QCOMPARE(h.cursor().recordCount(), 3);
        QCOMPARE(h.cursor().current()->id, 11);
        QCOMPARE(h.pageText(), page);
    }

    void chosenInListOrder() {
        Wizard h;
        mod().communityName = QStringLiteral("Assembly of Tern");
        FeastWizard* w = h.toStep4(QStringLiteral("unity"), 3);
        // Changed while step 4 is in view, and the headings below still follow it, so the feast is
        // read no earlier than the search.
        w->cmbFeastname->setCurrentIndex(0);
        w->cmdNext[3]->click();
        FeastSelect* s = h.select();
        QVERIFY(s);
        // Clicked as 2, 0, 1, but the writings come out as sections 3, 6 and 10: the order of the
        // list counts, not the order of the clicks.
        h.clickRows({2, 0, 1});
        QCOMPARE(s->lstFeast->selectedItems().size(), 3);
        s->cmdFeastSelect[1]->click();
        QVERIFY(h.messages().texts().isEmpty());
        QTRY_VERIFY(!h.select());
        QCOMPARE(w->stepNumber(), 5);
        QCOMPARE(w->lblStepNumber->text(), QStringLiteral("5 of 5"));
        // Entry 0 is always an empty string and the writings start at 1, so three chosen rows give
        // a size of four.
        const QStringList& output = mod().feastOutput;
        QCOMPARE(output.size(), 4);
        QCOMPARE(output[0], QString());
        const QString head =
            QStringLiteral("Assembly of Tern  -  The Feast of Splendor (March 21)\r\n\r\n");
        // A writing is the heading, a blank line, the section number with two blanks and the body,
        // another blank line, and the source with its page.
        QCOMPARE(output[1],
                 head + QStringLiteral("4  The unity of the friends.\r\n\r\nOrvanel p.6"));
        // With no number, just the two separating blanks remain, and the body brings two more of
        // its own. The output keeps the body's outer blanks, which the row in the list trims.
        QCOMPARE(output[2],
                 head + QStringLiteral("    Unity, and again UNITY.  \r\n\r\nOrvanel p.12"));
        QCOMPARE(output[3], head + QStringLiteral("4  A garden of unity\r\n\r\nOrvanel p.20"));
    }

    void clickingARowAgainTurnsItOff() {
        Wizard h;
        FeastWizard* w = h.toStep4(QStringLiteral("unity"), 3);
        w->cmdNext[3]->click();
        // Row 0 is switched on and off again, row 1 stays on. The output then holds the empty
        // entry and section 6.
        h.clickRows({0, 1, 0});
        h.select()->cmdFeastSelect[1]->click();
        QCOMPARE(mod().feastOutput.size(), 2);
        QVERIFY(mod().feastOutput[1].contains(QStringLiteral("Unity, and again")));
    }

    void confirmWithNothingChosen() {
        Wizard h;
        mod().feastOutput = QStringList{QString(), QStringLiteral("earlier writing")};
        FeastWizard* w = h.toStep4(QStringLiteral("unity"), 3);
        w->cmdNext[3]->click();
        FeastSelect* s = h.select();
        s->cmdFeastSelect[1]->click();
        QCOMPARE(h.messages().texts(),
                 QStringList{QStringLiteral("Please select at least one item please.")});
        QCOMPARE(h.select(), s);
        // The refused confirm has already emptied the output: the earlier writing is gone and just
        // the empty entry is left, while the list stays open for another try.
        QCOMPARE(mod().feastOutput, QStringList{QString()});
        QCOMPARE(w->stepNumber(), 4);
    }

    void cancelOrCloseTheSelection_data() {
        QTest::addColumn<bool>("cancelButton");
        QTest::newRow("Cancel empties the output") << true;
        QTest::newRow("the close box keeps it") << false;
    }
    void cancelOrCloseTheSelection() {
        QFETCH(bool, cancelButton);
        Wizard h;
        // Leaving the list has two outcomes. Cancel resets the output to its empty entry; the
        // close box leaves the earlier writings alone. The row clicked beforehand reaches the
        // output in neither case, since confirming is what copies it.
        const QStringList earlier{QString(), QStringLiteral("earlier writing")};
        mod().feastOutput = earlier;
        FeastWizard* w = h.toStep4(QStringLiteral("unity"), 3);
        w->cmdNext[3]->click();
        h.clickRows({0});
        if (cancelButton)
            h.select()->cmdFeastSelect[0]->click();
        else
            h.select()->close();
        QTRY_VERIFY(!h.select());
        QCOMPARE(w->stepNumber(), 4);
        QCOMPARE(mod().feastOutput, cancelButton ? QStringList{QString()} : earlier);
    }

    void fullListOf500() {
        std::vector<Row> rows;
        // 600 sections match and 10 do not, so the list has to stop at its limit of 500. No
        // question is asked, as far more than the five wanted are found; the window title tells
        // the reader instead. The rows follow the ids, so the last one shown is section 500.
        for (int id = 1; id <= 610; ++id)
            rows.push_back({id, 1 + id / 6, QStringLiteral("1"),
                            id <= 600 ? QStringLiteral("unity %1").arg(id)
                                      : QStringLiteral("other %1").arg(id)});
        Wizard h(rows);
        FeastWizard* w = h.toStep4(QStringLiteral("unity"));
        w->cmdNext[3]->click();
        QVERIFY(h.select());
        QCOMPARE(h.select()->lstFeast->count(), 500);
        QCOMPARE(h.select()->windowTitle(), QStringLiteral("Only 500 headers can be shown"));
        QCOMPARE(h.select()->writingIds().back(), qint64(500));
    }

    void backFromStepFiveSearchesAgain() {
        Wizard h;
        FeastWizard* w = h.toStep5();
        QCOMPARE(w->stepNumber(), 5);
        w->cmdPrevious[3]->click();
        QCOMPARE(w->stepNumber(), 4);
        w->txtConcept->setText(QStringLiteral("garden"));
        // The wanted number is still three from toStep5 and "garden" is in one section, so the
        // question comes up and needs a Yes.
        h.messages().answers = {true};
        w->cmdNext[3]->click();
        QVERIFY(h.select());
        QCOMPARE(h.select()->writingIds(), (std::vector<qint64>{10}));
        // Having been on step 5 before gives no short cut: the new list has to be confirmed before
        // the wizard moves on again.
        QCOMPARE(w->stepNumber(), 4);
    }

    void aSecondSearchReplacesAnOpenList() {
        Wizard h;
        FeastWizard* w = h.toStep4(QStringLiteral("unity"), 3);
        w->cmdNext[3]->click();
        // A QPointer turns null when its object is deleted, which shows that the first list is
        // really gone and not just hidden behind the new one.
        QPointer<FeastSelect> first = h.select();
        w->txtConcept->setText(QStringLiteral("garden"));
        h.messages().answers = {true};
        w->cmdNext[3]->click();
        QTRY_VERIFY(!first);
        QCOMPARE(h.select()->writingIds(), (std::vector<qint64>{10}));
    }

    void print_data() {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<int>("pages");
        QTest::newRow("one page a writing, all in one file") << "chosen" << 2;
        QTest::newRow("Cancel prints nothing") << "cancelled" << 0;
        QTest::newRow("a printer fault is said") << "fault" << 0;
    }
    void print() {
        QFETCH(QString, printer);
        QFETCH(int, pages);
        Wizard h;
        FakeDialogs dialogs;
        mod().communityName = QStringLiteral("Assembly of Tern");
        // Rows 2 and 0 are sections 10 and 3; they print in list order, section 3 first.
        FeastWizard* w = h.toStep5({2, 0});
        if (printer == QLatin1String("cancelled")) {
            dialogs.cancelPrinter();
        } else {
            dialogs.choosePrinter();
            if (printer == QLatin1String("fault"))
                dialogs.failJobs(QStringLiteral("No printer is available."));
        }
        w->cmdOutput[0]->click();
        // Printed into a file, a job for each writing would keep only the last in the file.
        QCOMPARE(dialogs.jobs.size(), pages ? 1 : 0);
        if (pages) {
            QCOMPARE(pdfPages(dialogs.jobs[0]), pages);
            // The words of the file are compared one by one, so the double blanks in the output
            // count as single ones here.
            const QString heading =
                QStringLiteral("Assembly of Tern - The Feast of Honour (December 31) ");
            QCOMPARE(pdfWordTexts(dialogs.jobs[0]),
                     (heading + QStringLiteral("4 The unity of the friends. Orvanel p.6 ") +
                      heading + QStringLiteral("4 A garden of unity Orvanel p.20"))
                         .split(QLatin1Char(' ')));
            // The second writing starts at the head of a page of its own.
            const QList<PdfWord> words = pdfWords(dialogs.jobs[0]);
            // The first writing has 18 words: ten in the heading, six in the numbered body and two
            // in the source. Index 18 is therefore the first word of the second writing, and the
            // same top edge as word 0 puts it at the head of a page.
            QCOMPARE(words[18].text, QStringLiteral("Assembly"));
            QCOMPARE(words[18].box.top(), words[0].box.top());
        }
        if (printer == QLatin1String("fault")) {
            QCOMPARE(h.messages().texts(),
                     QStringList{"The writings were not printed.\r\n\r\nNo printer is available."});
            QCOMPARE(h.messages().shown[0].icon, Messages::Icon::Exclamation);
        } else {
            QVERIFY(h.messages().shown.isEmpty());
        }
        // Printing leaves the wizard open on step 5 whether it worked, was cancelled or failed, so
        // the reader can print again or save. A finished save closes it.
        QCOMPARE(h.wizard(), w);
        QCOMPARE(w->stepNumber(), 5);
    }

    void saveTwoWritings() {
        Wizard h;
        FakeDialogs dialogs;
        mod().communityName = QStringLiteral("Assembly of Tern");
        FeastWizard* w = h.toStep5({0, 1});
        const QString path = dialogs.folder() + QStringLiteral("/feast.txt");
        dialogs.chooseFile(path);
        w->cmdOutput[1]->click();
        QCOMPARE(dialogs.shown[0].save.title, QStringLiteral("Save Feast Writings"));
        const QString marker = QStringLiteral("---------INSERT PAGE BEARK HERE (HIGHLIGHT THIS "
                                              "LINE AND PRESS CTRL+ENTER)---------");
        const QString head =
            QStringLiteral("Assembly of Tern  -  The Feast of Honour (December 31)");
        // The file repeats the heading for each writing and puts the marker line after each one,
        // the last included.
        const QStringList lines{head,
                                QString(),
                                QStringLiteral("4  The unity of the friends."),
                                QString(),
                                QStringLiteral("Orvanel p.6"),
                                QString(),
                                marker,
                                QString(),
                                head,
                                QString(),
                                QStringLiteral("    Unity, and again UNITY.  "),
                                QString(),
                                QStringLiteral("Orvanel p.12"),
                                QString(),
                                marker,
                                QString()};
        // The list ends with an empty string and one more line end is added, so the file closes
        // with the marker and two line ends. The text is in the system encoding, not in a fixed
        // one.
        QCOMPARE(fileContents(path),
                 toSystemEncoding(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        QCOMPARE(h.messages().texts(),
                 QStringList{QStringLiteral(
                                 "Done. Now exit this program and go to your copy of Microsoft "
                                 "Word, or Lotus Word Pro, or WordPerfect etc. and load the file: "
                                 "\r\n\r\n") +
                             path + QStringLiteral(" to edit it.")});
        QTRY_VERIFY(!h.wizard());
    }

    void saveEndsWithoutWriting_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("No to the overwrite question") << false;
        QTest::newRow("the save dialog cancelled") << true;
    }
    void saveEndsWithoutWriting() {
        QFETCH(bool, cancel);
        Wizard h;
        FakeDialogs dialogs;
        FeastWizard* w = h.toStep5();
        const QString path = dialogs.folder() + QStringLiteral("/feast.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("older");
        file.close();
        // A cancelled dialog gives no path, so the overwrite question is not reached. In the other
        // row the file exists, and the No is queued for that question.
        if (cancel) {
            dialogs.cancelSave();
        } else {
            dialogs.chooseFile(path);
            h.messages().answers << false;
        }
        w->cmdOutput[1]->click();
        QCOMPARE(fileContents(path), QByteArray("older"));
        QCOMPARE(h.messages().texts(),
                 cancel ? QStringList()
                        : QStringList{QStringLiteral("File Exists. Overwrite it?")});
        // Declining to save counts as the end of the work and closes the wizard, while a save that
        // fails keeps it open.
        QTRY_VERIFY(!h.wizard());
    }

    void failedSaveKeepsStepFive_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("a folder that is not there") << "missing folder";
        QTest::newRow("a read-only folder") << "read-only folder";
        QTest::newRow("a full disk, over an earlier file") << "full disk";
        QTest::newRow("a pipe") << "pipe";
    }
    void failedSaveKeepsStepFive() {
        QFETCH(QString, where);
        Wizard h;
        FakeDialogs dialogs;
        FeastWizard* w = h.toStep5({1});
        const QStringList output = mod().feastOutput;
        // This folder is not created here. In the "missing folder" row it stays absent, and that
        // is the fault being tested; the other rows create it or use the small disk instead.
        QString folder = dialogs.folder() + QStringLiteral("/writings");
        // Declared after dialogs, so if a check returns early the lock and the small disk are
        // released before dialogs is destroyed.
        std::unique_ptr<ReadOnlyFolder> locked;
        std::unique_ptr<SmallDisk> disk;
        if (where == QLatin1String("read-only folder")) {
            QVERIFY(QDir().mkpath(folder));
            locked = std::make_unique<ReadOnlyFolder>(folder);
            if (!locked->held())
                QSKIP("this file system cannot keep a folder read-only");
        } else if (where == QLatin1String("full disk")) {
            disk = std::make_unique<SmallDisk>();
            if (!disk->mounted())
                QSKIP(qPrintable(disk->why()));
            folder = disk->path();
            QFile earlier(folder + QStringLiteral("/feast.txt"));
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            QCOMPARE(earlier.write("earlier"), 7);
            earlier.close();
            // Filled after the earlier file is written, so that file is whole and there is no room
            // for a new one beside it.
            QVERIFY(disk->fill());
            h.messages().answers << true; // Yes to writing over it
        } else if (where == QLatin1String("pipe")) {
            QVERIFY(QDir().mkpath(folder));
            QCOMPARE(::mkfifo(QFile::encodeName(folder + QStringLiteral("/feast.txt")).constData(),
                              0600),
                     0);
        }
        // Hidden and system entries are included, so a temporary file left behind by the failed
        // save would show up, and the pipe itself is listed.
        const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                          QDir::System | QDir::NoDotAndDotDot);
        const QString path = folder + QStringLiteral("/feast.txt");
        dialogs.chooseFile(path);
        w->cmdOutput[1]->click();
        // Only the full disk has an ordinary file in the way, so only there does the question come
        // first. The pipe exists too, but is refused without being offered for overwriting.
        QCOMPARE(h.messages().shown.size(), disk ? 2 : 1); // after the overwrite question
        QCOMPARE(h.messages().shown.last().icon, Messages::Icon::Exclamation);
        const QString text = h.messages().shown.last().text;
        QVERIFY2(text.startsWith(QStringLiteral("The writings were not saved.\r\n\r\n")),
                 qPrintable(text));
        QVERIFY2(text.contains(QDir::toNativeSeparators(path)), qPrintable(text));
        // The reason given by the system closes the message, after the path, so the reader learns
        // which file failed and why.
        if (disk)
            QVERIFY2(text.endsWith(QStringLiteral("No space left on device")), qPrintable(text));
        if (where == QLatin1String("pipe"))
            QVERIFY2(text.endsWith(QStringLiteral("It is a pipe, not a regular file.")),
                     qPrintable(text));
        if (where == QLatin1String("pipe")) // never opened here: that would wait for a writer
            QVERIFY(isNonFile(path));
        else
            QCOMPARE(fileContents(path), disk ? QByteArray("earlier") : QByteArray("<missing>"));
        // A failed save leaves the folder as it was: nothing added, nothing lost, and on the full
        // disk the earlier file still has its contents.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                        QDir::NoDotAndDotDot),
                 before);
        // Still open on step 5 with the choice kept: saved elsewhere, it is all there.
        QCOMPARE(h.wizard(), w);
        QCOMPARE(w->stepNumber(), 5);
        QCOMPARE(mod().feastOutput, output);
        locked.reset();
        const QString elsewhere = dialogs.folder() + QStringLiteral("/feast.txt");
        dialogs.chooseFile(elsewhere);
        h.messages().clear();
        w->cmdOutput[1]->click();
        // The second save works from the choice kept in the module, with no new search or
        // selection, and then closes the wizard as usual.
        QCOMPARE(fileContents(elsewhere), toSystemEncoding(feastFileText(output)));
        QTRY_VERIFY(!h.wizard());
    }

    void closingTheWizardClosesItsSelection() {
        Wizard h;
        FeastWizard* w = h.toStep4(QStringLiteral("unity"), 3);
        w->cmdNext[3]->click();
        QPointer<FeastSelect> select = h.select();
        QVERIFY(select);
        // The list reads the wizard's record set; it must not outlive it.
        w->close();
        QTRY_VERIFY(!h.wizard());
        // Checked without waiting: once the wizard is gone the list must be gone too, not merely
        // due to go.
        QVERIFY(!select);
    }

    void cancelClosesTheWizard() {
        Wizard h;
        FeastWizard* w = h.toStep5();
        QCOMPARE(w->stepNumber(), 5);
        // Cancel takes the wizard alone with it, even from the last step with writings chosen; the
        // main window stays open.
        w->cmdcancel->click();
        QTRY_VERIFY(!h.wizard());
        QVERIFY(h.window().isVisible());
    }
};

// TestFeast carries Q_OBJECT inside a .cpp file, so the moc output has to be included below the
// class; without it the program would not link.
ORV_TEST_MAIN(TestFeast)
#include "tst_feast.moc"
