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
// sections yet, the set grows by the rest of the book as soon as anything looks past them.
class RecordCursor {
public:
    RecordCursor();
    ~RecordCursor();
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
    int recordCount() const {
        wholeSet();
        return static_cast<int>(m_rows.size());
    }
    // Reads the rest of the book into the set now, if it is not there yet. False with
    // lastError() set when the file could not be read.
    bool readWholeBook() { return wholeSet(); }
    int position() const { return m_position; }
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
    // The set reaches past the opening sections, reading the rest of the book when needed.
    bool wholeSet() const;
    void reach(int position) const {
        followBook();
        if (m_openingOnly && position >= static_cast<int>(m_rows.size()))
            wholeSet();
    }
    // Another cursor on the same book may have had the table read again (another program had
    // changed the file): the indexes held here then point into the new table. The set is built
    // anew from the book as it is, on the section whose note is bound, if there is one.
    void followBook() const;
    void buildRows() const;
    void showBound();
    void notify();

    QString m_databaseName;
    QString m_recordSource = wholeTable();
    std::shared_ptr<BookDatabase> m_book;
    // Indexes into the book's records; over the whole table they grow when the book does.
    mutable std::vector<int> m_rows;
    mutable bool m_openingOnly = false; // the whole table, while the book holds its opening
    std::optional<Criteria> m_where;    // the selection the rows were built from
    mutable quint64 m_readingsSeen = 0; // the book's readings the rows were built from
    // Changed by followBook() too, which keeps the cursor on its section.
    mutable int m_position = -1;
    mutable quint32 m_generation = 0;
    bool m_noMatch = false;
    bool m_refused = false;
    mutable QString m_lastError;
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
