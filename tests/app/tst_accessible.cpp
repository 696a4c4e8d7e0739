// What a screen reader hears: every control a reader can reach by the keyboard, in every window
// of the program, has a name, read through the accessibility interface as assistive tools read
// it; the controls the program's captions and labels describe carry that text.
#include "base/Module.h"
#include "support/MainHarness.h"
#include "support/TestMain.h"

#include <functional>
#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>

using namespace orv;
using namespace orv::test;

namespace {

std::vector<Row> book() {
    std::vector<Row> rows;
    for (int id = 1; id <= 12; ++id)
        rows.push_back(
            {id, id, QStringLiteral("4"), QStringLiteral("The unity of section %1.").arg(id)});
    return rows;
}

struct Heard {
    QObject* object;
    QString name;
    QString value;
};

// The controls of a window that take the focus, each with the name and value the accessibility
// interface gives it, found by walking the window's accessible tree.
QList<Heard> focusableNames(QWidget* window) {
    QList<Heard> found;
    const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
        if (!node || !node->isValid())
            return;
        const QAccessible::State state = node->state();
        if (state.focusable && !state.invisible && !state.disabled)
            found.append(
                {node->object(), node->text(QAccessible::Name), node->text(QAccessible::Value)});
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(window));
    return found;
}

// What a screen reader says a control is: its name, and the labels it is labelled by (a drop-down
// list is named by the item chosen and labelled by its label or frame).
QStringList heardAs(QWidget* window, const QString& objectName) {
    auto* widget = window->findChild<QWidget*>(objectName);
    QAccessibleInterface* node = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    if (!node)
        return {QStringLiteral("<no %1>").arg(objectName)};
    QStringList heard{node->text(QAccessible::Name)};
    for (const auto& [label, relation] : node->relations(QAccessible::Label))
        heard << label->text(QAccessible::Name);
    return heard;
}

// Opens the window of the program by the given name the way a reader does.
QWidget* openWindow(MainHarness& h, const QString& window) {
    MainWindow& w = h.window();
    const auto child = [](QWidget* parent, const QString& name) {
        return parent->findChild<QWidget*>(name);
    };
    if (window == QLatin1String("frmMain"))
        return &w;
    if (window == QLatin1String("frmGoto"))
        controls(w).mnuTools[4]->trigger();
    else if (window == QLatin1String("frmNoteSearch"))
        controls(w).mnuTools[3]->trigger();
    else if (window == QLatin1String("frmAddBookMark"))
        controls(w).mnuBookMark[0]->trigger();
    else if (window == QLatin1String("frmBookMark")) {
        // Two bookmarks, so that their rows show.
        for (int slot = 0; slot < 2; ++slot)
            mod().bookmarks[size_t(slot)] = {QStringLiteral("Marked"), QString::number(slot + 1),
                                             QStringLiteral("1"), QString::number(slot + 1)};
        controls(w).mnuBookMark[1]->trigger();
    } else if (window == QLatin1String("frmHeaders"))
        controls(w).mnuView[1]->trigger();
    else if (window == QLatin1String("frmQuery"))
        controls(w).cmdQuery[0]->click();
    else if (window == QLatin1String("frmTempWindow"))
        controls(w).mnuView[0]->trigger();
    else if (window == QLatin1String("frmoptions"))
        controls(w).mnuTools[1]->trigger();
    else if (window == QLatin1String("frmAbout"))
        controls(w).mnuHelp[2]->trigger();
    else if (window == QLatin1String("frmManual"))
        w.findChild<QAction*>(QStringLiteral("mnuHelpContents"))->trigger();
    else if (window.startsWith(QLatin1String("frmFeast")))
        controls(w).mnuTools[6]->trigger();
    if (window == QLatin1String("frmFeastSelect")) {
        // The selection opens on the sections that hold the theme word of step 4.
        for (int i = 0; i < 3; ++i)
            qobject_cast<QPushButton*>(
                child(part<FeastPart>(w).wizard(), QStringLiteral("cmdNext(%1)").arg(i)))
                ->click();
        qobject_cast<QLineEdit*>(child(part<FeastPart>(w).wizard(), QStringLiteral("txtConcept")))
            ->setText(QStringLiteral("unity"));
        qobject_cast<QPushButton*>(child(part<FeastPart>(w).wizard(), QStringLiteral("cmdNext(3)")))
            ->click();
    }
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* top : windows) {
        if (top->objectName() == window && top->isVisible())
            return top;
    }
    return nullptr;
}

} // namespace

