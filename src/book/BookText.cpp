#include "book/Fold.h"
#include "book/Record.h"

#include <algorithm>
#include <cstring>
#include <limits>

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
    const Span span = append(body, m_text, m_folded);
    m_folded.append(Separator);
    record.bodyAt = span.at;
    record.bodyLength = span.length;
    record.bodyFoldedAt = span.foldedAt;
    record.bodyFoldedLength = span.foldedLength;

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
    m_text.reserve(m_text.size() + textBytes);
    m_folded.reserve(m_folded.size() + textBytes + qsizetype(records));
}

void BookText::squeeze() {
    m_records.shrink_to_fit();
    m_labels.shrink_to_fit();
    m_text.squeeze();
    m_folded.squeeze();
    m_otherText.squeeze();
    m_otherFolded.squeeze();
}

int BookText::recordAtFolded(qsizetype offset) const {
    // The last record whose folded body starts at or before the offset.
    const auto it =
        std::upper_bound(m_records.begin(), m_records.end(), offset,
                         [](qsizetype value, const Record& r) { return value < r.bodyFoldedAt; });
    return static_cast<int>(it - m_records.begin()) - 1;
}

std::optional<BookText::BodyHit> BookText::findInBodies(QByteArrayView needle, int from) const {
    if (needle.isEmpty() || from < 0 || from >= static_cast<int>(m_records.size()))
        return std::nullopt;
    const qsizetype start = m_records[static_cast<size_t>(from)].bodyFoldedAt;
#ifdef __GLIBC__
    // The C library's memmem is the fastest search here by far.
    const char* begin = m_folded.constData();
    const void* found = memmem(begin + start, size_t(m_folded.size() - start), needle.data(),
                               size_t(needle.size()));
    const qsizetype at = found ? static_cast<const char*>(found) - begin : -1;
#else
    const qsizetype at = QByteArrayView(m_folded).indexOf(needle, start);
#endif
    if (at < 0)
        return std::nullopt;
    // The needle holds no separator, so the match lies inside one body.
    Q_ASSERT(!std::memchr(m_folded.constData() + at, Separator, size_t(needle.size())));
    const int index = recordAtFolded(at);
    return BodyHit{index, at - m_records[static_cast<size_t>(index)].bodyFoldedAt};
}

qsizetype BookText::bytesHeld() const {
    return m_text.capacity() + m_folded.capacity() + m_otherText.capacity() +
           m_otherFolded.capacity() + qsizetype(m_records.capacity() * sizeof(Record)) +
           qsizetype((m_labels.capacity() + m_notes.capacity()) * sizeof(Span));
}

} // namespace orv
