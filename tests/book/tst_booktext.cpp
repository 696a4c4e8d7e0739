#include "book/BookDatabase.h"
#include "book/Criteria.h"
#include "book/Record.h"
#include "book/RecordCursor.h"
#include "support/BookFixture.h"
#include "support/CoreTestMain.h"

#include <cstring>
#include <optional>
#include <random>

using namespace orv;
using orv::test::BookFixture;
using orv::test::Row;

namespace {

using Text = std::optional<QString>;
using Texts = QList<Text>;

// A store holding one record a body, IDs from 1; Null where a body is std::nullopt.
void fill(BookText& store, const Texts& bodies) {
    for (qsizetype i = 0; i < bodies.size(); ++i) {
        const Text& body = bodies[i];
        store.add(i + 1, 1, body ? std::optional<QByteArray>(body->toUtf8()) : std::nullopt,
                  std::nullopt, QStringLiteral("1"));
    }
}

// Where a find for the text (folded here) first lands from the record at index from: "index:offset"
// in the folded body, or "none".
QString findIn(const BookText& store, const QString& text, int from = 0) {
    const auto hit = store.findInBodies(text.toCaseFolded().toUtf8(), from);
    return hit ? QStringLiteral("%1:%2").arg(hit->index).arg(hit->offset) : QStringLiteral("none");
}

} // namespace

Q_DECLARE_METATYPE(std::optional<QString>)

class TestBookText : public QObject {
    Q_OBJECT

private slots:
    // Finds over the folded bodies: a hit maps to its record and its offset there, and no match
    // runs from one section into the next, whatever lies between (Null, empty, text that folds
    // to another length).
    void findInBodies_data() {
        QTest::addColumn<Texts>("bodies");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("expected");
        const Texts abc = {QStringLiteral("Abc"), QStringLiteral("dEf"), QStringLiteral("gHi")};
        QTest::newRow("first record, start") << abc << "ab" << 0 << "0:0";
        QTest::newRow("first record, end") << abc << "BC" << 0 << "0:1";
        QTest::newRow("last record, start") << abc << "g" << 0 << "2:0";
        QTest::newRow("last record, end") << abc << "hi" << 0 << "2:1";
        QTest::newRow("whole last record") << abc << "ghi" << 0 << "2:0";
        QTest::newRow("from past the hit") << abc << "bc" << 1 << "none";
        QTest::newRow("from the last record") << abc << "hi" << 2 << "2:1";
        QTest::newRow("from beyond the book") << abc << "a" << 3 << "none";
        QTest::newRow("across two records") << abc << "cd" << 0 << "none";
        QTest::newRow("across three records") << abc << "cdefg" << 0 << "none";
        QTest::newRow("longer than the book") << abc << "abcdefghij" << 0 << "none";
        const Texts gaps = {QStringLiteral("ab"), std::nullopt, QString(""), QStringLiteral("cd"),
                            QStringLiteral("ab")};
        QTest::newRow("across Null and empty") << gaps << "bc" << 0 << "none";
        QTest::newRow("after Null and empty") << gaps << "cd" << 0 << "3:0";
        QTest::newRow("next after a hit") << gaps << "ab" << 1 << "4:0";
        // The long s and the Kelvin sign fold to one byte, the capital sharp s to two: the
        // folded bodies are shorter than the texts, and offsets are those of the folded bodies.
        const Texts folding = {QStringLiteral("Stra\u017F\u017Fe"), QStringLiteral("KELVIN \u212A"),
                               QStringLiteral("\u1E9E ends")};
        QTest::newRow("folded shorter") << folding << "SSE" << 0 << "0:4";
        QTest::newRow("folded needle") << folding << "\u017Fe" << 0 << "0:5";
        QTest::newRow("after a change of length") << folding << "kelvin" << 0 << "1:0";
        QTest::newRow("folded at the end") << folding << "n \u212A" << 0 << "1:5";
        QTest::newRow("folded at the start") << folding << "\u1E9E E" << 0 << "2:0";
        QTest::newRow("end of one, start of next") << folding << "ek" << 0 << "none";
        QTest::newRow("Kelvin sign, then sharp s") << folding << "k\u00DF" << 0 << "none";
        // Bodies that fold as ASCII are searched in their own text, the others in their folded
        // copies: the first hit of either in reading order counts, at its folded offset.
        const Texts mixed = {QStringLiteral("\u1E9E ab"), QStringLiteral("xAB"),
                             QStringLiteral("CAF\u00E9 au lait"), QStringLiteral("CAF\u00C9"),
                             QStringLiteral("ab")};
        QTest::newRow("copy before text") << mixed << "ab" << 0 << "0:3";
        QTest::newRow("text after copy") << mixed << "ab" << 1 << "1:1";
        QTest::newRow("accented small letter") << mixed << "caf\u00C9" << 0 << "2:0";
        QTest::newRow("accented capital") << mixed << "caf\u00C9" << 3 << "3:0";
        QTest::newRow("text after the last copy") << mixed << "ab" << 2 << "4:0";
        const QString runOn = QString(37, u'x') + QStringLiteral("NeEdLe");
        const Texts longer = {runOn, QStringLiteral("dle") + QString(40, u'Y'),
                              QString(15, u'z') + QStringLiteral("Q") + QString(30, u'z')};
        QTest::newRow("capitals past sixteen bytes") << longer << "needle" << 0 << "0:37";
        QTest::newRow("long run into the next") << longer << "needledle" << 0 << "none";
        QTest::newRow("on a sixteen-byte line") << longer << "zqz" << 0 << "2:14";
        QTest::newRow("one byte, late") << longer << "q" << 1 << "2:15";
    }