class TestAccessible : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QAccessible::setActive(true); }
    void cleanup() { resetModule(); }

    void everyReachableControlIsNamed_data() {
        QTest::addColumn<QString>("window");
        for (const char* name :
             {"frmMain", "frmGoto", "frmNoteSearch", "frmAddBookMark", "frmBookMark", "frmHeaders",
              "frmQuery", "frmFeast", "frmFeastSelect", "frmTempWindow", "frmoptions", "frmAbout",
              "frmManual"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void everyReachableControlIsNamed() {
        QFETCH(QString, window);
        MainHarness h(book());
        QWidget* shown = openWindow(h, window);
        QVERIFY(shown);
        QTRY_VERIFY(shown->isVisible());
        QCOMPARE(shown->objectName(), window);
        const auto controls = focusableNames(shown);
        QVERIFY(!controls.isEmpty());
        // Each with a name of its own: two boxes a reader hears alike cannot be told apart; a
        // drop-down list is named by what it asks for, its item chosen being its value.
        QStringList unnamed, alike, byValue;
        QHash<QString, QString> named;
        for (const auto& [object, name, value] : controls) {
            const QString what = object ? object->objectName() + QLatin1Char('(') +
                                              QLatin1String(object->metaObject()->className()) +
                                              QLatin1Char(')')
                                        : QStringLiteral("(a part of a control)");
            if (name.trimmed().isEmpty())
                unnamed << what;
            else if (!object)
                continue; // a list's entry: its name is its text
            else if (qobject_cast<QComboBox*>(object) && (name == value || value.isEmpty()))
                byValue << what + QStringLiteral(": ") + name;
            else if (object->parent() && qobject_cast<QComboBox*>(object->parent()))
                continue; // the edit field of a combo box is heard as the box
            else if (named.contains(name))
                alike << named[name] + QStringLiteral(" and ") + what + QStringLiteral(": ") + name;
            else
                named.insert(name, what);
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
        QVERIFY2(alike.isEmpty(), qPrintable(alike.join(QStringLiteral("; "))));
        QVERIFY2(byValue.isEmpty(), qPrintable(byValue.join(QStringLiteral("; "))));
    }

    // The names the captions and labels of the windows give.
    void namesAreTheCaptionsText_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        const auto row = [](const char* window, const char* control, const char* name) {
            QTest::addRow("%s %s", window, control)
                << QString::fromLatin1(window) << QString::fromLatin1(control)
                << QString::fromLatin1(name);
        };
        row("frmMain", "txtMain", "Page text");
        row("frmMain", "txtNote", "Your note for the section shown");
        row("frmMain", "txtFind", "Text to look for");
        row("frmHeaders", "lstAll", "Double-Click the Paragraph to View");
        row("frmNoteSearch", "txtNoteSearch", "Find what:");
        row("frmoptions", "cboParagraphsPerPage", "# of sections to display per page");
        row("frmFeast", "cmbFeastname", "Feast Name");
        row("frmFeast", "txtCommunityName", "Community Name");
    }
    void namesAreTheCaptionsText() {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, name);
        MainHarness h(book());
        QWidget* shown = openWindow(h, window);
        QVERIFY(shown);
        QTRY_VERIFY(shown->isVisible());
        const QStringList heard = heardAs(shown, control);
        QVERIFY2(heard.contains(name), qPrintable(heard.join(QStringLiteral(" | "))));
    }

    // A dialog opens with the focus where the reader's first keys belong; a number offered to be
    // replaced is selected, so that typing replaces it.
    void dialogOpensWithFocus_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("selected");
        QTest::newRow("query") << QStringLiteral("frmQuery") << QStringLiteral("txtQuery(0)")
                               << false;
        QTest::newRow("goto") << QStringLiteral("frmGoto") << QStringLiteral("cmbPage") << true;
    }
    void dialogOpensWithFocus() {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(bool, selected);
        MainHarness h(book());
        QWidget* shown = openWindow(h, window);
        QVERIFY(shown);
        QVERIFY(QTest::qWaitForWindowActive(shown));
        auto* expected = shown->findChild<QWidget*>(control);
        QVERIFY(expected);
        QTRY_COMPARE(shown->focusWidget(), expected);
        if (selected) {
            auto* combo = qobject_cast<QComboBox*>(expected);
            QVERIFY(combo && combo->lineEdit());
            QVERIFY(!combo->currentText().isEmpty());
            QCOMPARE(combo->lineEdit()->selectedText(), combo->currentText());
        }
    }

    // The main window's controls whose captions are pictures or hints say what they are: the
    // record arrows what they do, the bar above the note pane that it sizes it, and the pane
    // which section its note belongs to, following the page.
    void readingAreaSaysWhatItIs() {
        // Sections labelled apart from their IDs, the last one unlabelled.
        std::vector<Row> rows;
        for (int id = 1; id <= 12; ++id)
            rows.push_back({id, id, id == 12 ? QVariant() : QVariant(QString::number(id + 18)),
                            QStringLiteral("Section %1.").arg(id)});
        MainHarness h(rows);
        MainWindow& w = h.window();
        const auto node = [&w](const char* name) {
            return QAccessible::queryAccessibleInterface(
                w.findChild<QWidget*>(QString::fromLatin1(name)));
        };
        const char* arrows[][2] = {{"first", "First section"},
                                   {"previous", "Previous section"},
                                   {"next", "Next section"},
                                   {"last", "Last section"}};
        for (const auto& [arrow, name] : arrows) {
            QVERIFY(node(arrow));
            QCOMPARE(node(arrow)->text(QAccessible::Name), QString::fromLatin1(name));
        }
        QAccessibleInterface* bar = node("cmdBar");
        QVERIFY(bar);
        QCOMPARE(bar->role(), QAccessible::Splitter);
        QCOMPARE(bar->text(QAccessible::Name), QStringLiteral("Note pane size"));
        QAccessibleInterface* note = node("txtNote");
        QVERIFY(note);
        QCOMPARE(note->text(QAccessible::Description), QStringLiteral("Note for section 19"));
        const auto click = [&w](const char* arrow) {
            qobject_cast<QAbstractButton*>(w.findChild<QWidget*>(QString::fromLatin1(arrow)))
                ->click();
        };
        click("next");
        QCOMPARE(note->text(QAccessible::Description), QStringLiteral("Note for section 20"));
        click("last");
        QCOMPARE(note->text(QAccessible::Description), QString());
        QCOMPARE(note->text(QAccessible::Name), QStringLiteral("Your note for the section shown"));
    }
};

ORV_TEST_MAIN(TestAccessible)
#include "tst_accessible.moc"
