#pragma once

#include "book/Fold.h"

#include <functional>
#include <optional>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <vector>

namespace orv {

class BookText;

// One section of the book as it lies in tblMain. Null and empty are different values.
// The texts live in the BookText the record came from, kept as UTF-8 as the file holds them (a
// page view shows a few sections at a time, and most text of a book takes a byte a character
// that way); the record holds where they lie. A record is valid while its BookText is.
struct Record {
    const BookText* store = nullptr;
    qint64 id = 0; // SQLite's whole numbers are 64-bit; a narrower type would mix up sections
    qint64 bodyAt = 0;
    qint32 bodyLength = 0;
    int page = 0;
    quint32 labelIndex = 0; // the label's place in the BookText's labels
    quint32 noteIndex = 0;  // the note's place in the BookText's notes, when it has one
    quint32 foldIndex = 0;  // the body's folded copy in the BookText, when it folds otherwise
    Folding bodyFolding = Folding::Itself;
    bool bodyNull = false;
    bool noteNull = true;
    bool romanNull = true;

    // The texts as UTF-8; Null reads as empty.
    QByteArrayView body() const;
    QByteArrayView note() const;
    QByteArrayView romanUtf8() const;
    // The body case-folded (UTF-8): the text itself, the copy the BookText keeps of a body that
    // folds otherwise, or the body lowered into scratch.
    QByteArrayView bodyFolded(QByteArray& scratch) const;
    // Case-folded copies (UTF-8), so that LIKE tests do not fold the text again on every find.
    QByteArrayView noteFolded() const;
    QByteArrayView romanFolded() const;

    QString bodyText() const { return QString::fromUtf8(body()); }
    QString noteText() const { return QString::fromUtf8(note()); }
    QString roman() const { return QString::fromUtf8(romanUtf8()); }
};

// The texts of a book's records in one place: the bodies in one buffer in reading order, so that
// a find is one scan over it, and beside them folded copies of the few bodies that do not fold as
// ASCII does; labels and notes, with their folded copies, in a smaller pair after which a note
// written later is appended, leaving the bodies where they lie. Records are appended in reading
// order.
class BookText {
public:
    BookText() = default;
    BookText(const BookText&) = delete;
    BookText& operator=(const BookText&) = delete;

    const std::vector<Record>& records() const { return m_records; }

    // Appends a record with these texts (std::nullopt for Null) and returns it.
    const Record& add(qint64 id, int page, const std::optional<QByteArray>& body,
                      const std::optional<QByteArray>& note, const std::optional<QString>& roman);
    // The same for a record whose ID and page are set: texts as UTF-8, with their Null marks.
    // Consecutive records with the same label share its text.
    void add(Record record, QByteArrayView body, bool bodyNull, QByteArrayView note, bool noteNull,
             const QString& roman, bool romanNull);

    // Sets the note of the record at index: the text is appended, the old one stays unused.
    void setNote(size_t index, QByteArrayView note);
    // Makes the note of the record at index Null.
    void clearNote(size_t index) { m_records[index].noteNull = true; }

    // Where the appending stands, to go back to when a reading fails halfway.
    struct Mark {
        size_t records = 0, folds = 0, labels = 0, notes = 0;
        qsizetype text = 0, folded = 0, otherText = 0, otherFolded = 0;
        QString lastLabel;
    };
    Mark mark() const;
    void rollback(const Mark& mark);
    // Makes room for about this many more records and bytes of text, so that the buffers do not
    // move as they grow: each move would leave the old copy's memory behind in the heap.
    void reserve(size_t records, qsizetype textBytes);
    // Gives back the room kept for growing.
    void squeeze();

