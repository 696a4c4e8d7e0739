/*
 * Builds made-up books in memory from fixed seeds, with no clock or other outside input.
 * makeSampleBook first plans the whole book from one layout stream: section kinds, pages, labels,
 * and which sections mention unity or carry a note. It then seeds a generator from each section's
 * id, draws a Style from it and lets a Writer string vocabulary words into sentences.
 * makeShortBook plans and writes in a single pass. Text is just a sequence of draws, so adding or
 * dropping a draw, or changing a word list, alters what follows in that stream.
 */
#include "SampleBook.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <QString>

namespace orv {
namespace {

// splitmix64: small and the same on every platform, so a given size always makes the same book.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_state(seed) {}

    // The state is only a counter that grows by a fixed odd step; the mixing works on a copy. The
    // unsigned arithmetic wraps at 64 bits, which the algorithm relies on.
    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // n must be positive.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // Both ends are included: between(4, 9) adds below(6), which is 0 to 5, to 4. hi must not be
    // less than lo, or below would get a number that isn't positive.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // below(100) gives 0 to 99, so percent(22) holds for 0 to 21. It uses up one draw whether the
    // answer is yes or no.
    bool percent(int p) { return below(100) < p; }

private:
    std::uint64_t m_state;
};

constexpr std::uint64_t LayoutSeed = 0x4F7276616E656C31ull;
constexpr std::uint64_t TextSeed = 0x5365637469306E73ull;

// Each section's text comes from its own stream, so a section reads the same whatever else the
// layout decides.
Rng sectionRng(int id, std::uint64_t salt = 0) {
    // The multiplier is odd, so modulo 2^64 two different ids can't give the same seed under one
    // salt. The salt opens a further stream for the same id, as the notes and the short book need.
    return Rng(TextSeed ^ salt ^ (static_cast<std::uint64_t>(id) * 0xD1B54A32D192ED03ull));
}

using List = std::vector<QString>;

List list(std::initializer_list<const char*> words) {
    List out;
    out.reserve(words.size());
    for (const char* w : words)
        out.push_back(QString::fromUtf8(w));
    return out;
}

// The vocabulary. No word may contain "unity": finds for it must hit only the sections that
// are meant to speak of it.
struct Words {
    // Words are picked by position and list length, so adding, removing or moving one changes the
    // text of existing books, not just of the sentences that would use it.
    List nouns = list(
        {"soul",     "heart",   "mind",     "spirit",    "light",    "truth",     "peace",
         "silence",  "path",    "way",      "grace",     "wisdom",   "virtue",    "faith",
         "hope",     "love",    "patience", "humility",  "prayer",   "stillness", "river",
         "mountain", "garden",  "lamp",     "door",      "field",    "seed",      "harvest",
         "morning",  "evening", "season",   "world",     "life",     "breath",    "voice",
         "word",     "house",   "table",    "bread",     "water",    "fire",      "stone",
         "star",     "sky",     "dawn",     "shadow",    "labour",   "rest",      "mercy",
         "kindness", "sorrow",  "joy",      "purpose",   "will",     "thought",   "memory",
         "order",    "measure", "harmony",  "balance",   "devotion", "reverence", "discipline",
         "promise",  "gift",    "journey",  "threshold", "well",     "flame",     "understanding"});
    List people = list({"teacher", "pilgrim", "student", "neighbour", "stranger", "child", "elder",
                        "friend", "servant", "seeker", "traveller", "listener"});
    List adjectives = list(
        {"quiet",  "patient", "humble",   "true",     "deep",    "gentle",   "clear",  "steady",
         "inner",  "ancient", "simple",   "open",     "hidden",  "faithful", "bright", "still",
         "living", "whole",   "pure",     "lasting",  "narrow",  "wide",     "honest", "tender",
         "silent", "careful", "watchful", "restless", "weary",   "joyful",   "sacred", "plain",
         "slow",   "small",   "great",    "generous", "distant", "early"});
    List verbs = list({"seeks",   "finds",    "holds",   "keeps",     "gives",     "receives",
                       "knows",   "follows",  "opens",   "guards",    "teaches",   "leads",
                       "gathers", "awaits",   "carries", "serves",    "hears",     "learns",
                       "tends",   "prepares", "offers",  "remembers", "welcomes",  "forgives",
                       "builds",  "shapes",   "kindles", "restores",  "honours",   "fills",
                       "loves",   "answers",  "praises", "shelters",  "nourishes", "reveals"});
    List intransitive = list({"rests", "waits", "turns", "returns", "remains", "dwells", "walks",
                              "grows", "shines", "rises", "listens", "abides"});
    // Already capitalised, because they open a sentence and sentence() doesn't capitalise that
    // branch.
    List imperatives = list({"Seek", "Keep", "Hold", "Consider", "Remember", "Guard", "Tend",
                             "Follow", "Welcome", "Gather", "Honour", "Receive"});
    List adverbs =
        list({"quietly", "slowly", "always", "often", "daily", "gladly", "truly", "surely",
              "patiently", "freely", "wholly", "gently", "ever", "rightly", "simply", "humbly"});
    List prepositions =
        list({"in", "into", "toward", "through", "beyond", "within", "beneath", "above", "before",
              "after", "among", "upon", "across", "beside", "around"});
    // Each entry brings its own punctuation and spaces, so sentence() appends it between two
    // clauses as it stands.
    List connectors = list({", and ", ", but ", ", for ", "; yet ", ", so ", " while ", " because ",
                            " until ", " as ", " when "});
    // Only sections marked for accented letters use these.
    List names = list({"Aurélie", "Ünthar", "Làsin", "Côrvel", "Mérin", "Jöran"});
    List accentedNouns = list({"rôle", "élan", "façade", "crème of the harvest", "naïve heart"});
};

// Built once, on the first call, and kept until the program ends. Writers and pick hand out
// references into it, so it must not be rebuilt or changed.
const Words& words() {
    static const Words w;
    return w;
}

// The traits of one section's text. Writer acts on the first three; lineBreak matters to
// normalBody, which joins the sentences.
struct Style {
    bool apostrophes = false;
    bool quotes = false;
    bool accents = false;
    bool lineBreak = false;
};

QString capitalised(QString text) {
    // Indexing the first character of an empty string isn't allowed, hence the check. The text is
    // taken by value, so the caller's string stays as it was.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// Writes sentences for one section.
class Writer {
public:
    // Keeps a reference to the caller's generator, which must outlive the writer. Draws by the
    // writer and by its caller therefore come from one stream, and their order decides the text.
    Writer(Rng& rng, Style style) : m_rng(rng), m_style(style), m_w(words()) {}

    QString sentence() {
        // The quotes flag is tested first, so a section without quotes spends no draw here.
        // quoted() brings its own full stop and returns past the ending below.
        if (m_style.quotes && m_rng.percent(20))
            return quoted();
        QString out;
        if (m_rng.percent(10)) {
            out += pick(m_w.imperatives) + u' ';
            nounPhrase(out);
            out += QStringLiteral(", and ");
            clause(out);
        } else {
            const int r = m_rng.below(100);
            // Out of 100 draws, 15 give one clause, 45 give two, 30 give three and 10 give four.
            // An r of 59 still means two clauses, 60 means three.
            const int clauses = r < 15 ? 1 : r < 60 ? 2 : r < 90 ? 3 : 4;
            clause(out);
            for (int i = 1; i < clauses; ++i) {
                out += pick(m_w.connectors);
                clause(out);
            }
            out = capitalised(out);
        }
        out += m_rng.percent(3) ? u'!' : u'.';
        return out;
    }

    // Four shapes, each with the word "unity" written out once in lower case. The noun phrases and
    // clauses around it come from the vocabulary, which doesn't contain it. Shape 1, for example,
    // can read "The river rests within the unity of the quiet heart."
    QString unitySentence() {
        QString out;
        switch (m_rng.below(4)) {
        case 0:
            out += QStringLiteral("The unity of ");
            nounPhrase(out);
            out += u' ' + pick(m_w.verbs) + u' ';
            nounPhrase(out);
            break;
        case 1:
            nounPhrase(out);
            out += u' ' + pick(m_w.intransitive) + u' ' + pick(m_w.prepositions) +
                   QStringLiteral(" the unity of ");
            nounPhrase(out);
            break;
        case 2:
            out += QStringLiteral("In ") + pick(m_w.adjectives) + QStringLiteral(" unity ");
            nounPhrase(out);
            out += u' ' + pick(m_w.verbs) + u' ';
            nounPhrase(out);
            break;
        default:
            clause(out);
            out += QStringLiteral(", and unity ") + pick(m_w.intransitive) + u' ' +
                   pick(m_w.prepositions) + u' ';
            nounPhrase(out);
            break;
        }
        // Two of the shapes start with a phrase in lower case, so the capital is set here for all
        // four.
        return capitalised(out) + u'.';
    }

    // A short line a reader might have left in the note pane.
    QString note() {
        QString out = QStringLiteral("Compare ");
        nounPhrase(out);
        out += QStringLiteral(". ");
        QString second;
        clause(second);
        return out + capitalised(second) + u'.';
    }

private:
    // Returns a reference into the shared vocabulary, valid as long as that is. The list must not
    // be empty, since below needs a positive number.
    const QString& pick(const List& from) {
        return from[static_cast<std::size_t>(m_rng.below(static_cast<int>(from.size())))];
    }
    const QString& anyNoun() { return m_rng.percent(75) ? pick(m_w.nouns) : pick(m_w.people); }

    // Appends a phrase to out without a space before or after it and without a capital; callers
    // add those. That is why it can stand at the start, middle or end of a clause.
    void nounPhrase(QString& out) {
        if (m_style.accents) {
            // One draw serves both tests: 0 to 5 gives a name, 6 to 8 an accented noun, and the
            // other 91 values fall through to the plain forms. Without the accents flag no draw is
            // made.
            const int r = m_rng.below(100);
            if (r < 6) {
                out += pick(m_w.names);
                return;
            }
            if (r < 9) {
                out += QStringLiteral("the ") + pick(m_w.accentedNouns);
                return;
            }
        }
        if (m_style.apostrophes && m_rng.percent(14)) {
            const QString owner = anyNoun();
            const QString* owned = &pick(m_w.nouns);
            // Draws again until the two nouns differ, so that "the heart's heart" can't come out.
            // It ends because the noun list holds many different words. An owner taken from people
            // is never in that list, so the first draw then stands.
            while (*owned == owner)
                owned = &pick(m_w.nouns);
            out += QStringLiteral("the ") + owner + QStringLiteral("'s ") + *owned;
            return;
        }
        // A fresh draw, independent of those above: 46 in 100 a bare noun, 26 with an adjective,
        // 12 "of the", 8 "every" with a person, 8 a person alone.
        const int r = m_rng.below(100);
        if (r < 46) {
            out += QStringLiteral("the ") + pick(m_w.nouns);
        } else if (r < 72) {
            out += QStringLiteral("the ") + pick(m_w.adjectives) + u' ' + pick(m_w.nouns);
        } else if (r < 84) {
            out += QStringLiteral("the ") + pick(m_w.nouns) + QStringLiteral(" of the ") +
                   pick(m_w.nouns);
        } else if (r < 92) {
            out += QStringLiteral("every ") + pick(m_w.adjectives) + u' ' + pick(m_w.people);
        } else {
            out += QStringLiteral("the ") + pick(m_w.people);
        }
    }

    // Appends one clause with no capital and no end mark, so that sentence() can chain several
    // with connectors and quoted() can put it between quotation marks. The shapes come up 35, 25,
    // 15, 10 and 15 times in 100.
    void clause(QString& out) {
        const int r = m_rng.below(100);
        if (r < 35) {
            nounPhrase(out);
            out += u' ' + pick(m_w.verbs) + u' ';
            nounPhrase(out);
            if (m_rng.percent(30)) {
                out += u' ' + pick(m_w.prepositions) + u' ';
                nounPhrase(out);
            }
        } else if (r < 60) {
            nounPhrase(out);
            out += u' ' + pick(m_w.intransitive) + u' ' + pick(m_w.prepositions) + u' ';
            nounPhrase(out);
        } else if (r < 75) {
            nounPhrase(out);
            out += u' ' + pick(m_w.adverbs) + u' ' + pick(m_w.verbs) + u' ';
            nounPhrase(out);
        } else if (r < 85) {
            out += QStringLiteral("whoever ") + pick(m_w.verbs) + u' ';
            nounPhrase(out);
            out += u' ' + pick(m_w.intransitive) + u' ' + pick(m_w.prepositions) + u' ';
            nounPhrase(out);
        } else {
            nounPhrase(out);
            out += u' ' + pick(m_w.intransitive) + u' ' + pick(m_w.adverbs);
        }
    }

    // Puts the speaker first or last with equal chance. In front, the speaker needs a capital and
    // the full stop goes inside the quotation marks; behind, a comma closes the speech and the
    // full stop ends the line.
    QString quoted() {
        QString speaker;
        if (m_style.accents && m_rng.percent(50))
            speaker = pick(m_w.names);
        else
            speaker = QStringLiteral("the ") + pick(m_w.people);
        QString said;
        clause(said);
        said = capitalised(said);
        if (m_rng.percent(50))
            return capitalised(speaker) + QStringLiteral(" said, \"") + said +
                   QStringLiteral(".\"");
        return u'"' + said + QStringLiteral(",\" said ") + speaker + u'.';
    }

    Rng& m_rng;
    Style m_style;
    const Words& m_w;
};

const QString CrLf = QStringLiteral("\r\n");
constexpr int ShortestBody = 150;
constexpr int LongestBody = 1500;
// The page view holds at most this many characters; the long sections are each past it.
constexpr int PageTextLimit = 31500;

enum class Kind { Front, Normal, Extended, Long };

// Makes four draws whatever they yield, so the text that follows starts at the same place in the
// stream for any style. Changing their order would give existing sections other traits.
Style styleFor(Rng& rng) {
    Style s;
    s.apostrophes = rng.percent(22);
    s.quotes = rng.percent(15);
    s.accents = rng.percent(10);
    s.lineBreak = rng.percent(25);
    return s;
}

// Writes sentences until the wanted number is there and the body has at least ShortestBody
// characters, so a section that drew one short sentence goes on past its count.
QString normalBody(Rng& rng, Style style, bool unity) {
    Writer writer(rng, style);
    const int r = rng.below(100);
    // The chances for one to six sentences are 4, 8, 18, 25, 23 and 22 in 100.
    const int wanted = r < 4 ? 1 : r < 12 ? 2 : r < 30 ? 3 : r < 55 ? 4 : r < 78 ? 5 : 6;
    // The theme sentence is written in its turn, so it always stays inside the length bounds.
    const int unityAt = unity ? rng.below(wanted) : -1;
    std::vector<QString> sentences;
    int length = 0;
    while (static_cast<int>(sentences.size()) < wanted || length < ShortestBody) {
        const int index = static_cast<int>(sentences.size());
        QString s = index == unityAt ? writer.unitySentence() : writer.sentence();
        // The sentence has to be written before its length is known, so one that doesn't fit is
        // thrown away and ends the body: at length 1400, a sentence of 120 would make 1521. The
        // test waits until the theme sentence is in (index past unityAt) and the minimum is met,
        // so neither can be lost. With unityAt at -1 the first condition holds from the start.
        if (index > unityAt && length + 1 + s.size() > LongestBody && length >= ShortestBody)
            break;
        length += static_cast<int>(s.size()) + (sentences.empty() ? 0 : 1);
        sentences.push_back(std::move(s));
    }
    // The draw runs from 0 to two less than the number of sentences, so a break falls between two
    // sentences and not after the last. Four sentences give 0, 1 or 2. A lone sentence is
    // excluded, as below(0) isn't allowed.
    const int breakAfter = style.lineBreak && sentences.size() > 1
                               ? rng.below(static_cast<int>(sentences.size()) - 1)
                               : -1;
    QString body;
    for (std::size_t i = 0; i < sentences.size(); ++i) {
        if (i > 0)
            body += static_cast<int>(i) - 1 == breakAfter ? CrLf : QStringLiteral(" ");
        body += sentences[i];
    }
    return body;
}

// Paragraphs of a few sentences each, separated by line breaks, up to at least minimum.
QString paragraphs(Rng& rng, Style style, int minimum) {
    Writer writer(rng, style);
    QString body;
    // The length is checked between paragraphs only. The last one is finished even when it passes
    // the minimum, so the result may be longer but not shorter.
    while (body.size() < minimum) {
        if (!body.isEmpty())
            body += CrLf;
        const int count = rng.between(4, 9);
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                body += u' ';
            body += writer.sentence();
        }
    }
    return body;
}

QString frontBody(int index, Rng& rng, Style style) {
    // Record 0 becomes a title of two lines and ignores the style. The other front records read
    // like ordinary sections but are never given the theme sentence.
    if (index == 0) {
        const Words& w = words();
        auto pickFrom = [&rng](const List& l) -> const QString& {
            return l[static_cast<std::size_t>(rng.below(static_cast<int>(l.size())))];
        };
        return QStringLiteral("Orvanel") + CrLf + QStringLiteral("Sayings on the ") +
               pickFrom(w.adjectives) + u' ' + pickFrom(w.nouns) + QStringLiteral(" and the ") +
               pickFrom(w.adjectives) + u' ' + pickFrom(w.nouns);
    }
    return normalBody(rng, style, false);
}

// Page advance from each record to the next: 0 same page, 1 next page, 2 one page skipped.
// The front matter shares page 1, each long section has a page to itself and runs over the
// next one, and so does each extended section; the rest of the 115 advances are spread evenly.
std::vector<int> layoutPages(int n, int front, int longStart, int longCount,
                             const std::vector<int>& extended, Rng& rng) {
    std::vector<int> pages(static_cast<std::size_t>(n), 1);
    if (n < 2)
        return pages;
    const int boundaries = n - 1;
    // advance[i] is the step from record i to record i + 1, and -1 marks one not yet decided.
    // There is one entry fewer than there are records.
    std::vector<int> advance(static_cast<std::size_t>(boundaries), -1);
    // Ignores boundaries outside the book, so the callers below needn't check for a section at the
    // very start or end.
    auto fix = [&](int boundary, int value) {
        if (boundary >= 0 && boundary < boundaries)
            advance[static_cast<std::size_t>(boundary)] = value;
    };
    // With three front records, boundaries 0 and 1 get 0 and boundary 2 gets 1: the three share
    // page 1 and the next record opens page 2.
    for (int i = 0; i + 1 < front; ++i)
        fix(i, 0);
    if (front > 0)
        fix(front - 1, 1);
    if (longCount > 0) {
        fix(longStart - 1, 1);
        for (int j = 0; j < longCount; ++j)
            fix(longStart + j, 2);
    }
    // Comes last and fills only undecided boundaries, so it can't overwrite a step set for the
    // front or the long sections.
    for (int e : extended)
        if (e >= 0 && e < boundaries && advance[static_cast<std::size_t>(e)] < 0)
            fix(e, 2);

    // For 900 records the fixed steps add up to 28: 1 after the front, 1 before the long sections,
    // 20 after them and 6 after the three extended ones. That leaves 87 advances for 882 free
    // boundaries.
    int fixedSum = 0;
    std::vector<int> free;
    for (int i = 0; i < boundaries; ++i) {
        if (advance[static_cast<std::size_t>(i)] < 0)
            free.push_back(i);
        else
            fixedSum += advance[static_cast<std::size_t>(i)];
    }
    const int remaining = std::max(0, (SampleBookPages - 1) - fixedSum);
    const int m = static_cast<int>(free.size());
    // Happens in tiny books. With two records the only boundary is fixed at 1, then takes the
    // other 114, and the second record lands on page 116.
    if (m == 0) {
        advance.back() += remaining;
    } else if (remaining <= m) {
        // Weighted even spread; jitter only where pages are far enough apart that no boundary
        // can take two advances (which would skip a page after an ordinary section).
        const bool jitter = m >= 3 * remaining;
        std::vector<std::int64_t> weight(static_cast<std::size_t>(m), 1);
        if (jitter)
            for (auto& w : weight)
                w = rng.between(2, 6);
        std::int64_t total = 0;
        for (auto w : weight)
            total += w;
        const std::int64_t r = remaining;
        // Gives r * c / total rounded to the nearest whole number. It is 0 at the start and
        // exactly r at the full total, so the differences taken below add up to remaining with
        // nothing lost to rounding. With r = 2 and four weights of 1 it reaches 1, 1, 2, 2, and
        // the steps are 1, 0, 1, 0.
        auto reached = [&](std::int64_t c) { return (2 * r * c + total) / (2 * total); };
        std::int64_t cumulative = 0;
        for (int k = 0; k < m; ++k) {
            const std::int64_t before = reached(cumulative);
            cumulative += weight[static_cast<std::size_t>(k)];
            advance[static_cast<std::size_t>(free[static_cast<std::size_t>(k)])] =
                static_cast<int>(reached(cumulative) - before);
        }
    } else {
        // More pages than boundaries: share them out and give the remainder to the first ones. For
        // 13 records, 114 advances over 9 boundaries make six steps of 13 and three of 12.
        for (int k = 0; k < m; ++k)
            advance[static_cast<std::size_t>(free[static_cast<std::size_t>(k)])] =
                remaining / m + (k < remaining % m ? 1 : 0);
    }
    for (int i = 0; i < boundaries; ++i)
        pages[static_cast<std::size_t>(i) + 1] =
            std::min(SampleBookPages,
                     pages[static_cast<std::size_t>(i)] + advance[static_cast<std::size_t>(i)]);
    return pages;
}

// First index of each label's run, plus n at the end: contiguous runs of uneven length.
std::vector<int> labelRuns(int n, int front, Rng& rng) {
    const int count = std::min(19, n - front);
    std::vector<int> starts{front};
    if (count <= 0)
        return starts;
    std::vector<std::int64_t> cumulative{0};
    for (int k = 0; k < count; ++k)
        cumulative.push_back(cumulative.back() + rng.between(6, 14));
    const std::int64_t span = n - front;
    for (int k = 1; k < count; ++k) {
        int start = front + static_cast<int>((cumulative[static_cast<std::size_t>(k)] * span +
                                              cumulative.back() / 2) /
                                             cumulative.back());
        // The first clamp gives the previous run at least one section; the second leaves one for
        // each run still to come. With 22 records and 3 in front, both meet at 3 + k and all 19
        // labels get a single section.
        start = std::max(start, starts.back() + 1);
        start = std::min(start, n - (count - k));
        starts.push_back(start);
    }
    starts.push_back(n);
    return starts;
}

} // namespace

