// Fuzz target for the criteria and record-source parser and the LIKE matcher.
//
// The whole input, read as UTF-8, is parsed as a criterion and as a record source; whatever
// parses is evaluated on a few sections. The input is also cut at its first line break into a
// pattern and a text, and every way the program matches a pattern (the LIKE matcher, a parsed
// "body LIKE '...'" criterion with its quotes doubled, the literal "contains" tests) is checked
// against a plain reference matcher. A difference aborts.
#include "book/Criteria.h"
#include "book/Fold.h"
#include "book/Record.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <QString>
#include <utility>
#include <vector>

namespace {

using namespace orv;

// '*' matches any run of characters, every other character itself; both texts are folded. The
// classic walk that goes back to the last star on a mismatch.
bool referenceLike(const QString& pattern, const QString& text) {
    qsizetype p = 0;
    qsizetype t = 0;
    qsizetype star = -1;
    qsizetype resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            star = p++;
            resume = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star >= 0) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

// A section as the book store keeps it: UTF-8 texts with UTF-8 folded copies.
Record section(BookText& store, qint64 id, int page, const QString& body, const QString& note) {
    return store.add(id, page, body.toUtf8(), note.toUtf8(), QStringLiteral("7"));
}

[[noreturn]] void differs(const char* what, const QString& pattern, const QString& text) {
    std::fprintf(stderr, "%s differs from the reference for pattern [%s] and text [%s]\n", what,
                 pattern.toUtf8().constData(), text.toUtf8().constData());
    std::abort();
}

QString quoted(QString text, QChar quote) {
    text.replace(quote, QString(2, quote));
    return quote + text + quote;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString input =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    BookText store;
    const Record fixed[] = {
        section(store, 1, 40, QStringLiteral("The cat sat"), QString()),
        section(store, 1099511627783, -2, QStringLiteral("Élan 'vital'"), QStringLiteral("x*y"))};
    QString error;
    if (const auto criteria = Criteria::parse(input, error)) {
        for (const Record& r : fixed)
            (void)criteria->matches(r);
    }
    if (const auto source = RecordSource::parse(input, error); source && source->where) {
        for (const Record& r : fixed)
            (void)source->where->matches(r);
    }

    const qsizetype cut = input.indexOf(QLatin1Char('\n'));
    const QString pattern = cut < 0 ? input : input.left(cut);
    const QString text = cut < 0 ? QString() : input.mid(cut + 1);
    const QString foldedPattern = foldCase(pattern);
    const QString foldedText = foldCase(text);
    const Record r = section(store, 7, 1, text, text);

    const bool expected = referenceLike(foldedPattern, foldedText);
    if (LikePattern(pattern).matches(text) != expected)
        differs("LikePattern", pattern, text);
    for (QChar quote : {QLatin1Char('\''), QLatin1Char('"')}) {
        const QString criterion = QStringLiteral("body LIKE ") + quoted(pattern, quote);
        const auto parsed = Criteria::parse(criterion, error);
        if (!parsed) {
            std::fprintf(stderr, "a quoted pattern does not parse: %s\n",
                         qPrintable(criterion + QStringLiteral(" -> ") + error));
            std::abort();
        }
        if (parsed->matches(r) != expected)
            differs("a parsed LIKE criterion", pattern, text);
    }

    const bool contained = foldedText.contains(foldedPattern);
    const Criteria inNote = Criteria::contains(FieldId::Note, pattern);
    if (LikePattern::containing(pattern).matches(text) != contained)
        differs("LikePattern::containing", pattern, text);
    if (inNote.matches(r) != contained)
        differs("Criteria::contains", pattern, text);

    // A chain of tests, the joiners taken from the input's bytes: AND binds tighter than OR.
    const Criteria inBody = Criteria::contains(FieldId::Body, text);
    const Criteria parts[] = {inNote, inBody, Criteria::contains(FieldId::Roman, pattern)};
    const bool values[] = {contained, true, foldCase(r.roman()).contains(foldedPattern)};
    std::vector<std::pair<Criteria::Join, Criteria>> chain;
    bool any = false;
    bool run = true;
    for (std::size_t i = 0; i < size && i < 7; ++i) {
        const bool orJoin = i > 0 && (data[i] & 1);
        if (orJoin) {
            any = any || run;
            run = true;
        }
        const std::size_t part = data[i] % 3;
        run = run && values[part];
        chain.emplace_back(orJoin ? Criteria::Join::Or : Criteria::Join::And, parts[part]);
    }
    if (!chain.empty() && Criteria::chain(chain).matches(r) != (any || run))
        differs("a chain of tests", pattern, text);
    return 0;
}
