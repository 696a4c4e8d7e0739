// The classic view of a text box: CR LF line ends count two characters in SelStart, SelLength
// and SelText, whatever Qt keeps inside; the changed mark a bound box carries; and Alt with a
// letter, which presses an access key or types nothing.
#include "support/TestMain.h"
#include "ui/Form.h"
#include "ui/TextBox.h"

#include <QClipboard>
#include <QComboBox>
#include <QPushButton>
#include <QTextBlock>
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

    // A very long paragraph is shown in parts (a pasted blob of megabytes): what the reader
    // selects, copies and types is still counted in the text as it is, and no break between
    // parts gets into it.
    void longParagraphsKeepTheirText_data() {
        QTest::addColumn<QString>("text");
        QString blob;
        for (int i = 0; i < 200000; ++i)
            blob += QChar(char16_t(u'a' + i % 26));
        QString words;
        for (int i = 0; i < 200000; ++i)
            words += i % 8 == 7 ? QChar(u' ') : QChar(char16_t(u'a' + i % 26));
        QString faces;
        for (int i = 0; i < 60000; ++i)
            faces += QStringLiteral("\U0001F600");
        QTest::newRow("one unbroken word") << blob;
        QTest::newRow("words") << words;
        QTest::newRow("letters of two units") << faces;
        QTest::newRow("among short lines")
            << QStringLiteral("First line\r\n") + blob + QStringLiteral("\r\nlast line\r\n");
    }
    void longParagraphsKeepTheirText() {
        QFETCH(QString, text);
        TextBox box(QStringLiteral("box"));
        box.showValue(text);
        QVERIFY(box.document()->blockCount() > 6);
        QCOMPARE(box.text(), text);
        QCOMPARE(box.textLength(), int(text.size()));

        // The first block that begins with no line break of the text before it.
        QTextBlock second = box.document()->firstBlock().next();
        int firstBreak = -1;
        for (; second.isValid(); second = second.next()) {
            box.setTextCursor(QTextCursor(second));
            firstBreak = box.selStart();
            if (text.at(firstBreak - 1) != QLatin1Char('\n') &&
                text.at(firstBreak - 1) != QLatin1Char('\r'))
                break;
        }
        QVERIFY(second.isValid());
        for (int at : {0, firstBreak - 3, firstBreak, firstBreak + 1, int(text.size()) - 20}) {
            box.select(at, 6);
            QCOMPARE(box.selStart(), at);
            QCOMPARE(box.selText(), text.mid(at, 6));
        }
        box.select(firstBreak - 5, 10);
        box.copy();
        QString copied = text.mid(firstBreak - 5, 10);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 copied.replace(QStringLiteral("\r\n"), "\n"));

        // Typing at a break, a line break inside a part, and Backspace and Delete beside a
        // break each change the text as they would with no break there.
        QString expected = text;
        box.setFocus();
        box.setSelStart(firstBreak);
        QTest::keyClicks(&box, QStringLiteral("XY"));
        expected.insert(firstBreak, QStringLiteral("XY"));
        QCOMPARE(box.text(), expected);
        box.setSelStart(firstBreak + 100);
        QTest::keyClick(&box, Qt::Key_Return);
        expected.insert(firstBreak + 100, QStringLiteral("\r\n"));
        QCOMPARE(box.text(), expected);

        QTextCursor caret(box.document()->findBlockByNumber(second.blockNumber() + 2));
        box.setTextCursor(caret);
        // A letter of two units goes whole.
        const auto width = [&](int at) { return expected.at(at).isSurrogate() ? 2 : 1; };
        const int start = box.selStart();
        QTest::keyClick(&box, Qt::Key_Backspace);
        expected.remove(start - width(start - 1), width(start - 1));
        QCOMPARE(box.text(), expected);
        caret = QTextCursor(box.document()->findBlockByNumber(second.blockNumber() + 2));
        caret.movePosition(QTextCursor::EndOfBlock);
        box.setTextCursor(caret);
        const int end = box.selStart();
        QTest::keyClick(&box, Qt::Key_Delete);
        expected.remove(end, width(end));
        QCOMPARE(box.text(), expected);
        QVERIFY(box.isChanged());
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
