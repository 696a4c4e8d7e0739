/*
 * Checks which sections of a book a search lists, how many hits they hold and what surrounds the
 * first hit, then the page marks, mark colour and caption that go with a search. Bodies become a
 * book through rowsOf, openOn loads it into a cursor, listOf builds the hit list and describe
 * turns that into text a table row can state. Two tests have no fixed answer: one compares the
 * list with the cursor's own finds, the other compares split scans with a single scan. openOn has
 * to succeed before listOf or describe, which read through the text the cursor has loaded.
 */
#include "book/Criteria.h"
#include "book/RecordCursor.h"
#include "search/HitList.h"
#include "support/BookFixture.h"
#include "support/CoreTestMain.h"

using namespace orv;
using orv::test::BookFixture;
using orv::test::Row;

namespace {

// A book of one section a body, IDs from 1, all on page 1.
std::vector<Row> rowsOf(const QStringList& bodies) {
    std::vector<Row> rows;
    for (qsizetype i = 0; i < bodies.size(); ++i)
        rows.push_back({i + 1, 1, QStringLiteral("1"), bodies[i]});
    return rows;
}

// The cursor over the book, under the query when one is given.
bool openOn(RecordCursor& cursor, const BookFixture& book, const QString& query) {
    cursor.setDatabaseName(book.path());
    // Without a query the cursor keeps the record source it starts with. The source has to be set
    // before refresh, which is what runs it.
    if (!query.isEmpty())
        cursor.setRecordSource(QStringLiteral("SELECT * FROM tblMain WHERE ") + query);
    // The && keeps the book text from being read after a failed refresh; the caller then reports
    // lastError.
    return cursor.refresh() && cursor.readWholeBook();
}

// The list is built from the needle, not from the typed text, so blanks and Whole Word are settled
// by findNeedle first. Passing the cursor's rows is what confines the list to a query's sections.
HitList listOf(const RecordCursor& cursor, const QString& typed, bool wholeWord) {
    return HitList::build(*cursor.text(), findNeedle(typed, wholeWord), &cursor.rows());
}

// Each section as "id count before[hit]after", one a line.
QString describe(const RecordCursor& cursor, const HitList& list) {
    QStringList lines;
    for (int i = 0; i < list.size(); ++i) {
        // A hit's record is a position in the loaded text, not an ID, and stays so under a query;
        // the ID printed comes from the record found there.
        const Record& r = cursor.text()->records()[size_t(list[i].record)];
        const HitContext c = hitContext(r, list[i], list.foldedNeedle(), 10);
        // The three pieces of body text go into one arg call, which replaces its markers in a
        // single pass. With chained calls a "%5" inside a body would itself be taken for a marker.
        lines << QStringLiteral("%1 %2 %3[%4]%5")
                     .arg(r.id)
                     .arg(list[i].count)
                     .arg(c.before, c.hit, c.after);
    }
    // An empty list gives an empty string, which is what the rows without a match expect.
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class TestHitList : public QObject {
    Q_OBJECT

private slots:
    // The sections that hold the text, their counts and the first hit in its context.
    void sections_data() {
        // Column names and types must agree with the QFETCH lines of sections(), which look them
        // up by name at run time.
        QTest::addColumn<QStringList>("bodies");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<qint64>("hits");
        const QStringList grace = {QStringLiteral("Grace and peace"),
                                   QStringLiteral("Peace be with grace"),
                                   QStringLiteral("nothing here")};
        QTest::newRow("at a section's start and end")
            << grace << QString() << "grace" << false
            << "1 1 [Grace] and peace\n2 1 e be with [grace]" << qint64(2);
        QTest::newRow("case ignored, blanks of the box dropped")
            << grace << QString() << "  PEACE " << false
            << "1 1 Grace and [peace]\n2 1 [Peace] be with g" << qint64(2);
        // "grace" ends section 2 and "nothing" begins section 3, so bodies scanned as one run of
        // text with no boundary would give a false hit here.
        QTest::newRow("no match runs from one section into the next")
            << grace << QString() << "gracenothing" << false << "" << qint64(0);
        // The ten characters of context are counted before line breaks are turned to blanks: "rst
        // line" plus CR and LF makes ten, yet the pair shows as a single blank, leaving nine on
        // the left.
        QTest::newRow("a line break shows as a blank")
            << QStringList{QStringLiteral("the first line\r\nGod said\nso\rit was")} << QString()
            << "god" << false << "1 1 rst line [God] said so i" << qint64(1);
        // The next search begins on the last character of the hit before it, so overlapping hits
        // count: "aaaa" gives places 0, 1 and 2, and the last word gives 7, four in all. Going on
        // after the hit would give three.
        QTest::newRow("counted as the find goes on, from a hit's last character")
            << QStringList{QStringLiteral("aaaa b aa")} << QString() << "aa" << false
            << "1 4 [aa]aa b aa" << qint64(4);
        // The third body has no accents and must stay out of the list for "était": case is folded,
        // accents are not.
        const QStringList accented = {QStringLiteral("Ève ÉTAIT là"),
                                      QStringLiteral("il était une fois"),
                                      QStringLiteral("etait sans accent")};
        QTest::newRow("accented capitals fold to small letters")
            << accented << QString() << "était" << false
            << "1 1 Ève [ÉTAIT] là\n2 1 il [était] une fois" << qint64(2);
        QTest::newRow("accented typed in capitals")
            << accented << QString() << "ÈVE" << false << "1 1 [Ève] ÉTAIT là" << qint64(1);
        QTest::newRow("the first hit of a body that folds otherwise")
            << QStringList{QStringLiteral("ÀB x àb x")} << QString() << "X" << false
            << "1 2 ÀB [x] àb x" << qint64(2);
        // Any Part counts 3 in the first body (the middle one inside "other"), 2 in the second and
        // 2 in the third, the 7 hits expected below.
        const QStringList words = {QStringLiteral("the other the"),
                                   QStringLiteral("so the the end"), QStringLiteral("bathe them")};
        QTest::newRow("Any Part finds the text inside words")
            << words << QString() << "the" << false
            << "1 3 [the] other the\n2 2 so [the] the end\n3 2 ba[the] them" << qint64(7);
        // The needle is " the " with its blanks, so a word at the very start or end of a body does
        // not count and section 1 drops out. In section 2 the hits lie at 2 and 6, and the blank
        // at 6 ends one and begins the other.
        QTest::newRow("Whole Word: blanks either side, shared by neighbours")
            << words << QString() << "the" << true << "2 2 so[ the ]the end" << qint64(2);
        QTest::newRow("Whole Word as the box shows it after a press")
            << words << QString() << " the " << true << "2 2 so[ the ]the end" << qint64(2);
        // The query lets in sections 2 and 3, so section 1 is absent although it holds the word
        // three times.
        QTest::newRow("under a query, only its sections")
            << words << "body LIKE '*end*' OR body LIKE 'bathe*'"
            << "THE" << false << "2 2 so [the] the end\n3 2 ba[the] them" << qint64(4);
        QTest::newRow("an empty box lists nothing")
            << words << QString() << "   " << false << "" << qint64(0);
        // The blank beside the word is part of the ten characters, which leaves nine letters
        // before it and nine digits after it.
        QTest::newRow("context cut at about the given characters")
            << QStringList{QStringLiteral("0123456789abcdefghij WORD 0123456789abcdefghij")}
            << QString() << "word" << false << "1 1 bcdefghij [WORD] 012345678" << qint64(1);
    }
    void sections() {
        QFETCH(QStringList, bodies);
        QFETCH(QString, query);
        QFETCH(QString, typed);
        QFETCH(bool, wholeWord);
        QFETCH(QString, expected);
        QFETCH(qint64, hits);
        BookFixture book(rowsOf(bodies));
        RecordCursor cursor;
        QVERIFY2(openOn(cursor, book, query), qPrintable(cursor.lastError()));
        const HitList list = listOf(cursor, typed, wholeWord);
        QCOMPARE(describe(cursor, list), expected);
        // The total adds up the hits of the sections listed; it is not the number of sections.
        QCOMPARE(list.hits(), hits);
    }

    // The list holds exactly the sections the find buttons reach, one after the other, and the
    // hit's place is where the find selects it on a page that begins with the section.
    void agreesWithTheFinds_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<QString>("query");
        QTest::newRow("a word") << "ab" << false << QString();
        QTest::newRow("a whole word") << "ab" << true << QString();
        QTest::newRow("accented") << "àb" << false << QString();
        QTest::newRow("folded letter") << "ü" << false << QString();
        QTest::newRow("under a query") << "x" << false << "body LIKE '*b*'";
        // An apostrophe is an ordinary character to the list but could end a quoted text in a
        // criterion, so the find has to cope with it too. The one body with it is the fifth, at
        // place 10.
        QTest::newRow("a quote") << "d'a" << false << QString();
    }
    void agreesWithTheFinds() {
        QFETCH(QString, typed);
        QFETCH(bool, wholeWord);
        QFETCH(QString, query);
        // The empty second body makes sure that a section without text does not shift the
        // positions of those after it. Accented and plain bodies are mixed so that both sorts are
        // passed on the way to a hit.
        BookFixture book(
            rowsOf({QStringLiteral("ab cd"), QStringLiteral(""), QStringLiteral("AB only x"),
                    QStringLiteral("Éx and CD, ab"), QStringLiteral("Straße zz d'ab"),
                    QStringLiteral("a b c d"), QStringLiteral("ÀB x àb Ü"), QStringLiteral("àb"),
                    QStringLiteral("xx Ü àB x"), QStringLiteral("so ab ab ab x")}));
        RecordCursor cursor;
        QVERIFY2(openOn(cursor, book, query), qPrintable(cursor.lastError()));
        const QString needle = findNeedle(typed, wholeWord);
        const HitList list = listOf(cursor, typed, wholeWord);
        const Criteria criteria = Criteria::contains(FieldId::Body, needle);
        QList<qint64> found;
        QList<int> places;
        // The loop ends on a failed find as well as on no match, and noMatch is asked after the
        // find it belongs to. The pass count is therefore the number of sections reached.
        for (bool ok = cursor.findFirst(criteria); ok && !cursor.noMatch();
             ok = cursor.findNext(criteria)) {
            found << cursor.current()->id;
            // The place is worked out with a plain search of the body, independent of hitContext,
            // so that the two can be compared. For the whole word "ab" it is 2 in "so ab ab ab x",
            // counted from the blank.
            places << static_cast<int>(
                cursor.current()->bodyText().indexOf(needle, 0, Qt::CaseInsensitive));
        }
        QList<qint64> listed;
        QList<int> listedPlaces;
        for (int i = 0; i < list.size(); ++i) {
            const Record& r = cursor.text()->records()[size_t(list[i].record)];
            listed << r.id;
            listedPlaces << hitContext(r, list[i], list.foldedNeedle()).at;
        }
        // Two empty lists would compare equal, so the finds must have reached something for the
        // checks below to mean anything.
        QVERIFY(!found.isEmpty());
        QCOMPARE(listed, found);
        QCOMPARE(listedPlaces, places);
    }

    // Scanned in stretches side by side, the list is the one of a single scan: a section cut by
    // no stretch, the bodies with a folded copy in each stretch, a query's set across them.
    void stretchesGiveOneList_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("query");
        QTest::newRow("common") << "a" << QString();
        QTest::newRow("folded") << "ü" << QString();
        QTest::newRow("across bodies of both kinds") << "b x" << QString();
        QTest::newRow("under a query") << "a"
                                       << "body LIKE '*Ü*' OR page = 1 AND body LIKE '*1*'";
    }
    void stretchesGiveOneList() {
        QFETCH(QString, typed);
        QFETCH(QString, query);
        QStringList bodies;
        for (int i = 0; i < 60; ++i)
            bodies << (i % 7 == 3   ? QStringLiteral("ÀB x àb Ü %1 a").arg(i)
                       : i % 5 == 0 ? QStringLiteral("Nothing %1").arg(i)
                                    : QStringLiteral("aaa b x ab %1 A").arg(i));
        BookFixture book(rowsOf(bodies));
        RecordCursor cursor;
        QVERIFY2(openOn(cursor, book, query), qPrintable(cursor.lastError()));
        const QString needle = findNeedle(typed, false);
        // One part means a single scan, the reference for the split ones.
        const HitList one = HitList::build(*cursor.text(), needle, &cursor.rows(), 1);
        QVERIFY(one.size() > 3);
        // With 60 sections, 7 does not divide evenly, 60 asks for as many parts as sections, and
        // 100 for more parts than there are sections to fill them.
        for (const int parts : {2, 3, 7, 60, 100}) {
            const HitList many = HitList::build(*cursor.text(), needle, &cursor.rows(), parts);
            QCOMPARE(describe(cursor, many), describe(cursor, one));
            // describe does not print the total, so it is compared by itself.
            QCOMPARE(many.hits(), one.hits());
        }
    }

