// The feast wizard's logic without a window: the proposed feast, the theme search on the
// wizard's own record set, the selection list, the output texts and the saved file.
#include "base/FixedTables.h"
#include "book/RecordCursor.h"
#include "feast/FeastCalendar.h"
#include "feast/TopicSearch.h"
#include "feast/Writings.h"
#include "output/TextFile.h"
#include "support/BookFixture.h"
#include "support/CoreTestMain.h"

#include <QLocale>

using namespace orv;
using namespace orv::test;

namespace {

// A cursor opened on the whole book of a fixture.
std::unique_ptr<RecordCursor> open(const BookFixture& book) {
    // The path must be set before refresh(), which opens the book. A failed refresh ends the test
    // program through qFatal, so callers can use the returned cursor without a check of their own.
    auto cursor = std::make_unique<RecordCursor>();
    cursor->setDatabaseName(book.path());
    if (!cursor->refresh())
        qFatal("cannot open the book: %s", qPrintable(cursor->lastError()));
    return cursor;
}

// The parameters stand in another order than the fields of Row: body comes before roman here, so
// that roman can default to "1", and the two are swapped back in the braces.
Row row(qint64 id, int page, const QVariant& body, const QVariant& roman = QStringLiteral("1")) {
    return {id, page, roman, body};
}

// Sections whose bodies hold the characters a LIKE pattern would otherwise give a meaning.
std::vector<Row> themeBook() {
    // Sections 3 to 6 work in pairs. "abcz" in 4 would fit a*z and "wax" in 6 would fit ?x if
    // those characters were wildcards, so a search that finds 4 or 6 has read the word as a
    // pattern. Section 8 has a Null body, and ID 7 is left out, so an ID is not the same as a
    // place in the list.
    return {
        row(1, 1, QStringLiteral("Unity is the theme.")),
        row(2, 1, QStringLiteral("It's a day of unity and joy")),
        row(3, 2, QStringLiteral("a*z and abcz")),
        row(4, 2, QStringLiteral("abcz only")),
        row(5, 3, QStringLiteral("what ?x means, item #1, list [y")),
        row(6, 3, QStringLiteral("wax, item 1, list y")),
        row(8, 4, QVariant()),
        // An ID beyond 32 bits lists and is found again whole.
        row(5000000007, 5, QStringLiteral("Its own way; UNITY")),
    };
}

// Lists the IDs in the cursor's own order, so a comparison with the result checks the order of the
// sections as well as which ones are there.
QList<qint64> ids(const RecordCursor& cursor) {
    QList<qint64> list;
    for (int i = 0; i < cursor.recordCount(); ++i)
        list << cursor.recordAt(i)->id;
    return list;
}

// The two parts that writingText() joins into its first line: "Assembly of Tern", then "  -  The
// Feast of ", then "Splendor (March 21)".
FeastHeading heading() {
    return {QStringLiteral("Assembly of Tern"), QStringLiteral("Splendor (March 21)")};
}

} // namespace

