// The note search on a record cursor: First, Next and Previous from the current record, the miss
// and the way back, literal matching, a selection, and where the found text is marked.
#include "book/BookDatabase.h"
#include "book/RecordCursor.h"
#include "notes/NoteSearch.h"
#include "support/CoreTestMain.h"
#include "support/FakeNote.h"

#include <QTemporaryDir>

using namespace orv;

// Runs the note search against a small book database built in a temporary folder, with no window
// involved. A Book creates the file, opens a cursor on it and counts missed finds; a NoteSearch
// built on that cursor then moves it, and the tests read the result from the outcome and the
// current id. The cursor's position is the shared state, so a Next or Previous depends on where
// the step before it stopped. The declaration below lets Step serve as a column of test data.
Q_DECLARE_METATYPE(orv::NoteSearch::Step)

namespace {

using Step = NoteSearch::Step;
using Outcome = NoteSearch::Outcome;

// Notes chosen so that each literal test picks a different set of sections.
std::vector<NewRecord> noteBook() {
    const auto row = [](int id, QVariant note) {
        return NewRecord{id, QStringLiteral("Body %1").arg(id), std::move(note), id, "1"};
    };
    // Section 2 has a null note and section 7 an empty one, so neither can match, while section 3
    // holds a single blank and does match one. Section 5 gathers the quote and the pattern
    // characters. Section 6 has the word twice, in two cases, across a line end.
    return {
        row(1, QStringLiteral("Grace here")),
        row(2, QVariant()),
        row(3, QStringLiteral(" ")),
        row(4, QStringLiteral("no grace")),
        row(5, QStringLiteral("It's a*b?#[c]")),
        row(6, QStringLiteral("Grace again\r\nand GRACE")),
        row(7, QStringLiteral("")),
        row(8, QStringLiteral("ab")),
    };
}

// The folder is declared before the cursor, so the cursor is destroyed first and the file is
// removed after it. The handler captures this, which ties it to the Book's address.
struct Book {
    QTemporaryDir dir;
    RecordCursor cursor;
    int misses = 0; // reposition notices of a missed find

    explicit Book(const QString& source = QStringLiteral("tblMain")) {
        QString error;
        const QString path = dir.path() + "/vardel.mdb";
        if (!BookDatabase::create(path, noteBook(), error))
            qFatal("%s", qPrintable(error));
        cursor.setDatabaseName(path);
        cursor.setRecordSource(source);
        // A reposition notice also comes without a miss, so noMatch() decides whether it counts.
        cursor.setRepositionHandler([this] {
            if (cursor.noMatch())
                ++misses;
        });
        if (!cursor.refresh())
            qFatal("%s", qPrintable(cursor.lastError()));
    }
    int id() const { return cursor.current() ? cursor.current()->id : -1; }
    // This goes through findFirst() and so may raise notices itself; tests that count them reset
    // or install their counter with that in mind.
    void moveTo(int id) { cursor.findFirst(QStringLiteral("ID = %1").arg(id)); }
};

// The sections "Find First" and then "Find Next" bring up, until the first miss.
QList<int> allFound(Book& book, const QString& text) {
    NoteSearch search(book.cursor);
    QList<int> ids;
    Outcome outcome = search.run(Step::First, text);
    // The limit of 20 is well above the eight sections, so a search that kept finding the same
    // note would end in a failed comparison instead of an endless loop.
    while (outcome == Outcome::Found && ids.size() < 20) {
        ids << book.id();
        outcome = search.run(Step::Next, text);
    }
    return ids;
}

} // namespace

// Qt Test runs the private slots, and a slot ending in _data supplies the rows for its namesake.
// With Q_OBJECT in a .cpp file, the moc include at the end has to stay.
class TestNoteSearch : public QObject {
    Q_OBJECT

private slots:
    void textIsMatchedLiterally_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("found");

