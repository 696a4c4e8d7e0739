#pragma once

#include "book/Criteria.h"
#include "book/Record.h"
#include "ui/FieldBinding.h"

#include <functional>
#include <memory>
#include <optional>
#include <QString>
#include <QVariant>
#include <vector>

namespace orv {

class BookDatabase;

// A remembered position in one record set; stale after the set is refreshed.
struct CursorBookmark {
    quint32 generation = 0;
    int position = -1;
    bool operator==(const CursorBookmark&) const = default;
};

// The record cursor of a data control: an in-memory record set in reading order over one book
// file, with the moves, finds and bookmarks the windows use. Every change of the current
// record (refresh, move, find — a missed find too — and bookmark assignment) runs the reposition
// notice before the call returns. Over the whole table of a book that holds only its opening
// sections yet, the set holds those sections; every move that looks past them, every find and
// readWholeBook() first wait for the rest of the book. A const call never reads the file and
// never changes the set: the records it gives live as long as the set, until the next call that
// is not const.
class RecordCursor {
public:
    RecordCursor();
    ~RecordCursor();
    // What the program shows while a call waits for the rest of the book (the hourglass): made
    // as the wait begins, dropped as it ends.
    static void setWaitShown(std::function<std::shared_ptr<void>()> show);
    RecordCursor(const RecordCursor&) = delete;
    RecordCursor& operator=(const RecordCursor&) = delete;

    void setDatabaseName(const QString& path);
    const QString& databaseName() const { return m_databaseName; }
    void setRecordSource(const QString& source) {
        m_recordSource = source;
        m_builtSource.reset();
    }
    // A selection whose test the program built itself; source is the statement it shows.
    void setRecordSource(const QString& source, const Criteria& where) {
        m_recordSource = source;
        m_builtSource = where;
    }
    const QString& recordSource() const { return m_recordSource; }
    // Back to the whole book; refresh() then reads it.
    void setWholeTable() { setRecordSource(wholeTable()); }
    bool isWholeTable() const { return orv::isWholeTable(m_recordSource); }

    // Opens the file if needed and rebuilds the record set from the record source, with the
    // cursor on its first record. Returns false with lastError() set when the file or the record
    // source cannot be read; the previous set then stays.
    bool refresh();

    bool isOpen() const { return m_book != nullptr; }
    bool eof() const;
    bool bof() const;
    bool noMatch() const { return m_noMatch; }
    // The records in the set read so far: all of the record source once isWholeSet().
    int recordCount() const { return static_cast<int>(m_rows.size()); }
    // Whether the set holds all the records of its source, and not only the opening sections.
    bool isWholeSet() const { return m_fromFirst && m_toLast; }
    // Reads the rest of the book into the set now, if it is not there yet, waiting under the
    // hourglass for the reading under way. False with lastError() set when the file could not
    // be read. The cursor stays on its section; its position may change (from an opening on a
    // later section), and bookmarks taken before still hold.
    bool readWholeBook();
    // Makes the set hold the record offset places from the current one (before it when
    // negative), when the book has it: reads the rest of the book if the set ends before it.
    bool readToward(int offset);
    // Moves to the section with this ID if the set read so far holds it, reading nothing;
    // otherwise false, and the cursor stays.
    bool moveToId(qint64 id);
    // Whether the set read so far holds the section with this ID.
    bool holdsId(qint64 id) const;
    int position() const { return m_position; }
    // The text of the book the set is built over, and the set as indices of its records, in
    // reading order: what a list of the set's sections scans.
    std::shared_ptr<const BookText> text() const { return m_store; }
    const std::vector<int>& rows() const { return m_rows; }
    const Record* current() const { return recordAt(m_position); }
    const Record* recordAt(int position) const;
    QVariant field(const QString& name) const; // Null as a null QVariant
    const QString& lastError() const { return m_lastError; }
    // The latest move or find was refused because a changed note could not be written.
    bool lastMoveRefused() const { return m_refused; }

    CursorBookmark bookmark() const { return {m_generation, m_position}; }
    bool setBookmark(const CursorBookmark& mark);

    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool movePrevious();

