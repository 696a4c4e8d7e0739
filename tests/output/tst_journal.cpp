// The notes journal to the byte: which sections it holds, in what order, and how each reads.
#include "book/BookDatabase.h"
#include "output/NotesJournal.h"
#include "support/BookFixture.h"
#include "support/CoreTestMain.h"

using namespace orv;
using namespace orv::test;

// Builds small books from rows, opens them through BookDatabase and compares the journal made from
// their records with the expected bytes. The work has two stages, both checked: notesJournalBlocks
// picks the sections and words one block for each, and notesJournalText joins the blocks and ends
// each with a blank line. A second test puts a note still being typed in place of a stored one.
// The declaration here lets a list of rows be a column of test data.
Q_DECLARE_METATYPE(std::vector<orv::test::Row>)

namespace {

const QString Opening = QStringLiteral("Words of the section.");

// The text is stored with two blanks on either side, while the expected journals show it without
// them, so each row also checks the trimming.
Row section(qint64 id, int page, const QVariant& roman, const QVariant& note) {
    return {id, page, roman, QStringLiteral("  Words of the section.  "), note};
}

} // namespace

class TestJournal : public QObject {
    Q_OBJECT

private slots:
    void journalText_data() {
        QTest::addColumn<std::vector<Row>>("rows");
        QTest::addColumn<QByteArray>("text");
        // An invalid QVariant stands for Null in the book, as distinct from an empty string.
        const QVariant none;
        QTest::newRow("no notes") << std::vector<Row>{section(1, 1, "1", none),
                                                      section(2, 1, "1", none)}
                                  << QByteArray();
        // Blanks, tabs and line breaks alone do not make a note, so only the fourth section
        // appears.
        QTest::newRow("blank notes left out")
            << std::vector<Row>{section(1, 1, "1", " "), section(2, 1, "1", "\r\n \t"),
                                section(3, 2, "1", ""), section(4, 2, "1", "kept")}
            << QByteArray("Section: 1  p.2\r\nWords of the section....\r\nkept\r\n\r\n");
        // Without a label the "Section:" part goes as a whole and the line begins with the page.
        QTest::newRow("Null and empty labels")
            << std::vector<Row>{section(1, 7, none, "a"), section(2, 8, "", "b")}
            << QByteArray("p.7\r\nWords of the section....\r\na\r\n\r\n"
                          "p.8\r\nWords of the section....\r\nb\r\n\r\n");
        // All three kinds of line break become \r\n. The note's trailing breaks are dropped, so
        // exactly two follow "four", as after any other block.
        QTest::newRow("line breaks in a note")
            << std::vector<Row>{section(1, 3, "2", "one\ntwo\r\nthree\rfour\r\n\r\n")}
            << QByteArray("Section: 2  p.3\r\nWords of the section....\r\none\r\ntwo\r\nthree"
                          "\r\nfour\r\n\r\n");
        // Reading order is the order of the IDs, whatever order the rows were written in.
        QTest::newRow("the order")
            << std::vector<Row>{section(30, 9, "3", "third"), section(2, 1, "1", "first"),
                                section(7, 4, "2", "second")}
            << QByteArray("Section: 1  p.1\r\nWords of the section....\r\nfirst\r\n\r\n"
                          "Section: 2  p.4\r\nWords of the section....\r\nsecond\r\n\r\n"
                          "Section: 3  p.9\r\nWords of the section....\r\nthird\r\n\r\n");
        QTest::newRow("accented text stays UTF-8")
            << std::vector<Row>{section(1, 1, "1", QStringLiteral("Ménage à trois"))}
            << QByteArray("Section: 1  p.1\r\nWords of the section....\r\nM\xc3\xa9nage "
                          "\xc3\xa0 trois\r\n\r\n");
    }
    void journalText() {
        QFETCH(std::vector<Row>, rows);
        QFETCH(QByteArray, text);
        BookFixture fixture(rows);
        QString error;
        const auto book = BookDatabase::open(fixture.path(), error);
        // The && keeps complete() from being called when the book did not open; the message comes
        // from whichever step failed.
        QVERIFY2(book && book->complete(error), qPrintable(error));
        const QStringList blocks = notesJournalBlocks(book->records());
        QCOMPARE(notesJournalText(blocks).toUtf8(), text);
        // No blocks and no text must go together, so either one can be used to tell that there is
        // nothing to write.
        QCOMPARE(blocks.isEmpty(), text.isEmpty());
    }

    // A note being typed counts as it stands: a new one comes in, an emptied one goes out.
    void typedNoteTakesThePlaceOfTheStoredOne() {
        // One stored note and one Null, so that typing can both add a section and take one away.
        BookFixture fixture({section(1, 1, "1", "stored"), section(2, 2, "1", QVariant())});
        QString error;
        const auto book = BookDatabase::open(fixture.path(), error);
        QVERIFY2(book, qPrintable(error));
        // Only section 2 takes the typed text; section 1 keeps its stored note. The blocks have no
        // closing line breaks, since notesJournalText adds those. The brackets around the expected
        // list keep the macro from splitting it at its commas.
        QCOMPARE(notesJournalBlocks(book->records(), TypedNote{2, QStringLiteral("typed")}),
                 (QStringList{QStringLiteral("Section: 1  p.1\r\n") + Opening + "...\r\nstored",
                              QStringLiteral("Section: 1  p.2\r\n") + Opening + "...\r\ntyped"}));
        // Section 1 now counts as blank and section 2 has no note, so nothing is left.
        QCOMPARE(notesJournalBlocks(book->records(), TypedNote{1, QStringLiteral("  ")}),
                 QStringList());
    }
};

ORV_CORE_TEST_MAIN(TestJournal)
#include "tst_journal.moc"
