/*
 * Turns the text of a search criterion into a tree of tests and evaluates that tree on records.
 * The text is cut into tokens, the parser checks them and fills one flat list of comparisons plus
 * a tree that refers to it by index, and eval walks the tree for a record. Text is compared in
 * folded UTF-8 on both sides, so a criterion's literals are folded once, while it is built. Where
 * a criterion comes down to substrings of the body, those can be read out of it, so that a caller
 * can scan for them without testing record by record. A record source, either the table itself or
 * a SELECT from it, has its WHERE part go through the same parser.
 */
#include "book/Criteria.h"

#include "book/Fold.h"

#include <cstring>
#include <QByteArrayMatcher>
#include <vector>

namespace orv {

// ---------------------------------------------------------------------------------------------
// Field names

std::optional<FieldId> fieldByName(QStringView name) {
    static const struct {
        const char* name;
        FieldId id;
    } fields[] = {{"ID", FieldId::ID},
                  {"body", FieldId::Body},
                  {"note", FieldId::Note},
                  {"page", FieldId::Page},
                  {"roman", FieldId::Roman}};
    // The case of a name does not matter: "BODY" and "body" both give FieldId::Body.
    for (const auto& field : fields) {
        if (name.compare(QLatin1String(field.name), Qt::CaseInsensitive) == 0)
            return field.id;
    }
    return std::nullopt;
}

namespace {

// Fields named here take whole numbers with '='; the parser treats all others as text. A new
// numeric field needs its place both here and in Comparison::matches.
bool isNumericField(FieldId field) {
    return field == FieldId::ID || field == FieldId::Page;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// LIKE patterns

namespace {

// One literal run of a pattern between two stars, in folded UTF-8. Single bytes use memchr
// (QByteArrayView::indexOf), longer runs the C library's memmem, which is the fastest search
// here by far. UTF-8 keeps every character whole, so a byte match is a match of characters.
struct Segment {
    QByteArray text;
#ifndef __GLIBC__
    QByteArrayMatcher matcher;
    explicit Segment(const QByteArray& s) : text(s), matcher(s) {}
#else
    explicit Segment(const QByteArray& s) : text(s) {}
#endif

    // The result counts from the start of haystack, not from the given place, and is negative when
    // there is no match. matchesFolded relies on both.
    qsizetype indexIn(QByteArrayView haystack, qsizetype from) const {
#ifndef __GLIBC__
        if (text.size() > 1)
            return matcher.indexIn(haystack, from);
#endif
        return findBytes(haystack, text, from);
    }
};

} // namespace

// A pattern cut at its stars: "ab*cd*ef" has prefix "ab", suffix "ef", one middle segment "cd" and
// minLength 6. The parts between the ends must occur in their order and without overlap.
struct LikePattern::Impl {
    bool hasStar = false;
    QByteArray prefix; // the whole folded pattern when it has no star
    QByteArray suffix;
    std::vector<Segment> middle;
    qsizetype minLength = 0;
};

LikePattern::LikePattern(const QString& pattern) : d(std::make_unique<Impl>()) {
    // Folding comes before the split, so that the parts can be compared with folded text byte by
    // byte.
    const QByteArray folded = foldCase(pattern).toUtf8();
    const QList<QByteArray> parts = folded.split('*');
    // No star at all: the pattern asks for equality, and prefix holds the whole of it.
    if (parts.size() == 1) {
        d->prefix = folded;
        d->minLength = folded.size();
        return;
    }
    d->hasStar = true;
    d->prefix = parts.front();
    d->suffix = parts.back();
    d->minLength = d->prefix.size() + d->suffix.size();
    // The first and last parts are the anchored ends, so the loop leaves them out. Two stars in a
    // row give an empty part, which demands nothing: "a**b" is the same as "a*b".
    for (qsizetype i = 1; i + 1 < parts.size(); ++i) {
        if (parts[i].isEmpty())
            continue;
        d->middle.emplace_back(parts[i]);
        d->minLength += parts[i].size();
    }
}

// Defined here, where Impl is complete, as a unique_ptr needs that to delete it.
LikePattern::~LikePattern() = default;
// Each copy gets an Impl of its own; a pattern that was moved from has none, and its copy has none
// either.
LikePattern::LikePattern(const LikePattern& other)
    : d(other.d ? std::make_unique<Impl>(*other.d) : nullptr) {}
LikePattern& LikePattern::operator=(const LikePattern& other) {
    // The new Impl is made before the old one is let go, so a failed allocation leaves the pattern
    // as it was.
    if (this != &other)
        d = other.d ? std::make_unique<Impl>(*other.d) : nullptr;
    return *this;
}
// The source of a move is left with a null d, which is why matchesFolded and containedText test
// for it.
LikePattern::LikePattern(LikePattern&&) noexcept = default;
LikePattern& LikePattern::operator=(LikePattern&&) noexcept = default;

// The text must be folded already; matches() does that for plain strings.
bool LikePattern::matchesFolded(QByteArrayView text) const {
    if (!d)
        return false;
    if (!d->hasStar)
        return text == QByteArrayView(d->prefix);
    // The length test keeps the anchored ends from overlapping ("ab*ba" must not match "aba").
    // An empty end is not compared at all: a find walks every record, and "*word*" has two.
    const auto endsDiffer = [](const char* at, const QByteArray& end) {
        return !end.isEmpty() && std::memcmp(at, end.constData(), size_t(end.size())) != 0;
    };
    // The length test has to stand first: it also guarantees that both memcmp calls stay inside
    // the text.
    if (text.size() < d->minLength || endsDiffer(text.data(), d->prefix) ||
        endsDiffer(text.data() + text.size() - d->suffix.size(), d->suffix))
        return false;
    // Leftmost matches are enough: with '*' as the only wildcard, an earlier match never
    // prevents a later segment from matching.
    const QByteArrayView inner = text.first(text.size() - d->suffix.size());
    // The search starts behind the prefix and ends before the suffix. For "a*b*c" on "axbxc",
    // inner is "axbx" and pos is 1; "b" is found at 2, pos becomes 3, and the text matches.
    qsizetype pos = d->prefix.size();
    for (const Segment& segment : d->middle) {
        const qsizetype at = segment.indexIn(inner, pos);
        if (at < 0)
            return false;
        // Going on behind the segment keeps two segments from sharing bytes: "*ab*ba*" does not
        // match "xaba", since after "ab" just "a" is left.
        pos = at + segment.text.size();
    }
    return true;
}

// Gives the word of a pattern shaped "*word*", for which matching means no more than containing
// it. Anything else, such as "word*", "*a*b*" or "*", gives an empty view. The view points into
// this pattern's Impl and is valid no longer than that.
QByteArrayView LikePattern::containedText() const {
    if (!d || !d->hasStar || !d->prefix.isEmpty() || !d->suffix.isEmpty() || d->middle.size() != 1)
        return {};
    return d->middle.front().text;
}

// Builds "*text*" without going through the split, so a star in the text is an ordinary character
// here: "a*b" looks for those three characters. An empty text leaves the bare "*", which matches
// every text.
LikePattern LikePattern::containing(const QString& text) {
    LikePattern pattern(QStringLiteral("*"));
    const QByteArray folded = foldCase(text).toUtf8();
    if (!folded.isEmpty()) {
        pattern.d->middle.emplace_back(folded);
        pattern.d->minLength = folded.size();
    }
    return pattern;
}

bool LikePattern::matches(const QString& text) const {
    return matchesFolded(foldCase(text).toUtf8());
}

// ---------------------------------------------------------------------------------------------
// Criteria: representation and evaluation

namespace {

// One test of one field. The field decides whether number or the text members count; for text, a
// set like takes the place of folded.
struct Comparison {
    FieldId field = FieldId::ID;
    qint64 number = 0;               // numeric fields
    QByteArray folded;               // text fields with '=', UTF-8
    std::optional<LikePattern> like; // text fields with LIKE

    bool testText(QByteArrayView foldedValue) const {
        return like ? like->matchesFolded(foldedValue) : foldedValue == QByteArrayView(folded);
    }

    // A null text field fails every test, even LIKE '*'; an empty one that is not null passes
    // that.
    bool matches(const Record& record) const {
        switch (field) {
        case FieldId::ID:
            return record.id == number;
        case FieldId::Page:
            return record.page == number;
        case FieldId::Body: {
            // Each thread folds the bodies that need it into a buffer of its own.
            thread_local QByteArray scratch;
            // The view returned may lie in scratch, so it is tested at once, before the next body
            // can overwrite the buffer.
            return !record.bodyNull && testText(record.bodyFolded(scratch));
        }
        case FieldId::Note:
            return !record.noteNull && testText(record.noteFolded());
        case FieldId::Roman:
            return !record.romanNull && testText(record.romanFolded());
        }
        return false;
    }
};

// AND and OR nodes hold all their terms in one list, so that a long chain of comparisons does
// not turn into a deep recursion.
struct Expr {
    // Compare uses comparison, an index into Impl::comparisons; All and Any use terms. An index
    // stays right while the parser lets the list grow, and when the list is copied.
    enum Kind { Compare, All, Any } kind = Compare;
    int comparison = -1;
    std::vector<Expr> terms;
};

} // namespace

struct Criteria::Impl {
    std::vector<Comparison> comparisons;
    Expr root;

    // Terms are tested from left to right, stopping at the first that settles the result. With no
    // terms, All holds and Any does not.
    bool eval(const Expr& expr, const Record& record) const {
        switch (expr.kind) {
        case Expr::Compare:
            return comparisons[expr.comparison].matches(record);
        case Expr::All:
            for (const Expr& term : expr.terms) {
                if (!eval(term, record))
                    return false;
            }
            return true;
        case Expr::Any:
            for (const Expr& term : expr.terms) {
                if (eval(term, record))
                    return true;
            }
            return false;
        }
        return false;
    }
};

// ---------------------------------------------------------------------------------------------
// Criteria: parsing

namespace {

// A piece of the criterion. AND, OR and LIKE are plain Words here; the parser tells them from
// field names by isKeyword.
struct Token {
    enum Kind { End, Word, Number, Text, Equal, Open, Close } kind = End;
    QString source; // as written, for messages
    QString text;   // Text: the literal with doubled quotes undone
    qint64 number = 0;
};

QString syntaxError(const QString& detail) {
    return QStringLiteral("Syntax error in criteria expression: %1.").arg(detail);
}

// For a criterion that is well formed but pairs a field with the wrong kind of value, such as page
// = 'x'.
QString mismatchError() {
    return QStringLiteral("Data type mismatch in criteria expression.");
}

// QChar::isDigit would let in the digits of other scripts too.
bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isWordStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

bool isKeyword(const Token& token, const char* keyword) {
    return token.kind == Token::Word &&
           token.source.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

// The End token has an empty source, so it needs words of its own in a message.
QString describe(const Token& token) {
    if (token.kind == Token::End)
        return QStringLiteral("the end of the criterion");
    return QLatin1Char('\'') + token.source + QLatin1Char('\'');
}

// Cuts the input into tokens and closes the list with an End token. On failure error is set and
// tokens holds what was read so far, without End.
bool tokenize(QStringView input, std::vector<Token>& tokens, QString& error) {
    qsizetype i = 0;
    const qsizetype n = input.size();
    while (i < n) {
        const QChar c = input[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        Token token;
        if (c == QLatin1Char('=')) {
            token.kind = Token::Equal;
            ++i;
        } else if (c == QLatin1Char('(')) {
            token.kind = Token::Open;
            ++i;
        } else if (c == QLatin1Char(')')) {
            token.kind = Token::Close;
            ++i;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            token.kind = Token::Text;
            ++i;
            bool closed = false;
            while (i < n) {
                if (input[i] == c) {
                    // A quote written twice stands for one: 'it''s' gives it's. The other kind of
                    // quote needs no doubling, so "it's" gives the same text.
                    if (i + 1 < n && input[i + 1] == c) {
                        token.text += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                token.text += input[i];
                ++i;
            }
            if (!closed) {
                error = syntaxError(QStringLiteral("the quoted text %1 is not closed")
                                        .arg(input.sliced(start).toString()));
                return false;
            }
        } else if (isAsciiDigit(c) ||
                   (c == QLatin1Char('-') && i + 1 < n && isAsciiDigit(input[i + 1]))) {
            // A minus belongs to the number when a digit follows directly; otherwise it ends up as
            // an unexpected character. The step below passes the sign or the first digit.
            token.kind = Token::Number;
            ++i;
            while (i < n && isAsciiDigit(input[i]))
                ++i;
            // Input such as 12a or 1.5 is refused as a whole, so that the message shows all of it
            // and it does not fall apart into two tokens.
            if (i < n && (isWordChar(input[i]) || input[i] == QLatin1Char('.'))) {
                while (i < n && (isWordChar(input[i]) || input[i] == QLatin1Char('.')))
                    ++i;
                error = syntaxError(QStringLiteral("'%1' is not a whole number")
                                        .arg(input.sliced(start, i - start).toString()));
                return false;
            }
            const QStringView digits = input.sliced(start, i - start);
            bool ok = false;
            token.number = digits.toLongLong(&ok);
            // The digits are known to be well formed, so what fails here is too big for 64 bits:
            // 9223372036854775808 fails, while the same number with a minus just fits.
            if (!ok) {
                error = syntaxError(
                    QStringLiteral("the number '%1' is out of range").arg(digits.toString()));
                return false;
            }
        } else if (isWordStart(c)) {
            token.kind = Token::Word;
            while (i < n && isWordChar(input[i]))
                ++i;
        } else {
            error = syntaxError(QStringLiteral("unexpected character '%1'").arg(c));
            return false;
        }
        token.source = input.sliced(start, i - start).toString();
        tokens.push_back(std::move(token));
    }
    // The parser reads without bounds checks and relies on this End token to stop it.
    tokens.push_back(Token{});
    return true;
}

// Recursive descent with one method for each level: parseAny for OR, parseAll for AND,
// parsePrimary for parentheses and single comparisons. AND therefore binds tighter: a OR b AND c
// is read as a OR (b AND c). The object keeps references, so the tokens, the list and the error
// text must outlive it.
class Parser {
public:
    Parser(const std::vector<Token>& tokens, std::vector<Comparison>& comparisons, QString& error)
        : m_tokens(tokens), m_comparisons(comparisons), m_error(error) {}

    bool parse(Expr& root) {
        if (peek().kind == Token::End) {
            m_error = syntaxError(QStringLiteral("the criterion is empty"));
            return false;
        }
        if (!parseAny(root))
            return false;
        // parseAny stops at the first token it has no use for. Anything but End here is left over,
        // as the second comparison in "page = 1 page = 2".
        if (peek().kind != Token::End) {
            if (peek().kind == Token::Close)
                m_error = syntaxError(QStringLiteral("')' has no matching '('"));
            else
                m_error = syntaxError(
                    QStringLiteral("expected AND or OR, found %1").arg(describe(peek())));
            return false;
        }
        return true;
    }

private:
    // Parentheses are the only source of recursion; the cap keeps hostile input off the stack.
    static constexpr int MaxDepth = 100;

    // m_pos needs no check as long as End is not passed. Just parseComparison can take End, and it
    // then fails at once, which ends the whole parse without another peek.
    const Token& peek() const { return m_tokens[m_pos]; }
    const Token& take() { return m_tokens[m_pos++]; }

    bool fail(const QString& detail) {
        m_error = syntaxError(detail);
        return false;
    }

    bool parseAny(Expr& out) {
        Expr any;
        any.kind = Expr::Any;
        for (;;) {
            Expr term;
            if (!parseAll(term))
                return false;
            any.terms.push_back(std::move(term));
            if (!isKeyword(peek(), "OR"))
                break;
            ++m_pos;
        }
        // A single term takes the place of its list, so that a lone comparison, even in
        // parentheses, becomes the root itself. bodyNeedle counts on that shape.
        out = any.terms.size() == 1 ? std::move(any.terms.front()) : std::move(any);
        return true;
    }

    bool parseAll(Expr& out) {
        Expr all;
        all.kind = Expr::All;
        for (;;) {
            Expr term;
            if (!parsePrimary(term))
                return false;
            all.terms.push_back(std::move(term));
            if (!isKeyword(peek(), "AND"))
                break;
            ++m_pos;
        }
        out = all.terms.size() == 1 ? std::move(all.terms.front()) : std::move(all);
        return true;
    }

    bool parsePrimary(Expr& out) {
        if (peek().kind == Token::Open) {
            // A hundred levels are accepted and the next one fails.
            if (m_depth >= MaxDepth)
                return fail(QStringLiteral("too many nested parentheses"));
            ++m_pos;
            ++m_depth;
            if (!parseAny(out))
                return false;
            // The depth goes back down on success alone; a failure ends the parse, so the count no
            // longer matters then.
            --m_depth;
            if (peek().kind != Token::Close)
                return fail(QStringLiteral("expected ')', found %1").arg(describe(peek())));
            ++m_pos;
            return true;
        }
        return parseComparison(out);
    }

    bool parseComparison(Expr& out) {
        const Token& name = take();
        if (name.kind == Token::End)
            return fail(QStringLiteral("a comparison is missing at the end"));
        // Keywords are Words too and would otherwise be reported as unknown fields, so this test
        // comes before the lookup.
        if (isKeyword(name, "AND") || isKeyword(name, "OR") || isKeyword(name, "LIKE"))
            return fail(QStringLiteral("expected a field name before '%1'").arg(name.source));
        if (name.kind != Token::Word)
            return fail(QStringLiteral("expected a field name, found %1").arg(describe(name)));
        const std::optional<FieldId> field = fieldByName(name.source);
        if (!field)
            return fail(QStringLiteral("unknown field '%1'").arg(name.source));

        const Token& op = take();
        const bool like = isKeyword(op, "LIKE");
        if (!like && op.kind != Token::Equal)
            return fail(QStringLiteral("expected = or LIKE after '%1', found %2")
                            .arg(name.source, describe(op)));

        const Token& value = take();
        if (value.kind != Token::Number && value.kind != Token::Text) {
            if (value.kind == Token::End)
                return fail(QStringLiteral("a value is missing after '%1'").arg(op.source));
            return fail(QStringLiteral("expected a number or quoted text after '%1', found %2")
                            .arg(op.source, describe(value)));
        }

        Comparison comparison;
        comparison.field = *field;
        // A numeric field takes '=' with a number and nothing else: page = '5' and page LIKE '5'
        // are both mismatches.
        if (isNumericField(*field)) {
            if (like || value.kind != Token::Number) {
                m_error = mismatchError();
                return false;
            }
            comparison.number = value.number;
        } else {
            if (value.kind != Token::Text) {
                m_error = mismatchError();
                return false;
            }
            // A star is a wildcard with LIKE alone; after '=' it is compared as an ordinary
            // character.
            if (like)
                comparison.like.emplace(value.text);
            else
                comparison.folded = foldCase(value.text).toUtf8();
        }
        out.kind = Expr::Compare;
        // The index is taken before the push, so it names the element about to be added.
        out.comparison = int(m_comparisons.size());
        m_comparisons.push_back(std::move(comparison));
        return true;
    }

    const std::vector<Token>& m_tokens;
    std::vector<Comparison>& m_comparisons;
    QString& m_error;
    std::size_t m_pos = 0;
    int m_depth = 0;
};

} // namespace

// The defaults are enough because copies share one Impl, and no code changes an Impl once a
// Criteria holds it.
Criteria::Criteria() = default;
Criteria::~Criteria() = default;
Criteria::Criteria(const Criteria&) = default;
Criteria& Criteria::operator=(const Criteria&) = default;
Criteria::Criteria(Criteria&&) noexcept = default;
Criteria& Criteria::operator=(Criteria&&) noexcept = default;

// Gives nullopt with error set on failure; on success error is left untouched.
std::optional<Criteria> Criteria::parse(const QString& text, QString& error) {
    std::vector<Token> tokens;
    if (!tokenize(text, tokens, error))
        return std::nullopt;
    auto impl = std::make_shared<Impl>();
    Parser parser(tokens, impl->comparisons, error);
    if (!parser.parse(impl->root))
        return std::nullopt;
    Criteria criteria;
    criteria.d = std::move(impl);
    return criteria;
}

bool Criteria::matches(const Record& record) const {
    // A Criteria made by the default constructor has no tree and matches no record.
    return d && d->eval(d->root, record);
}

// Not empty when the whole criterion is one test of the form body LIKE '*word*': a record then
// matches exactly when its body is not null and contains the folded word. An empty view means that
// records have to be tested with matches(). The view lives as long as the Impl it points into.
QByteArrayView Criteria::bodyNeedle() const {
    if (!d || d->root.kind != Expr::Compare)
        return {};
    const Comparison& comparison = d->comparisons[size_t(d->root.comparison)];
    if (comparison.field != FieldId::Body || !comparison.like)
        return {};
    return comparison.like->containedText();
}

// The same for several words: the outer list is joined by OR, each inner one by AND. With a, b and
// c for such body tests, a AND b OR c gives {{a, b}, {c}}. One test of another kind makes the
// whole result empty, since the words alone would then no longer decide a match.
std::vector<std::vector<QByteArrayView>> Criteria::bodyNeedleRuns() const {
    if (!d)
        return {};
    const auto needle = [this](const Expr& e) {
        if (e.kind != Expr::Compare)
            return QByteArrayView();
        const Comparison& comparison = d->comparisons[size_t(e.comparison)];
        return comparison.field == FieldId::Body && comparison.like
                   ? comparison.like->containedText()
                   : QByteArrayView();
    };
    // One run: a single test, or tests joined by AND.
    const auto run = [&needle](const Expr& e, std::vector<QByteArrayView>& out) {
        if (e.kind == Expr::Compare) {
            out.push_back(needle(e));
            return !out.back().isEmpty();
        }
        // An OR inside a run cannot be written as a plain list of words. A nested AND is refused
        // as well, as needle gives nothing for it.
        if (e.kind != Expr::All)
            return false;
        for (const Expr& term : e.terms) {
            out.push_back(needle(term));
            if (out.back().isEmpty())
                return false;
        }
        return !out.empty();
    };
    std::vector<std::vector<QByteArrayView>> runs;
    // This copies the tree but not the comparisons, so the views returned point into the Impl and
    // not into this local list.
    const std::vector<Expr> single{d->root};
    const std::vector<Expr>& terms = d->root.kind == Expr::Any ? d->root.terms : single;
    for (const Expr& term : terms) {
        runs.emplace_back();
        if (!run(term, runs.back()))
            return {};
    }
    return runs;
}

// Gives a criterion of the shape the parser makes for LIKE '*text*', with stars in the text taken
// literally. For the body, bodyNeedle therefore finds the word.
Criteria Criteria::contains(FieldId field, const QString& text) {
    auto impl = std::make_shared<Impl>();
    Comparison comparison;
    comparison.field = field;
    comparison.like = LikePattern::containing(text);
    impl->comparisons.push_back(std::move(comparison));
    impl->root.kind = Expr::Compare;
    impl->root.comparison = 0;
    Criteria criteria;
    criteria.d = std::move(impl);
    return criteria;
}

// Joins finished criteria with the usual precedence: A, And B, Or C becomes Any(All(A, B),
// All(C)). The Join of the first entry is ignored. Each criterion must hold a tree, as its d is
// dereferenced; an empty list gives a criterion that matches nothing.
Criteria Criteria::chain(const std::vector<std::pair<Join, Criteria>>& tests) {
    // OR of AND-runs: each OR starts a new run.
    auto impl = std::make_shared<Impl>();
    impl->root.kind = Expr::Any;
    for (size_t i = 0; i < tests.size(); ++i) {
        const Impl& part = *tests[i].second.d;
        if (i == 0 || tests[i].first == Join::Or) {
            Expr run;
            run.kind = Expr::All;
            impl->root.terms.push_back(std::move(run));
        }
        // Copy the part's comparisons, renumbering its tree.
        const int offset = static_cast<int>(impl->comparisons.size());
        // The part's comparisons go behind those already here, so its indices move up by offset:
        // with three in the list, its comparison 0 becomes 3.
        impl->comparisons.insert(impl->comparisons.end(), part.comparisons.begin(),
                                 part.comparisons.end());
        // The part's Impl may be shared with other criteria, so the renumbering works on a copy of
        // the tree.
        Expr copy = part.root;
        // The pointers stay valid during the walk because no terms list changes its size until the
        // stack is empty.
        std::vector<Expr*> stack{&copy};
        while (!stack.empty()) {
            Expr* e = stack.back();
            stack.pop_back();
            if (e->kind == Expr::Compare)
                e->comparison += offset;
            for (Expr& t : e->terms)
                stack.push_back(&t);
        }
        impl->root.terms.back().terms.push_back(std::move(copy));
    }
    Criteria criteria;
    criteria.d = std::move(impl);
    return criteria;
}

// ---------------------------------------------------------------------------------------------
// Record sources

namespace {

// Reads the words of "SELECT * FROM tblMain [WHERE ...]" without regard to case or spacing.
class SourceScanner {
public:
    // Keeps a view, so the text must outlive the scanner.
    explicit SourceScanner(QStringView text) : m_text(text) {}

    void skipSpace() {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    // Moves on when the whole word is there and otherwise skips no more than spaces, so that the
    // caller can try something else at the same place. A longer name such as tblMainOld is refused
    // for tblMain, while "SELECT*FROM" needs no spaces.
    bool word(const char* keyword) {
        skipSpace();
        const QLatin1String kw(keyword);
        const QStringView rest = m_text.sliced(m_pos);
        if (!rest.startsWith(kw, Qt::CaseInsensitive))
            return false;
        if (rest.size() > kw.size() && isWordChar(rest[kw.size()]))
            return false;
        m_pos += kw.size();
        return true;
    }

    bool symbol(QChar c) {
        skipSpace();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    bool atEnd() {
        skipSpace();
        return m_pos == m_text.size();
    }

    QStringView rest() const { return m_text.sliced(m_pos); }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

} // namespace

// Accepts the table by itself or a SELECT of all its columns; a RecordSource without criteria
// stands for every record. On failure error is set and nullopt returned.
std::optional<RecordSource> RecordSource::parse(const QString& text, QString& error) {
    const QStringView source = QStringView(text).trimmed();
    if (source.compare(wholeTable(), Qt::CaseInsensitive) == 0)
        return RecordSource{};

    SourceScanner scan(source);
    if (scan.word("SELECT") && scan.symbol(QLatin1Char('*')) && scan.word("FROM") &&
        scan.word("tblMain")) {
        if (scan.atEnd() || (scan.symbol(QLatin1Char(';')) && scan.atEnd()))
            return RecordSource{};
        if (scan.word("WHERE")) {
            QStringView where = scan.rest().trimmed();
            // The tokenizer knows no semicolon, so a closing one has to go first. One within
            // quoted text is not affected, since the quote comes after it.
            if (where.endsWith(QLatin1Char(';')))
                where.chop(1);
            // A mistake in the WHERE part keeps the parser's own message, which says more than the
            // general one below.
            std::optional<Criteria> criteria = Criteria::parse(where.toString(), error);
            if (!criteria)
                return std::nullopt;
            return RecordSource{std::move(criteria)};
        }
    }
    error = QStringLiteral("The record source '%1' is not a selection from tblMain.")
                .arg(source.toString());
    return std::nullopt;
}

} // namespace orv