    // Finds set NoMatch; a miss leaves the cursor where it was. Return false when the criterion
    // is not valid (lastError() describes it) or the move was refused.
    bool findFirst(const QString& criteria);
    bool findLast(const QString& criteria);
    bool findNext(const QString& criteria);
    bool findPrevious(const QString& criteria);
    // The same with a criterion built by the program.
    bool findFirst(const Criteria& criteria);
    bool findLast(const Criteria& criteria);
    bool findNext(const Criteria& criteria);
    bool findPrevious(const Criteria& criteria);

    void setRepositionHandler(std::function<void()> handler) {
        m_onReposition = std::move(handler);
    }
    void bindNote(FieldBinding* binding);
    // Called with the reason whenever a changed note cannot be written.
    void setWriteFailureHandler(std::function<void(const QString&)> handler) {
        m_onWriteFailure = std::move(handler);
    }
    // Writes a changed bound note now. False (after the failure handler ran) when it failed; the
    // note then stays changed and is tried again on the next move.
    bool savePending();
    bool hasPendingNote() const;
    // The section ID and the text of a changed bound note not stored yet.
    std::optional<std::pair<qint64, QString>> pendingNote() const;
    // The latest failed write found a note another program wrote meanwhile: the pane now holds
    // both texts, and the next write stores them.
    bool lastWriteKeptBoth() const { return m_keptBoth; }
    // The line the pane shows between the reader's text and another program's note.
    static QString otherNoteLine();

    // While a hold lasts, moves store a pending note as always but leave the bound note pane as
    // it is; when the last hold ends, the pane shows the note of the record the cursor then
    // stands on. A walk over several records (the page view's) so lays the note out once, for
    // the section it ends on, and not for every section it passes.
    class BindingHold {
    public:
        explicit BindingHold(RecordCursor& cursor) : m_cursor(cursor) { ++m_cursor.m_holds; }
        ~BindingHold();
        BindingHold(const BindingHold&) = delete;
        BindingHold& operator=(const BindingHold&) = delete;

    private:
        RecordCursor& m_cursor;
    };

    std::shared_ptr<BookDatabase> book() const { return m_book; }

private:
    enum class Direction { Forward, Backward };
    bool find(const QString& criteria, int start, Direction direction);
    bool find(const Criteria& criteria, int start, Direction direction);
    bool moveTo(int position);
    // The book may hold a new store: the rest of the book was read, or another cursor had the
    // table read again (another program had changed the file). The set is built anew from the
    // book as it is, on the section it stood on: the one whose note is bound, if there is one.
    void followBook();
    void buildRows();
    void showBound();
    void notify();

    QString m_databaseName;
    QString m_recordSource = wholeTable();
    std::shared_ptr<BookDatabase> m_book;
    // The store the rows index into: the records a const call gives stay valid while it is held.
    std::shared_ptr<const BookText> m_store;
    std::vector<int> m_rows;
    // The set begins with the book's first section, and ends with its last.
    bool m_fromFirst = true;
    bool m_toLast = true;
    std::optional<Criteria> m_where; // the selection the rows were built from
    // Changed by followBook() too, which keeps the cursor on its section.
    int m_position = -1;
    quint32 m_generation = 0;
    // An opening on a later section took its place in the whole book: a bookmark of that
    // generation names the position so far further on.
    std::optional<quint32> m_shiftedGeneration;
    int m_shift = 0;
    bool m_noMatch = false;
    bool m_refused = false;
    QString m_lastError;
    QString m_lastCriteriaText;
    std::optional<Criteria> m_lastCriteria;
    std::optional<Criteria> m_builtSource;
    FieldBinding* m_note = nullptr;
    std::optional<qint64> m_boundId; // the section whose note the binding shows
    // The note the binding showed, as the file held it: a write replaces only that note.
    QByteArray m_shownNote;
    bool m_shownNoteNull = true;
    bool m_keptBoth = false;
    int m_holds = 0;         // BindingHolds in force
    bool m_heldMove = false; // the cursor left its record under a hold
    std::function<void()> m_onReposition;
    std::function<void(const QString&)> m_onWriteFailure;
};

} // namespace orv
