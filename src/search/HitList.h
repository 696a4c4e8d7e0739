#pragma once

#include "book/Record.h"

#include <QString>
#include <utility>
#include <vector>

namespace orv {

// What the find box asks for: its text without leading and trailing blanks, with one blank
// either side in Whole Word, as a find press makes it; empty when only blanks are left.
QString findNeedle(const QString& typed, bool wholeWord);

// One section that holds the text: its record's place in the book's text, the byte offset of
// its first hit in the folded body, and how many times it holds the text.
using SectionHits = BookText::BodyHits;

// Every section of a book that holds a text, case ignored as the finds ignore it, in reading
// order, with the count of its hits. Hits are counted as the find goes from hit to hit on a
// page: each from the last character of the one before it on.
class HitList {
public:
    HitList() = default;
    // needle is what findNeedle() gives. With rows (the record indices of a query's set, in
    // reading order), only the sections among them. The text is scanned in parts stretches side
    // by side; 0 takes one for a small book and one a processor (up to eight) for a large one.
    static HitList build(const BookText& text, const QString& needle,
                         const std::vector<int>* rows = nullptr, int parts = 0);

    int size() const { return static_cast<int>(m_sections.size()); }
    bool isEmpty() const { return m_sections.empty(); }
    const SectionHits& operator[](int i) const { return m_sections[size_t(i)]; }
    qint64 hits() const { return m_hits; }
    // The needle as folded UTF-8, whose hits the list holds.
    const QByteArray& foldedNeedle() const { return m_needle; }
    // Bytes held by the list, for the benchmarks.
    qsizetype bytesHeld() const {
        return qsizetype(m_sections.capacity() * sizeof(SectionHits)) + m_needle.capacity();
    }

private:
    std::vector<SectionHits> m_sections;
    QByteArray m_needle;
    qint64 m_hits = 0;
};

// The first hit of a section in its context: about around characters either side, line breaks
// shown as one blank each.
struct HitContext {
    QString before;
    QString hit;
    QString after;
    // Where the hit begins in the section's text (UTF-16, CR LF counted as two), as the page
    // text box counts when the section begins the page.
    int at = -1;
};
HitContext hitContext(const Record& record, const SectionHits& hits, const QByteArray& foldedNeedle,
                      int around = 40);

// "123 sections hold “grace” (456 times)", with the text as typed without its blanks.
QString resultsCaption(int sections, qint64 hits, const QString& needle);

// Every place where text holds needle, case ignored, as (start, length): each looked for from the
// last character of the one before it on, as the find goes on from a hit on a page.
std::vector<std::pair<int, int>> placesInText(const QString& text, const QString& needle);

// A background for the marks on a page that keeps the page's text readable: the page's
// background moved a third of the way to its text colour (colours as 24-bit values, red low).
qint32 markColorValue(qint32 foreColor, qint32 backColor);

} // namespace orv
