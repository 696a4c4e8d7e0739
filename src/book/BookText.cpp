#include "book/Fold.h"
#include "book/Record.h"

#include <algorithm>
#include <cstring>
#include <limits>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef __linux__
#include <sys/mman.h>
#endif

namespace orv {

static_assert(sizeof(Record) <= 64, "a record holds where its texts lie, not the texts");

namespace {

// Lengths are those of SQLite values, which stay below 2 GB; a longer one cannot be a section.
qint32 lengthOf(qsizetype size) {
    Q_ASSERT(size <= std::numeric_limits<qint32>::max());
    return static_cast<qint32>(size);
}

} // namespace

BookText::Span BookText::append(QByteArrayView text, QByteArray& into, QByteArray& folded) {
    Span span;
    span.at = into.size();
    span.length = lengthOf(text.size());
    into.append(text);
    span.foldedAt = folded.size();
    appendFoldedUtf8(folded, text);
    span.foldedLength = lengthOf(folded.size() - span.foldedAt);
    return span;
}

void BookText::add(Record record, QByteArrayView body, bool bodyNull, QByteArrayView note,
                   bool noteNull, const QString& roman, bool romanNull) {
    record.store = this;
    record.bodyNull = bodyNull;
    record.bodyAt = m_text.size();
    record.bodyLength = lengthOf(body.size());
    m_text.append(body);
    m_text.append(Separator);
    // Most bodies fold as ASCII does, and a find folds those as it reads them: only the others
    // keep a folded copy.
    const qsizetype foldedAt = m_folded.size();
    record.bodyFolding = appendFoldingIfOther(m_folded, body);
    if (record.bodyFolding == Folding::Other) {
        record.foldIndex = static_cast<quint32>(m_folds.size());
        m_folds.push_back({foldedAt, lengthOf(m_folded.size() - foldedAt),
                           static_cast<quint32>(m_records.size())});
        m_folded.append(Separator);
    }

    record.noteNull = noteNull;
    if (!noteNull) {
        record.noteIndex = static_cast<quint32>(m_notes.size());
        m_notes.push_back(append(note, m_otherText, m_otherFolded));
    }

    // Sections in a row mostly share their label: they share its text too.
    if (m_labels.empty() || roman != m_lastLabel) {
        m_lastLabel = roman;
        m_labels.push_back(append(roman.toUtf8(), m_otherText, m_otherFolded));
    }
    record.labelIndex = static_cast<quint32>(m_labels.size() - 1);
    record.romanNull = romanNull;
    m_records.push_back(record);
}

const Record& BookText::add(qint64 id, int page, const std::optional<QByteArray>& body,
                            const std::optional<QByteArray>& note,
                            const std::optional<QString>& roman) {
    Record record;
    record.id = id;
    record.page = page;
    add(record, body ? QByteArrayView(*body) : QByteArrayView(), !body,
        note ? QByteArrayView(*note) : QByteArrayView(), !note, roman.value_or(QString()), !roman);
    return m_records.back();
}

void BookText::setNote(size_t index, QByteArrayView note) {
    Record& record = m_records[index];
    if (record.noteNull) {
        record.noteIndex = static_cast<quint32>(m_notes.size());
        m_notes.push_back(append(note, m_otherText, m_otherFolded));
        record.noteNull = false;
    } else {
        m_notes[record.noteIndex] = append(note, m_otherText, m_otherFolded);
    }
}

BookText::Mark BookText::mark() const {
    Mark mark;
    mark.records = m_records.size();
    mark.folds = m_folds.size();
    mark.labels = m_labels.size();
    mark.notes = m_notes.size();
    mark.text = m_text.size();
    mark.folded = m_folded.size();
    mark.otherText = m_otherText.size();
    mark.otherFolded = m_otherFolded.size();
    mark.lastLabel = m_lastLabel;
    return mark;
}

void BookText::rollback(const Mark& mark) {
    m_records.resize(mark.records);
    m_folds.resize(mark.folds);
    m_labels.resize(mark.labels);
    m_notes.resize(mark.notes);
    m_text.truncate(mark.text);
    m_folded.truncate(mark.folded);
    m_otherText.truncate(mark.otherText);
    m_otherFolded.truncate(mark.otherFolded);
    m_lastLabel = mark.lastLabel;
}

void BookText::reserve(size_t records, qsizetype textBytes) {
    m_records.reserve(m_records.size() + records);
    m_text.reserve(m_text.size() + textBytes + qsizetype(records));
#ifdef __linux__
    // The bodies are written once, front to back: in large pages the kernel is asked for room
    // a few hundred times rather than once every 4 kB.
    constexpr quintptr Large = 2 * 1024 * 1024;
    const auto begin = (quintptr(m_text.constData()) + Large - 1) & ~(Large - 1);
    const auto end = (quintptr(m_text.constData()) + quintptr(m_text.capacity())) & ~(Large - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

namespace {

// A vector gives back its room only by moving to a smaller copy, which holds both at once for a
// moment: worth it only when the room is a good part of it.
template <typename T> void squeezeVector(std::vector<T>& items) {
    if (items.capacity() - items.size() > items.size() / 8)
        items.shrink_to_fit();
}

} // namespace

void BookText::squeeze() {
    squeezeVector(m_records);
    squeezeVector(m_folds);
    squeezeVector(m_labels);
    m_text.squeeze();
    m_folded.squeeze();
    m_otherText.squeeze();
    m_otherFolded.squeeze();
}

int BookText::recordAtText(qsizetype offset, int from) const {
    // The last record whose body starts at or before the offset. It mostly lies a few records
    // past from: steps that double from there bound it before the halving search.
    const auto before = [](qsizetype value, const Record& r) { return value < r.bodyAt; };
    const size_t count = m_records.size();
    size_t low = size_t(std::max(from, 0));
    size_t step = 1;
    while (low + step < count && m_records[low + step].bodyAt <= offset) {
        low += step;
        step *= 2;
    }
    const auto end = m_records.begin() + qsizetype(std::min(count, low + step));
    const auto it = std::upper_bound(m_records.begin() + qsizetype(low), end, offset, before);
    return static_cast<int>(it - m_records.begin()) - 1;
}

namespace {

// How often a byte stands in running text, roughly, from 0 (seldom) up: the search below tests
// the needle's two rarest bytes first, so that few places go on to the full comparison.
struct Commonness {
    unsigned char of[256] = {};
    constexpr Commonness() {
        constexpr char Letters[] = "zqxjkvbpygfwmucldrhsnioate"; // English, rarest first
        for (int c = 0; c < 256; ++c)
            of[c] = 10;
        for (int k = 0; k < 26; ++k)
            of[static_cast<unsigned char>(Letters[k])] = static_cast<unsigned char>(30 + k);
        of[','] = of['.'] = 25;
        of[' '] = of['\n'] = of['\r'] = of['\t'] = 60;
    }
};

int commonness(unsigned char c) {
    static constexpr Commonness table;
    return table.of[c];
}

// A needle looked for in text with its ASCII capitals lowered; a needle is folded, so that it
// holds no capital, and it holds no Separator. Made once for many searches.
class LoweredNeedle {
public:
    explicit LoweredNeedle(QByteArrayView needle)
        : n(reinterpret_cast<const unsigned char*>(needle.data())), size(needle.size()) {
        // The two rarest bytes of the needle, the earlier first.
        p = 0;
        q = size - 1;
        if (size > 2) {
            const auto rarer = [&](qsizetype a, qsizetype b) {
                return commonness(n[a]) < commonness(n[b]);
            };
            for (qsizetype k = 1; k < size; ++k)
                if (rarer(k, p))
                    p = k;
            q = p == 0 ? 1 : 0;
            for (qsizetype k = 0; k < size; ++k)
                if (k != p && rarer(k, q))
                    q = k;
            if (q < p)
                std::swap(p, q);
        }
        bp = n[p];
        bq = n[q];
        mp = maskOf(bp);
        mq = maskOf(bq);
    }

    // The first place in [from, end) where text holds the needle; -1 when none does.
    qsizetype find(const char* text, qsizetype from, qsizetype end) const {
        if (end - from < size)
            return -1;
        const auto* t = reinterpret_cast<const unsigned char*>(text);
        qsizetype i = from;
        const qsizetype lastStart = end - size; // the last place a match can start
#ifdef __SSE2__
        // Sixteen places at a time: those whose two chosen bytes match go on to the whole needle.
        const __m128i vp = _mm_set1_epi8(char(bp)), vq = _mm_set1_epi8(char(bq));
        const __m128i vmp = _mm_set1_epi8(char(mp)), vmq = _mm_set1_epi8(char(mq));
        for (; i + 15 <= lastStart; i += 16) {
            const __m128i a =
                _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i + p)), vmp);
            const __m128i b =
                _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i + q)), vmq);
            unsigned bits = unsigned(
                _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, vp), _mm_cmpeq_epi8(b, vq))));
            while (bits) {
                const qsizetype at = i + qsizetype(__builtin_ctz(bits));
                if (matchesAt(t + at))
                    return at;
                bits &= bits - 1;
            }
        }