    void caption_data() {
        QTest::addColumn<int>("sections");
        QTest::addColumn<qint64>("hits");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<QString>("expected");
        QTest::newRow("many") << 123 << qint64(456) << "grace"
                              << QStringLiteral("123 sections hold “grace” (456 times)");
        // The needle of a whole word carries its blanks, and the caption has to drop them inside
        // the quotes.
        QTest::newRow("whole word, blanks dropped")
            << 2 << qint64(3) << " the " << QStringLiteral("2 sections hold “the” (3 times)");
        QTest::newRow("one section, once")
            << 1 << qint64(1) << "x" << QStringLiteral("1 section holds “x” (1 time)");
        // "section holds" and "time" follow their own numbers: one section with two hits mixes
        // singular and plural. Zero takes the plural in both.
        QTest::newRow("one section, twice")
            << 1 << qint64(2) << "x" << QStringLiteral("1 section holds “x” (2 times)");
        QTest::newRow("none") << 0 << qint64(0) << "zz"
                              << QStringLiteral("0 sections hold “zz” (0 times)");
    }
    void caption() {
        QFETCH(int, sections);
        QFETCH(qint64, hits);
        QFETCH(QString, needle);
        QFETCH(QString, expected);
        QCOMPARE(resultsCaption(sections, hits, needle), expected);
    }