    // A body's place in the text: the index of a record and the byte offset in its folded body.
    struct BodyHit {
        int index = -1;
        qsizetype offset = 0;
    };
    // The first place at or after the record at index from where the folded body of a record
    // holds foldedNeedle (folded UTF-8, not empty). A match never runs from one record into the
    // next. Null when none does.
    std::optional<BodyHit> findInBodies(QByteArrayView foldedNeedle, int from) const;
    // Whether the folded body of the record at index holds foldedNeedle (not empty).
    bool bodyHolds(int index, QByteArrayView foldedNeedle) const;
    // Calls each with the index of every record whose folded body holds foldedNeedle (not
    // empty), once a record, in one scan of the bodies: right as it is found, while its text is
    // still in the processor's cache.
    void forEachBodyHolding(QByteArrayView foldedNeedle,
                            const std::function<void(int)>& each) const;
    // A record whose folded body holds a text: its index, the byte offset of the first place in
    // its folded body, and the number of places.
    struct BodyHits {
        qint32 record = 0;
        qint32 firstAt = 0;
        quint32 count = 0;
    };
    // Every record from index from up to to whose folded body holds foldedNeedle (not empty), in
    // reading order. After a place the search goes on foldedNeedle's size less overlap bytes
    // further (at least one), so that places may share their last overlap bytes.
    std::vector<BodyHits> bodyHits(QByteArrayView foldedNeedle, qsizetype overlap, int from,
                                   int to) const;

    // Bytes of text held, written notes included.
    qsizetype textSize() const { return m_text.size() + m_otherText.size(); }
    // Bytes held for texts and records, for the benchmarks.
    qsizetype bytesHeld() const;

    // Ends each body and each folded copy: a byte no UTF-8 holds, so that no folded needle
    // matches across it.
    static constexpr char Separator = '\xff';

private:
    friend struct Record;
    struct Span {
        qint64 at = 0;
        qint64 foldedAt = 0;
        qint32 length = 0;
        qint32 foldedLength = 0;
    };
    // Appends text to into and its folding to folded.
    static Span append(QByteArrayView text, QByteArray& into, QByteArray& folded);

    // A folded copy of a body, in reading order.
    struct Fold {
        qint64 at = 0;
        qint32 length = 0;
        quint32 record = 0;
    };
    // The record whose body holds the byte at this offset of the bodies, at or after the record
    // at index from.
    int recordAtText(qsizetype offset, int from) const;
    // The first folded copy of the records from index from up to to that holds needle.
    std::optional<BodyHit> findInFolds(QByteArrayView needle, int from, int to) const;

    std::vector<Record> m_records;
    QByteArray m_text;        // the bodies as UTF-8, in reading order, each followed by Separator
    QByteArray m_folded;      // the folded copies, each followed by Separator
    QByteArray m_otherText;   // the labels and notes, notes written at the end
    QByteArray m_otherFolded; // the folded labels and notes
    std::vector<Fold> m_folds;
    std::vector<Span> m_labels;
    std::vector<Span> m_notes;
    QString m_lastLabel;
};

inline QByteArrayView Record::body() const {
    return QByteArrayView(store->m_text.constData() + bodyAt, bodyLength);
}

inline QByteArrayView Record::bodyFolded(QByteArray& scratch) const {
    switch (bodyFolding) {
    case Folding::Itself:
        break;
    case Folding::AsAscii:
        scratch.resize(bodyLength);
        lowerAscii(body(), scratch.data());
        return scratch;
    case Folding::Other: {
        const BookText::Fold& f = store->m_folds[foldIndex];
        return QByteArrayView(store->m_folded.constData() + f.at, f.length);
    }
    }
    return body();
}

inline QByteArrayView Record::note() const {
    if (noteNull)
        return {};
    const BookText::Span& s = store->m_notes[noteIndex];
    return QByteArrayView(store->m_otherText.constData() + s.at, s.length);
}

inline QByteArrayView Record::noteFolded() const {
    if (noteNull)
        return {};
    const BookText::Span& s = store->m_notes[noteIndex];
    return QByteArrayView(store->m_otherFolded.constData() + s.foldedAt, s.foldedLength);
}

inline QByteArrayView Record::romanUtf8() const {
    const BookText::Span& s = store->m_labels[labelIndex];
    return QByteArrayView(store->m_otherText.constData() + s.at, s.length);
}

inline QByteArrayView Record::romanFolded() const {
    const BookText::Span& s = store->m_labels[labelIndex];
    return QByteArrayView(store->m_otherFolded.constData() + s.foldedAt, s.foldedLength);
}

// A row as written into a new book file (fixtures, the sample-book tool).
struct NewRecord {
    qint64 id = 0;
    QVariant body; // null QVariant writes Null
    QVariant note;
    int page = 0;
    QVariant roman;
};

enum class FieldId { ID, Body, Note, Page, Roman };

} // namespace orv
