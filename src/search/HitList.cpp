#include "search/HitList.h"

#include "book/Blanks.h"
#include "book/Fold.h"

#include <algorithm>

namespace orv {

namespace {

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
    int units = 0;
    for (const char c : text)
        units += isContinuation(c) ? 0 : uchar(c) >= 0xF0 ? 2 : 1;
    return units;
}

// A line break (CR LF, CR or LF) shows as one blank in a row of the list.
QString oneLine(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

QString findNeedle(const QString& typed, bool wholeWord) {
    const QString text = trimBlanks(typed);
    if (text.isEmpty())
        return {};
    return wholeWord ? QLatin1Char(' ') + text + QLatin1Char(' ') : text;
}

HitList HitList::build(const BookText& text, const QString& needle, const std::vector<int>* rows) {
    HitList list;
    list.m_needle = foldCaseUtf8(needle.toUtf8());
    // Blanks take the place of whole-word bounds, so they stay; the text to find is not empty.
    if (list.m_needle.isEmpty())
        return list;
    std::vector<SectionHits>& sections = list.m_sections;
    text.forEachBodyHit(list.m_needle, lastCharBytes(list.m_needle), [&](int index, qsizetype at) {
        if (!sections.empty() && sections.back().record == index)
            ++sections.back().count;
        else
            sections.push_back({index, qint32(at), 1});
    });
    // The bodies with a folded copy came first: both runs are in reading order.
    const auto byRecord = [](const SectionHits& a, const SectionHits& b) {
        return a.record < b.record;
    };
    const auto firstOther = std::is_sorted_until(sections.begin(), sections.end(), byRecord);
    std::inplace_merge(sections.begin(), firstOther, sections.end(), byRecord);
    if (rows && rows->size() != text.records().size()) {
        auto row = rows->begin();
        const auto kept =
            std::remove_if(sections.begin(), sections.end(), [&](const SectionHits& s) {
                row = std::lower_bound(row, rows->end(), s.record);
                return row == rows->end() || *row != s.record;
            });
        sections.erase(kept, sections.end());
    }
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
        const qsizetype at = std::clamp<qsizetype>(hits.firstAt, 0, body.size());
        const qsizetype end = std::min(body.size(), at + foldedNeedle.size());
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
        context.at = utf16Length(body.first(at));
    } else {
        // A body that folds otherwise is found again in its text, where the page finds it.
        const QString text = record.bodyText();
        const QString needle = QString::fromUtf8(foldedNeedle);
        const QString folded = foldCase(text);
        qsizetype at = folded.size() == text.size() ? folded.indexOf(needle) : -1;
        qsizetype length = needle.size();
        if (at < 0)
            at = text.indexOf(needle, 0, Qt::CaseInsensitive);
        if (at < 0)
            at = length = 0;
        const qsizetype from = std::max<qsizetype>(0, at - around);
        context.before = text.mid(from, at - from);
        context.hit = text.mid(at, length);
        context.after = text.mid(at + length, around);
        context.at = static_cast<int>(at);
    }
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
    return sectionsText + QStringLiteral(" \u201c") + trimBlanks(needle) +
           QStringLiteral("\u201d (") + times + QLatin1Char(')');
}

std::vector<std::pair<int, int>> placesInText(const QString& text, const QString& needle) {
    std::vector<std::pair<int, int>> places;
    const int length = static_cast<int>(needle.size());
    if (length == 0)
        return places;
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
        value |= (back + (fore - back) / 3) << shift;
    }
    return value;
}

} // namespace orv