#endif
        for (; i <= lastStart; ++i)
            if ((t[i + p] | mp) == bp && (t[i + q] | mq) == bq && matchesAt(t + i))
                return i;
        return -1;
    }

private:
    // Each byte of the needle is matched by itself and, where it is a small letter, by its
    // capital too: byte | mask == needle byte, with mask 0x20 for letters and 0 otherwise.
    static unsigned char maskOf(unsigned char c) {
        return unsigned(c) - 'a' < 26u ? 0x20 : 0;
    }
    bool matchesAt(const unsigned char* at) const {
        for (qsizetype k = 0; k < size; ++k)
            if ((at[k] | maskOf(n[k])) != n[k])
                return false;
        return true;
    }

    const unsigned char* n;
    qsizetype size;
    qsizetype p = 0, q = 0;
    unsigned char bp = 0, bq = 0, mp = 0, mq = 0;
};

qsizetype findLowered(const char* text, qsizetype from, qsizetype end, QByteArrayView needle) {
    return LoweredNeedle(needle).find(text, from, end);
}

} // namespace

std::optional<BookText::BodyHit> BookText::findInFolds(QByteArrayView needle, int from,
                                                       int to) const {
    const auto byRecord = [](const Fold& f, quint32 record) { return f.record < record; };
    const auto first = std::lower_bound(m_folds.begin(), m_folds.end(), quint32(from), byRecord);
    const auto last = std::lower_bound(first, m_folds.end(), quint32(to), byRecord);
    if (first == last)
        return std::nullopt;
    const qsizetype end = last == m_folds.end() ? m_folded.size() : last->at;
    const qsizetype at = findBytes(QByteArrayView(m_folded).first(end), needle, first->at);
    if (at < 0)
        return std::nullopt;
    // The needle holds no separator, so the match lies inside one copy.
    const auto in = std::upper_bound(first, last, at,
                                     [](qsizetype value, const Fold& f) { return value < f.at; }) -
                    1;
    return BodyHit{static_cast<int>(in->record), at - in->at};
}