    void findInBodies() {
        QFETCH(Texts, bodies);
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(QString, expected);
        BookText store;
        fill(store, bodies);
        QCOMPARE(findIn(store, text, from), expected);
        // The texts read as they were given, Null apart from empty.
        for (qsizetype i = 0; i < bodies.size(); ++i) {
            const Record& r = store.records()[size_t(i)];
            QCOMPARE(r.bodyNull, !bodies[i]);
            QCOMPARE(r.bodyText(), bodies[i].value_or(QString()));
        }
    }

    // Finds over many bodies of mixed text, long enough for the scans' wide steps and several
    // stretches, and the test of a single body, against a plain search of each folded body.
    void findInBodiesAgreesWithEachBody() {
        const QStringList pieces = {"a",      "B",      "ab",     "\u00E9", "\u00C9",
                                    "\u00DF", "\u1E9E", "\u212A", "k",      "\u017F",
                                    "s",      "Y",      " ",      "xyz",    "Ss"};
        std::mt19937 random(20261220);
        const auto piece = [&] { return pieces[qsizetype(random() % pieces.size())]; };
        BookText store;
        QList<QByteArray> folded;
        for (int i = 0; i < 400; ++i) {
            QString body;
            for (int n = int(random() % 30); n > 0; --n)
                body += piece();
            store.add(i + 1, 1, body.toUtf8(), std::nullopt, QStringLiteral("1"));
            folded << body.toCaseFolded().toUtf8();
        }
        for (int round = 0; round < 1500; ++round) {
            QString text;
            for (int n = 1 + int(random() % 4); n > 0; --n)
                text += piece();
            const QByteArray needle = text.toCaseFolded().toUtf8();
            const int from = int(random() % 400);
            QString expected = QStringLiteral("none");
            for (int i = from; i < 400; ++i)
                if (const qsizetype at = folded[i].indexOf(needle); at >= 0) {
                    expected = QStringLiteral("%1:%2").arg(i).arg(at);
                    break;
                }
            QCOMPARE(findIn(store, text, from), expected);
            QCOMPARE(store.bodyHolds(from, needle), folded[from].contains(needle));
        }
    }

    // A note written goes to the end of the store: the note reads back, finds see it and not the
    // note it replaced, and every other text stays where it was, the bodies in memory too.
    void noteWrittenGoesToTheEnd() {
        BookText store;
        store.add(1, 1, QByteArray("First body"), std::nullopt, QStringLiteral("i"));
        store.add(2, 1, QByteArray("Second body"), QByteArray("Old NOTE"), QStringLiteral("i"));
        store.add(3, 2, std::nullopt, QByteArray(""), std::nullopt);
        const std::vector<Record> before = store.records();
        const qsizetype size = store.textSize();

        store.setNote(0, QByteArray("Fresh Straße"));
        store.setNote(1, QByteArray("New note"));
        QCOMPARE(store.textSize(), size + qsizetype(strlen("Fresh Straße") + strlen("New note")));

        const auto& r = store.records();
        QVERIFY(!r[0].noteNull);
        QCOMPARE(r[0].noteText(), QStringLiteral("Fresh Straße"));
        QCOMPARE(r[1].noteText(), QStringLiteral("New note"));
        QVERIFY(!r[2].noteNull && r[2].note().isEmpty());
        for (size_t i = 0; i < r.size(); ++i) {
            // The bodies have not moved.
            QCOMPARE(r[i].body().data(), before[i].body().data());
            QCOMPARE(r[i].body(), before[i].body());
            QCOMPARE(r[i].bodyAt, before[i].bodyAt);
            QCOMPARE(r[i].roman(), before[i].roman());
            QCOMPARE(r[i].romanNull, before[i].romanNull);
        }
        QCOMPARE(r[2].note(), before[2].note());

        const auto matches = [&](const char* criteria, size_t index) {
            QString error;
            const auto parsed = Criteria::parse(QString::fromUtf8(criteria), error);
            return parsed && parsed->matches(r[index]);
        };
        QVERIFY(matches("note LIKE '*fresh STRAẞE'", 0));
        QVERIFY(matches("note = 'new note'", 1));
        QVERIFY(!matches("note LIKE '*old*'", 1));
    }

