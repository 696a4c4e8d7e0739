// Text find: the four directions, the search inside the page, whole-word mode, literal special
// characters, and the messages of a miss.
#include "base/Module.h"
#include "book/DataControl.h"
#include "support/MainHarness.h"
#include "support/TestMain.h"
#include "ui/TextBox.h"

#include <QPushButton>
#include <QRadioButton>

using namespace orv;
using namespace orv::test;

namespace {

// The tests rely on the exact offsets in these bodies. "word" stands at 17 in section 1, at 2, 11
// and 23 in section 3, and at 5 in section 5. "unity" is in sections 1 and 6.
std::vector<Row> findBook() {
    return {
        {1, 1, QStringLiteral("1"), QStringLiteral("Unity opens. The word of unity is near.")},
        {2, 2, QStringLiteral("1"), QStringLiteral("Nothing to see.")},
        {3, 3, QStringLiteral("2"), QStringLiteral("A word and word again, word.")},
        {4, 4, QStringLiteral("2"), QStringLiteral("Marks: it's \"so\" a*z ?q #h [b here")},
        {5, 5, QStringLiteral("3"), QStringLiteral("abcz word")},
        {6, 6, QStringLiteral("3"), QStringLiteral("Final unity.")},
    };
}

struct Finder : MainHarness {
    Finder() : MainHarness(findBook()) {
        controls(window()).mnuPara[1]->trigger();
        messages().clear();
    }
    void type(const QString& text, bool wholeWord = false) {
        controls(window()).txtFind->setText(text);
        controls(window()).optFind[wholeWord ? 0 : 1]->setChecked(true);
    }
    void press(int button) { controls(window()).cmdFind[static_cast<size_t>(button)]->click(); }
    int id() { return cursor().current()->id; }
    int selStart() { return controls(window()).txtMain->selStart(); }
    int selLength() { return controls(window()).txtMain->selLength(); }
};

const QString kNoMore = QStringLiteral("No more text found with your attributes.");
const QString kNoParagraphs =
    QStringLiteral("There were no more paragraphs found containing your search text.");

} // namespace