// Each slot whose name ends in _data fills the table for the slot of the same name without that
// ending, which then runs once per row. The class has no fields and each test builds its own book
// and cursor, so tests can be added or moved freely.
class TestFeastCore : public QObject {
    Q_OBJECT

private slots:
    // The expected number is an index into feastCalendar(): 1 is Splendor (March 21) and 17 is
    // Sovereignty (January 19), as the item text test below shows.
    void proposedFeast_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("expected");
        QTest::newRow("Mar 10") << QDate(2023, 3, 10) << 1;
        // A feast is still proposed on its own day and the next one from the day after: March 21
        // gives 1, March 22 gives 2.
        QTest::newRow("Mar 21, the feast itself") << QDate(2023, 3, 21) << 1;
        QTest::newRow("Mar 22") << QDate(2023, 3, 22) << 2;
        // From here to February 13 the days left until Loftiness on March 2 run through 22, 21, 20
        // and 19 in 2023, then 19 and 18 in the leap year 2024. Index 19 is expected for each of
        // these distances.
        QTest::newRow("Feb 8") << QDate(2023, 2, 8) << 19;
        QTest::newRow("Feb 9") << QDate(2023, 2, 9) << 19;
        QTest::newRow("Feb 10") << QDate(2023, 2, 10) << 19;
        QTest::newRow("Feb 11") << QDate(2023, 2, 11) << 19;
        QTest::newRow("Feb 12 in a leap year") << QDate(2024, 2, 12) << 19;
        QTest::newRow("Feb 13 in a leap year, Loftiness 18 days on") << QDate(2024, 2, 13) << 19;
        // By month and day alone January comes before December, so feast 17 must not be taken for
        // the next one here; 16 is still ahead in the same year.
        QTest::newRow("Dec 20: the January feasts lie behind") << QDate(2023, 12, 20) << 16;
        QTest::newRow("Mar 2, Loftiness itself") << QDate(2023, 3, 2) << 19;
        // The day after the feast with index 19 the proposal wraps round to index 1.
        QTest::newRow("Mar 3") << QDate(2023, 3, 3) << 1;
        QTest::newRow("Jan 1") << QDate(2023, 1, 1) << 17;
        QTest::newRow("Dec 13: a later row replaces Questions") << QDate(2023, 12, 13) << 16;
    }
    void proposedFeast() {
        QFETCH(QDate, today);
        QFETCH(int, expected);
        // The orv:: prefix is needed: inside the class the plain name would find this test slot
        // and not the function under test. writingRow() and writingText() below are called the
        // same way.
        QCOMPARE(orv::proposedFeast(feastCalendar(), today), expected);
    }

    void feastItemTextNamesTheMonthInEnglish() {
        // With a German default locale, a month name taken from the default would come out as
        // "März" or "Januar", so the comparison shows that the text does not depend on the user's
        // locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(feastItemText(feastCalendar()[1]), QStringLiteral("Splendor (March 21)"));
        QCOMPARE(feastItemText(feastCalendar()[17]), QStringLiteral("Sovereignty (January 19)"));
        // The default locale belongs to the whole process, so it is set back for the tests that
        // follow.
        QLocale::setDefault(QLocale::c());
    }

    // The statement keeps the trimmed word as typed between two stars, with the apostrophe
    // doubled, while the found sections come from a literal match. Read as a pattern, '*a*z*'
    // would also fit "abcz only" in section 4; only section 3 is expected.
    void topicSearch_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QList<qint64>>("found");
        QTest::addColumn<QString>("statement");
        QTest::newRow("any case, blanks trimmed")
            << QStringLiteral("  unity ") << QList<qint64>{1, 2, 5000000007}
            << QStringLiteral("SELECT * FROM tblMain WHERE body LIKE '*unity*'");
        // Section 5000000007 begins with "Its", without the apostrophe, so it must not be found.
        // In the statement the apostrophe is doubled because it stands inside a quoted text.
        QTest::newRow("apostrophe") << QStringLiteral("it's") << QList<qint64>{2}
                                    << QStringLiteral("SELECT * FROM tblMain WHERE body LIKE "
                                                      "'*it''s*'");
        QTest::newRow("star") << QStringLiteral("a*z") << QList<qint64>{3}
                              << QStringLiteral("SELECT * FROM tblMain WHERE body LIKE '*a*z*'");
        QTest::newRow("question mark") << QStringLiteral("?x") << QList<qint64>{5}
                                       << QStringLiteral("SELECT * FROM tblMain WHERE body LIKE "
                                                         "'*?x*'");
        QTest::newRow("hash") << QStringLiteral("#1") << QList<qint64>{5}
                              << QStringLiteral("SELECT * FROM tblMain WHERE body LIKE '*#1*'");
        QTest::newRow("bracket") << QStringLiteral("[y") << QList<qint64>{5}
                                 << QStringLiteral("SELECT * FROM tblMain WHERE body LIKE '*[y*'");
    }
    void topicSearch() {
        QFETCH(QString, word);
        QFETCH(QList<qint64>, found);
        QFETCH(QString, statement);
        BookFixture book(themeBook());
        auto feast = open(book);
        // One section is enough here, so each row of the table must end in Found, whatever its
        // number of hits.
        const TopicSearch result = searchTopic(*feast, word, 1);
        QCOMPARE(result.outcome, TopicSearch::Outcome::Found);
        QCOMPARE(result.found, found.size());
        // The cursor passed in is itself narrowed by the search: its records are now the hits, in
        // book order, and its record source is the statement.
        QCOMPARE(ids(*feast), found);
        QCOMPARE(feast->recordSource(), statement);
    }

    void topicFewerThanWanted() {
        BookFixture book(themeBook());
        auto feast = open(book);
        // Three sections hold the word and five are wanted, which gives Fewer and not NotFound.
        const TopicSearch result = searchTopic(*feast, QStringLiteral("unity"), 5);
        QCOMPARE(result.outcome, TopicSearch::Outcome::Fewer);
        QCOMPARE(result.found, 3);
        // The sections stay selected, for the reader who goes on.
        QCOMPARE(ids(*feast), (QList<qint64>{1, 2, 5000000007}));
        // The whole question is compared character by character, with its CRLF breaks and its
        // blanks, so a change of the wording has to be made here too.
        QCOMPARE(fewerWritingsQuestion(3, 5),
                 QStringLiteral("Only 3 Writtings were found, while you requested  5\r\n\r\n"
                                "Continue on?"));
        // Finding exactly the wanted number is enough: 3 of 3 is Found. The same cursor is
        // searched again while still narrowed, and the second search gives the same three
        // sections.
        QCOMPARE(searchTopic(*feast, QStringLiteral("unity"), 3).outcome,
                 TopicSearch::Outcome::Found);
    }

    void topicFoundNowhereGoesBackToTheWholeBook() {
        BookFixture book(themeBook());
        auto feast = open(book);
        // Narrows the cursor first. Without this step the checks below could not tell a return to
        // the whole book from a cursor that was never changed.
        QCOMPARE(searchTopic(*feast, QStringLiteral("unity"), 1).found, 3);
        const TopicSearch result = searchTopic(*feast, QStringLiteral("zqxv"), 1);
        QCOMPARE(result.outcome, TopicSearch::Outcome::NotFound);
        // The source is the bare table name again, not a SELECT, and the count of 8 takes in the
        // section with the Null body.
        QCOMPARE(feast->recordSource(), QStringLiteral("tblMain"));
        QCOMPARE(feast->recordCount(), 8);
    }

    void blankTopic_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("blank");
        // A null QString counts as blank, just like a word made of blanks.
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("blanks") << QStringLiteral("   ") << true;
        QTest::newRow("a word in blanks") << QStringLiteral("  x ") << false;
    }
    void blankTopic() {
        QFETCH(QString, word);
        QFETCH(bool, blank);
        QCOMPARE(isBlankTopic(word), blank);
    }

    void topicSearchLeavesTheMainCursorAlone() {
        BookFixture book(themeBook());
        auto main = open(book);
        // The main window narrowed to the sections without "unity" and stands on the second.
        main->setRecordSource(QStringLiteral("SELECT * FROM tblMain WHERE body LIKE '*abcz*'"));
        QVERIFY(main->refresh());
        // Position counts from 0, so after one step the cursor is at position 1, on the section
        // with ID 4.
        QVERIFY(main->moveNext());
        int repositions = 0;
        // Set after the narrowing and the step above, so the count starts at 0 and takes in only
        // what the searches below might cause.
        main->setRepositionHandler([&] { ++repositions; });

        auto feast = open(book);
        QCOMPARE(searchTopic(*feast, QStringLiteral("unity"), 1).found, 3);
        QCOMPARE(ids(*feast), (QList<qint64>{1, 2, 5000000007}));
        QCOMPARE(searchTopic(*feast, QStringLiteral("zqxv"), 1).outcome,
                 TopicSearch::Outcome::NotFound);

        // Checked after a search with hits and one without, as the second also changes the record
        // source of its own cursor.
        QCOMPARE(repositions, 0);
        QCOMPARE(main->position(), 1);
        QCOMPARE(main->current()->id, 4);
        QCOMPARE(ids(*main), (QList<qint64>{3, 4}));
    }

    void topicSearchOnAMissingBookFails() {
        QTemporaryDir dir;
        RecordCursor feast;
        // The temporary folder is new and empty, so the book named here does not exist.
        feast.setDatabaseName(dir.path() + QStringLiteral("/vardel.mdb"));
        const TopicSearch result = searchTopic(feast, QStringLiteral("unity"), 1);
        // A book that cannot be read is Failed, with a text that says why. It must not look like
        // NotFound, which means that the book was searched.
        QCOMPARE(result.outcome, TopicSearch::Outcome::Failed);
        QVERIFY(!result.error.isEmpty());
    }

    // A list row is "Page: ", the page, four blanks, the trimmed body cut to 70 characters, and
    // three dots. The dots follow a short or Null body too.
    void writingRow_data() {
        QTest::addColumn<QVariant>("body");
        QTest::addColumn<QString>("expected");
        QTest::newRow("20 characters, listed whole")
            << QVariant(QStringLiteral("Twenty characters ok"))
            << QStringLiteral("Page: 7    Twenty characters ok...");
        QTest::newRow("blanks trimmed first")
            << QVariant(QStringLiteral("   short   ")) << QStringLiteral("Page: 7    short...");
        // Eight times ten digits make 80 characters, and the first 70 are seven full runs of them.
        QTest::newRow("the first 70 of a long body")
            << QVariant(QStringLiteral("0123456789").repeated(8))
            << QStringLiteral("Page: 7    ") + QStringLiteral("0123456789").repeated(7) +
                   QStringLiteral("...");
        QTest::newRow("Null body") << QVariant() << QStringLiteral("Page: 7    ...");
        // A character outside the basic plane counts once and is never cut in two.
        QTest::newRow("wide character at the cut")
            << QVariant(QString(QLatin1Char('a')).repeated(69) + QStringLiteral("\U0001D11Ebc"))
            << QStringLiteral("Page: 7    ") + QString(QLatin1Char('a')).repeated(69) +
                   QStringLiteral("\U0001D11E...");
    }
    void writingRow() {
        QFETCH(QVariant, body);
        QFETCH(QString, expected);
        BookFixture book({row(1, 7, body)});
        auto feast = open(book);
        QCOMPARE(orv::writingRow(*feast->current()), expected);
    }

    void writingsListLimit_data() {
        QTest::addColumn<int>("found");
        QTest::addColumn<int>("listed");
        QTest::addColumn<bool>("full");
        // The list stops at 500 rows. It is called full as soon as it holds 500, even when nothing
        // was left out, so "exactly 500" expects true and 499 expects false.
        QTest::newRow("600 found") << 600 << 500 << true;
        QTest::newRow("exactly 500") << 500 << 500 << true;
        QTest::newRow("499") << 499 << 499 << false;
    }
    void writingsListLimit() {
        QFETCH(int, found);
        QFETCH(int, listed);
        QFETCH(bool, full);
        // The theme in the first sections only, and ten more sections without it.
        std::vector<Row> rows;
        // IDs run from 1 without a gap and the hits come first, so the last listed ID equals the
        // number of listed rows. Its page is 1 + id / 10: 51 for ID 500 and 50 for ID 499.
        for (int id = 1; id <= found + 10; ++id)
            rows.push_back(
                row(id, 1 + id / 10,
                    (id <= found ? QStringLiteral("Theme of %1") : QStringLiteral("Other %1"))
                        .arg(id)));
        BookFixture book(rows);
        auto feast = open(book);
        QCOMPARE(searchTopic(*feast, QStringLiteral("theme"), 5).found, found);
        const WritingsList list = writingsList(*feast);
        QCOMPARE(list.rows.size(), listed);
        // The rows and the IDs are parallel lists: entry i of one belongs to entry i of the other.
        QCOMPARE(list.ids.size(), static_cast<size_t>(listed));
        QCOMPARE(list.full, full);
        QCOMPARE(list.ids.back(), qint64(listed));
        QCOMPARE(list.rows.back(),
                 QStringLiteral("Page: %1    Theme of %2...").arg(1 + listed / 10).arg(listed));
        QCOMPARE(writingsLimitCaption(), QStringLiteral("Only 500 headers can be shown"));
    }

    void writingText_data() {
        QTest::addColumn<QVariant>("roman");
        QTest::addColumn<QString>("expected");
        // The label is trimmed, but the body is taken as it is: the blank after "second line" is
        // still there in the expected text.
        QTest::newRow("label trimmed")
            << QVariant(QStringLiteral(" 3 "))
            << QStringLiteral("Assembly of Tern  -  The Feast of Splendor (March 21)\r\n\r\n"
                              "3  First line\r\nsecond line \r\n\r\nOrvanel p.12");
        QTest::newRow("Null label: the line begins with the two blanks")
            << QVariant()
            << QStringLiteral("Assembly of Tern  -  The Feast of Splendor (March 21)"
                              "\r\n\r\n  First line\r\nsecond line \r\n\r\n"
                              "Orvanel p.12");
    }
    void writingText() {
        QFETCH(QVariant, roman);
        QFETCH(QString, expected);
        BookFixture book({row(9, 12, QStringLiteral("First line\r\nsecond line "), roman)});
        auto feast = open(book);
        QCOMPARE(orv::writingText(heading(), *feast->current()), expected);
    }

    void feastOutputFollowsTheList() {
        BookFixture book(themeBook());
        auto feast = open(book);
        QCOMPARE(searchTopic(*feast, QStringLiteral("unity"), 1).found, 3);
        const WritingsList list = writingsList(*feast);
        QCOMPARE(list.ids, (std::vector<qint64>{1, 2, 5000000007}));
        QVERIFY(!list.full);
        // Rows chosen in the order 3, 1, 2 (list rows 2, 0, 1).
        const QStringList output = feastOutput(heading(), *feast, list.ids, {2, 0, 1});
        QCOMPARE(output.size(), 4);
        // Entry 0 is an empty text and the writings begin at 1, so three chosen rows make four
        // entries. With nothing chosen, that one empty entry is what remains.
        QCOMPARE(output[0], QString());
        QVERIFY(output[1].contains(QStringLiteral("Unity is the theme.")));
        QVERIFY(output[2].contains(QStringLiteral("It's a day of unity")));
        QVERIFY(output[3].contains(QStringLiteral("Its own way; UNITY")));
        QCOMPARE(feastOutput(heading(), *feast, list.ids, {}), QStringList{QString()});
    }

    void feastFileOfTwoWritings() {
        const QString marker = pageBreakMarker();
        QCOMPARE(marker.size(), 83);
        // Starts with the empty entry that feastOutput() puts first; the file text gives it
        // neither a line nor a marker.
        const QStringList output{
            QString(), QStringLiteral("Head A\r\n\r\n1  Body é\r\n\r\nOrvanel p.3"),
            QStringLiteral("Head B\r\n\r\n2  Two\r\nlines\r\n\r\nOrvanel p.4")};
        const QByteArray bytes = toSystemEncoding(feastFileText(output));
        // The é is expected as the two UTF-8 bytes c3 a9. Each writing, the last one too, is
        // followed by a blank line, the marker and another blank line.
        const QByteArray expected =
            "Head A\r\n\r\n1  Body \xc3\xa9\r\n\r\nOrvanel p.3\r\n\r\n"
            "---------INSERT PAGE BEARK HERE (HIGHLIGHT THIS LINE AND PRESS CTRL+ENTER)---------"
            "\r\n\r\n"
            "Head B\r\n\r\n2  Two\r\nlines\r\n\r\nOrvanel p.4\r\n\r\n"
            "---------INSERT PAGE BEARK HERE (HIGHLIGHT THIS LINE AND PRESS CTRL+ENTER)---------"
            "\r\n\r\n";
        QCOMPARE(bytes, expected);
        // As lines: eight for the first writing, nine for the second with its line break.
        QStringList lines = feastFileText(output).split(QStringLiteral("\r\n"));
        // The text ends in CRLF, so split() leaves an empty piece after the last line; it is taken
        // off before counting.
        QCOMPARE(lines.takeLast(), QString());
        QCOMPARE(lines.size(), 17);
        QCOMPARE(lines[6], marker);
        QCOMPARE(lines[7], QString());
        QCOMPARE(lines[15], marker);
        QCOMPARE(feastFileText({QString()}), QString());
    }
};

ORV_CORE_TEST_MAIN(TestFeastCore)
#include "tst_feastcore.moc"
