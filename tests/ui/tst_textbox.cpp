// The classic view of a text box: CR LF line ends count two characters in SelStart, SelLength
// and SelText, whatever Qt keeps inside; the changed mark a bound box carries; and Alt with a
// letter, which presses an access key or types nothing.
#include "support/TestMain.h"
#include "ui/Form.h"
#include "ui/TextBox.h"

#include <QComboBox>
#include <QPushButton>
#include <QWindow>

using namespace orv;

class TestTextBox : public QObject {
    Q_OBJECT

private slots:
    void selectionCountsCrLfAsTwo_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::newRow("after one section") << "First.\r\n\r\nSecond word here.\r\n\r\n"
                                           << "word";
        QTest::newRow("after many line ends") << "a\r\nb\r\nc\r\nd\r\n\r\nthe end"
                                              << "end";
        QTest::newRow("a selection across a line end") << "one\r\ntwo"
                                                       << "e\r\nt";
        QTest::newRow("a lone CR counts one") << "x\ry\r\nzz"
                                              << "zz";
        QTest::newRow("no line ends") << "plain text"
                                      << "text";
    }
    void selectionCountsCrLfAsTwo() {
        QFETCH(QString, text);
        QFETCH(QString, find);
        TextBox box(QStringLiteral("box"));
        box.showValue(text);
        QCOMPARE(box.text(), text);
        QCOMPARE(box.textLength(), int(text.size()));
        const int at = int(text.indexOf(find));
        box.select(at, int(find.size()));
        QCOMPARE(box.selStart(), at);
        QCOMPARE(box.selLength(), int(find.size()));
        QCOMPARE(box.selText(), find);
        box.setSelStart(at);
        QCOMPARE(box.selStart(), at);
        QCOMPARE(box.selLength(), 0);
    }

    // Showing a text again starts it afresh, even when it is the text already shown.
    void showingAgainResetsTheSelection() {
        TextBox box(QStringLiteral("box"));
        box.showValue(QStringLiteral("one\r\ntwo three"));
        box.select(5, 3);
        box.showValue(QStringLiteral("one\r\ntwo three"));
        QCOMPARE(box.selStart(), 0);
        QCOMPARE(box.selLength(), 0);
    }

    void typedLineEndsAreCrLf() {
        TextBox box(QStringLiteral("box"));
        box.showValue(QString());
        QTest::keyClicks(&box, QStringLiteral("ab"));
        QTest::keyClick(&box, Qt::Key_Return);
        QTest::keyClicks(&box, QStringLiteral("cd"));
        QCOMPARE(box.text(), QStringLiteral("ab\r\ncd"));
        box.select(4, 2);
        QCOMPARE(box.selText(), QStringLiteral("cd"));
    }

    void changedMark() {
        TextBox box(QStringLiteral("box"));
        box.showValue(QStringLiteral("stored"));
        QVERIFY(!box.isChanged());
        QTest::keyClicks(&box, QStringLiteral("x"));
        QVERIFY(box.isChanged());
        box.clearChanged();
        QVERIFY(!box.isChanged());
        // Text set by the program counts as a change, like typing.
        box.setText(QStringLiteral("by the program"));
        QVERIFY(box.isChanged());
        box.showValue(QStringLiteral("by the program"));
        QVERIFY(!box.isChanged());
        QCOMPARE(box.text(), QStringLiteral("by the program"));
    }

    // Alt with a letter no access key claims reaches the focused control but types nothing, in a
    // text box or a drop-down list (which would pick the item the letter begins); the letter
    // alone still types, and an access key still presses its button.
    void altLetterTypesNothing_data() {
        QTest::addColumn<QString>("focus");
        QTest::newRow("multi-line text box") << QStringLiteral("box");
        QTest::newRow("one-line text box") << QStringLiteral("line");
        QTest::newRow("drop-down list") << QStringLiteral("list");
    }
    void altLetterTypesNothing() {
        QFETCH(QString, focus);
        Form form(QStringLiteral("frmKeys"));
        auto* box = new TextBox(QStringLiteral("box"), form.client());
        auto* line = new LineBox(QStringLiteral("line"), form.client());
        auto* list = new QComboBox(form.client());
        list->setObjectName(QStringLiteral("list"));
        list->addItems({QStringLiteral("Glory"), QStringLiteral("Power")});
        auto* go = new QPushButton(QStringLiteral("&Go"), form.client());
        int pressed = 0;
        connect(go, &QPushButton::clicked, this, [&pressed] { ++pressed; });
        form.resize(400, 300);
        line->move(0, 100);
        list->move(0, 150);
        go->move(0, 200);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* control = form.findChild<QWidget*>(focus);
        control->setFocus();
        QTRY_VERIFY(control->hasFocus());

        QWindow* window = form.windowHandle();
        QTest::keyClick(window, Qt::Key_P, Qt::AltModifier);
        QCOMPARE(box->text(), QString());
        QCOMPARE(line->text(), QString());
        QCOMPARE(list->currentIndex(), 0);
        QTest::keyClick(window, Qt::Key_G, Qt::AltModifier);
        QTRY_COMPARE(pressed, 1);
        if (control != list) {
            control->setFocus();
            QTest::keyClick(window, Qt::Key_P);
            QCOMPARE(box->text() + line->text(), QStringLiteral("p"));
        }
    }
};

ORV_TEST_MAIN(TestTextBox)
#include "tst_textbox.moc"