    // The marks of a page: every place, as the find goes from hit to hit there.
    void placesOnAPage_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<QString>("expected");
        // Places count the raw text, CR and LF as two characters: the second word ends at 12, the
        // break takes 12 and 13, and the third begins at 14.
        QTest::newRow("case ignored") << "Grace, grace\r\nGRACE"
                                      << "grace"
                                      << "0+5 7+5 14+5";
        // The first hit covers 1 to 5 and the second begins on that same blank at 5, the stepping
        // rule that the section counts follow too.
        QTest::newRow("whole words share a blank") << "a the the b"
                                                   << " the "
                                                   << "1+5 5+5";
        QTest::newRow("one character") << "aXa"
                                       << "a"
                                       << "0+1 2+1";
        QTest::newRow("none") << "abc"
                              << "d"
                              << "";
        // An empty string is found at any position of a text, so an empty needle needs its own
        // answer: no places.
        QTest::newRow("empty needle") << "abc"
                                      << ""
                                      << "";
    }
    void placesOnAPage() {
        QFETCH(QString, text);
        QFETCH(QString, needle);
        QFETCH(QString, expected);
        QStringList places;
        for (const auto& [at, length] : placesInText(text, needle))
            places << QStringLiteral("%1+%2").arg(at).arg(length);
        QCOMPARE(places.join(QLatin1Char(' ')), expected);
    }

    // The mark lies between the page's colours, nearer the background, on light and dark pages.
    void markColor_data() {
        QTest::addColumn<qint32>("fore");
        QTest::addColumn<qint32>("back");
        QTest::addColumn<qint32>("expected");
        // Each byte moves a third of the way from the background to the text colour. Here the high
        // byte is 0xFF in both and stays, while the others go from 0 to 255 / 3 = 85, or 0x55.
        // Black on white goes down instead: 255 - 85 = 170, or 0xAA. The lowest byte is red and
        // the highest blue.
        QTest::newRow("white on blue") << 0xFFFFFF << 0xFF0000 << 0xFF5555;
        QTest::newRow("black on white") << 0x000000 << 0xFFFFFF << 0xAAAAAA;
        QTest::newRow("yellow on black") << 0x00FFFF << 0x000000 << 0x005555;
    }
    void markColor() {
        QFETCH(qint32, fore);
        QFETCH(qint32, back);
        QFETCH(qint32, expected);
        QCOMPARE(markColorValue(fore, back), expected);
    }
};

// The class with Q_OBJECT lives in a source file, so the moc output is included below, after the
// class it refers to.
ORV_CORE_TEST_MAIN(TestHitList)
#include "tst_hitlist.moc"