bool BookText::bodyHolds(int index, QByteArrayView needle) const {
    const Record& record = m_records[size_t(index)];
    if (record.bodyFolding == Folding::Other) {
        const Fold& fold = m_folds[record.foldIndex];
        return findBytes(QByteArrayView(m_folded).first(fold.at + fold.length), needle, fold.at) >=
               0;
    }
    return findLowered(m_text.constData(), record.bodyAt, record.bodyAt + record.bodyLength,
                       needle) >= 0;
}

void BookText::forEachBodyHolding(QByteArrayView needle,
                                  const std::function<void(int)>& each) const {
    if (needle.isEmpty())
        return;
    // The bodies with a folded copy are looked at there only, as a find does.
    size_t fold = 0;
    for (qsizetype at = 0; !m_folds.empty() && (at = findBytes(m_folded, needle, at)) >= 0;) {
        while (fold + 1 < m_folds.size() && m_folds[fold + 1].at <= at)
            ++fold;
        const Fold& f = m_folds[fold];
        each(int(f.record));
        at = f.at + f.length + 1;
    }
    int index = 0;
    for (qsizetype at = 0;
         (at = findLowered(m_text.constData(), at, m_text.size(), needle)) >= 0;) {
        index = recordAtText(at, index);
        const Record& record = m_records[size_t(index)];
        if (record.bodyFolding != Folding::Other)
            each(index);
        at = record.bodyAt + record.bodyLength + 1;
    }
}