    // Labels that run over several sections are held once; each section still reads its own.
    void labelsInRuns() {
        BookText store;
        store.add(1, 1, QByteArray("a"), std::nullopt, QStringLiteral("IV"));
        store.add(2, 1, QByteArray("b"), std::nullopt, QStringLiteral("IV"));
        store.add(3, 1, QByteArray("c"), std::nullopt, std::nullopt);
        store.add(4, 1, QByteArray("d"), std::nullopt, QString(""));
        store.add(5, 1, QByteArray("e"), std::nullopt, QStringLiteral("IV"));
        const auto& r = store.records();
        QCOMPARE(r[0].labelIndex, r[1].labelIndex);
        QCOMPARE(r[1].roman(), QStringLiteral("IV"));
        QCOMPARE(r[1].romanFolded(), QByteArrayView("iv"));
        QVERIFY(r[2].romanNull && !r[3].romanNull);
        QVERIFY(r[3].roman().isEmpty());
        QCOMPARE(r[4].roman(), QStringLiteral("IV"));
    }

    // A selection of body tests made from scans of all the bodies holds the same sections as the
    // test itself, run section by section, finds.
    void selectionsAgreeWithTheTest_data() {
        QTest::addColumn<QString>("criteria");
        QTest::newRow("one text") << "body LIKE '*ab*'";
        QTest::newRow("AND") << "body LIKE '*ab*' AND body LIKE '*CD*'";
        QTest::newRow("AND before OR") << "body LIKE '*zz*' OR body LIKE '*é*' AND body LIKE '*x*'";
        QTest::newRow("OR of runs") << "body LIKE '*cd*' AND body LIKE '*ab*' OR body LIKE '*ß*'";
        QTest::newRow("a star alone") << "body LIKE '*' AND body LIKE '*ab*'";
        QTest::newRow("another field") << "body LIKE '*ab*' OR note LIKE '*n*'";
        QTest::newRow("in several folded copies, twice in one")
            << "body LIKE '*àb*' AND body LIKE '*x*' OR body LIKE '*ü*'";
    }

    void selectionsAgreeWithTheTest() {
        QFETCH(QString, criteria);
        const QVariant null;
        BookFixture book({{1, 1, "1", QStringLiteral("ab cd")},
                          {2, 1, "1", null, QStringLiteral("n")},
                          {3, 1, "1", QStringLiteral("")},
                          {4, 1, "1", QStringLiteral("AB only")},
                          {5, 1, "1", QStringLiteral("Éx and CD, ab")},
                          {6, 1, "1", QStringLiteral("Straße zz")},
                          {7, 1, "1", QStringLiteral("a b c d")},
                          {8, 1, "1", QStringLiteral("ÀB x àb Ü")},
                          {9, 1, "1", QStringLiteral("àb")},
                          {10, 1, "1", QStringLiteral("Ü àB x")}});
        RecordCursor cursor;
        cursor.setDatabaseName(book.path());
        cursor.setRecordSource(QStringLiteral("SELECT * FROM tblMain WHERE ") + criteria);
        QVERIFY2(cursor.refresh(), qPrintable(cursor.lastError()));
        QList<qint64> selected;
        for (int i = 0; i < cursor.recordCount(); ++i)
            selected << cursor.recordAt(i)->id;

        QString error;
        const auto test = Criteria::parse(criteria, error);
        QVERIFY2(test, qPrintable(error));
        QList<qint64> expected;
        for (const Record& r : cursor.book()->records())
            if (test->matches(r))
                expected << r.id;
        QCOMPARE(selected, expected);
        QVERIFY(!expected.isEmpty());
    }

    // A find over a selection walks the one scan through sections the selection leaves out.
    void findInASelection() {
        std::vector<Row> rows;
        for (int id = 1; id <= 40; ++id)
            rows.push_back({id, 1 + id % 3, QStringLiteral("1"),
                            id % 5 == 0 ? QStringLiteral("Sections with the word.")
                                        : QStringLiteral("Sections without it.")});
        BookFixture book(rows);
        RecordCursor cursor;
        cursor.setDatabaseName(book.path());
        // Page 1 holds the IDs that are multiples of three: 15 and 30 have the word.
        cursor.setRecordSource(QStringLiteral("SELECT * FROM tblMain WHERE page = 1"));
        QVERIFY2(cursor.refresh(), qPrintable(cursor.lastError()));
        const Criteria word = Criteria::contains(FieldId::Body, QStringLiteral("WORD"));
        QVERIFY(cursor.findFirst(word));
        QVERIFY(!cursor.noMatch());
        QCOMPARE(cursor.current()->id, 15);
        QVERIFY(cursor.findNext(word));
        QCOMPARE(cursor.current()->id, 30);
        QVERIFY(cursor.findNext(word));
        QVERIFY(cursor.noMatch());
        QCOMPARE(cursor.current()->id, 30);
        QVERIFY(cursor.findPrevious(word));
        QCOMPARE(cursor.current()->id, 15);
    }
};

ORV_CORE_TEST_MAIN(TestBookText)
#include "tst_booktext.moc"