std::vector<NewRecord> makeSampleBook(int sections) {
    const int n = std::clamp(sections, 1, MaxSampleSections);
    // One stream feeds the pages, then the label runs, then the unity places. Calling these in
    // another order would change the layout.
    Rng layout(LayoutSeed);

    const int front = std::min(3, n - 1);
    // Below 200 sections the count shrinks with the book: 60 sections have 3 long ones, fewer than
    // 20 have none. The long run starts at 55 percent of the book, clear of the extended places at
    // 20, 30, 40 and 80 percent.
    const int longCount = n >= 200 ? 10 : n / 20;
    const int longStart = n * 11 / 20;
    std::vector<int> extended;
    if (n >= 200)
        extended = {n / 5, n * 2 / 5, n * 4 / 5};
    else if (n >= 100)
        extended = {n * 3 / 10};

    std::vector<Kind> kinds(static_cast<std::size_t>(n), Kind::Normal);
    for (int i = 0; i < front; ++i)
        kinds[static_cast<std::size_t>(i)] = Kind::Front;
    for (int j = 0; j < longCount; ++j)
        kinds[static_cast<std::size_t>(longStart + j)] = Kind::Long;
    for (int e : extended)
        kinds[static_cast<std::size_t>(e)] = Kind::Extended;

    const std::vector<int> pages = layoutPages(n, front, longStart, longCount, extended, layout);
    const std::vector<int> runs = labelRuns(n, front, layout);

    // "unity" in about 40 sections per 900, spread over the ordinary ones.
    std::vector<int> ordinary;
    for (int i = 0; i < n; ++i)
        if (kinds[static_cast<std::size_t>(i)] == Kind::Normal)
            ordinary.push_back(i);
    const int ordinaryCount = static_cast<int>(ordinary.size());
    std::vector<bool> unity(static_cast<std::size_t>(n), false);
    // Rounds to the nearest whole number: 900 sections give 40, 12 give 1, and 11 or fewer give
    // none, in which case the loop doesn't run and nothing is divided by zero.
    const int unityCount = std::min(ordinaryCount, (40 * n + 450) / 900);
    for (int k = 0; k < unityCount; ++k) {
        // Each k picks within its own window, and windows don't overlap, so no section is chosen
        // twice. With 884 ordinary sections and 40 picks a window is 22 wide; k = 1 covers places
        // 22 to 43 and k = 2 starts at 44.
        const int window = std::max(1, ordinaryCount / unityCount);
        // In 64 bits: k times the count passes 2^31 on the largest books.
        const int at = std::min<qint64>(ordinaryCount - 1, qint64(k) * ordinaryCount / unityCount +
                                                               layout.below(window));
        unity[static_cast<std::size_t>(ordinary[static_cast<std::size_t>(at)])] = true;
    }
    // A handful of notes so the note pane has something to show.
    std::vector<bool> noted(static_cast<std::size_t>(n), false);
    const int noteCount = std::min(5, ordinaryCount / 20);
    // Takes the middle of equal parts of the ordinary sections, without a draw. For 884 of them
    // and five notes these are places 88, 265, 442, 618 and 795. Fewer than 20 ordinary sections
    // get no notes.
    for (int k = 0; k < noteCount; ++k)
        noted[static_cast<std::size_t>(
            ordinary[static_cast<std::size_t>((2 * k + 1) * ordinaryCount / (2 * noteCount))])] =
            true;

    std::vector<NewRecord> rows;
    rows.reserve(static_cast<std::size_t>(n));
    int label = 0;
    for (int i = 0; i < n; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Moves on when i reaches the start of the next run. Records come in ascending order, so
        // the label only goes forward, and the closing n in runs is never reached.
        while (label + 1 < static_cast<int>(runs.size()) &&
               i >= runs[static_cast<std::size_t>(label) + 1])
            ++label;
        NewRecord row;
        row.id = i + 1;
        row.page = pages[at];
        if (kinds[at] == Kind::Front)
            row.roman = i == 0 ? QVariant() : QVariant(QStringLiteral(""));
        else
            row.roman = QString::number(label + 1);

        // Style first, then the body, from the same generator. The section's kind doesn't affect
        // the style drawn.
        Rng rng = sectionRng(row.id);
        const Style style = styleFor(rng);
        switch (kinds[at]) {
        case Kind::Front:
            row.body = frontBody(i, rng, style);
            break;
        case Kind::Normal:
            row.body = normalBody(rng, style, unity[at]);
            break;
        case Kind::Extended:
            row.body = paragraphs(rng, style, rng.between(2500, 3500));
            break;
        case Kind::Long:
            // The minimum lies 600 to 4000 characters above the limit, and paragraphs() doesn't
            // return less, so these bodies are past PageTextLimit.
            row.body = paragraphs(rng, style, PageTextLimit + rng.between(600, 4000));
            break;
        }
        if (noted[at]) {
            // A salted stream of its own, so whether a section has a note makes no difference to
            // its body.
            Rng noteRng = sectionRng(row.id, 0x4E6F7465ull);
            row.note = Writer(noteRng, Style{}).note();
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Chapters and pages count down independently, so a page can turn in the middle of a chapter. Both
// draw from the same layout stream in the order in which they run out.
std::vector<NewRecord> makeShortBook() {
    constexpr std::uint64_t ShortSalt = 0x5665727365730000ull;
    Rng layout(LayoutSeed ^ ShortSalt);
    std::vector<NewRecord> rows;
    rows.reserve(ShortBookSections);
    int chapter = 1;
    int leftInChapter = layout.between(10, 50);
    int page = 1;
    int leftOnPage = layout.between(15, 25);
    for (int i = 0; i < ShortBookSections; ++i) {
        NewRecord row;
        row.id = i + 1;
        // Tests before it counts down. A first draw of 10 covers records 0 to 9, and record 10
        // opens chapter 2. That record already belongs to the new chapter, hence the - 1 on the
        // new draw; the page counter works the same way.
        if (leftInChapter-- == 0) {
            ++chapter;
            leftInChapter = layout.between(10, 50) - 1;
        }
        if (leftOnPage-- == 0) {
            ++page;
            leftOnPage = layout.between(15, 25) - 1;
        }
        row.page = page;
        row.roman = QString::number(chapter);

        Rng rng = sectionRng(row.id, ShortSalt);
        Style style = styleFor(rng);
        style.lineBreak = false;
        Writer writer(rng, style);
        // Sentences up to a length drawn around 130; one that would run far past it is left out
        // unless the section would otherwise stay short.
        const int wanted = rng.between(90, 170);
        QString body = rng.percent(4) ? writer.unitySentence() : writer.sentence();
        while (body.size() < wanted) {
            const QString next = writer.sentence();
            // With wanted at 100 and 85 characters written, a sentence of 60 would make 146, past
            // 140, so the body ends at 85. Below 80 characters the next sentence is taken whatever
            // its length.
            if (body.size() >= 80 && body.size() + 1 + next.size() > wanted + 40)
                break;
            body += u' ' + next;
        }
        row.body = body;
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace orv
