/*
 * Checks text folding, LIKE patterns, criteria and record sources, from the lowest layer up.
 * Folding is compared with Qt's own folding of the same text; patterns are asked directly;
 * criteria and record sources are parsed from strings and then run over a small fixed list of
 * records. Those records all live in one shared store, and a result is the list of names of the
 * records that matched. Text that must be refused is checked by the error description it leaves.
 */
#include "book/Criteria.h"
#include "book/Fold.h"
#include "support/CoreTestMain.h"

#include <optional>

using namespace orv;

namespace {

using Text = std::optional<QString>;

// The store of every record made here; it outlives them all.
BookText& store() {
    // Built on the first call. sections() needs it while filling its own static list, so the store
    // is finished before that list is, and static objects go in reverse order: the list is
    // destroyed first.
    static BookText text;
    return text;
}

// Keeps Null apart from empty: no text stays no value, while "" becomes a value holding zero
// bytes. The rows on empty notes and empty romans depend on this. The type is spelled out in the
// first branch because QByteArray and std::nullopt have no common type for the conditional
// operator.
std::optional<QByteArray> utf8(const Text& text) {
    return text ? std::optional<QByteArray>(text->toUtf8()) : std::nullopt;
}

// Body and note enter the store as UTF-8, the roman label as a QString. Each call adds one more
// record, and nothing here asks for a new id: usesPrefoldedText() adds ids 1 and 2 a second time
// without touching sections().
Record makeRecord(qint64 id, int page, Text body, Text note, Text roman) {
    return store().add(id, page, utf8(body), utf8(note), roman);
}

// A handful of sections, each named so that a test row can list the ones it expects.
const std::vector<std::pair<QString, Record>>& sections() {
    // Chosen so that a wrong rule picks a different set. Null and empty stand side by side: note
    // is Null in a and empty in b, roman is Null in c and empty in d, and d has no body. The id of
    // e is 2^40 + 20, so its low 32 bits alone read 20. A change to any text here can change the
    // expected lists below.
    static const std::vector<std::pair<QString, Record>> all = {
        {"a", makeRecord(1, 40, "The cat sat", std::nullopt, "7")},
        {"b", makeRecord(2, 41, "It's a ?mark #5 [x] here", "", "vii")},
        {"c", makeRecord(12, 7, "Élan vital", "say \"hi\"", std::nullopt)},
        {"d", makeRecord(13, 40, std::nullopt, "ÉTÉ", "")},
        {"e", makeRecord(1099511627796, -2, "page 5 of 9, tab", "x*y; z", "XL")},
    };
    return all;
}

// What a record source without a condition must select.
QStringList allNames() {
    QStringList names;
    for (const auto& [name, record] : sections())
        names << name;
    return names;
}

// Names come out in the order of sections(), and QStringList comparison minds the order, so
// expected lists must run from a to e whatever the order of the terms in the criterion.
QStringList matching(const Criteria& criteria) {
    QStringList names;
    for (const auto& [name, record] : sections()) {
        if (criteria.matches(record))
            names << name;
    }
    return names;
}

} // namespace

