/*
 * Searches the section bodies for a text with case folded away and prepares what the reader sees
 * of the hits. findNeedle() shapes the typed text, and build() folds it, scans the records and
 * keeps the hits per section in reading order. From such an entry hitContext() cuts the words
 * around a section's first hit, while placesInText() finds the places anew in a text of its own.
 */
#include "search/HitList.h"

#include "book/Blanks.h"
#include "book/Fold.h"

#include <algorithm>
#include <thread>

namespace orv {

namespace {

// Books of more text than this are scanned on several threads at once.
constexpr qsizetype LargeText = qsizetype(16) << 20;

// Bytes of the form 10xxxxxx continue a UTF-8 character; any other byte begins one.
bool isContinuation(char c) {
    return (uchar(c) & 0xC0) == 0x80;
}

// The bytes of the last character of a UTF-8 text.
qsizetype lastCharBytes(QByteArrayView text) {
    qsizetype k = text.size() - 1;
    while (k > 0 && isContinuation(text[k]))
        --k;
    return text.size() - k;
}

// UTF-16 units of a UTF-8 text, counted without decoding it.
int utf16Length(QByteArrayView text) {
    // A character of four bytes (first byte 0xF0 or above) takes a surrogate pair in a QString:
    // "aé" and an emoji are 7 bytes and give 1 + 1 + 2 = 4 units.
    int units = 0;
    for (const char c : text)
        units += isContinuation(c) ? 0 : uchar(c) >= 0xF0 ? 2 : 1;
    return units;
}

// A line break (CR LF, CR or LF) shows as one blank in a row of the list.
QString oneLine(QString text) {
    // The pair goes first, or CR LF would leave two blanks.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

QString findNeedle(const QString& typed, bool wholeWord) {
    const QString text = trimBlanks(typed);
    // Tested before the bounds are added, so a blank box never becomes a search for two blanks.
    if (text.isEmpty())
        return {};
    return wholeWord ? QLatin1Char(' ') + text + QLatin1Char(' ') : text;
}

HitList HitList::build(const BookText& text, const QString& needle, const std::vector<int>* rows,
                       int parts) {
    HitList list;
    list.m_needle = foldCaseUtf8(needle.toUtf8());
    // Blanks take the place of whole-word bounds, so they stay; the text to find is not empty.
    if (list.m_needle.isEmpty())
        return list;
    std::vector<SectionHits>& sections = list.m_sections;
    const qsizetype overlap = lastCharBytes(list.m_needle);
    const auto& records = text.records();
    const int count = static_cast<int>(records.size());
    // A large book is scanned in stretches of about the same bytes side by side, each on a
    // thread of its own; their lists follow one another in reading order.
    if (parts <= 0)
        parts =
            text.textSize() < LargeText
                ? 1
                : static_cast<int>(std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, 8));
    // No more parts than records, and one part even for an empty book, so that found[0] and
    // bounds[1] exist.
    parts = std::clamp(parts, 1, std::max(count, 1));
    std::vector<int> bounds{0};
    for (int k = 1; k < parts; ++k) {
        // Each bound is the first record whose body begins at or after an even share of the text.
        // With bodies at 0, 10, 60 and 90 in 100 bytes and 4 parts, the marks 25, 50 and 75 give
        // the bounds 0, 2, 2, 3, 4; a long section can thus leave a stretch empty.
        const qsizetype at = text.textSize() / parts * k;
        bounds.push_back(static_cast<int>(
            std::lower_bound(records.begin(), records.end(), at,
                             [](const Record& r, qsizetype value) { return r.bodyAt < value; }) -
            records.begin()));
    }
    bounds.push_back(count);
    std::vector<std::vector<SectionHits>> found(static_cast<size_t>(parts));
    {
        // Each thread fills only its own element of `found`, which has its full size beforehand;
        // this thread takes the first stretch, and all are joined before anything is read.
        std::vector<std::thread> threads;
        for (int k = 1; k < parts; ++k)
            threads.emplace_back([&, k] {
                found[size_t(k)] =
                    text.bodyHits(list.m_needle, overlap, bounds[size_t(k)], bounds[size_t(k) + 1]);
            });
        found[0] = text.bodyHits(list.m_needle, overlap, bounds[0], bounds[1]);
        for (std::thread& t : threads)
            t.join();
    }
    if (parts == 1) {
        sections = std::move(found[0]);
    } else {
        size_t total = 0;
        for (const auto& part : found)
            total += part.size();
        sections.reserve(total);
        for (const auto& part : found)
            sections.insert(sections.end(), part.begin(), part.end());
    }
    // `rows` must ascend, as `row` only moves forward along with the sections. Rows 2, 5, 9 and
    // hits in 1, 5, 7 keep just 5. Null, or as many rows as records, means no filter.
    if (rows && rows->size() != text.records().size()) {
        auto row = rows->begin();
        const auto kept =
            std::remove_if(sections.begin(), sections.end(), [&](const SectionHits& s) {
                row = std::lower_bound(row, rows->end(), s.record);
                return row == rows->end() || *row != s.record;
            });
        sections.erase(kept, sections.end());
    }
    // Summed after the filter, so the total covers the kept sections alone.
    for (const SectionHits& s : sections)
        list.m_hits += s.count;
    return list;
}

HitContext hitContext(const Record& record, const SectionHits& hits, const QByteArray& foldedNeedle,
                      int around) {
    HitContext context;
    if (record.bodyFolding != Folding::Other) {
        // The folded body lies byte for byte where the body does.
        const QByteArrayView body = record.body();
        // The clamp keeps the slices below inside the body.
        const qsizetype at = std::clamp<qsizetype>(hits.firstAt, 0, body.size());
        const qsizetype end = std::min(body.size(), at + foldedNeedle.size());
        // Both ends move by whole characters, `around` of them at most, so that no cut falls
        // inside a UTF-8 sequence.
        qsizetype from = at;
        for (int n = 0; from > 0 && n < around; ++n)
            while (--from > 0 && isContinuation(body[from])) {
            }
        qsizetype to = end;
        for (int n = 0; to < body.size() && n < around; ++n)
            while (++to < body.size() && isContinuation(body[to])) {
            }
        context.before = QString::fromUtf8(body.sliced(from, at - from));
        context.hit = QString::fromUtf8(body.sliced(at, end - at));
        context.after = QString::fromUtf8(body.sliced(end, to - end));
        // Bytes become a QString position here: a hit after "é" is at byte 2 but at unit 1.
        context.at = utf16Length(body.first(at));
    } else {
        // A body that folds otherwise is found again in its text, where the page finds it.
        const QString text = record.bodyText();
        const QString needle = QString::fromUtf8(foldedNeedle);
        const QString folded = foldCase(text);
        // A place in the folded text holds for the original only if folding kept the length;
        // otherwise the original is searched with case ignored.
        qsizetype at = folded.size() == text.size() ? folded.indexOf(needle) : -1;
        qsizetype length = needle.size();
        if (at < 0)
            at = text.indexOf(needle, 0, Qt::CaseInsensitive);
        // Without a hit the context shows the opening of the body, with nothing before it.
        if (at < 0)
            at = length = 0;
        const qsizetype from = std::max<qsizetype>(0, at - around);
        context.before = text.mid(from, at - from);
        context.hit = text.mid(at, length);
        context.after = text.mid(at + length, around);
        context.at = static_cast<int>(at);
    }
    // Done last, since `at` counts in the body with its line breaks as they are.
    context.before = oneLine(context.before);
    context.hit = oneLine(context.hit);
    context.after = oneLine(context.after);
    return context;
}

QString resultsCaption(int sections, qint64 hits, const QString& needle) {
    const QString sectionsText = sections == 1
                                     ? QStringLiteral("1 section holds")
                                     : QString::number(sections) + QStringLiteral(" sections hold");
    const QString times =
        hits == 1 ? QStringLiteral("1 time") : QString::number(hits) + QStringLiteral(" times");
    // Trimming drops the blanks of a whole-word needle, giving for example: 2 sections hold “time”
    // (5 times).
    return sectionsText + QStringLiteral(" \u201c") + trimBlanks(needle) +
           QStringLiteral("\u201d (") + times + QLatin1Char(')');
}

std::vector<std::pair<int, int>> placesInText(const QString& text, const QString& needle) {
    std::vector<std::pair<int, int>> places;
    const int length = static_cast<int>(needle.size());
    if (length == 0)
        return places;
    // The next search begins on the last character of this hit, so " a " is found in " a a " at 0
    // and 2. The step is at least 1, or a needle of one character would be found at the same place
    // for ever.
    for (qsizetype at = 0; (at = text.indexOf(needle, at, Qt::CaseInsensitive)) >= 0;
         at += std::max(1, length - 1))
        places.emplace_back(static_cast<int>(at), length);
    return places;
}

qint32 markColorValue(qint32 foreColor, qint32 backColor) {
    qint32 value = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int fore = (foreColor >> shift) & 0xFF;
        const int back = (backColor >> shift) & 0xFF;
        // One third of the way from back to fore in each 8-bit channel: fore 0 on back 255 gives
        // 170. The result lies between the two, so nothing spills into the next channel.
        value |= (back + (fore - back) / 3) << shift;
    }
    return value;
}

} // namespace orv