        // Section 6 contains the word twice but is listed once, because Next moves on to another
        // record and not to another place in the same note.
        QTest::newRow("other case") << "GRACE" << QList<int>{1, 4, 6};
        QTest::newRow("one blank") << " " << QList<int>{1, 3, 4, 5, 6};
        QTest::newRow("apostrophe") << "It's" << QList<int>{5};
        QTest::newRow("doubled quote stays two") << "It''s" << QList<int>{};
        QTest::newRow("star is a star") << "a*b" << QList<int>{5};
        QTest::newRow("star alone") << "*" << QList<int>{5};
        QTest::newRow("question mark") << "b?" << QList<int>{5};
        QTest::newRow("hash and bracket") << "#[c]" << QList<int>{5};
        // Read as part of a criterion, this text could match far more than it should; as plain
        // text it occurs in no note, hence the empty list.
        QTest::newRow("criterion text") << "' OR note LIKE '*" << QList<int>{};
        QTest::newRow("across a line end") << "again\r\nand" << QList<int>{6};
        QTest::newRow("nowhere") << "mercy" << QList<int>{};
    }
    void textIsMatchedLiterally() {
        QFETCH(QString, text);
        QFETCH(QList<int>, found);
        Book book;
        QCOMPARE(allFound(book, text), found);
    }

    void firstNextMissAndPrevious() {
        Book book;
        // Starting at 5, a First that went on from the current record would give 6; the expected 1
        // shows that it starts from the top.
        book.moveTo(5);
        NoteSearch search(book.cursor);
        const QString text = QStringLiteral("grace");

        // First starts at the top whatever the current record; Next goes on from the cursor.
        QCOMPARE(search.run(Step::First, text), Outcome::Found);
        QCOMPARE(book.id(), 1);
        QCOMPARE(search.run(Step::Next, text), Outcome::Found);
        QCOMPARE(book.id(), 4);
        QCOMPARE(search.run(Step::Next, text), Outcome::Found);
        QCOMPARE(book.id(), 6);

        // The miss is announced to the page view, and restore() puts the cursor back.
        book.misses = 0;
        book.moveTo(7);
        QCOMPARE(search.run(Step::Next, text), Outcome::NotFound);
        QCOMPARE(book.misses, 1);
        // The cursor already reports 7 before restore(); what restore() visibly changes here is
        // the no-match state checked below.
        QCOMPARE(book.id(), 7);
        search.restore();
        QCOMPARE(book.id(), 7);
        QVERIFY(!book.cursor.noMatch());

        QCOMPARE(search.run(Step::Previous, text), Outcome::Found);
        QCOMPARE(book.id(), 6);
        QCOMPARE(search.run(Step::Previous, text), Outcome::Found);
        QCOMPARE(book.id(), 4);
        QCOMPARE(search.run(Step::Previous, text), Outcome::Found);
        QCOMPARE(book.id(), 1);
        // From section 1 there is nothing earlier to find, and the search does not wrap round to
        // 6.
        QCOMPARE(search.run(Step::Previous, text), Outcome::NotFound);
        QCOMPARE(book.id(), 1);
    }

    void emptyTextMovesNothing_data() {
        QTest::addColumn<Step>("step");
        QTest::newRow("first") << Step::First;
        QTest::newRow("next") << Step::Next;
        QTest::newRow("previous") << Step::Previous;
    }
    void emptyTextMovesNothing() {
        QFETCH(Step, step);
        Book book;
        book.moveTo(4);
        int notices = 0;
        // This replaces the handler set by Book and counts hits as well as misses. It is installed
        // after moveTo(4), so that move is not included.
        book.cursor.setRepositionHandler([&notices] { ++notices; });
        NoteSearch search(book.cursor);
        QCOMPARE(search.run(step, QString()), Outcome::NoText);
        QCOMPARE(notices, 0);
        QCOMPARE(book.id(), 4);
    }

    void onlyTheSelectionIsSearched() {
        // All three selected notes contain an "a". Sections 1 and 6 also contain "Grace" but lie
        // outside the selection, so the second search gives just 4.
        Book book(QStringLiteral("SELECT * FROM tblMain WHERE ID = 4 OR ID = 5 OR ID = 8"));
        QCOMPARE(allFound(book, QStringLiteral("a")), (QList<int>{4, 5, 8}));
        QCOMPARE(allFound(book, QStringLiteral("Grace")), QList<int>{4});
    }

    void aNoteBeingTypedIsSearchedToo() {
        // Declared before the book, the pane is destroyed after it. A failed check returns before
        // the unbinding at the end, and the pane must still outlive the cursor then.
        test::FakeNote pane;
        Book book;
        book.cursor.bindNote(&pane);
        book.moveTo(7);
        pane.type(QStringLiteral("freshly typed"));
        NoteSearch search(book.cursor);
        // Section 7 is stored with an empty note, so it can be found only if the typed text
        // reaches the record before the comparison. The pane then no longer counts as changed.
        QCOMPARE(search.run(Step::First, QStringLiteral("freshly")), Outcome::Found);
        QCOMPARE(book.id(), 7);
        QVERIFY(!pane.changed);
        QCOMPARE(book.cursor.current()->noteText(), QStringLiteral("freshly typed"));
        book.cursor.bindNote(nullptr);
    }

    void closedCursorFails() {
        // No database name is set and refresh() is not called, so the search must report a failure
        // with a reason, not a plain miss.
        RecordCursor cursor;
        NoteSearch search(cursor);
        QCOMPARE(search.run(Step::First, QStringLiteral("x")), Outcome::Failed);
        QVERIFY(!search.error().isEmpty());
        QCOMPARE(NoteSearch::errorMessage(search.error()),
                 QStringLiteral("Error in Note Search: \n\n") + search.error());
    }

    void markPrefersTheExactCase_data() {
        QTest::addColumn<QString>("pane");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");

        QTest::newRow("at the start") << "Grace here"
                                      << "Grace" << 0;
        QTest::newRow("further on") << "no grace"
                                    << "grace" << 3;
        // With no exact match the mark falls back to position 0, although "grace" stands at 3. The
        // length is still 5, so "no gr" is marked.
        QTest::newRow("only in another case") << "no grace"
                                              << "GRACE" << 0;
        // The first "Grace" at 0 differs in case and is passed over. Carriage return and line feed
        // count as one character each, which puts "GRACE" at 17.
        QTest::newRow("exact case wins over an earlier other case") << "Grace again\r\nand GRACE"
                                                                    << "GRACE" << 17;
        QTest::newRow("blank") << "ab c"
                               << " " << 2;
    }
    void markPrefersTheExactCase() {
        QFETCH(QString, pane);
        QFETCH(QString, text);
        QFETCH(int, start);
        QCOMPARE(NoteSearch::mark(pane, text),
                 (NoteSearch::Mark{start, static_cast<int>(text.size())}));
    }
};

ORV_CORE_TEST_MAIN(TestNoteSearch)
#include "tst_notesearch.moc"