std::vector<BookText::BodyHits> BookText::bodyHits(QByteArrayView needle, qsizetype overlap,
                                                   int from, int to) const {
    std::vector<BodyHits> hits;
    const int count = static_cast<int>(m_records.size());
    from = std::clamp(from, 0, count);
    to = std::clamp(to, from, count);
    if (needle.isEmpty() || from == to)
        return hits;
    const qsizetype step = std::max<qsizetype>(1, needle.size() - overlap);
    const auto add = [&hits](int index, qsizetype at) {
        if (!hits.empty() && hits.back().record == index)
            ++hits.back().count;
        else
            hits.push_back({index, qint32(at), 1});
    };
    // The bodies with a folded copy are looked at there only, as a find does.
    const auto byRecord = [](const Fold& f, quint32 record) { return f.record < record; };
    const auto first = std::lower_bound(m_folds.begin(), m_folds.end(), quint32(from), byRecord);
    const auto last = std::lower_bound(first, m_folds.end(), quint32(to), byRecord);
    if (first != last) {
        const QByteArrayView folded =
            QByteArrayView(m_folded).first(last == m_folds.end() ? m_folded.size() : last->at);
        auto fold = first;
        for (qsizetype at = first->at; (at = findBytes(folded, needle, at)) >= 0; at += step) {
            while (fold + 1 != last && (fold + 1)->at <= at)
                ++fold;
            add(int(fold->record), at - fold->at);
        }
    }
    const auto copies = static_cast<qsizetype>(hits.size());
    const LoweredNeedle lowered(needle);
    const qsizetype end = to == count ? m_text.size() : m_records[size_t(to)].bodyAt;
    int index = from;
    for (qsizetype at = m_records[size_t(from)].bodyAt;
         (at = lowered.find(m_text.constData(), at, end)) >= 0;) {
        index = recordAtText(at, index);
        const Record& record = m_records[size_t(index)];
        if (record.bodyFolding == Folding::Other) {
            at = record.bodyAt + record.bodyLength + 1;
            continue;
        }
        // The rest of the body is counted on its own: the next place mostly lies in it.
        const qsizetype bodyEnd = record.bodyAt + record.bodyLength;
        BodyHits hit{index, qint32(at - record.bodyAt), 1};
        for (at += step; (at = lowered.find(m_text.constData(), at, bodyEnd)) >= 0; at += step)
            ++hit.count;
        hits.push_back(hit);
        at = bodyEnd + 1;
    }
    std::inplace_merge(hits.begin(), hits.begin() + copies, hits.end(),
                       [](const BodyHits& a, const BodyHits& b) { return a.record < b.record; });
    return hits;
}

std::optional<BookText::BodyHit> BookText::findInBodies(QByteArrayView needle, int from) const {
    const int count = static_cast<int>(m_records.size());
    if (needle.isEmpty() || from < 0 || from >= count)
        return std::nullopt;
    // The records are looked at in stretches that double in length, so that a hit near costs
    // little and a hit far away no more than twice a single scan: in each the bodies with a
    // folded copy first, then the others up to the first of those found.
    qsizetype stretch = 4096;
    for (int first = from; first < count; stretch *= 2) {
        const qsizetype start = m_records[size_t(first)].bodyAt;
        const int last =
            start + stretch >= m_text.size() ? count : recordAtText(start + stretch, first) + 1;
        const std::optional<BodyHit> inFolds =
            m_folds.empty() ? std::nullopt : findInFolds(needle, first, last);
        qsizetype end = last == count ? m_text.size() : m_records[size_t(last)].bodyAt;
        if (inFolds)
            end = m_records[size_t(inFolds->index)].bodyAt;
        // A body with a copy is looked at there only, where offsets are those of the folding.
        // (Whatever its text holds, its folding holds too, so that the copies' scan has found
        // it first; this is the guard should a text ever fold otherwise.)
        for (qsizetype at = start; at < end;) {
            at = findLowered(m_text.constData(), at, end, needle);
            if (at < 0)
                break;
            const int index = recordAtText(at, first);
            const Record& record = m_records[size_t(index)];
            if (record.bodyFolding != Folding::Other)
                return BodyHit{index, at - record.bodyAt};
            at = record.bodyAt + record.bodyLength + 1;
        }
        if (inFolds)
            return inFolds;
        first = last;
    }
    return std::nullopt;
}

qsizetype BookText::bytesHeld() const {
    return m_text.capacity() + m_folded.capacity() + m_otherText.capacity() +
           m_otherFolded.capacity() + qsizetype(m_records.capacity() * sizeof(Record)) +
           qsizetype((m_labels.capacity() + m_notes.capacity()) * sizeof(Span)) +
           qsizetype(m_folds.capacity() * sizeof(Fold));
}

} // namespace orv