// A slot ending in _data fills the rows for the slot named before the ending, which Qt Test then
// runs once per row. knownFoldingMatchesQt() and usesPrefoldedText() have no rows and run once.
class TestCriteria : public QObject {
    Q_OBJECT

private slots:
    void foldCase_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("lower ascii") << QStringLiteral("already folded 123");
        QTest::newRow("mixed ascii") << QStringLiteral("MiXeD Case, 40 PAGES");
        // The neighbours of the two letter ranges: @ and [ lie just outside A-Z, ` and { just
        // outside a-z. A range test that is off by one would change one of them.
        QTest::newRow("around A-Z and a-z") << QStringLiteral("@AZ[`az{");
        QTest::newRow("accented") << QStringLiteral("ÉTÉ à Noël");
        QTest::newRow("upper ascii then non-ascii") << QStringLiteral("Hello WÖRLD");
        // 500 x 7 = 3500 ASCII characters come before the one capital omega, so a run that has
        // treated the text as ASCII all along must still get the last character right.
        QTest::newRow("non-ascii at the end of a long text")
            << QString(QStringLiteral("ABCdef ").repeated(500) + QChar(0x03A9));
        // Characters whose folding is unusual: U+01C5 is neither upper nor lower case, and the
        // Kelvin sign folds to a plain k, so three bytes of UTF-8 become one and the result is
        // shorter than the input.
        QTest::newRow("titlecase digraph and kelvin sign")
            << QString(QChar(0x01C5)) + QChar(0x212A);
        // Folding turns a capital sigma into σ at the end of a word too, where lower-casing by the
        // rules of Greek would give ς.
        QTest::newRow("greek") << QStringLiteral("ΣΊΣΥΦΟΣ");
    }
    void foldCase() {
        QFETCH(QString, text);
        // The orv:: is needed: inside this slot the plain name foldCase means the slot itself.
        QCOMPARE(orv::foldCase(text), text.toCaseFolded());
        QCOMPARE(orv::foldCaseUtf8(text.toUtf8()), text.toCaseFolded().toUtf8());
    }

    // The folding at the byte level gives the bytes Qt's folding gives for every character it
    // takes on, each alone, among ASCII capitals and in runs that cross its sixteen-byte steps,
    // and says how a body holding it folds as the book decides it.
    void knownFoldingMatchesQt() {
        const auto qtFold = [](const QString& text) { return text.toCaseFolded().toUtf8(); };
        QList<char32_t> claimed;
        // Goes through all of Unicode except the surrogates, which are halves of UTF-16 pairs and
        // no characters. Whatever appendFoldedKnown() declines is skipped, so the checks hold for
        // just what it claims.
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            const QString one = QString::fromUcs4(&c, 1);
            QByteArray folded;
            if (!appendFoldedKnown(folded, one.toUtf8()))
                continue;
            claimed << c;
            // In the third text a two-byte character gives 18 + 10 + 34 = 62 bytes: the first run
            // ends two bytes into the second step of sixteen, and the ASCII part ends inside that
            // step as well. A three-byte character gives 27 bytes first, so one character lies
            // across byte 16.
            const QString texts[] = {one, QStringLiteral("AB") + one + QStringLiteral("Z"),
                                     one.repeated(9) + QStringLiteral("MIXED case") +
                                         one.repeated(17)};
            for (const QString& text : texts) {
                const QByteArray utf8 = text.toUtf8();
                QByteArray fast;
                QVERIFY(appendFoldedKnown(fast, utf8));
                QVERIFY2(fast == qtFold(text), qPrintable(QString::number(c, 16)));
                // Text already in the output must survive, since the function appends.
                QByteArray viaBook = "kept";
                // The comma expression makes the call first and then hands over viaBook. Without
                // the inner parentheses the macro would take the comma as the end of its argument.
                QCOMPARE((appendFoldedUtf8(viaBook, utf8), viaBook), "kept" + qtFold(text));
                QCOMPARE(foldCaseUtf8(utf8), qtFold(text));
                // lowerAscii() writes into a buffer the caller provides, as long as the input. It
                // starts uninitialized, so a byte left unwritten would show up in the comparisons
                // below.
                QByteArray lowered(utf8.size(), Qt::Uninitialized);
                lowerAscii(utf8, lowered.data());
                // The three outcomes are told apart by comparing Qt's folding with a lowering of
                // A-Z alone. For "é" nothing changes: Itself. For "ABéZ" lowering the ASCII
                // letters is enough: AsAscii. For "À" Qt gives "à" but the lowering leaves the
                // bytes alone: Other.
                const Folding expected = qtFold(text) != lowered ? Folding::Other
                                         : lowered != utf8       ? Folding::AsAscii
                                                                 : Folding::Itself;
                // A copy is written for Other alone. In the two other cases the output must stay
                // empty, because the folded text can be had from the body itself.
                QByteArray copy;
                QCOMPARE(appendFoldingIfOther(copy, utf8), expected);
                QCOMPARE(copy, expected == Folding::Other ? qtFold(text) : QByteArray());
            }
        }
        // The characters books hold beyond ASCII are all taken on here.
        for (const char32_t c : {U'\u00c0', U'\u00e9', U'\u00dc', U'\u00fe', U'\u00b6', U'\u00a7',
                                 U'\u2019', U'\u201c', U'\u201d', U'\u2014', U'\u2026'})
            QVERIFY2(claimed.contains(c), qPrintable(QString::number(c, 16)));
        // The first character after Latin-1 must be declined, which sends text holding it to the
        // general folding. The last row of knownFoldingOfBrokenText_data() has this character in a
        // longer text.
        QVERIFY(!claimed.contains(U'\u0100'));
    }

    // Bytes that are no character, or part of one, fold as Qt folds them.
    void knownFoldingOfBrokenText_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("lead byte at the end") << QByteArray("ABC\xc3");
        // The literal is split because a hex escape takes in all hex digits that follow, and A is
        // one: "\xc3A" would be a single escape.
        QTest::newRow("lead byte before ASCII") << QByteArray("\xc3"
                                                              "A");
        QTest::newRow("lone continuation byte") << QByteArray("A\x80Z");
        QTest::newRow("three-byte lead cut short") << QByteArray("\xe2\x80");
        QTest::newRow("three-byte lead before ASCII") << QByteArray("\xe2\x80"
                                                                    "A");
        // Two bytes that would spell U+0000 the long way round. UTF-8 forbids this, so decoding
        // gives replacement characters and no NUL.
        QTest::newRow("overlong NUL") << QByteArray("\xc0\x80");
        QTest::newRow("byte no UTF-8 holds") << QByteArray("\xff"
                                                           "A");
        // U+2070, the first character after General Punctuation, and the euro sign. Both begin
        // with the byte e2, as the curly quotes and dashes do, so the lead byte alone does not
        // tell whether a character is one of the known ones.
        QTest::newRow("past General Punctuation") << QByteArray("\xe2\x81\xb0 \xe2\x82\xac");
        // 60 bytes that can be folded at the byte level, then U+0100, which cannot. The answer
        // must still be the folding of the whole text, with nothing doubled from the part already
        // done.
        QTest::newRow("a capital past Latin-1 in long text")
            << QByteArray("\xc3\x89t\xc3\xa9 ").repeated(10) + "\xc4\x80";
    }
    void knownFoldingOfBrokenText() {
        QFETCH(QByteArray, text);
        // Decoding replaces each malformed sequence by U+FFFD, and encoding again writes that as
        // three valid bytes. Broken input therefore never folds to itself.
        const QByteArray qt = QString::fromUtf8(text).toCaseFolded().toUtf8();
        QByteArray out;
        appendFoldedUtf8(out, text);
        QCOMPARE(out, qt);
        QCOMPARE(foldCaseUtf8(text), qt);
        QByteArray lowered(text.size(), Qt::Uninitialized);
        lowerAscii(text, lowered.data());
        QByteArray copy;
        const Folding folding = appendFoldingIfOther(copy, text);
        // AsAscii is left out because no row above leads to it: a row either changes in its
        // non-ASCII bytes or, as with U+2070 and the euro sign, changes nothing. A row of valid
        // text whose only capitals are ASCII would need the third case here.
        QCOMPARE(folding, qt != lowered ? Folding::Other : Folding::Itself);
        QCOMPARE(copy, folding == Folding::Other ? qt : QByteArray());
    }

    void likePattern_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        // The text is a QString and not a char pointer so that a row can pass a null string, which
        // must behave like an empty one.
        const auto row = [](const char* name, const char* pattern, const QString& text,
                            bool expected) {
            QTest::newRow(name) << QString::fromUtf8(pattern) << text << expected;
        };
        // The start "ab" and the end "ba" need four characters between them, and "aba" has three.
        // Testing the two ends separately would wrongly accept it, by using the b twice.
        row("anchored ends do not overlap", "ab*ba", "aba", false);
        row("anchored ends", "ab*ba", "abba", true);
        row("single char both ends", "a*a", "a", false);
        row("repeated segment", "*ab*ab*", "xabyab", true);
        row("repeated segment once", "*ab*ab*", "xaby", false);
        row("segments do not overlap", "*aba*aba*", "ababa", false);
        // The first "aba" takes characters 0 to 2, and the "babx" left over holds no other. A
        // search that resumed one character later instead of after the segment would find one at
        // 2.
        row("segments do not overlap, long text", "*aba*aba*", "abababx", false);
        row("segments side by side", "*aba*aba*", "xabaaba", true);
        row("segments in order", "*b*a*", "ab", false);
        row("middle before suffix", "x*y*z", "xzyz", true);
        // Once "x" and the closing "z" are taken, a lone "y" is left for the middle segment "yz".
        // The middle has to be sought in what the two ends leave.
        row("middle only inside suffix", "x*yz*z", "xyz", false);
        // Two stars enclose an empty segment, which matches anywhere and asks for no character.
        row("double star", "a**b", "ab", true);
        row("empty pattern, empty text", "", "", true);
        row("empty pattern", "", "x", false);
        row("empty pattern, null string", "", QString(), true);
        row("star, empty text", "*", "", true);
        row("star, null string", "*", QString(), true);
        row("star matches a star", "x*y", "x*y", true);
        row("case folded", "*É*", "CAFÉ", true);
    }
    void likePattern() {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(bool, expected);
        const LikePattern like(pattern);
        QCOMPARE(like.matches(text), expected);
        // The copy is asked through matchesFolded(), which expects text already folded and in
        // UTF-8, so one row covers both entrances and a copied pattern.
        const LikePattern copy = like;
        QCOMPARE(copy.matchesFolded(text.toCaseFolded().toUtf8()), expected);
    }

    void matches_data() {
        QTest::addColumn<QString>("criteria");
        QTest::addColumn<QStringList>("expected");
        const QStringList none;
        QTest::newRow("page = 40") << "page = 40" << QStringList{"a", "d"};
        QTest::newRow("page =40") << "page =40" << QStringList{"a", "d"};
        QTest::newRow("page=40") << "page=40" << QStringList{"a", "d"};
        QTest::newRow("upper field, other whitespace") << "PAGE\t=\n 40" << QStringList{"a", "d"};
        QTest::newRow("negative number") << "page = -2" << QStringList{"e"};
        QTest::newRow("ID = 12") << "ID = 12" << QStringList{"c"};
        QTest::newRow("ID beyond 32 bits") << "ID = 1099511627796" << QStringList{"e"};
        // Section e would turn up here if ids were cut to 32 bits on either side of the
        // comparison.
        QTest::newRow("the low 32 bits of a wide ID") << "ID = 20" << none;
        // The ids of c, d and e also begin with the digit 1.
        QTest::newRow("Id=1 is not a prefix test") << "Id=1" << QStringList{"a"};
        QTest::newRow("ROMAN = '7'") << "ROMAN = '7'" << QStringList{"a"};
        QTest::newRow("= ignores case") << "roman = \"VII\"" << QStringList{"b"};
        QTest::newRow("= is whole text") << "roman = 'vi'" << none;
        QTest::newRow("= on body") << "Body = 'the CAT sat'" << QStringList{"a"};
        QTest::newRow("like *x*") << "body LIKE '*cat*'" << QStringList{"a"};
        QTest::newRow("like x*") << "body LIKE 'the*'" << QStringList{"a"};
        QTest::newRow("like *x") << "body LIKE '*HERE'" << QStringList{"b"};
        QTest::newRow("like x*y") << "body LIKE 'it*here'" << QStringList{"b"};
        QTest::newRow("like without star is whole text")
            << "body like 'THE CAT SAT'" << QStringList{"a"};
        QTest::newRow("like without star, part") << "body LIKE 'cat'" << none;
        // Null matches no LIKE, not even a lone star, so d drops out. An empty text does match: b
        // is in the list for the note and d in the one for the roman label.
        QTest::newRow("like * skips Null") << "body LIKE '*'" << QStringList{"a", "b", "c", "e"};
        QTest::newRow("literal ?") << "body LIKE '*?mark*'" << QStringList{"b"};
        // If ? stood for any one character, "?he*" would match "The cat sat" in section a.
        QTest::newRow("? is no wildcard") << "body LIKE '?he*'" << none;
        // Section e holds the digits 5 and 9, so it would be listed too if # stood for a digit.
        QTest::newRow("# is no wildcard") << "body LIKE '*#*'" << QStringList{"b"};
        QTest::newRow("literal [x]") << "body LIKE '*[x]*'" << QStringList{"b"};
        QTest::newRow("[ ] is no class") << "body LIKE '*[a-z]*'" << none;
        QTest::newRow("doubled single quote") << "body LIKE '*it''s*'" << QStringList{"b"};
        QTest::newRow("single quote inside double") << "body LIKE \"*it's*\"" << QStringList{"b"};
        QTest::newRow("doubled double quote") << "note = \"say \"\"hi\"\"\"" << QStringList{"c"};
        QTest::newRow("double quote inside single") << "note = 'say \"hi\"'" << QStringList{"c"};
        QTest::newRow("accent, like") << "body LIKE '*élan*'" << QStringList{"c"};
        QTest::newRow("accent, like upper") << "body LIKE 'ÉLAN*'" << QStringList{"c"};
        QTest::newRow("accent, =") << "note = 'été'" << QStringList{"d"};
        QTest::newRow("empty roman, not Null") << "roman = ''" << QStringList{"d"};
        QTest::newRow("empty note, not Null") << "note = \"\"" << QStringList{"b"};
        QTest::newRow("like * on note") << "note LIKE '*'" << QStringList{"b", "c", "d", "e"};
        QTest::newRow("like * on roman") << "roman LIKE '*'" << QStringList{"a", "b", "d", "e"};
        QTest::newRow("roman like, case") << "roman LIKE 'x*'" << QStringList{"e"};
        // Read with AND first this is (page 40 and id 13) or id 2, which gives d and b. With OR
        // first, page 40 would bind both ids and b, on page 41, would be lost.
        QTest::newRow("AND before OR, AND first")
            << "page = 40 AND id = 13 OR id = 2" << QStringList{"b", "d"};
        // The same the other way round: with OR first, b would have to carry the label 7 as well
        // and would drop out. The row with parentheses below asks for just that and gets a alone.
        QTest::newRow("AND before OR, OR first")
            << "id = 2 OR page = 40 AND roman = '7'" << QStringList{"a", "b"};
        QTest::newRow("lower-case keywords")
            << "id = 2 or page = 40 and roman like '7'" << QStringList{"a", "b"};
        QTest::newRow("parentheses") << "(id = 2 OR page = 40) AND roman = '7'" << QStringList{"a"};
        QTest::newRow("AND with Null") << "page = 40 AND body LIKE '*'" << QStringList{"a"};
        // The closing quote ends the literal, so no blank is needed before OR. A number is
        // stricter: "40abc" is refused in invalid_data().
        QTest::newRow("keyword right after a literal")
            << "roman='7'OR roman='xl'" << QStringList{"a", "e"};
    }
    void matches() {
        QFETCH(QString, criteria);
        QFETCH(QStringList, expected);
        QString error;
        const std::optional<Criteria> parsed = Criteria::parse(criteria, error);
        QVERIFY2(parsed, qPrintable(error));
        QCOMPARE(matching(*parsed), expected);
    }

    // The find runs over the folded copies the book keeps of texts that do not fold as ASCII; it
    // must not fold them again.
    void usesPrefoldedText() {
        // A record whose folded copies are another record's.
        const Record other = makeRecord(2, 1, "xyzÅ", "uvw", std::nullopt);
        // The Å matters: it makes the folding Other, so a folded copy of the body is kept apart
        // from the body, and there is something to exchange.
        Record record = makeRecord(1, 1, "ABCÅ", "DEF", std::nullopt);
        QCOMPARE(other.bodyFolding, Folding::Other);
        // From here on the record reads ABCÅ while its folded body is that of the other record.
        // The result of a match thus shows which of the two was looked at.
        record.foldIndex = other.foldIndex;
        record.noteIndex = other.noteIndex;
        QCOMPARE(record.bodyText(), QStringLiteral("ABCÅ"));
        QString error;
        for (const char* text : {"body LIKE '*XYZ*'", "body = 'xyzå'", "note LIKE 'uvw'"}) {
            const std::optional<Criteria> criteria =
                Criteria::parse(QString::fromUtf8(text), error);
            QVERIFY2(criteria, qPrintable(error));
            QVERIFY2(criteria->matches(record), text);
        }
        const std::optional<Criteria> criteria = Criteria::parse("body LIKE '*abc*'", error);
        QVERIFY(criteria);
        // The other half of the proof: the record's own text does contain "abc" when folded, so a
        // hit would mean that it was folded again.
        QVERIFY(!criteria->matches(record));
    }

    void invalid_data() {
        const QString syntax = QStringLiteral("Syntax error in criteria expression: ");
        const QString mismatch = QStringLiteral("Data type mismatch in criteria expression.");
        QTest::addColumn<QString>("criteria");
        QTest::addColumn<QString>("message"); // a part the description must contain
        QTest::newRow("empty") << "" << syntax;
        QTest::newRow("blank") << " \t " << syntax;
        QTest::newRow("unknown field") << "pge = 40" << syntax + "unknown field 'pge'.";
        QTest::newRow("field alone") << "page" << syntax;
        QTest::newRow("missing value") << "page =" << syntax;
        QTest::newRow("missing field") << "= 40" << syntax;
        QTest::newRow("lone AND") << "AND" << syntax;
        QTest::newRow("lone LIKE") << "LIKE" << syntax;
        QTest::newRow("lone =") << "=" << syntax;
        QTest::newRow("trailing AND") << "page = 40 AND" << syntax;
        QTest::newRow("leading OR") << "OR page = 40" << syntax;
        QTest::newRow("two values") << "page = 40 40" << syntax;
        QTest::newRow("two literals") << "roman = 'a' 'b'" << syntax;
        QTest::newRow("unquoted text") << "roman = abc" << syntax;
        QTest::newRow("unterminated '") << "roman = 'abc" << syntax;
        // Opened by a double quote, the literal is not closed by a single one.
        QTest::newRow("unterminated \"") << "roman = \"abc'" << syntax;
        // The two quotes at the end stand for one quote inside the literal, so the literal is
        // still open when the text ends.
        QTest::newRow("unterminated after doubled quote") << "roman = 'it''" << syntax;
        QTest::newRow("==") << "page == 40" << syntax;
        QTest::newRow("<") << "page < 40" << syntax;
        QTest::newRow("decimal") << "page = 4.5" << syntax;
        QTest::newRow("number glued to word") << "page = 40abc" << syntax;
        QTest::newRow("lone minus") << "page = -" << syntax;
        // Twenty digits, past the largest signed 64-bit value, which has nineteen. The number must
        // be refused and not wrapped to some other id.
        QTest::newRow("number out of range") << "ID = 99999999999999999999" << syntax;
        QTest::newRow("trailing semicolon") << "page = 40;" << syntax;
        QTest::newRow("unbalanced )") << "page = 40)" << syntax;
        QTest::newRow("unbalanced (") << "(page = 40" << syntax;
        QTest::newRow("empty parentheses") << "()" << syntax;
        // Balanced and otherwise correct, so the depth alone is the reason for refusing it. The
        // parser has to answer with an error here and not run out of stack.
        QTest::newRow("deep nesting")
            << QString(100000, '(') + "page = 1" + QString(100000, ')') << syntax;
        // The quotes decide the type, not the content: '40' is text although it looks like a
        // number.
        QTest::newRow("number field, text") << "page = '40'" << mismatch;
        QTest::newRow("ID, double-quoted text") << "ID = \"1\"" << mismatch;
        QTest::newRow("text field, number") << "roman = 7" << mismatch;
        QTest::newRow("like with number") << "body LIKE 5" << mismatch;
        QTest::newRow("like on number field") << "page LIKE '4*'" << mismatch;
        // Both the field and the value are unfit for LIKE. The words checked occur in the syntax
        // message and in the mismatch message, so the row accepts either.
        QTest::newRow("like on number field, number") << "page LIKE 4"
                                                      << "in criteria expression";
    }
    void invalid() {
        QFETCH(QString, criteria);
        QFETCH(QString, message);
        QString error;
        QVERIFY(!Criteria::parse(criteria, error));
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    void recordSource_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QStringList>("expected"); // sections selected, or a part of the error
        const QString notSelection = QStringLiteral("is not a selection from tblMain.");
        QTest::newRow("table") << "tblMain" << true << allNames();
        QTest::newRow("table, case and blanks") << "  TBLMAIN\t" << true << allNames();
        QTest::newRow("select all") << "SELECT * FROM tblMain" << true << allNames();
        QTest::newRow("select all;") << "select * from TblMain;" << true << allNames();
        QTest::newRow("select all ; blanks")
            << " SELECT  *  FROM  tblMain ; " << true << allNames();
        QTest::newRow("where") << "SELECT * FROM tblMain WHERE page = 40" << true
                               << QStringList{"a", "d"};
        QTest::newRow("where, any whitespace, ;")
            << "select\t*\nfrom tblmain  where ID=2 ;" << true << QStringList{"b"};
        // The semicolon inside the quotes belongs to the pattern and the last one ends the
        // statement. Section e is found by the "; " in its note.
        QTest::newRow("where, ; inside the literal")
            << "SELECT * FROM tblMain WHERE note LIKE '*;*';" << true << QStringList{"e"};
        QTest::newRow("no space around *")
            << "SELECT*FROM tblMain WHERE id=1" << true << QStringList{"a"};
        QTest::newRow("empty") << "" << false << QStringList{notSelection};
        QTest::newRow("other table name") << "tblMains" << false << QStringList{notSelection};
        QTest::newRow("table and more") << "tblMain x" << false << QStringList{notSelection};
        QTest::newRow("other table")
            << "SELECT * FROM other" << false
            << QStringList{"The record source 'SELECT * FROM other' " + notSelection};
        QTest::newRow("longer table name")
            << "SELECT * FROM tblMainX" << false << QStringList{notSelection};
        QTest::newRow("columns") << "SELECT ID FROM tblMain" << false << QStringList{notSelection};
        QTest::newRow("glued keyword")
            << "SELECTX * FROM tblMain" << false << QStringList{notSelection};
        QTest::newRow("order by") << "SELECT * FROM tblMain ORDER BY ID" << false
                                  << QStringList{notSelection};
        // Up to WHERE this is a proper selection, so the complaint must come from the criterion
        // and not be the general one about the record source.
        QTest::newRow("empty where")
            << "SELECT * FROM tblMain WHERE" << false
            << QStringList{"Syntax error in criteria expression: the criterion is empty."};
        QTest::newRow("bad where")
            << "SELECT * FROM tblMain WHERE pge = 1" << false
            << QStringList{"Syntax error in criteria expression: unknown field 'pge'."};
        // One closing semicolon is allowed. The second remains part of the criterion, where it is
        // a syntax error.
        QTest::newRow("two semicolons") << "SELECT * FROM tblMain WHERE page = 1;;" << false
                                        << QStringList{"Syntax error in criteria expression:"};
    }
    void recordSource() {
        QFETCH(QString, source);
        QFETCH(bool, valid);
        QFETCH(QStringList, expected);
        QString error;
        const std::optional<RecordSource> parsed = RecordSource::parse(source, error);
        if (!valid) {
            QVERIFY(!parsed);
            QVERIFY2(error.contains(expected.front()), qPrintable(error));
            return;
        }
        QVERIFY2(parsed, qPrintable(error));
        // No condition means the whole table, so such a row must expect all the names; this also
        // catches a WHERE that was dropped silently.
        if (!parsed->where) {
            QCOMPARE(expected, allNames());
            return;
        }
        QCOMPARE(matching(*parsed->where), expected);
    }
};

ORV_CORE_TEST_MAIN(TestCriteria)
#include "tst_criteria.moc"