class TestFind : public QObject {
    Q_OBJECT

private slots:
    void blankTextIsRefused_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wholeWord");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks, any part") << "   " << false;
        QTest::newRow("blanks, whole word") << "   " << true;
    }
    void blankTextIsRefused() {
        QFETCH(QString, text);
        QFETCH(bool, wholeWord);
        Finder f;
        // Starting away from section 1 makes it visible if First were to move in spite of the
        // refusal.
        f.cursor().findFirst(QStringLiteral("ID = 3"));
        f.messages().clear();
        f.type(text, wholeWord);
        f.press(2);
        QCOMPARE(f.messages().texts(),
                 QStringList{QStringLiteral("Please enter some text to first look for.")});
        QCOMPARE(f.id(), 3);
    }

    void textIsTrimmedAndWholeWordGetsTwoBlanks() {
        Finder f;
        f.type(QStringLiteral("  word  "), true);
        f.press(2);
        QCOMPARE(controls(f.window()).txtFind->text(), QStringLiteral(" word "));
        f.press(0);
        f.press(0);
        // Pressing again does not pile up blanks.
        QCOMPARE(controls(f.window()).txtFind->text(), QStringLiteral(" word "));
        f.type(QStringLiteral("  word  "), false);
        f.press(2);
        QCOMPARE(controls(f.window()).txtFind->text(), QStringLiteral("word"));
    }

    // Next looks behind the current hit on the page first and goes on to later sections only when
    // the page has no more. Sections 2 and 4 lack the word and are passed over.
    void nextWalksThePageThenTheBook() {
        Finder f;
        f.type(QStringLiteral("word"));
        f.press(2); // First: section 1, "word" at 17
        QCOMPARE(f.id(), 1);
        QCOMPARE(f.selStart(), 17);
        QCOMPARE(f.selLength(), 4);
        f.press(0); // no further "word" in the page: on to section 3
        QCOMPARE(f.id(), 3);
        QCOMPARE(f.selStart(), 2);
        f.press(0); // the same page, next occurrence
        QCOMPARE(f.id(), 3);
        QCOMPARE(f.selStart(), 11);
        f.press(0);
        QCOMPARE(f.selStart(), 23);
        f.press(0); // section 5: "abcz word"
        QCOMPARE(f.id(), 5);
        QCOMPARE(f.selStart(), 5);
        // A walk that finds something each time says nothing, not even when it leaves a page.
        QVERIFY(f.messages().shown.isEmpty());
    }

    void nextWithCaretAtStartSkipsThePage() {
        Finder f;
        f.type(QStringLiteral("unity"));
        controls(f.window()).txtMain->setSelStart(0);
        f.press(0);
        QCOMPARE(f.id(), 6); // the page's own later "unity" is not looked at
        // The hit begins the page: nothing is selected.
        f.press(2);
        QCOMPARE(f.id(), 1);
        QCOMPARE(f.selStart(), 0);
        QCOMPARE(f.selLength(), 0);
    }

    void oneCharacterFindsTheSelectedOccurrenceAgain() {
        Finder f;
        f.type(QStringLiteral("w"));
        f.press(2);
        QCOMPARE(f.id(), 1);
        // A one-character text is not selected by the page view, but the find selects it.
        QCOMPARE(f.selStart(), 17);
        QCOMPARE(f.selLength(), 1);
        // Section 1 has a single "w". Next stays on it and does not go on to section 3, which has
        // more.
        f.press(0);
        QCOMPARE(f.id(), 1);
        QCOMPARE(f.selStart(), 17);
    }

    void missKeepsThePageAndSaysBoth() {
        Finder f;
        f.type(QStringLiteral("word"));
        f.press(2);
        const QString page = f.pageText();
        f.press(1); // Previous from the first matching section
        QCOMPARE(f.messages().texts(), (QStringList{kNoMore, kNoParagraphs}));
        QCOMPARE(f.id(), 1);
        QCOMPARE(f.pageText(), page);

        f.messages().clear();
        f.press(3); // Last: section 5
        QCOMPARE(f.id(), 5);
        controls(f.window()).txtMain->setSelStart(6);
        f.press(0); // nothing further on the page or in the book
        QCOMPARE(f.messages().texts(), (QStringList{kNoMore, kNoParagraphs}));
        QCOMPARE(f.id(), 5);
    }

    void wholeWordNeedsBlanksOnBothSides_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("foundId"); // 0: not found
        QTest::newRow("word followed by a comma") << "again" << 0;
        QTest::newRow("word at the start of a body") << "Nothing" << 0;
        QTest::newRow("word at the end of a body") << "here" << 0;
        QTest::newRow("blanks on both sides") << "and" << 3;
    }
    void wholeWordNeedsBlanksOnBothSides() {
        QFETCH(QString, text);
        QFETCH(int, foundId);
        Finder f;
        f.type(text, true);
        f.press(2);
        if (foundId == 0) {
            QCOMPARE(f.messages().texts(), (QStringList{kNoMore, kNoParagraphs}));
        } else {
            QCOMPARE(f.id(), foundId);
            QCOMPARE(controls(f.window()).txtMain->selText(), QStringLiteral(" and "));
        }
    }

    void specialCharactersAreLiteral_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("foundId");
        QTest::newRow("apostrophe") << "it's" << 4;
        QTest::newRow("double quote") << "\"so\"" << 4;
        QTest::newRow("star is not a wildcard") << "a*z" << 4;
        QTest::newRow("question mark") << "?q" << 4;
        QTest::newRow("hash") << "#h" << 4;
        QTest::newRow("bracket") << "[b" << 4;
        QTest::newRow("star alone") << "c*" << 0;
        QTest::newRow("quote that closes a literal") << "x' OR body LIKE '*" << 0;
    }
    void specialCharactersAreLiteral() {
        QFETCH(QString, text);
        QFETCH(int, foundId);
        Finder f;
        f.type(text);
        f.press(2);
        if (foundId == 0) {
            QCOMPARE(f.messages().texts(), (QStringList{kNoMore, kNoParagraphs}));
            QCOMPARE(f.id(), 1);
        } else {
            QVERIFY(f.messages().shown.isEmpty());
            QCOMPARE(f.id(), foundId);
            QCOMPARE(controls(f.window()).txtMain->selText(), text);
        }
    }

    void enterPressesNextAndLeavesTheCaret() {
        Finder f;
        f.window().show();
        f.type(QStringLiteral("word"));
        controls(f.window()).txtFind->setFocus();
        QTest::keyClick(controls(f.window()).txtFind, Qt::Key_Return);
        QCOMPARE(f.id(), 3);
        QCOMPARE(f.selStart(), 2);
        QCOMPARE(f.selLength(), 0);
        QCOMPARE(QApplication::focusWidget(), controls(f.window()).txtMain);
        // Any other key also collapses the page selection.
        controls(f.window()).txtMain->select(3, 4);
        QTest::keyClick(controls(f.window()).txtFind, Qt::Key_A);
        QCOMPARE(f.selStart(), 3);
        QCOMPARE(f.selLength(), 0);
    }

    void findStaysWithinAQuery() {
        Finder f;
        QVERIFY(
            f.runQuery({QStringLiteral("unity"), QStringLiteral("abc")}, MainHarness::Join::Any));
        f.messages().clear();
        f.type(QStringLiteral("word"));
        f.press(2);
        QCOMPARE(f.id(), 1);
        controls(f.window()).txtMain->setSelStart(0);
        f.press(0);
        QCOMPARE(f.id(), 5); // section 3 lies outside the selection
    }
};

ORV_TEST_MAIN(TestFind)
#include "tst_find.moc"
