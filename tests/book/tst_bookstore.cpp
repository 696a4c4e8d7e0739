/*
 * Tests the SQLite-backed book and the record cursor over it by moving, finding and typing notes,
 * and then reading the file itself to see what was stored. A typical test builds a book with
 * BookFixture or raw SQL, opens it through openCursor, binds a FakeNote as the note pane, and lets
 * goTo, where and apply turn the words of a data row into places and steps. Handlers set on the
 * cursor record repositions and write failures, so that their number and moment can be checked as
 * well as the outcome. Other writers are played by a separate connection, a WriteLock or a child
 * process. For the child, main hands over to runChild before any test setup, so one executable
 * plays both parts.
 */
#include "book/BookDatabase.h"
#include "book/PageComposer.h"
#include "book/RecordCursor.h"
#include "support/BookFixture.h"
#include "support/CoreTestMain.h"
#include "support/FakeNote.h"
#include "support/ReadOnlyFile.h"
#include "support/WriteLock.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <thread>

using namespace orv;
using orv::test::BookFixture;
using orv::test::FakeNote;
using orv::test::ReadOnlyFile;
using orv::test::Row;
using orv::test::WriteLock;

namespace {

// Even an empty text gives a valid variant here, so in the rows below s("") means an empty text
// while QVariant() means Null.
QVariant s(const char* text) {
    return QString::fromUtf8(text);
}

// The note in the file, with Null as an invalid QVariant whatever type the driver gives it.
QVariant fileNote(const BookFixture& book, qint64 id) {
    const QVariant note = book.storedNote(id);
    // A driver can hand back a null that still carries a type, and that does not compare equal to
    // QVariant(). Folding it lets the tests compare with QVariant() directly. An empty text is not
    // null and passes through unchanged.
    return note.isNull() ? QVariant() : note;
}

// The note of a section as a file holds it, read with a connection of its own.
QString fileText(const QString& path, qint64 id) {
    // Stays empty when the file does not open, when no row has the ID and when the note is Null,
    // so a caller that expects some text fails in each of these cases.
    QString note;
    {
        // The block ends the database handle and the query before removeDatabase runs below. Qt
        // warns that a connection is still in use, and leaves its queries unusable, when a handle
        // outlives the removal.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "fileText");
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT note FROM tblMain WHERE ID = ?"));
            q.addBindValue(id);
            if (q.exec() && q.next())
                note = q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("fileText");
    return note;
}

// Where the cursor stands, as one word a test row can name.
QString where(const RecordCursor& c) {
    // An empty set reports both ends at once, so this test has to come before the single ones;
    // otherwise an empty set would read as "BOF".
    if (c.bof() && c.eof())
        return QStringLiteral("empty");
    if (c.bof())
        return QStringLiteral("BOF");
    if (c.eof())
        return QStringLiteral("EOF");
    // With neither end reported there is a current record, so the pointer can be followed here.
    return QString::number(c.current()->id);
}

// Opens a book by naming the file and refreshing. On failure the reason is in the cursor's
// lastError.
bool openCursor(RecordCursor& c, const QString& path, const QString& source = QString()) {
    c.setDatabaseName(path);
    // An empty source leaves the cursor with the record source it already has. A test that wants
    // to try an empty source therefore has to call setRecordSource itself, as badRecordSource
    // does.
    if (!source.isEmpty())
        c.setRecordSource(source);
    return c.refresh();
}

// Puts the cursor on a record ID, or on "BOF" / "EOF".
bool goTo(RecordCursor& c, const QString& place) {
    // The ends are reached by real steps: to the first record and one before it, or to the last
    // and one past it. On an empty set the first step fails, the cursor stays, and the comparison
    // below sees "empty" and gives false.
    if (place == QLatin1String("BOF")) {
        if (c.moveFirst())
            c.movePrevious();
    } else if (place == QLatin1String("EOF")) {
        if (c.moveLast())
            c.moveNext();
    } else {
        // The result of the find is not used, because a find that misses also returns true. Asking
        // for 99 while on 20 leaves the cursor on 20, and the comparison below turns that into
        // false.
        c.findFirst(QStringLiteral("ID = ") + place);
    }
    // Getting here takes real moves, so they run the reposition handler and write a pending note
    // like any others. Tests that count notices therefore install the handler after placing the
    // cursor.
    return where(c) == place;
}

using Marks = std::map<int, CursorBookmark>;

// Takes a bookmark of each record in the cursor's set, keyed by ID, for the "bookmark <id>" steps
// of apply. The marks belong to the current reading: a refresh makes them invalid.
Marks markAll(RecordCursor& c) {
    Marks marks;
    // The walk ends at EOF, so the callers place the cursor again afterwards. It also looks past
    // the opening sections and so has the whole book read.
    for (c.moveFirst(); !c.eof(); c.moveNext())
        marks[c.current()->id] = c.bookmark();
    return marks;
}

// One step a test row names: "next", "previous", "first", "last", "refresh", "bookmark <id>",
// or "findFirst|findNext|findPrevious|findLast <criteria>".
bool apply(RecordCursor& c, const QString& step, const Marks& marks = {}) {
    // The result is that of the cursor's own call. For a find, true says that the criteria could
    // be read and not that a record matched; noMatch tells that.
    if (step == QLatin1String("next"))
        return c.moveNext();
    if (step == QLatin1String("previous"))
        return c.movePrevious();
    if (step == QLatin1String("first"))
        return c.moveFirst();
    if (step == QLatin1String("last"))
        return c.moveLast();
    if (step == QLatin1String("refresh"))
        return c.refresh();
    // Only the first blank splits the step, so criteria keep their own blanks: "findNext page =40"
    // becomes the verb "findNext" and the rest "page =40".
    const qsizetype space = step.indexOf(QLatin1Char(' '));
    const QString verb = step.left(space);
    const QString rest = step.mid(space + 1);
    // An ID that markAll did not meet makes at() throw, so a wrong data row cannot pass for a
    // refused bookmark.
    if (verb == QLatin1String("bookmark"))
        return c.setBookmark(marks.at(rest.toInt()));
    if (verb == QLatin1String("findFirst"))
        return c.findFirst(rest);
    if (verb == QLatin1String("findNext"))
        return c.findNext(rest);
    if (verb == QLatin1String("findPrevious"))
        return c.findPrevious(rest);
    if (verb == QLatin1String("findLast"))
        return c.findLast(rest);
    // Ends the program on a misspelt step. Returning false instead would look like a move the
    // cursor refused, which some rows expect.
    qFatal("unknown step %s", qPrintable(step));
}

// Builds the text composePage should give for a run of sections: each body followed by two line
// ends, the last one included. Bodies "One" and "Two" give "One\r\n\r\nTwo\r\n\r\n". The range
// must lie within the rows.
QString bodies(const std::vector<Row>& rows, int from, int count) {
    QString text;
    for (int i = from; i < from + count; ++i)
        text += rows[static_cast<size_t>(i)].body.toString() + QStringLiteral("\r\n\r\n");
    return text;
}

// Sections in scrambled insertion order, so that reading order has to come from the IDs.
const std::vector<Row>& findRows() {
    // The fields are ID, page, roman, body and note. The expectations of oneStep rest on these
    // values: page 40 is held by 5, 12 and 31, roman "7" by 5 and 12, "it's" in some case by 1, 12
    // and 31, and an x in the note by 5 and 31. The note is Null in 1 and empty in 12. Changing a
    // row means working the table below through again.
    static const std::vector<Row> rows = {
        {31, 40, s("8"), s("it's end"), s("X")},
        {5, 40, s("7"), s("Beta"), s("x marks")},
        {1, 39, s("6"), s("Alpha IT'S here"), QVariant()},
        {20, 41, QVariant(), s("Delta"), s("nothing")},
        {12, 40, s("7"), s("Gamma it's"), s("")},
    };
    return rows;
}

// Reads the child's standard output until a line holds the word, or the child ends.
bool waitForLine(QProcess& child, const QByteArray& word) {
    // Output is gathered over several reads, because a pipe may deliver the word in pieces. The 20
    // seconds are the limit for each wait and not for the whole.
    QByteArray seen;
    while (!seen.contains(word)) {
        if (!child.waitForReadyRead(20000))
            return false;
        seen += child.readAllStandardOutput();
    }
    return true;
}

// The second copy of the program, run as a child of the test: it opens the book, types a note
// on one section and moves on. "write" then ends normally; "write-and-hang" reports the move
// and waits to be killed.
int runChild(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name counts as well: name, mode, book, ID and note make five. Each failure below
    // has an exit code of its own, from 2 to 5, and a line on standard error, which the parent
    // shows when its check fails.
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: --child-write|--child-write-and-hang <book> <id> <note>\n");
        return 2;
    }
    RecordCursor cursor;
    FakeNote note;
    if (!openCursor(cursor, args[2])) {
        std::fprintf(stderr, "refresh: %s\n", qPrintable(cursor.lastError()));
        return 3;
    }
    // The pane has to be bound before anything is typed, since the cursor writes the text of the
    // bound pane when it leaves the section.
    cursor.bindNote(&note);
    if (!goTo(cursor, args[3])) {
        std::fprintf(stderr, "no section %s\n", qPrintable(args[3]));
        return 4;
    }
    note.type(args[4]);
    // Leaving the section is what stores the note. On the last section this step goes to EOF,
    // which is also a successful move, so the last ID of a book works as well.
    if (!cursor.moveNext()) {
        std::fprintf(stderr, "move: %s\n", qPrintable(cursor.lastError()));
        return 5;
    }
    if (args[1] == QLatin1String("--child-write-and-hang")) {
        std::fputs("moved\n", stdout);
        // Standard output to a pipe is held back in a buffer. Without the flush the parent would
        // wait for "moved" in vain, as this process does not end by itself.
        std::fflush(stdout);
        // Keeps the process alive with its cursor and book open, so that the kill comes before any
        // destructor or normal exit could do a late write.
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    return 0;
}

// Writes a book file straight from SQL statements, for shapes the fixture builder never makes.
void writeRawBook(const QString& path, const QStringList& statements) {
    // A fresh name for each call keeps this connection apart from others open at the same time,
    // such as the one behind a cursor on the same file.
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("cannot write %s", qPrintable(path));
        // The statements run one by one in the order given, because a single exec takes one
        // statement. A failure ends the whole test program, so callers have nothing to check.
        for (const QString& statement : statements) {
            QSqlQuery q(db);
            if (!q.exec(statement))
                qFatal("%s: %s", qPrintable(statement), qPrintable(q.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A tblMain with no declared types and no key holds whatever rows a tool put there.
const QString untypedTable =
    QStringLiteral("CREATE TABLE tblMain (ID, body TEXT, note TEXT, page, roman TEXT)");

// Starts this same executable again, with the four arguments that runChild counts after the
// program name. The call returns before the child has done anything, so callers wait for it. The
// parent owns the process object, which covers tests that stop early; otherwise the tests delete
// it themselves.
QProcess* startChild(QObject* parent, const QString& mode, const QString& book, int id,
                     const QString& note) {
    auto* child = new QProcess(parent);
    child->setProgram(QCoreApplication::applicationFilePath());
    child->setArguments({mode, book, QString::number(id), note});
    child->start();
    return child;
}

} // namespace

// Qt Test runs the private slots in order, and a slot with a twin ending in _data runs once for
// each row of that twin. QVERIFY and QCOMPARE return from the function they stand in when they
// fail, so a line may rely on the checks before it. Tests make a fixture or temporary folder of
// their own: open books are shared by path, so a common file would tie tests together.
class TestBookStore : public QObject {
    Q_OBJECT

private slots:
    // ---- moves and finds ------------------------------------------------------------------

    void oneStep_data() {
        // The columns keep three results apart: what the call returns, whether NoMatch is set, and
        // how many reposition notices ran. A refused move returns false with no notice; a find
        // that misses returns true, sets NoMatch and still gives one notice.
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("before"); // a step taken before counting, or empty
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("noMatch");
        QTest::addColumn<int>("notices");
        const QString direct; // no step before

        // Moves, in reading order 1 5 12 20 31.
        QTest::newRow("first") << "20" << direct << "first" << true << "1" << false << 1;
        QTest::newRow("last") << "1" << direct << "last" << true << "31" << false << 1;
        QTest::newRow("next") << "1" << direct << "next" << true << "5" << false << 1;
        QTest::newRow("previous") << "20" << direct << "previous" << true << "12" << false << 1;
        QTest::newRow("next past the last sets EOF")
            << "31" << direct << "next" << true << "EOF" << false << 1;
        QTest::newRow("previous before the first sets BOF")
            << "1" << direct << "previous" << true << "BOF" << false << 1;
        QTest::newRow("previous from EOF")
            << "EOF" << direct << "previous" << true << "31" << false << 1;
        QTest::newRow("next from BOF") << "BOF" << direct << "next" << true << "1" << false << 1;
        // At EOF there is nothing further on, so the step fails and changes nothing. Compare the
        // step from 31 to EOF, which succeeds with a notice: EOF is a place the cursor can stand
        // on.
        QTest::newRow("next at EOF is refused")
            << "EOF" << direct << "next" << false << "EOF" << false << 0;
        QTest::newRow("previous at BOF is refused")
            << "BOF" << direct << "previous" << false << "BOF" << false << 0;
        QTest::newRow("first from EOF") << "EOF" << direct << "first" << true << "1" << false << 1;
        QTest::newRow("last from BOF") << "BOF" << direct << "last" << true << "31" << false << 1;
        QTest::newRow("refresh goes to the first")
            << "20" << direct << "refresh" << true << "1" << false << 1;
        // A refresh starts again on the first record and does not keep the place, even when the
        // cursor stood past the end.
        QTest::newRow("refresh from EOF")
            << "EOF" << direct << "refresh" << true << "1" << false << 1;
        QTest::newRow("bookmark") << "31" << direct << "bookmark 12" << true << "12" << false << 1;

        // Finds: a hit makes the match current, a miss stays put with NoMatch.
        QTest::newRow("findFirst page = 40")
            << "1" << direct << "findFirst page = 40" << true << "5" << false << 1;
        // The missing blank after the equals sign is meant: criteria are read the same with or
        // without it.
        QTest::newRow("findNext page =40")
            << "5" << direct << "findNext page =40" << true << "12" << false << 1;
        QTest::newRow("findNext skips the current")
            << "12" << direct << "findNext page = 40" << true << "31" << false << 1;
        QTest::newRow("findNext miss after the last hit")
            << "31" << direct << "findNext page = 40" << true << "31" << true << 1;
        QTest::newRow("findPrevious page = 40")
            << "31" << direct << "findPrevious page = 40" << true << "12" << false << 1;
        QTest::newRow("findPrevious miss before the first hit")
            << "5" << direct << "findPrevious page = 40" << true << "5" << true << 1;
        QTest::newRow("findLast page = 40")
            << "1" << direct << "findLast page = 40" << true << "31" << false << 1;
        // Field names match in any case. The row after it shows that double quotes enclose a text
        // just as single ones do.
        QTest::newRow("findFirst ROMAN = '7'")
            << "31" << direct << "findFirst ROMAN = '7'" << true << "5" << false << 1;
        QTest::newRow("findLast roman = \"7\"")
            << "1" << direct << "findLast roman = \"7\"" << true << "12" << false << 1;
        QTest::newRow("findFirst ID = 12")
            << "31" << direct << "findFirst ID = 12" << true << "12" << false << 1;
        QTest::newRow("findFirst on the current record")
            << "12" << direct << "findFirst ID = 12" << true << "12" << false << 1;
        // findNext and findPrevious start beside the current record, so a record that is itself
        // the only match is a miss for them. findFirst and findLast search the whole set and can
        // land on the current record.
        QTest::newRow("findNext ID = 12 from 12 misses")
            << "12" << direct << "findNext ID = 12" << true << "12" << true << 1;
        QTest::newRow("findPrevious ID = 12 from 12 misses")
            << "12" << direct << "findPrevious ID = 12" << true << "12" << true << 1;
        QTest::newRow("findFirst ID = 99 misses")
            << "20" << direct << "findFirst ID = 99" << true << "20" << true << 1;
        // A doubled quote inside a text stands for one quote, so the pattern looks for it's.
        // Section 1 holds "Alpha IT'S here", which makes it the first hit although its letters are
        // capitals.
        QTest::newRow("findFirst body LIKE '*it''s*' ignores case")
            << "20" << direct << "findFirst body LIKE '*it''s*'" << true << "1" << false << 1;
        QTest::newRow("findNext body LIKE '*it''s*'")
            << "1" << direct << "findNext body LIKE '*it''s*'" << true << "12" << false << 1;
        QTest::newRow("findPrevious body LIKE '*it''s*'")
            << "20" << direct << "findPrevious body LIKE '*it''s*'" << true << "12" << false << 1;
        QTest::newRow("findLast body LIKE '*it''s*'")
            << "1" << direct << "findLast body LIKE '*it''s*'" << true << "31" << false << 1;
        QTest::newRow("findFirst note LIKE '*x*'")
            << "20" << direct << "findFirst note LIKE '*x*'" << true << "5" << false << 1;
        // From 5 the search passes 12 with an empty note and 20 with "nothing", and stops at 31,
        // whose "X" matches the small x of the pattern.
        QTest::newRow("findNext note LIKE '*x*' passes empty and Null notes")
            << "5" << direct << "findNext note LIKE '*x*'" << true << "31" << false << 1;
        // BOF stands before the first record, so section 1 is looked at too. It is on page 39,
        // which leaves 5 as the first hit.
        QTest::newRow("findNext from BOF")
            << "BOF" << direct << "findNext page = 40" << true << "5" << false << 1;
        QTest::newRow("findPrevious from EOF")
            << "EOF" << direct << "findPrevious page = 40" << true << "31" << false << 1;
        QTest::newRow("missed find at EOF stays at EOF")
            << "EOF" << direct << "findFirst ID = 99" << true << "EOF" << true << 1;

        // NoMatch lasts only until the next change of record.
        const QString miss = QStringLiteral("findFirst ID = 99");
        // These rows take a missed find first. The miss leaves the cursor on its record, so "next"
        // from 5 arrives at 12, and the flag has to be cleared by whatever moves the cursor or
        // refreshes the set.
        QTest::newRow("hit after a miss")
            << "5" << miss << "findNext page = 40" << true << "12" << false << 1;
        QTest::newRow("next after a miss") << "5" << miss << "next" << true << "12" << false << 1;
        QTest::newRow("first after a miss on the first")
            << "1" << miss << "first" << true << "1" << false << 1;
        QTest::newRow("refresh after a miss")
            << "5" << miss << "refresh" << true << "1" << false << 1;
        QTest::newRow("bookmark after a miss")
            << "5" << miss << "bookmark 20" << true << "20" << false << 1;
        // The second miss counts as a find of its own: the flag stays set and one more notice
        // runs.
        QTest::newRow("miss after a miss")
            << "5" << miss << "findLast ID = 98" << true << "5" << true << 1;
    }

    void oneStep() {
        QFETCH(QString, start);
        QFETCH(QString, before);
        QFETCH(QString, step);
        QFETCH(bool, ok);
        QFETCH(QString, after);
        QFETCH(bool, noMatch);
        QFETCH(int, notices);

        BookFixture book(findRows());
        RecordCursor c;
        QVERIFY2(openCursor(c, book.path()), qPrintable(c.lastError()));
        // Taken before the cursor is placed, because the walk ends at EOF, and after the open,
        // because a later refresh would spoil the marks.
        const Marks marks = markAll(c);
        QVERIFY(goTo(c, start));
        if (!before.isEmpty())
            apply(c, before, marks);

        // The notice runs inside the call: the cursor already stands where the call leaves it.
        QStringList seen;
        // Installed only now, so the notices of the open, the walk, the placing and the step
        // before are not counted. The list keeps what the handler itself could see, which shows
        // that the cursor's state was complete when the notice ran.
        c.setRepositionHandler(
            [&] { seen << where(c) + (c.noMatch() ? QStringLiteral(" nomatch") : QString()); });
        QCOMPARE(apply(c, step, marks), ok);
        QCOMPARE(where(c), after);
        QCOMPARE(c.noMatch(), noMatch);
        QCOMPARE(seen.size(), notices);
        if (notices > 0)
            QCOMPARE(seen.last(), after + (noMatch ? QStringLiteral(" nomatch") : QString()));
    }

    void readingOrderAndWalk() {
        BookFixture book(findRows());
        RecordCursor c;
        QVERIFY2(openCursor(c, book.path()), qPrintable(c.lastError()));
        QCOMPARE(c.recordCount(), 5);
        QStringList forward;
        for (c.moveFirst(); !c.eof(); c.moveNext())
            forward << where(c);
        QCOMPARE(forward, QStringList({"1", "5", "12", "20", "31"}));
        // Past the end of a set with records only EOF holds. Both flags together are kept for the
        // empty set, and where depends on that.
        QVERIFY(!c.bof());
        QStringList backward;
        for (c.moveLast(); !c.bof(); c.movePrevious())
            backward << where(c);
        QCOMPARE(backward, QStringList({"31", "20", "12", "5", "1"}));
        QVERIFY(!c.eof());
    }

    void emptySet_data() {
        QTest::addColumn<bool>("noRows");
        QTest::addColumn<QString>("source");
        // Two ways to an empty set: a table without rows, and a selection without hits over a
        // table that has some. Both must look the same to a reader of the cursor.
        QTest::newRow("book without rows") << true << "tblMain";
        QTest::newRow("source selecting nothing")
            << false << "SELECT * FROM tblMain WHERE page = 1000";
    }

    void emptySet() {
        QFETCH(bool, noRows);
        QFETCH(QString, source);
        BookFixture book(noRows ? std::vector<Row>{} : findRows());
        RecordCursor c;
        FakeNote note;
        c.bindNote(&note);
        // Put there before the open, so the check for an empty pane below shows that opening an
        // empty set clears the text of whatever was shown earlier.
        note.showValue(QStringLiteral("left over from another book"));
        int notices = 0;
        c.setRepositionHandler([&] { ++notices; });
        QVERIFY2(openCursor(c, book.path(), source), qPrintable(c.lastError()));
        // Opening gives one notice even without a record, so whoever listens can clear a display.
        QCOMPARE(notices, 1);
        QCOMPARE(c.recordCount(), 0);
        QVERIFY(c.eof());
        QVERIFY(c.bof());
        QCOMPARE(c.current(), nullptr);
        QVERIFY(!c.field(QStringLiteral("body")).isValid());
        QCOMPARE(note.text, QString());
        QVERIFY(!c.hasPendingNote());
        // No move is possible without records: each is refused, and the notice count after the
        // loop is still the one from the open.
        for (const char* step : {"first", "last", "next", "previous"}) {
            QVERIFY2(!apply(c, QString::fromLatin1(step)), step);
            QVERIFY(c.eof() && c.bof());
        }
        QCOMPARE(notices, 1);
        // Finding in an empty set is a miss and not an error, so it returns true with NoMatch and
        // gives the second notice.
        QVERIFY(c.findFirst(QStringLiteral("page = 40")));
        QVERIFY(c.noMatch());
        QVERIFY(c.eof() && c.bof());
        QCOMPARE(notices, 2);
    }

    // ---- bookmarks ------------------------------------------------------------------------

    void bookmarks_data() {
        QTest::addColumn<QString>("between"); // what happens after the bookmark is taken
        QTest::addColumn<bool>("valid");
        // An empty text here means that no refresh happens; otherwise it is the record source to
        // refresh with. Refreshing with the same table also ends the bookmark, since a mark
        // belongs to one reading of the set and not to an ID.
        QTest::newRow("moves") << "" << true;
        QTest::newRow("refresh") << "tblMain" << false;
        QTest::newRow("refresh with another record source")
            << "SELECT * FROM tblMain WHERE page = 40" << false;
    }

    void bookmarks() {
        QFETCH(QString, between);
        QFETCH(bool, valid);
        BookFixture book(findRows());
        RecordCursor c;
        QVERIFY2(openCursor(c, book.path()), qPrintable(c.lastError()));
        QVERIFY(goTo(c, QStringLiteral("12")));
        const CursorBookmark mark = c.bookmark();
        if (!between.isEmpty()) {
            c.setRecordSource(between);
            QVERIFY2(c.refresh(), qPrintable(c.lastError()));
        }
        // Moves away from the marked record first: in the full set this ends on 20, so coming back
        // to 12 is a real jump.
        c.moveLast();
        c.movePrevious();
        const QString before = where(c);
        int notices = 0;
        c.setRepositionHandler([&] { ++notices; });
        // A bookmark from an earlier reading is refused with a reason, and the cursor neither
        // moves nor gives a notice.
        QCOMPARE(c.setBookmark(mark), valid);
        if (valid) {
            QCOMPARE(where(c), QStringLiteral("12"));
            QCOMPARE(notices, 1);
        } else {
            QVERIFY(!c.lastError().isEmpty());
            QCOMPARE(where(c), before);
            QCOMPARE(notices, 0);
        }
    }

    // ---- record sources and criteria --------------------------------------------------------

    void recordSource_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("tblMain") << "tblMain" << QList<int>{1, 2, 3, 4, 5, 6};
        QTest::newRow("tblMain in any case") << "TBLMAIN" << QList<int>{1, 2, 3, 4, 5, 6};
        // Only section 3, "ab", holds both an a and a b; 4 and 6 come in through the c. If OR were
        // bound first, the criteria would ask for an a together with a b or c, and only 3 would be
        // left.
        QTest::newRow("AND binds tighter than OR")
            << "SELECT * FROM tblMain WHERE body LIKE \"*a*\" AND body LIKE \"*b*\" OR body LIKE "
               "\"*c*\""
            << QList<int>{3, 4, 6};
        // The same sections with the OR in front. Read strictly from left to right, the AND would
        // apply to both earlier parts and drop section 4, whose "C" has no b.
        QTest::newRow("OR then AND")
            << "SELECT * FROM tblMain WHERE body LIKE '*c*' OR body LIKE '*a*' AND body LIKE "
               "'*b*'"
            << QList<int>{3, 4, 6};
        QTest::newRow("lower-case keywords")
            << "select * from tblmain where page = 2" << QList<int>{3, 4};
        QTest::newRow("selecting one ID") << "SELECT * FROM tblMain WHERE ID = 5" << QList<int>{5};
    }

    void recordSource() {
        QFETCH(QString, source);
        QFETCH(QList<int>, ids);
        BookFixture book({{1, 1, s("i"), s("a")},
                          {2, 1, s("i"), s("b")},
                          {3, 2, s("i"), s("ab")},
                          {4, 2, s("ii"), s("C")},
                          {5, 3, s("ii"), s("d")},
                          {6, 3, s("ii"), s("bc")}});
        RecordCursor c;
        QVERIFY2(openCursor(c, book.path(), source), qPrintable(c.lastError()));
        QList<int> selected;
        for (c.moveFirst(); !c.eof(); c.moveNext())
            selected << c.current()->id;
        QCOMPARE(selected, ids);
    }

    void badRecordSource_data() {
        QTest::addColumn<QString>("source");
        // A source is either the table name or a SELECT * on that table with optional criteria.
        // Whatever goes beyond that shape is refused as a whole, including a second statement
        // after a good start.
        QTest::newRow("another table") << "tblOther";
        QTest::newRow("empty") << "";
        QTest::newRow("WHERE without criteria") << "SELECT * FROM tblMain WHERE";
        QTest::newRow("unclosed quote") << "SELECT * FROM tblMain WHERE body LIKE '*a";
        QTest::newRow("unknown field") << "SELECT * FROM tblMain WHERE colour = 'red'";
        QTest::newRow("text for a number") << "SELECT * FROM tblMain WHERE page = 'x'";
        QTest::newRow("a column list") << "SELECT body FROM tblMain";
        QTest::newRow("trailing statement") << "tblMain; DROP TABLE tblMain";
        QTest::newRow("statement after the criteria")
            << "SELECT * FROM tblMain WHERE ID = 1; DROP TABLE tblMain";
        QTest::newRow("dangling AND") << "SELECT * FROM tblMain WHERE ID = 1 AND";
    }

    void badRecordSource() {
        QFETCH(QString, source);
        BookFixture book(findRows());
        RecordCursor c;
        // Starts from a selection of three sections, 5, 12 and 31, with the cursor in the middle,
        // so a change of set, place or count would show.
        QVERIFY2(
            openCursor(c, book.path(), QStringLiteral("SELECT * FROM tblMain WHERE page = 40")),
            qPrintable(c.lastError()));
        QVERIFY(goTo(c, QStringLiteral("12")));
        int notices = 0;
        c.setRepositionHandler([&] { ++notices; });
        // Set directly, because openCursor passes over an empty source and one of the rows is just
        // that.
        c.setRecordSource(source);
        // The new source is read before the old set is given up: when it cannot be read, the
        // cursor keeps its records, its place and its silence.
        QVERIFY(!c.refresh());
        QVERIFY(!c.lastError().isEmpty());
        QCOMPARE(notices, 0);
        QCOMPARE(c.recordCount(), 3);
        QCOMPARE(where(c), QStringLiteral("12"));
        // Nothing of the source reached the file.
        QCOMPARE(fileNote(book, 5), s("x marks"));
    }

    void badCriteria_data() {
        QTest::addColumn<QString>("criteria");
        // Criteria are checked against the kind of each field: page takes numbers with "=", roman
        // and body take quoted texts, and LIKE works on texts only. A mismatch is an error and not
        // a find without hits.
        QTest::newRow("empty") << "";
        QTest::newRow("unknown field") << "colour = 'red'";
        QTest::newRow("text for a number") << "page = 'x'";
        QTest::newRow("number for a text") << "roman = 7";
        QTest::newRow("LIKE on a number") << "page LIKE '4*'";
        QTest::newRow("no value") << "body LIKE";
        // The quote in it's is not doubled, so the text ends after "*it" and the rest cannot be
        // read as criteria.
        QTest::newRow("unclosed quote") << "body LIKE '*it's*'";
        QTest::newRow("dangling AND") << "page = 40 AND";
        QTest::newRow("unbalanced parenthesis") << "(page = 40";
        QTest::newRow("SQL after the criterion") << "ID = 1; DROP TABLE tblMain";
        QTest::newRow("unknown operator") << "page > 40";
    }

    void badCriteria() {
        QFETCH(QString, criteria);
        BookFixture book(findRows());
        RecordCursor c;
        QVERIFY2(openCursor(c, book.path()), qPrintable(c.lastError()));
        QVERIFY(goTo(c, QStringLiteral("12")));
        int notices = 0;
        c.setRepositionHandler([&] { ++notices; });
        using Find = bool (RecordCursor::*)(const QString&);
        // Runs the same criteria through the four finds, as they must agree on what they refuse.
        const Find finds[] = {&RecordCursor::findFirst, &RecordCursor::findNext,
                              &RecordCursor::findPrevious, &RecordCursor::findLast};
        for (Find find : finds) {
            QVERIFY(!(c.*find)(criteria));
            QVERIFY(!c.lastError().isEmpty());
            QCOMPARE(where(c), QStringLiteral("12"));
            // Tells bad criteria from a miss: bad criteria return false with a reason and leave
            // NoMatch clear, where a miss returns true and sets it.
            QVERIFY(!c.noMatch());
        }
        QCOMPARE(notices, 0);
        // A good criterion after a bad one is read afresh.
        QVERIFY(c.findFirst(QStringLiteral("page = 40")));
        QCOMPARE(where(c), QStringLiteral("5"));
        QCOMPARE(fileNote(book, 5), s("x marks"));
    }

    // ---- fields ---------------------------------------------------------------------------

    void fieldByAnyCase_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("ID") << "ID" << QVariant(7);
        QTest::newRow("id") << "id" << QVariant(7);
        QTest::newRow("Page") << "Page" << QVariant(3);
        QTest::newRow("PAGE") << "PAGE" << QVariant(3);
        QTest::newRow("body") << "body" << s("The Body");
        QTest::newRow("BoDy") << "BoDy" << s("The Body");
        QTest::newRow("NOTE") << "NOTE" << s("a note");
        QTest::newRow("Roman") << "Roman" << s("iv");
        // A name the table does not have gives an invalid variant, the same answer as for a Null
        // field.
        QTest::newRow("unknown") << "colour" << QVariant();
    }

    void fieldByAnyCase() {
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        BookFixture book({{7, 3, s("iv"), s("The Body"), s("a note")}});
        RecordCursor c;
        QVERIFY2(openCursor(c, book.path()), qPrintable(c.lastError()));
        // Validity is compared first and the value as text, so the integer type behind ID and page
        // does not matter.
        const QVariant got = c.field(name);
        QCOMPARE(got.isValid(), value.isValid());
        if (value.isValid())
            QCOMPARE(got.toString(), value.toString());
    }

    void nullIsNotEmpty_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("roman") << "roman";
        QTest::newRow("note") << "note";
        QTest::newRow("body") << "body";
    }

    void nullIsNotEmpty() {
        QFETCH(QString, name);
        // The first section has Null in the three text fields and the second has empty texts, so
        // one step of the cursor goes from one case to the other.
        BookFixture book({{1, 1, QVariant(), QVariant(), QVariant()}, {2, 1, s(""), s(""), s("")}});
        RecordCursor c;
        QVERIFY2(openCursor(c, book.path()), qPrintable(c.lastError()));
        QVERIFY2(!c.field(name).isValid(), "a Null field reads as Null");
        QVERIFY(c.moveNext());
        const QVariant empty = c.field(name);
        QVERIFY2(empty.isValid(), "an empty field is not Null");
        QCOMPARE(empty.toString(), QString());
        // The flags on the record have to agree with what field reports, whichever field the row
        // is about.
        QVERIFY(c.recordAt(0)->romanNull && c.recordAt(0)->noteNull && c.recordAt(0)->bodyNull);
        QVERIFY(!c.recordAt(1)->romanNull && !c.recordAt(1)->noteNull && !c.recordAt(1)->bodyNull);
    }

    // ---- files that are not books -----------------------------------------------------------

    void notABook_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("named"); // what the error must mention
        // The named words are looked for in the message without regard to case, so the wording
        // around them may change.
        QTest::newRow("text file") << "text" << QStringList{"not", "SQLite"};
        QTest::newRow("short text file") << "short" << QStringList{"not", "SQLite"};
        QTest::newRow("missing file") << "missing" << QStringList{"not exist"};
        QTest::newRow("no tblMain") << "other table" << QStringList{"tblMain"};
        QTest::newRow("tblMain without roman") << "no roman" << QStringList{"tblMain", "roman"};
        QTest::newRow("tblMain without note and page")
            << "no note, page" << QStringList{"tblMain", "note", "page"};
    }

    void notABook() {
        QFETCH(QString, kind);
        QFETCH(QStringList, named);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("vardel.mdb"));
        QByteArray content;
        if (kind == QLatin1String("text") || kind == QLatin1String("short")) {
            // The short text has 8 bytes, fewer than the 16 that begin an SQLite file. The long
            // one has 20 times 41 bytes, 820 in all, more than the 100 bytes of the whole SQLite
            // header. Both lengths have to be recognised as something else.
            content = kind == QLatin1String("short")
                          ? QByteArray("ID;body\n")
                          : QByteArray("ID;body;note;page;roman\n1;Some text;;1;i\n").repeated(20);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        } else if (kind != QLatin1String("missing")) {
            QString table = QStringLiteral("CREATE TABLE other (x INTEGER)");
            if (kind == QLatin1String("no roman"))
                table = QStringLiteral("CREATE TABLE tblMain (ID INTEGER PRIMARY KEY, body TEXT, "
                                       "note TEXT, page INTEGER NOT NULL)");
            else if (kind == QLatin1String("no note, page"))
                table = QStringLiteral(
                    "CREATE TABLE tblMain (ID INTEGER PRIMARY KEY, body TEXT, roman TEXT)");
            const QString written = BookFixture::writeRaw(path, {{table, {}}});
            QVERIFY2(written.isEmpty(), qPrintable(written));
        }

        QString error;
        // Opened once directly and once through a cursor, which must hand on the same message
        // unchanged.
        QVERIFY(!BookDatabase::open(path, error));
        for (const QString& word : named)
            QVERIFY2(error.contains(word, Qt::CaseInsensitive), qPrintable(error));

        RecordCursor c;
        QVERIFY(!openCursor(c, path));
        QCOMPARE(c.lastError(), error);
        QVERIFY(!c.isOpen());
        QVERIFY(c.eof() && c.bof());

        // Opening looked and changed nothing.
        if (kind == QLatin1String("missing")) {
            // SQLite normally creates a file it is asked to open and does not find, so the missing
            // path is checked to be still missing.
            QVERIFY(!QFile::exists(path));
        } else if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), content);
        }
    }

    // Books whose rows cannot be read as sections: refused at open with the value named, and
    // the file left as it was.
    void hostileBook_data() {
        QTest::addColumn<QStringList>("rows"); // VALUES of (ID, body, note, page, roman)
        QTest::addColumn<QString>("said");
        QTest::newRow("repeated ID")
            << QStringList{"(7, 'a', NULL, 1, '1')", "(7, 'b', NULL, 1, '1')"}
            << "holds the ID 7 more than once";
        // The number is 2^40 + 7, whose lower 32 bits are just 7. The message must show the full
        // number, which an ID cut to 32 bits would not give.
        QTest::newRow("repeated ID beyond 32 bits")
            << QStringList{"(1099511627783, 'a', NULL, 1, '1')",
                           "(1099511627783, 'b', NULL, 2, '1')"}
            << "holds the ID 1099511627783 more than once";
        QTest::newRow("text ID") << QStringList{"('seven', 'a', NULL, 1, '1')"}
                                 << "an ID that is not a whole number: the text 'seven'";
        // The quotes make this a text in the file, and the untyped ID column keeps it as one. It
        // is refused although it could be read as a number.
        QTest::newRow("number as text ID") << QStringList{"('7', 'a', NULL, 1, '1')"}
                                           << "an ID that is not a whole number: the text '7'";
        QTest::newRow("fraction ID")
            << QStringList{"(7.5, 'a', NULL, 1, '1')"} << "an ID that is not a whole number: 7.5";
        QTest::newRow("Null ID") << QStringList{"(NULL, 'a', NULL, 1, '1')"}
                                 << "an ID that is not a whole number: Null";
        // Pages have to fit a signed 32-bit number. 2147483648 is one more than the largest, and
        // -2147483649 further down is one less than the smallest. 2^40 is there because its lower
        // 32 bits are zero, so a cut value would pass for page 0.
        QTest::newRow("page 2^31") << QStringList{"(3, 'a', NULL, 2147483648, '1')"}
                                   << "the page 2147483648 in section 3, beyond";
        QTest::newRow("page 2^40") << QStringList{"(3, 'a', NULL, 1099511627776, '1')"}
                                   << "the page 1099511627776 in section 3, beyond";
        QTest::newRow("page below -2^31") << QStringList{"(3, 'a', NULL, -2147483649, '1')"}
                                          << "the page -2147483649 in section 3, beyond";
        QTest::newRow("text page")
            << QStringList{"(3, 'a', NULL, 'forty', '1')"}
            << "a page that is not a whole number, the text 'forty' in section 3";
        QTest::newRow("Null page") << QStringList{"(3, 'a', NULL, NULL, '1')"}
                                   << "a page that is not a whole number, Null in section 3";
    }

    void hostileBook() {
        QFETCH(QStringList, rows);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("vardel.mdb"));
        // The untyped table is needed here: its ID and page columns store a value as the kind it
        // was written in, and repeated IDs are accepted. An INTEGER PRIMARY KEY would turn such
        // rows away before the book could be opened.
        QStringList sql{untypedTable};
        for (const QString& row : rows)
            sql << QStringLiteral("INSERT INTO tblMain VALUES ") + row;
        writeRawBook(path, sql);
        // The bytes are taken before the first open, so the comparison at the end covers both
        // openings.
        const QByteArray before = fileBytes(path);

        QString error;
        QVERIFY(!BookDatabase::open(path, error));
        QVERIFY2(error.contains(said), qPrintable(error));
        RecordCursor c;
        QVERIFY(!openCursor(c, path));
        QCOMPARE(c.lastError(), error);
        QCOMPARE(fileBytes(path), before);
    }

    // Whole numbers as SQLite holds them: an ID beyond 32 bits is its own section, found, listed
    // in order and written by its own ID. Integral values stored as reals read as numbers.
    void idsBeyond32Bits() {
        // The outer two IDs are -2^62 and 2^62. Their difference is 2^63, which does not fit a
        // signed 64-bit number, so an order worked out by subtracting IDs would go wrong here.
        // 1099511627783 is 2^40 + 7 and shares its lower 32 bits with section 7.
        BookFixture book({{7, 1, s("1"), s("Seven"), s("seven's own")},
                          {1099511627783, 2, s("1"), s("Far"), QVariant()},
                          {-4611686018427387904, 1, s("1"), s("Low"), QVariant()},
                          {4611686018427387904, 3, s("1"), s("High"), QVariant()}});
        RecordCursor c;
        QVERIFY2(openCursor(c, book.path()), qPrintable(c.lastError()));
        QStringList order;
        for (c.moveFirst(); !c.eof(); c.moveNext())
            order << where(c);
        QCOMPARE(order, QStringList(
                            {"-4611686018427387904", "7", "1099511627783", "4611686018427387904"}));
        QVERIFY(goTo(c, QStringLiteral("1099511627783")));
        QCOMPARE(c.field(QStringLiteral("ID")).toLongLong(), 1099511627783);
        // The order is -2^62, 7, 2^40 + 7, 2^62, which puts this ID at position 2. The next check
        // asks for 7 + 2^32: no section has that ID, but cut to 32 bits it would be taken for 7.
        QCOMPARE(c.book()->indexOfId(1099511627783), 2);
        QCOMPARE(c.book()->indexOfId(7 + (qint64(1) << 32)), -1);

        FakeNote note;
        c.bindNote(&note);
        note.type(QStringLiteral("far's own"));
        QVERIFY(c.moveFirst());
        // The note must land on the large ID while section 7 keeps its own, which shows that the
        // write also uses the full number.
        QCOMPARE(fileNote(book, 1099511627783), s("far's own"));
        QCOMPARE(fileNote(book, 7), s("seven's own"));
        QVERIFY(goTo(c, QStringLiteral("4611686018427387904")));
        note.type(QStringLiteral("high"));
        QVERIFY(c.moveFirst());
        QCOMPARE(fileNote(book, 4611686018427387904), s("high"));
        QCOMPARE(fileNote(book, -4611686018427387904), QVariant());
    }

    void integralRealsReadAsWholeNumbers() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("vardel.mdb"));
        // Without a column type SQLite keeps 4.0 and 2.0 as reals. They count as whole numbers
        // because nothing is lost in the conversion, unlike 7.5 in hostileBook.
        writeRawBook(path,
                     {untypedTable, "INSERT INTO tblMain VALUES (4.0, 'Four', NULL, 2.0, '1')"});
        RecordCursor c;
        QVERIFY2(openCursor(c, path), qPrintable(c.lastError()));
        QCOMPARE(c.current()->id, 4);
        QCOMPARE(c.current()->page, 2);
        FakeNote note;
        c.bindNote(&note);
        note.type(QStringLiteral("four"));
        // Writes the note without a move. The row has to be found again by its ID, although the
        // file holds 4.0 and the cursor 4.
        QVERIFY(c.savePending());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "reals");
        {
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("SELECT note FROM tblMain")) && q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("four"));
            db.close();
        }
        // This handle was declared outside the block, so it is emptied by hand. Only then is the
        // connection free to be removed.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("reals");
    }

    // A book whose tblMain is a view reads as usual; a note typed in it is refused with the
    // reason and stays pending, the file unchanged.
    void viewStoresNoNote() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("vardel.mdb"));
        writeRawBook(path, {"CREATE TABLE pages (ID INTEGER PRIMARY KEY, body TEXT, note TEXT, "
                            "page INTEGER, roman TEXT)",
                            "INSERT INTO pages VALUES (1, 'One', NULL, 1, '1')",
                            "INSERT INTO pages VALUES (2, 'Two', NULL, 1, '1')",
                            "CREATE VIEW tblMain AS SELECT * FROM pages"});
        // Taken after the file is built and before it is opened, so that neither the opening nor
        // the refused write may change a byte.
        const QByteArray before = fileBytes(path);
        RecordCursor c;
        QVERIFY2(openCursor(c, path), qPrintable(c.lastError()));
        QCOMPARE(c.recordCount(), 2);
        FakeNote note;
        c.bindNote(&note);
        QStringList reasons;
        c.setWriteFailureHandler([&](const QString& reason) { reasons << reason; });
        note.type(QStringLiteral("kept"));
        // The step itself would be possible, as there is a second section. It is refused because
        // the note cannot be stored, and the cursor stays so that the text is not lost.
        QVERIFY(!c.moveNext());
        QVERIFY(c.lastMoveRefused());
        QCOMPARE(reasons, QStringList{"This book cannot store notes: its table tblMain is a view, "
                                      "which can only be read."});
        QVERIFY(c.hasPendingNote());
        QCOMPARE(note.text, QStringLiteral("kept"));
        QCOMPARE(where(c), QStringLiteral("1"));
        QCOMPARE(fileBytes(path), before);
    }

    // Another tool adds a second row with the ID of the section being noted: the write would
    // land in both, so it lands in neither and says why.
    void idRepeatedAfterOpenWritesNothing() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("vardel.mdb"));
        writeRawBook(path, {untypedTable, "INSERT INTO tblMain VALUES (1, 'One', NULL, 1, '1')",
                            "INSERT INTO tblMain VALUES (2, 'Two', 'old', 1, '1')"});
        RecordCursor c;
        QVERIFY2(openCursor(c, path), qPrintable(c.lastError()));
        QVERIFY(goTo(c, QStringLiteral("2")));
        FakeNote note;
        c.bindNote(&note);
        QStringList reasons;
        c.setWriteFailureHandler([&](const QString& reason) { reasons << reason; });
        // The second row with ID 2 is possible because this table has no key. It is added after
        // the open, so the check for repeated IDs at opening has already passed and the write has
        // to notice it.
        writeRawBook(path, {"INSERT INTO tblMain VALUES (2, 'Copy', 'copy''s', 1, '1')"});
        note.type(QStringLiteral("new"));
        QVERIFY(!c.moveFirst());
        QCOMPARE(reasons.size(), 1);
        QVERIFY2(reasons[0].contains(QStringLiteral("section 2 more than once")),
                 qPrintable(reasons[0]));
        QVERIFY(c.hasPendingNote());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "check");
        {
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            // Ordered by body, "Copy" comes before "Two", so the note of the added row is expected
            // first and the note from before second.
            QVERIFY(q.exec(QStringLiteral("SELECT note FROM tblMain WHERE ID = 2 ORDER BY body")));
            QStringList notes;
            while (q.next())
                notes << q.value(0).toString();
            QCOMPARE(notes, QStringList({"copy's", "old"}));
            db.close();
        }
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("check");
    }

    // Another program holds the file locked while the book opens: said as such.
    void lockedAtOpen() {
        BookFixture book(BookFixture::simpleRows(3));
        // The lock comes from another connection and is held while the book opens, so this is a
        // failure to read and not one to write.
        WriteLock lock(book.path());
        QVERIFY(lock.held());
        QString error;
        QVERIFY(!BookDatabase::open(book.path(), error));
        // Only the beginning is compared, because the message goes on with a detail in
        // parentheses.
        QVERIFY2(error.startsWith(QStringLiteral("The book is locked by another program")),
                 qPrintable(error));
    }

    void fieldNamesInAnyCaseInTheFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("vardel.mdb"));
        // The names of the table and of its columns differ in case from the usual ones. The open
        // has to accept them and still put each value in its field.
        const QString written = BookFixture::writeRaw(
            path, {{QStringLiteral("CREATE TABLE TBLMAIN (id INTEGER PRIMARY KEY, "
                                   "BODY TEXT, Note TEXT, PAGE INTEGER NOT NULL, "
                                   "Roman TEXT)"),
                    {}},
                   {QStringLiteral("INSERT INTO TBLMAIN VALUES (4, 'Four', NULL, 2, "
                                   "'ii')"),
                    {}}});
        QVERIFY2(written.isEmpty(), qPrintable(written));
        QString error;
        const auto book = BookDatabase::open(path, error);
        QVERIFY2(book, qPrintable(error));
        QCOMPARE(book->records().size(), size_t(1));
        QCOMPARE(book->records()[0].bodyText(), QStringLiteral("Four"));
        QCOMPARE(book->records()[0].roman(), QStringLiteral("ii"));
    }

    void textInEitherEncoding_data() {
        QTest::addColumn<QString>("encoding");
        QTest::newRow("UTF-8") << "UTF-8";
        QTest::newRow("UTF-16le") << "UTF-16le";
        QTest::newRow("UTF-16be") << "UTF-16be";
    }
    // The texts are read as the bytes a UTF-8 file holds; a file in UTF-16 reads the same, and
    // a value stored as a number or as bytes still reads as its text.
    void textInEitherEncoding() {
        QFETCH(QString, encoding);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("vardel.mdb"));
        const QString insert = QStringLiteral("INSERT INTO tblMain VALUES (?, ?, ?, ?, ?)");
        const QString written = BookFixture::writeRaw(
            path,
            {{QStringLiteral("PRAGMA encoding = '%1'").arg(encoding), {}},
             {QStringLiteral("CREATE TABLE tblMain (ID INTEGER PRIMARY KEY, body TEXT, note TEXT, "
                             "page INTEGER NOT NULL, roman TEXT)"),
              {}},
             {insert,
              {1, s("\u00c9LAN vital \u20ac \U0001F600"), s("Caf\u00e9 NOTE"), 1, s("\u00c9")}},
             {insert, {2, 42, QByteArray("bytes \xc3\xa9"), 2, s("")}}});
        QVERIFY2(written.isEmpty(), qPrintable(written));

        RecordCursor c;
        QVERIFY2(openCursor(c, path), qPrintable(c.lastError()));
        QCOMPARE(c.field(QStringLiteral("body")).toString(),
                 QString::fromUtf8("\u00c9LAN vital \u20ac \U0001F600"));
        QCOMPARE(c.field(QStringLiteral("note")).toString(), QString::fromUtf8("Caf\u00e9 NOTE"));
        QCOMPARE(c.field(QStringLiteral("roman")).toString(), QString::fromUtf8("\u00c9"));
        QVERIFY(c.moveNext());
        QCOMPARE(c.field(QStringLiteral("body")).toString(), QString::fromUtf8("42"));
        QCOMPARE(c.field(QStringLiteral("note")).toString(), QString::fromUtf8("bytes \u00e9"));
        // Apart from the last, these finds match an accented letter in the other case. SQLite's
        // own LIKE ignores case only for ASCII letters, so the matching has to fold the wider
        // range, for LIKE and for "=" alike.
        const struct {
            QString criteria;
            int id;
        } finds[] = {{QString::fromUtf8("body LIKE '*\u00e9lan*\U0001F600'"), 1},
                     {QString::fromUtf8("note LIKE '*CAF\u00c9*'"), 1},
                     {QString::fromUtf8("roman = '\u00e9'"), 1},
                     {QString::fromUtf8("note LIKE '*\u00c9'"), 2},
                     {QString::fromUtf8("body = '42'"), 2}};
        for (const auto& find : finds) {
            QVERIFY(c.findFirst(find.criteria));
            QVERIFY2(!c.noMatch(), qPrintable(find.criteria));
            QCOMPARE(c.current()->id, find.id);
        }

        // A note is written over the note and beside the body as they were read, whatever the
        // encoding: a number for a body and bytes for a note are no change by another program.
        FakeNote note;
        // Starts on section 2, so that the step back writes its note and the step forward then
        // writes the one of section 1. That way both rows are written through the same cursor.
        QVERIFY(c.findFirst(QStringLiteral("ID = 2")));
        c.bindNote(&note);
        QStringList reasons;
        c.setWriteFailureHandler([&](const QString& reason) { reasons << reason; });
        note.type(QString::fromUtf8("second \u00e9"));
        QVERIFY2(c.movePrevious(), qPrintable(c.lastError()));
        note.type(QString::fromUtf8("first \u00e9"));
        QVERIFY2(c.moveNext(), qPrintable(c.lastError()));
        QCOMPARE(reasons, QStringList());
        // Read over a separate connection, so the check sees what is in the file and not what the
        // cursor remembers.
        QCOMPARE(fileText(path, 1), QString::fromUtf8("first \u00e9"));
        QCOMPARE(fileText(path, 2), QString::fromUtf8("second \u00e9"));
    }

    // ---- a book larger than its opening sections ---------------------------------------------

    void restReadWhenLookedFor_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("at");  // where the cursor stands after the step
        QTest::addColumn<int>("notices"); // reposition notices the step ran
        QTest::addColumn<int>("count");   // the set afterwards
        // The book has 40 sections, ten to a page, and each row starts on section 1 with only the
        // opening sections read. Page 1 is thus 1 to 10, which makes 10 its last hit, and page 4
        // is 31 to 40, which gives a selection of 10 records that starts on 31.
        QTest::newRow("count") << "count"
                               << "1" << 0 << 40;
        QTest::newRow("last") << "last"
                              << "40" << 1 << 40;
        QTest::newRow("next past the opening") << "next x16"
                                               << "17" << 16 << 40;
        // A hit beyond the opening must be found as if the whole book had been there from the
        // start, and still with a single notice.
        QTest::newRow("find beyond") << "find ID = 35"
                                     << "35" << 1 << 40;
        // A miss can only be declared after the whole book has been looked at, so this find reads
        // the rest although the cursor stays on 1.
        QTest::newRow("find that misses") << "find ID = 99"
                                          << "1" << 1 << 40;
        QTest::newRow("find last") << "find last page = 1"
                                   << "10" << 1 << 40;
        QTest::newRow("selection") << "select page = 4"
                                   << "31" << 1 << 10;
        QTest::newRow("bookmark from before") << "bookmark"
                                              << "4" << 1 << 40;
    }
    // Opening reads the first sections only; whatever looks past them sees the whole book, in
    // order, and every move still ends in its notice before it returns.
    void restReadWhenLookedFor() {
        QFETCH(QString, step);
        QFETCH(QString, at);
        QFETCH(int, notices);
        QFETCH(int, count);
        BookFixture book(BookFixture::simpleRows(40, 10));
        RecordCursor c;
        QVERIFY2(openCursor(c, book.path()), qPrintable(c.lastError()));
        QVERIFY(!c.book()->isComplete());
        QCOMPARE(c.book()->records().size(), size_t(BookDatabase::OpeningRecords));
        // The first page of ten and the section after it need nothing more.
        QCOMPARE(composePage(c, 10).lastPage, QStringLiteral("2"));
        QVERIFY(!c.book()->isComplete());
        QVERIFY(goTo(c, QStringLiteral("4")));
        // Taken while the book is only partly read. Reading the rest adds sections but is no new
        // reading of the set, so the mark must still hold afterwards.
        const CursorBookmark mark = c.bookmark();
        QVERIFY(c.moveFirst());

        int seen = 0;
        c.setRepositionHandler([&] { ++seen; });
        if (step == QLatin1String("count")) {
            QCOMPARE(c.recordCount(), 40);
        } else if (step == QLatin1String("last")) {
            QVERIFY(c.moveLast());
        } else if (step == QLatin1String("next x16")) {
            for (int i = 0; i < 16; ++i)
                QVERIFY(c.moveNext());
        } else if (step == QLatin1String("find last page = 1")) {
            // Tested in full before the shorter "find " beginning, which would also match this
            // step and pass "last page = 1" on as the criteria.
            QVERIFY(c.findLast(QStringLiteral("page = 1")));
        } else if (step.startsWith(QLatin1String("find "))) {
            // The number skips the word and its blank, five characters for "find ", and in the
            // next branch seven for "select ".
            QVERIFY(c.findFirst(step.mid(5)));
        } else if (step.startsWith(QLatin1String("select "))) {
            c.setRecordSource(QStringLiteral("SELECT * FROM tblMain WHERE ") + step.mid(7));
            QVERIFY2(c.refresh(), qPrintable(c.lastError()));
        } else {
            QVERIFY(c.setBookmark(mark));
        }
        QCOMPARE(seen, notices);
        QCOMPARE(where(c), at);
        // Asked before recordCount, which would read the rest itself and so hide a step that had
        // not.
        QVERIFY(c.book()->isComplete());
        QCOMPARE(c.recordCount(), count);
        // IDs strictly rising from one position to the next show that the two parts were joined in
        // order and without a repeat.
        for (int i = 1; i < count; ++i)
            QVERIFY(c.recordAt(i - 1)->id < c.recordAt(i)->id);
    }

    // A note typed on the last opening section is written before the cursor leaves it for the
    // rest of the book.
    void noteWrittenBeforeTheRestIsRead() {
        BookFixture book(BookFixture::simpleRows(40));
        RecordCursor c;
        QVERIFY2(openCursor(c, book.path()), qPrintable(c.lastError()));
        FakeNote note;
        c.bindNote(&note);
        // IDs run from 1, so the ID equal to OpeningRecords is the last section read at the
        // opening, and the next step needs the rest of the book.
        QVERIFY(goTo(c, QString::number(BookDatabase::OpeningRecords)));
        note.type(QStringLiteral("last of the opening"));
        QVariant inNotice;
        // Looks into the file from inside the notice. The note has to be there by then, and not
        // only once moveNext has returned.
        c.setRepositionHandler([&] { inNotice = fileNote(book, BookDatabase::OpeningRecords); });
        QVERIFY(c.moveNext());
        QCOMPARE(inNotice, s("last of the opening"));
        QCOMPARE(where(c), QString::number(BookDatabase::OpeningRecords + 1));
        // Positions count from 0, so this is the section just left. Its note in memory must
        // survive the reading of the rest.
        QCOMPARE(c.recordAt(BookDatabase::OpeningRecords - 1)->noteText(),
                 QStringLiteral("last of the opening"));
        QCOMPARE(c.recordCount(), 40);
    }

    // Another copy of the program writes between the opening and the rest, removing and adding
    // sections on both sides of it: the rest comes from the file as it now is, none skipped or
    // read twice, and the opening sections keep their places (the cursor and its bookmarks
    // stay good); the next reading of the table takes in the whole change.
    void otherWriterBeforeTheRest() {
        BookFixture book(BookFixture::simpleRows(40));
        RecordCursor c;
        QVERIFY2(openCursor(c, book.path()), qPrintable(c.lastError()));
        // Seven steps from section 1 lead to 8, still inside the opening, as the check for an
        // incomplete book confirms.
        for (int i = 0; i < 7; ++i)
            QVERIFY(c.moveNext()); // within the opening: nothing more is read
        QVERIFY(!c.book()->isComplete());
        const CursorBookmark mark = c.bookmark();
        // The changes fall on both sides of the opening: 2, 3 and 4 have been read already, while
        // 20, 30 and the new 41 have not.
        const QString written = BookFixture::writeRaw(
            book.path(),
            {{QStringLiteral("UPDATE tblMain SET note = ? WHERE ID = ?"), {s("two"), 2}},
             {QStringLiteral("UPDATE tblMain SET note = ? WHERE ID = ?"), {s("thirty"), 30}},
             {QStringLiteral("DELETE FROM tblMain WHERE ID IN (3, 4, 20)"), {}},
             {QStringLiteral("INSERT INTO tblMain (ID, body, page) VALUES (41, 'new', 9)"), {}}});
        QVERIFY2(written.isEmpty(), qPrintable(written));
        QVERIFY2(c.readWholeBook(), qPrintable(c.lastError()));
        QStringList ids;
        for (int i = 0; i < c.recordCount(); ++i)
            ids << QString::number(c.recordAt(i)->id);
        // Expected are 1 to 41 without 20. Sections 3 and 4 are gone from the file but were read
        // at the opening, and they stay until the next refresh so that no position shifts under
        // the cursor.
        QStringList expected;
        for (int id = 1; id <= 41; ++id)
            if (id != 20)
                expected << QString::number(id);
        QCOMPARE(ids, expected);
        // With 20 missing, sections 1 to 19 take positions 0 to 18 and 21 takes 19, so 30 is at
        // 28.
        QCOMPARE(c.recordAt(28)->noteText(), QStringLiteral("thirty"));
        QCOMPARE(where(c), QStringLiteral("8"));
        QVERIFY(c.setBookmark(mark));
        QCOMPARE(where(c), QStringLiteral("8"));

        QVERIFY2(c.refresh(), qPrintable(c.lastError()));
        // Now the whole change counts: 40 sections less the three removed plus the one added make
        // 38. With 3 and 4 gone, position 2 holds section 5.
        QCOMPARE(c.recordCount(), 38);
        QCOMPARE(c.recordAt(1)->noteText(), QStringLiteral("two"));
        QCOMPARE(c.recordAt(2)->id, qint64(5));
    }

    // Two cursors share one book; another program removes and adds sections, and the second
    // cursor's requery reads the table again. The first follows: it stays on the section whose
    // note it shows, moves through the table as it now is, never past its end, and a bookmark
    // taken before no longer holds; a cursor on a section that is gone stays within the table.
    void cursorsFollowARereadingThroughAnother_data() {
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QString>("at");   // where the first cursor is after the rereading
        QTest::addColumn<QString>("next"); // and after one step on
        QTest::addColumn<int>("count");
        // Both rows start with the first cursor on 30. Three sections less before it shift its
        // position but not its section, and 37 remain. In the second row 21 to 40 go, so the
        // cursor falls back to 20, the last one left, and a step on reaches EOF.
        QTest::newRow("sections removed before it") << "ID IN (3, 4, 5)"
                                                    << "30"
                                                    << "31" << 37;
        QTest::newRow("its own section and all after it removed") << "ID >= 21"
                                                                  << "20"
                                                                  << "EOF" << 20;
    }
    void cursorsFollowARereadingThroughAnother() {
        QFETCH(QString, removed);
        QFETCH(QString, at);
        QFETCH(QString, next);
        QFETCH(int, count);
        BookFixture book(BookFixture::simpleRows(40));
        RecordCursor first;
        RecordCursor second;
        QVERIFY2(openCursor(first, book.path()), qPrintable(first.lastError()));
        FakeNote note;
        first.bindNote(&note);
        QVERIFY(goTo(first, QStringLiteral("30")));
        const CursorBookmark mark = first.bookmark();
        QVERIFY2(openCursor(second, book.path()), qPrintable(second.lastError()));
        // The cursors must hold the very same book object, or the second one's refresh would not
        // touch the first at all.
        QCOMPARE(second.book().get(), first.book().get());
        const QString written = BookFixture::writeRaw(
            book.path(), {{QStringLiteral("DELETE FROM tblMain WHERE ") + removed, {}}});
        QVERIFY2(written.isEmpty(), qPrintable(written));
        // Only the second cursor is refreshed. From here on the checks are about the first, which
        // was not told anything by the test.
        QVERIFY2(second.refresh(), qPrintable(second.lastError()));

        QCOMPARE(where(first), at);
        QCOMPARE(first.recordCount(), count);
        // Refused although section 30 may still exist: the table was read anew, and marks from an
        // earlier reading are not matched up by ID.
        QVERIFY(!first.setBookmark(mark));
        QVERIFY(first.moveNext());
        QCOMPARE(where(first), next);
        QVERIFY(first.moveLast());
        QCOMPARE(first.current()->id, first.book()->records().back().id);
    }

    // A row beyond the opening that cannot be a section refuses the book when the rest is read:
    // the cursor keeps what it had.
    void faultBeyondTheOpening() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("vardel.mdb"));
        // IDs run from 1 to 29 and the thirtieth row repeats 29. The opening sections are in
        // order, so the open succeeds and the fault shows only when the rest is read.
        std::vector<std::pair<QVariant, QVariant>> rows;
        for (int id = 1; id <= 30; ++id)
            rows.push_back({id == 30 ? 29 : id, 1});
        const QString written = BookFixture::writeUnkeyed(path, rows);
        QVERIFY2(written.isEmpty(), qPrintable(written));
        RecordCursor c;
        QVERIFY2(openCursor(c, path), qPrintable(c.lastError()));
        QVERIFY(!c.readWholeBook());
        QVERIFY2(c.lastError().contains(QLatin1String("29 more than once")),
                 qPrintable(c.lastError()));
        // The rest is taken in whole or not at all: no row beyond the opening has been added, and
        // the cursor still works on what it had.
        QVERIFY(!c.book()->isComplete());
        QCOMPARE(c.book()->records().size(), size_t(BookDatabase::OpeningRecords));
        QCOMPARE(where(c), QStringLiteral("1"));
        // Asked again, it fails again. A failed attempt must not leave the book marked as
        // complete.
        QVERIFY(!c.readWholeBook());
    }

    void sameInstancePerPath() {
        BookFixture book(findRows());
        QString error;
        const auto first = BookDatabase::open(book.path(), error);
        QVERIFY2(first, qPrintable(error));
        const auto again = BookDatabase::open(book.path(), error);
        QCOMPARE(again.get(), first.get());
        // The same file under a path with "/./" in it has to lead to the same object, since two
        // objects for one file would each keep notes of their own.
        const auto otherSpelling =
            BookDatabase::open(book.folder() + QStringLiteral("/./vardel.mdb"), error);
        QCOMPARE(otherSpelling.get(), first.get());
        RecordCursor a;
        RecordCursor b;
        QVERIFY(openCursor(a, book.path()));
        // The selection belongs to the cursor and not to the book, so a cursor with another record
        // source still shares the object.
        QVERIFY(openCursor(b, book.path(), QStringLiteral("SELECT * FROM tblMain WHERE ID = 20")));
        QCOMPARE(a.book().get(), first.get());
        QCOMPARE(b.book().get(), first.get());
    }

    // ---- notes ------------------------------------------------------------------------------

    void noteWrites_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<QVariant>("initial"); // the start record's note in the file
        QTest::addColumn<QVariant>("typed");   // null when the reader types nothing
        QTest::addColumn<QString>("step");
        QTest::addColumn<QVariant>("stored"); // the start record's note afterwards
        QTest::addColumn<bool>("pending");    // still waiting to be written

        const QVariant none;
        const QVariant typed = s("Typed note");
        // Steps that leave section 2: sections 1 and 2 are on page 1 and section 3 is on page 2,
        // so the finds go to 3 or to 1, and refresh goes back to 1. Leaving in whichever way must
        // store the note.
        for (const char* step :
             {"next", "previous", "first", "last", "findFirst ID = 3", "findNext page = 2",
              "findPrevious page = 1", "findLast ID = 1", "bookmark 3", "refresh"}) {
            QTest::addRow("changed, %s", step) << 2 << none << typed << step << typed << false;
        }
        QTest::newRow("changed over an old note")
            << 2 << s("old") << s("new") << "next" << s("new") << false;
        // A null in the typed column means that nothing is typed. An unchanged note must not be
        // written, or Null would turn into a text just by passing through the section.
        QTest::newRow("unchanged Null stays Null") << 2 << none << none << "next" << none << false;
        QTest::newRow("unchanged text stays")
            << 2 << s("kept") << none << "previous" << s("kept") << false;
        // Emptying is a change too and is stored as a single blank, which keeps an emptied note
        // apart from a Null one.
        QTest::newRow("emptied note is one blank")
            << 2 << s("old") << s("") << "next" << s(" ") << false;
        QTest::newRow("emptied Null note is one blank")
            << 2 << none << s("") << "next" << s(" ") << false;
        QTest::newRow("quote and SQL in a note")
            << 2 << none << s("it's'); DROP TABLE tblMain; --") << "next"
            << s("it's'); DROP TABLE tblMain; --") << false;
        // Staying on the record writes nothing and keeps the typed text.
        QTest::newRow("first on the first") << 1 << none << typed << "first" << none << true;
        QTest::newRow("last on the last") << 3 << none << typed << "last" << none << true;
        QTest::newRow("find on the current")
            << 2 << s("old") << typed << "findFirst ID = 2" << s("old") << true;
        QTest::newRow("bookmark of the current")
            << 2 << none << typed << "bookmark 2" << none << true;
        QTest::newRow("missed find") << 2 << none << typed << "findFirst ID = 9" << none << true;
    }

    void noteWrites() {
        QFETCH(int, start);
        QFETCH(QVariant, initial);
        QFETCH(QVariant, typed);
        QFETCH(QString, step);
        QFETCH(QVariant, stored);
        QFETCH(bool, pending);

        std::vector<Row> rows = {{1, 1, s("i"), s("One"), s("first note")},
                                 {2, 1, s("i"), s("Two"), QVariant()},
                                 {3, 2, s("ii"), s("Three"), QVariant()}};
        rows[static_cast<size_t>(start - 1)].note = initial;
        BookFixture book(rows);
        RecordCursor c;
        QVERIFY2(openCursor(c, book.path()), qPrintable(c.lastError()));
        // Taken before the pane is bound, so that the walk through the sections concerns no note.
        const Marks marks = markAll(c);
        QVERIFY(goTo(c, QString::number(start)));
        FakeNote note;
        // Binding fills the pane at once with the note of the current section, as the next line
        // checks; no move is needed.
        c.bindNote(&note);
        QCOMPARE(note.text, initial.toString());
        if (!typed.isNull())
            note.type(typed.toString());

        // Inside the notice the note is already in the file and the pane shows the new record.
        QList<QVariant> storedSeen;
        QStringList shownSeen;
        // Keeps what a listener would find at the moment of the notice, both in the file and in
        // the pane. If the cursor told of the move before writing, the first entry would still be
        // the old note.
        c.setRepositionHandler([&] {
            storedSeen << fileNote(book, start);
            shownSeen << note.text;
        });
        int failures = 0;
        c.setWriteFailureHandler([&](const QString&) { ++failures; });
        QVERIFY2(apply(c, step, marks), qPrintable(c.lastError()));
        QCOMPARE(failures, 0);
        QCOMPARE(storedSeen.size(), 1);
        QCOMPARE(storedSeen.first(), stored);
        QCOMPARE(fileNote(book, start), stored);
        QCOMPARE(c.hasPendingNote(), pending);
        QCOMPARE(note.changed, pending);
        if (pending) {
            QCOMPARE(note.text, typed.toString());
        } else {
            const QVariant shown = c.field(QStringLiteral("note"));
            QCOMPARE(note.text, shown.toString()); // Null as empty
            QCOMPARE(shownSeen.first(), note.text);
            if (c.current()->id == start)
                QCOMPARE(shown, stored);
        }
        // The snapshot holds what the file holds.
        QVERIFY(goTo(c, QString::number(start)));
        QCOMPARE(c.field(QStringLiteral("note")), pending ? initial : stored);
        if (pending) {
            // A pending note is written by the next move away.
            QVERIFY(c.moveNext() || c.movePrevious());
            QCOMPARE(fileNote(book, start), typed);
        }
    }

    void writeFailure_data() {
        QTest::addColumn<bool>("locked"); // else the file is read-only
        QTest::newRow("locked by another connection") << true;
        QTest::newRow("read-only file") << false;
    }

    // A note that cannot be written is never dropped: the move is refused and the text waits.
    void writeFailure() {
        QFETCH(bool, locked);
        const std::vector<Row> rows = BookFixture::simpleRows(4);
        BookFixture book(rows);
        std::optional<ReadOnlyFile> readOnly;
        if (!locked) {
            // Made unwritable before the open, so the book is opened as a file that can be read
            // but not written. The object puts the file back when it is reset or destroyed.
            readOnly.emplace(book.path());
            if (!readOnly->ok())
                QSKIP("the file cannot be made unwritable here");
        }
        RecordCursor c;
        QVERIFY2(openCursor(c, book.path()), qPrintable(c.lastError()));
        const Marks marks = markAll(c);
        QVERIFY(c.moveFirst());
        FakeNote note;
        c.bindNote(&note);
        int notices = 0;
        c.setRepositionHandler([&] { ++notices; });
        QStringList reasons;
        c.setWriteFailureHandler([&](const QString& reason) { reasons << reason; });
        note.type(QStringLiteral("keep me"));

        std::optional<WriteLock> lock;
        if (locked) {
            // Taken after the open, since a locked book cannot be opened at all, as lockedAtOpen
            // shows.
            lock.emplace(book.path());
            QVERIFY(lock->held());
        }
        // A failed check inside this lambda returns only from the lambda. The callers therefore
        // ask currentTestFailed after it and stop there, or the loop would go on from a broken
        // state.
        const auto checkKept = [&](int attempts) {
            QCOMPARE(reasons.size(), attempts);
            QVERIFY(!reasons.last().isEmpty());
            QCOMPARE(where(c), QStringLiteral("1"));
            QCOMPARE(notices, 0);
            QVERIFY(note.changed);
            QCOMPARE(note.text, QStringLiteral("keep me"));
            QVERIFY(c.hasPendingNote());
        };
        int attempts = 0;
        // Each of these would leave section 1 or replace the set, refresh included, so each has to
        // store the note first. Every attempt reports its reason once more, which is what the
        // running count checks.
        for (const char* step : {"next", "last", "findFirst ID = 3", "bookmark 3", "refresh"}) {
            QVERIFY2(!apply(c, QString::fromLatin1(step), marks), step);
            QVERIFY2(c.lastMoveRefused(), step);
            checkKept(++attempts);
            if (QTest::currentTestFailed())
                return;
        }
        // Saving without a move fails in the same way and counts as one more attempt.
        QVERIFY(!c.savePending());
        checkKept(++attempts);
        if (QTest::currentTestFailed())
            return;
        // Composing a page tries to save the note too, hence the further attempt. The failure does
        // not stop it: the page comes from the sections already read, and the cursor is back on
        // the first.
        const ComposedPage page = composePage(c, 3);
        QCOMPARE(page.text, bodies(rows, 0, 3));
        QCOMPARE(page.firstPage, 1);
        QCOMPARE(page.lastPage, QStringLiteral("2"));
        checkKept(++attempts);
        if (QTest::currentTestFailed())
            return;
        // A missed find leaves the record, so it attempts no write.
        QVERIFY(c.findFirst(QStringLiteral("ID = 99")));
        QCOMPARE(reasons.size(), attempts);
        QCOMPARE(notices, 1);
        // Set back so that the count at the end covers the successful move alone.
        notices = 0;

        if (locked) {
            QVERIFY2(reasons.last().startsWith(QStringLiteral("The book is locked by another "
                                                              "program (")),
                     qPrintable(reasons.last()));
            lock->release();
        } else {
            QCOMPARE(reasons.last(), QStringLiteral("attempt to write a readonly database"));
            // Made writable again (a mount remounted read-write), it is written at the next try.
            readOnly.reset();
        }
        // Nothing is written at the moment the obstacle goes away; the note waits for the next
        // move.
        QCOMPARE(fileNote(book, 1), QVariant());
        QVERIFY2(c.moveNext(), qPrintable(c.lastError()));
        QCOMPARE(fileNote(book, 1), s("keep me"));
        QCOMPARE(where(c), QStringLiteral("2"));
        QCOMPARE(notices, 1);
        QCOMPARE(reasons.size(), attempts);
        QVERIFY(!note.changed);
        // Section 2 has no note, so an empty pane shows that it has gone over to the new section.
        QCOMPARE(note.text, QString());
    }

    void composePageWithPendingNote_data() {
        QTest::addColumn<bool>("failing");
        QTest::addColumn<int>("start"); // position
        QTest::addColumn<int>("perPage");
        QTest::addColumn<int>("count"); // sections shown
        QTest::addColumn<int>("firstPage");
        QTest::addColumn<QString>("lastPage");
        for (bool failing : {false, true}) {
            const char* how = failing ? "write fails" : "write succeeds";
            // The four sections are on pages 1, 1, 2 and 3. The last page is that of the section
            // after the last one shown: two from the first end before section 3, so it is "2".
            // When the run reaches the end of the book there is no such section and the last one's
            // own page counts, so it is "3".
            QTest::addRow("two from the first, %s", how) << failing << 0 << 2 << 2 << 1 << "2";
            QTest::addRow("one in the middle, %s", how) << failing << 1 << 1 << 1 << 1 << "2";
            // Four are asked for from position 2, but only sections 3 and 4 are left, so two are
            // shown.
            QTest::addRow("running into the end, %s", how) << failing << 2 << 4 << 2 << 2 << "3";
            QTest::addRow("the last alone, %s", how) << failing << 3 << 1 << 1 << 3 << "3";
        }
    }

    void composePageWithPendingNote() {
        QFETCH(bool, failing);
        QFETCH(int, start);
        QFETCH(int, perPage);
        QFETCH(int, count);
        QFETCH(int, firstPage);
        QFETCH(QString, lastPage);
        // Every section has a note of its own, so that showing any but the first would tell.
        const std::vector<Row> rows = {{1, 1, s("i"), s("One"), s("n1")},
                                       {2, 1, s("i"), s("Two"), s("n2")},
                                       {3, 2, s("ii"), s("Three"), s("n3")},
                                       {4, 3, s("ii"), s("Four"), s("n4")}};
        BookFixture book(rows);
        std::optional<ReadOnlyFile> readOnly;
        if (failing) {
            readOnly.emplace(book.path());
            if (!readOnly->ok())
                QSKIP("the file cannot be made unwritable here");
        }
        RecordCursor c;
        QVERIFY2(openCursor(c, book.path()), qPrintable(c.lastError()));
        QVERIFY(goTo(c, QString::number(rows[static_cast<size_t>(start)].id)));
        FakeNote note;
        c.bindNote(&note);
        int failures = 0;
        c.setWriteFailureHandler([&](const QString&) { ++failures; });
        int notices = 0;
        c.setRepositionHandler([&] { ++notices; });
        note.type(QStringLiteral("pending"));
        // Binding has already shown the pane a note, so the counter starts again here to cover
        // composePage alone.
        note.shows = 0;

        const ComposedPage page = composePage(c, perPage);
        QCOMPARE(page.text, bodies(rows, start, count));
        QCOMPARE(page.firstPage, firstPage);
        QCOMPARE(page.lastPage, lastPage);
        // Composing looks at the sections that follow, and the cursor must stand on the first one
        // again when it returns.
        QCOMPARE(c.position(), start);
        QCOMPARE(failures, failing ? 1 : 0);
        const int id = rows[static_cast<size_t>(start)].id;
        // When the write works, composing alone stores the note, without the reader turning a
        // page. When it fails, the file keeps the old note.
        QCOMPARE(fileNote(book, id),
                 failing ? rows[static_cast<size_t>(start)].note : s("pending"));
        QCOMPARE(note.text, QStringLiteral("pending"));
        QCOMPARE(note.changed, failing);
        // The pane is laid out once, for the section it shows, not for each section passed.
        QCOMPARE(note.shows, failing ? 0 : 1);
        // The next section must bring its own note into the pane, which shows that reading ahead
        // did not mix up the notes. At the last section there is no next one to look at.
        if (!failing && start + 1 < static_cast<int>(rows.size())) {
            QVERIFY(c.moveNext());
            QCOMPARE(note.text, rows[static_cast<size_t>(start) + 1].note.toString());
        }
        if (failing)
            QCOMPARE(notices, 0);
    }

    // ---- more than one process ----------------------------------------------------------------

    void noteSurvivesKillAfterPageTurn() {
        BookFixture book(BookFixture::simpleRows(4));
        const QString text = QStringLiteral("written before the kill");
        QProcess* child =
            startChild(this, QStringLiteral("--child-write-and-hang"), book.path(), 1, text);
        QVERIFY(child->waitForStarted());
        // The child prints the word after its moveNext has returned. If the note were written any
        // later than that, the kill could come first and the note would be missing.
        QVERIFY2(waitForLine(*child, "moved"), child->readAllStandardError().constData());
        child->kill();
        QVERIFY(child->waitForFinished(20000));
        // Confirms that the child really was killed, as a normal end might have written the note
        // on the way out.
        QCOMPARE(child->exitStatus(), QProcess::CrashExit);
        QCOMPARE(fileNote(book, 1), QVariant(text));
        delete child;
    }

    void twoCopiesKeepEachOthersNotes() {
        BookFixture book(BookFixture::simpleRows(4));
        RecordCursor here;
        QVERIFY2(openCursor(here, book.path()), qPrintable(here.lastError()));
        FakeNote note;
        here.bindNote(&note);
        note.type(QStringLiteral("mine, before"));
        // Goes from section 1 to 4 and stores the first note; the pane then belongs to section 4.
        QVERIFY(here.moveLast());
        QCOMPARE(fileNote(book, 1), s("mine, before"));

        QProcess* child =
            startChild(this, QStringLiteral("--child-write"), book.path(), 2, "theirs");
        QVERIFY(child->waitForFinished(20000));
        QVERIFY2(child->exitStatus() == QProcess::NormalExit && child->exitCode() == 0,
                 child->readAllStandardError().constData());
        delete child;
        QCOMPARE(fileNote(book, 2), s("theirs"));

        // A note written here after theirs leaves theirs alone.
        note.type(QStringLiteral("mine, after"));
        // Leaves section 4 and writes its note. The child's note on 2 came after this book was
        // read, so a write that put back more than its own section would undo it.
        QVERIFY(here.movePrevious());
        QCOMPARE(fileNote(book, 1), s("mine, before"));
        QCOMPARE(fileNote(book, 2), s("theirs"));
        QCOMPARE(fileNote(book, 4), s("mine, after"));

        // Their note shows after a refresh here, and in a cursor opened here only now.
        QVERIFY2(here.refresh(), qPrintable(here.lastError()));
        QVERIFY(here.moveNext());
        QCOMPARE(here.field(QStringLiteral("note")), s("theirs"));
        QCOMPARE(note.text, QStringLiteral("theirs"));
        QVERIFY(goTo(here, QStringLiteral("4")));
        QCOMPARE(here.field(QStringLiteral("note")), s("mine, after"));
    }

    void laterCursorSeesAnotherCopysNote() {
        BookFixture book(BookFixture::simpleRows(3));
        RecordCursor first;
        QVERIFY2(openCursor(first, book.path()), qPrintable(first.lastError()));
        // Section 3 is the last of this book, so the child stores its note by stepping to EOF.
        QProcess* child = startChild(this, QStringLiteral("--child-write"), book.path(), 3,
                                     QStringLiteral("theirs"));
        QVERIFY(child->waitForFinished(20000));
        QVERIFY2(child->exitStatus() == QProcess::NormalExit && child->exitCode() == 0,
                 child->readAllStandardError().constData());
        delete child;
        // The second cursor shares the book the first one opened before the child's write.
        RecordCursor second;
        // Opening another cursor on a book that is already open has to notice that the file
        // changed since, although the object is the same one.
        QVERIFY2(openCursor(second, book.path()), qPrintable(second.lastError()));
        QCOMPARE(second.book().get(), first.book().get());
        QVERIFY(goTo(second, QStringLiteral("3")));
        QCOMPARE(second.field(QStringLiteral("note")), s("theirs"));
    }

    // Another tool removes a section while a note is pending here; a second cursor reads the
    // changed file. The note still goes to the section it was typed for.
    void pendingNoteGoesToItsSectionAfterReload() {
        BookFixture book(BookFixture::simpleRows(5));
        RecordCursor first;
        FakeNote note;
        QVERIFY(openCursor(first, book.path()));
        first.bindNote(&note);
        // Section 3 is at position 2. Once section 1 is deleted, that position holds section 4, so
        // a note kept by position would land on the wrong one.
        QVERIFY(goTo(first, QStringLiteral("3")));
        note.type(QStringLiteral("for three"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "editor");
            db.setDatabaseName(book.path());
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("DELETE FROM tblMain WHERE ID = 1")));
            db.close();
        }
        QSqlDatabase::removeDatabase("editor");
        RecordCursor second;
        QVERIFY(openCursor(second, book.path()));
        QCOMPARE(second.recordCount(), 4);
        // The test judges by the file and not by the result of the move.
        first.moveNext();
        QCOMPARE(book.storedNote(3).toString(), QStringLiteral("for three"));
        QVERIFY(book.storedNote(4).isNull());
    }

    // ---- a note another program wrote, a book copied over, a file gone --------------------------

    void noteWrittenElsewhereMeanwhile_data() {
        QTest::addColumn<QVariant>("before"); // the section's note when the pane showed it
        QTest::addColumn<QVariant>("theirs"); // what another program wrote meanwhile
        QTest::addColumn<bool>("bothKept");   // else the reader's note is written at once
        // The first two rows have a text of the other program that would be lost, so both notes
        // are kept. In the rest nothing is lost: the other text is the reader's own, or it is
        // blank, empty or Null.
        QTest::newRow("a note where there was none") << QVariant() << s("theirs") << true;
        QTest::newRow("another note over the one shown") << s("old") << s("theirs") << true;
        QTest::newRow("the same note as the reader's") << s("old") << s("mine") << false;
        QTest::newRow("emptied to one blank") << s("old") << s(" ") << false;
        QTest::newRow("set to Null") << s("old") << QVariant() << false;
        QTest::newRow("an empty text") << s("old") << s("") << false;
    }

    // The write replaces only the note the pane showed: another program's note is never lost.
    void noteWrittenElsewhereMeanwhile() {
        QFETCH(QVariant, before);
        QFETCH(QVariant, theirs);
        QFETCH(bool, bothKept);
        std::vector<Row> rows = BookFixture::simpleRows(4);
        rows[1].note = before;
        BookFixture book(rows);
        RecordCursor c;
        QVERIFY2(openCursor(c, book.path()), qPrintable(c.lastError()));
        QVERIFY(goTo(c, QStringLiteral("2")));
        FakeNote note;
        c.bindNote(&note);
        QStringList reasons;
        c.setWriteFailureHandler([&](const QString& reason) { reasons << reason; });
        note.type(QStringLiteral("mine"));
        // Written over another connection after the cursor has read the section, so the cursor
        // still holds the earlier note as the one it showed.
        const QString written = BookFixture::writeRaw(
            book.path(), {{QStringLiteral("UPDATE tblMain SET note = ? WHERE ID = 2"),
                           {theirs.isNull() ? QVariant(QMetaType::fromType<QString>()) : theirs}}});
        QVERIFY2(written.isEmpty(), qPrintable(written));

        if (!bothKept) {
            QVERIFY2(c.moveNext(), qPrintable(c.lastError()));
            QCOMPARE(reasons, QStringList());
            QCOMPARE(fileNote(book, 2), s("mine"));
            return;
        }
        // The first try is refused and both texts are put in the pane, so the reader sees the
        // other note before anything is stored.
        QVERIFY(!c.moveNext());
        QVERIFY(c.lastMoveRefused());
        QVERIFY(c.lastWriteKeptBoth());
        QCOMPARE(where(c), QStringLiteral("2"));
        QCOMPARE(fileNote(book, 2), theirs);
        QCOMPARE(reasons.size(), 1);
        QVERIFY2(reasons[0].startsWith(QStringLiteral("Another program wrote a note for this "
                                                      "section while you were writing yours.")),
                 qPrintable(reasons[0]));
        // The reader's text comes first, then an empty line, the dividing line and the other note.
        const QString both = QStringLiteral("mine\r\n\r\n") + RecordCursor::otherNoteLine() +
                             QStringLiteral("\r\n") + theirs.toString();
        QCOMPARE(note.text, both);
        QVERIFY(note.changed);
        // The snapshot holds the other program's note, which the next write replaces.
        QCOMPARE(c.field(QStringLiteral("note")), theirs);
        // This time the file holds the note that the cursor now knows of, so the merged text
        // replaces it without another report.
        QVERIFY2(c.moveNext(), qPrintable(c.lastError()));
        QCOMPARE(reasons.size(), 1);
        QCOMPARE(fileNote(book, 2), QVariant(both));
        QVERIFY(goTo(c, QStringLiteral("2")));
        QCOMPARE(c.field(QStringLiteral("note")), QVariant(both));
    }

    // A restore writes over the notes it read; one another program changed since stops it whole.
    void restoreStopsAtNoteWrittenElsewhere() {
        BookFixture book(BookFixture::simpleRows(4));
        QString error;
        const auto db = BookDatabase::open(book.path(), error);
        QVERIFY2(db, qPrintable(error));
        // The first number of each pair given to writeNotes below is a position and not an ID: 0
        // is section 1 and 2 is section 3.
        QVERIFY(db->complete(error));
        const QString written = BookFixture::writeRaw(
            book.path(), {{QStringLiteral("UPDATE tblMain SET note = 'theirs' WHERE ID = 3"), {}}});
        QVERIFY2(written.isEmpty(), qPrintable(written));
        QVERIFY(!db->writeNotes({{0, QStringLiteral("one")}, {2, QStringLiteral("three")}}, error));
        QCOMPARE(error,
                 QStringLiteral("Another program wrote a note for the section 3 meanwhile."));
        // Section 1 had no conflict, yet it must stay without a note: the notes are written
        // together or not at all.
        QCOMPARE(fileNote(book, 1), QVariant());
        QCOMPARE(fileNote(book, 3), s("theirs"));
        // Read again, the same write goes through.
        QVERIFY2(db->writeNotes({{0, QStringLiteral("one")}, {2, QStringLiteral("three")}}, error),
                 qPrintable(error));
        QCOMPARE(fileNote(book, 1), s("one"));
        QCOMPARE(fileNote(book, 3), s("three"));
    }

    void bookCopiedOver_data() {
        QTest::addColumn<bool>("sameCounter"); // the other file's change counter is this one's
        // SQLite counts the writes to a file in its header. Two fixtures built in the same way can
        // end up with the same count, so a change of that number alone cannot show that the file
        // is another book.
        QTest::newRow("a book of the same history") << true;
        QTest::newRow("a book written to since") << false;
    }

    // Another book copied over the file in place: the note the reader typed never goes beside a
    // text the reader did not see. The book is read again and the note waits in the pane.
    void bookCopiedOver() {
        QFETCH(bool, sameCounter);
        BookFixture book(BookFixture::simpleRows(6));
        std::vector<Row> otherRows = BookFixture::simpleRows(6);
        for (Row& row : otherRows)
            row.body = QStringLiteral("Another book, section %1").arg(row.id);
        BookFixture other(otherRows);
        if (!sameCounter) {
            // Sets each page to itself: the contents stay the same, but the write raises the
            // counter of the other file.
            const QString written = BookFixture::writeRaw(
                other.path(), {{QStringLiteral("UPDATE tblMain SET page = page"), {}}});
            QVERIFY2(written.isEmpty(), qPrintable(written));
        }
        RecordCursor c;
        QVERIFY2(openCursor(c, book.path()), qPrintable(c.lastError()));
        QVERIFY(goTo(c, QStringLiteral("3")));
        FakeNote note;
        c.bindNote(&note);
        QStringList reasons;
        c.setWriteFailureHandler([&](const QString& reason) { reasons << reason; });
        note.type(QStringLiteral("about section three"));
        // Kept to show later that the table was read once more because of the refused write.
        const quint64 readings = c.book()->readings();
        {
            QFile source(other.path());
            QFile target(book.path());
            QVERIFY(source.open(QIODevice::ReadOnly));
            // Writing into the existing file keeps it the same file on disk. A file put in its
            // place by renaming is another case, which bookFileGoneOrReplaced covers.
            QVERIFY(target.open(QIODevice::ReadWrite)); // in place, as cp does
            const QByteArray bytes = source.readAll();
            QVERIFY(target.resize(0));
            QCOMPARE(target.write(bytes), bytes.size());
        }
        QVERIFY(!c.moveNext());
        QVERIFY(c.lastMoveRefused());
        QCOMPARE(reasons.size(), 1);
        QCOMPARE(reasons[0],
                 QStringLiteral("The book file %1 no longer holds the section 3 as it is shown: "
                                "another program changed the book or copied another book over "
                                "it. The book has been read again.")
                     .arg(book.path()));
        // By now the file holds the other book, and its section 3 must not have been given the
        // note.
        QCOMPARE(fileNote(book, 3), QVariant());
        QCOMPARE(note.text, QStringLiteral("about section three"));
        QVERIFY(note.changed);
        // Taken in as any change by another program: the cursor stays on its section.
        QVERIFY(c.book()->readings() > readings);
        QCOMPARE(where(c), QStringLiteral("3"));
        QCOMPARE(c.field(QStringLiteral("body")), s("Another book, section 3"));
        // The reader has been told; the next move stores the note in the book now shown.
        QVERIFY2(c.moveNext(), qPrintable(c.lastError()));
        // Section 3 of the other book is what the cursor shows since the rereading, so this write
        // matches what the reader could see and goes through.
        QCOMPARE(fileNote(book, 3), s("about section three"));
        QCOMPARE(reasons.size(), 1);
    }

    void bookFileGoneOrReplaced_data() {
        QTest::addColumn<bool>("replaced"); // else deleted
        QTest::newRow("deleted") << false;
        QTest::newRow("replaced by a copy") << true;
    }

    // SQLite says only that it cannot write: the reader is told the file went, and a file put
    // back at the path is written at the next try.
    void bookFileGoneOrReplaced() {
        QFETCH(bool, replaced);
        BookFixture book(BookFixture::simpleRows(4));
        RecordCursor c;
        QVERIFY2(openCursor(c, book.path()), qPrintable(c.lastError()));
        QVERIFY(goTo(c, QStringLiteral("1")));
        FakeNote note;
        c.bindNote(&note);
        QStringList reasons;
        c.setWriteFailureHandler([&](const QString& reason) { reasons << reason; });
        note.type(QStringLiteral("kept"));
        const QString copy = book.folder() + QStringLiteral("/copy.mdb");
        // Copied while the original still exists. The copy either takes its place at once or is
        // put back later.
        QVERIFY(QFile::copy(book.path(), copy));
        QVERIFY(QFile::remove(book.path()));
        // The same contents under the same name, but another file. A connection opened earlier
        // still belongs to the removed one, so a note written through it would not reach the file
        // at the path.
        if (replaced)
            QVERIFY(QFile::rename(copy, book.path()));
        QVERIFY(!c.moveNext());
        QCOMPARE(reasons.size(), 1);
        QCOMPARE(reasons[0],
                 replaced ? QStringLiteral("The book file %1 was replaced by another file while "
                                           "the program was running.")
                                .arg(book.path())
                          : QStringLiteral("The book file %1 is gone: it was deleted or moved "
                                           "away while the program was running.")
                                .arg(book.path()));
        QVERIFY(note.changed);
        if (!replaced) {
            // Tried again, it says so again, and makes no empty book at the path.
            QVERIFY(!c.moveNext());
            QCOMPARE(reasons.size(), 2);
            QCOMPARE(reasons[1], reasons[0]);
            // A plain SQLite open for writing would have left a new empty file here, and the copy
            // could then not be renamed to this name, as rename does not overwrite.
            QVERIFY(!QFile::exists(book.path()));
            QVERIFY(QFile::rename(copy, book.path()));
        }
        // The next try reaches the file now at the path, with no need to open the cursor again.
        QVERIFY2(c.moveNext(), qPrintable(c.lastError()));
        QCOMPARE(fileNote(book, 1), s("kept"));
    }
};

// The child branch comes first because runChild makes its own QCoreApplication, of which a process
// may have only one, and because Qt Test would not accept the child's arguments.
int main(int argc, char** argv) {
    // The child copy of the program is started with a mode before any test option.
    if (argc > 1 && QByteArray(argv[1]).startsWith("--child-"))
        return runChild(argc, argv);
    // Made before the application and the tests and so destroyed after them: the folder handed to
    // prepareEnvironment is there as long as they run.
    QTemporaryDir orvTestDir;
    orv::test::prepareEnvironment(orvTestDir);
    QCoreApplication app(argc, argv);
    TestBookStore tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_bookstore.moc"
