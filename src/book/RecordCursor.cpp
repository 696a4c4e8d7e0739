#include "book/RecordCursor.h"

#include "book/BookDatabase.h"

#include <algorithm>

namespace orv {

namespace {

std::function<std::shared_ptr<void>()>& waitShown() {
    static std::function<std::shared_ptr<void>()> show;
    return show;
}

// Shown for as long as the result is held.
std::shared_ptr<void> showWait() {
    return waitShown() ? waitShown()() : nullptr;
}

} // namespace

void RecordCursor::setWaitShown(std::function<std::shared_ptr<void>()> show) {
    waitShown() = std::move(show);
}

RecordCursor::RecordCursor() = default;
RecordCursor::~RecordCursor() = default;

void RecordCursor::setDatabaseName(const QString& path) {
    if (path == m_databaseName)
        return;
    m_databaseName = path;
    // A note of the book left behind is never written into the next one.
    m_boundId.reset();
    m_keptBoth = false;
    m_book.reset();
    m_store.reset();
    m_rows.clear();
    m_fromFirst = true;
    m_toLast = true;
    m_position = -1;
    ++m_generation;
}

bool RecordCursor::eof() const {
    return m_rows.empty() || m_position >= static_cast<int>(m_rows.size());
}

bool RecordCursor::bof() const {
    return m_rows.empty() || m_position < 0;
}

void RecordCursor::buildRows() {
    m_store = m_book->store();
    const auto& records = m_store->records();
    std::vector<int> rows;
    const std::vector<std::vector<QByteArrayView>> runs =
        m_where ? m_where->bodyNeedleRuns() : std::vector<std::vector<QByteArrayView>>();
    if (!runs.empty()) {
        // Each run is one scan over all the bodies for its first text, from each hit on
        // to the next record; a record found is tested for the run's other texts alone.
        const int count = static_cast<int>(records.size());
        std::vector<bool> selected(records.size(), false);
        const BookText& text = *m_store;
        for (const auto& run : runs) {
            text.forEachBodyHolding(run.front(), [&](int i) {
                // The other texts are looked for in the body where it lies, folded as it is read.
                if (!selected[size_t(i)])
                    selected[size_t(i)] =
                        std::all_of(run.begin() + 1, run.end(), [&](QByteArrayView needle) {
                            return text.bodyHolds(i, needle);
                        });
            });
        }
        for (int i = 0; i < count; ++i)
            if (selected[size_t(i)])
                rows.push_back(i);
    } else {
        rows.reserve(records.size());
        for (size_t i = 0; i < records.size(); ++i)
            if (!m_where || m_where->matches(records[i]))
                rows.push_back(static_cast<int>(i));
    }
    m_rows = std::move(rows);
    m_fromFirst = m_book->startsAtFirst();
    m_toLast = m_book->endsAtLast();
}

void RecordCursor::followBook() {
    if (!m_book || m_book->store() == m_store)
        return;
    QString error;
    // A selection looks at every section.
    if (m_where && !m_book->isComplete()) {
        const auto waiting = showWait();
        if (!m_book->complete(error))
            m_lastError = error;
    }
    // The old store stays until the new set is placed, to compare the two.
    const std::shared_ptr<const BookText> old = m_store;
    const bool opening = !m_where && !isWholeSet() && old && !old->records().empty();
    const Record* stood = current();
    // The section to stay on: the one whose note is bound, else the current one.
    const bool staying = m_boundId || stood;
    const qint64 stay = m_boundId ? *m_boundId : stood ? stood->id : 0;
    buildRows();
    const auto& records = m_store->records();
    if (opening) {
        // The opening read so far is now a run of the whole book: positions move on by the
        // number of sections before it, and the cursor stays where it was.
        const auto& before = old->records();
        const auto at =
            std::lower_bound(records.begin(), records.end(), before.front().id,
                             [](const Record& r, qint64 value) { return r.id < value; });
        const size_t k = size_t(at - records.begin());
        bool same = k + before.size() <= records.size();
        for (size_t i = 0; same && i < before.size(); ++i)
            same = records[k + i].id == before[i].id;
        if (same) {
            if (m_position >= 0)
                m_position += static_cast<int>(k);
            if (k > 0) {
                m_shiftedGeneration = m_generation;
                m_shift = static_cast<int>(k);
                ++m_generation;
            }
            return;
        }
    }
    const auto positionOfStay = [this, stay] {
        const auto& now = m_store->records();
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (now[static_cast<size_t>(m_rows[i])].id == stay)
                return static_cast<int>(i);
        return -1;
    };
    int position = staying ? positionOfStay() : -1;
    if (staying && position < 0 && !isWholeSet()) {
        // The table was read again from its first sections, and the section lies past them.
        const auto waiting = showWait();
        if (m_book->complete(error)) {
            buildRows();
            position = positionOfStay();
        } else {
            m_lastError = error;
        }
    }
    if (position < 0)
        position = std::min(m_position, static_cast<int>(m_rows.size()) - 1);
    m_position = position;
    ++m_generation; // positions taken before name other sections now
}

bool RecordCursor::readWholeBook() {
    followBook();
    if (!m_book || isWholeSet())
        return true;
    QString error;
    bool read = false;
    {
        const auto waiting = showWait();
        read = m_book->complete(error);
    }
    if (!read) {
        m_lastError = error;
        return false;
    }
    followBook();
    return true;
}

bool RecordCursor::readToward(int offset) {
    followBook();
    const qint64 target = qint64(m_position) + offset;
    if ((target < 0 && !m_fromFirst) || (target >= qint64(m_rows.size()) && !m_toLast))
        return readWholeBook();
    return true;
}

bool RecordCursor::moveToId(qint64 id) {
    m_refused = false;
    followBook();
    if (!m_store)
        return false;
    const auto& records = m_store->records();
    const auto row = std::lower_bound(m_rows.begin(), m_rows.end(), id, [&](int r, qint64 value) {
        return records[static_cast<size_t>(r)].id < value;
    });
    if (row == m_rows.end() || records[static_cast<size_t>(*row)].id != id)
        return false;
    return moveTo(static_cast<int>(row - m_rows.begin()));
}

bool RecordCursor::holdsId(qint64 id) const {
    if (!m_store)
        return false;
    const auto& records = m_store->records();
    const auto row = std::lower_bound(m_rows.begin(), m_rows.end(), id, [&](int r, qint64 value) {
        return records[static_cast<size_t>(r)].id < value;
    });
    return row != m_rows.end() && records[static_cast<size_t>(*row)].id == id;
}

const Record* RecordCursor::recordAt(int position) const {
    if (!m_store || position < 0 || position >= static_cast<int>(m_rows.size()))
        return nullptr;
    return &m_store->records()[static_cast<size_t>(m_rows[static_cast<size_t>(position)])];
}

QVariant RecordCursor::field(const QString& name) const {
    const Record* r = current();
    const auto id = fieldByName(name);
    // An unknown name and a missing current record give the same null QVariant as a field that is
    // Null.
    if (!r || !id)
        return {};
    switch (*id) {
    case FieldId::ID:
        return r->id;
    case FieldId::Page:
        return r->page;
    case FieldId::Body:
        return r->bodyNull ? QVariant() : QVariant(r->bodyText());
    case FieldId::Note:
        return r->noteNull ? QVariant() : QVariant(r->noteText());
    case FieldId::Roman:
        return r->romanNull ? QVariant() : QVariant(r->roman());
    }
    return {};
}

void RecordCursor::bindNote(FieldBinding* binding) {
    m_note = binding;
    showBound();
}

bool RecordCursor::hasPendingNote() const {
    // Without a bound ID the text belongs to no section, so there is nothing to store.
    return m_note && m_note->isChanged() && m_book && m_boundId;
}

std::optional<std::pair<qint64, QString>> RecordCursor::pendingNote() const {
    if (!hasPendingNote())
        return std::nullopt;
    return std::make_pair(*m_boundId, m_note->boundText());
}

QString RecordCursor::otherNoteLine() {
    return QStringLiteral("----- The note another program wrote into the book meanwhile: -----");
}

bool RecordCursor::savePending() {
    m_keptBoth = false;
    if (!hasPendingNote())
        return true;
    QString text = m_note->boundText();
    // A note is never stored empty: an emptied note is kept as one blank.
    if (text.isEmpty())
        text = QStringLiteral(" ");
    QString error;
    // The note belongs to the section the pane showed it for, found by its ID: the snapshot may
    // have been read again meanwhile.
    for (int attempt = 0; attempt < 2 && error.isEmpty(); ++attempt) {
        const int index = m_book->indexOfId(*m_boundId);
        if (index < 0) {
            error = QStringLiteral("The section %1 is no longer in the book.").arg(*m_boundId);
            break;
        }
        const BookDatabase::NoteWrite write{index, text, m_shownNote, m_shownNoteNull};
        switch (m_book->storeNotes({write}, error)) {
        case BookDatabase::WriteStatus::Written:
            m_shownNote = text.toUtf8();
            m_shownNoteNull = false;
            m_note->clearChanged();
            return true;
        case BookDatabase::WriteStatus::NoteChanged: {
            const Record& r = m_book->records()[static_cast<size_t>(index)];
            m_shownNote = r.note().toByteArray();
            m_shownNoteNull = r.noteNull;
            const QString other = r.noteNull ? QString() : r.noteText();
            // The other program wrote the very text typed here: nothing is left to store.
            if (other == text) {
                m_note->clearChanged();
                return true;
            }
            // A note emptied elsewhere holds nothing to keep: the reader's is written at once.
            if (other.trimmed().isEmpty() && attempt == 0) {
                error.clear();
                continue;
            }
            m_note->showUnsaved(text + QStringLiteral("\r\n\r\n") + otherNoteLine() +
                                QStringLiteral("\r\n") + other);
            m_keptBoth = true;
            error = QStringLiteral("Another program wrote a note for this section while you "
                                   "were writing yours. Both are kept in the note pane: your "
                                   "text first, then, below the line \"%1\", the note the "
                                   "other program wrote. Change the note as you want it kept.")
                        .arg(otherNoteLine());
            break;
        }
        case BookDatabase::WriteStatus::BookChanged:
            // Every cursor over the book rebuilds its set; this one stays on the section.
            followBook();
            break;
        case BookDatabase::WriteStatus::Failed:
            break;
        }
    }
    m_lastError = error;
    if (m_onWriteFailure)
        m_onWriteFailure(error);
    return false;
}

RecordCursor::BindingHold::~BindingHold() {
    // The count must drop before showBound() runs, or that call would only record another held
    // move. With nested holds the last one to end updates the pane.
    if (--m_cursor.m_holds == 0 && m_cursor.m_heldMove) {
        m_cursor.m_heldMove = false;
        m_cursor.showBound();
    }
}

void RecordCursor::showBound() {
    if (!m_note)
        return;
    if (m_holds > 0) {
        m_heldMove = true;
        return;
    }
    const Record* r = current();
    m_boundId = r ? std::optional<qint64>(r->id) : std::nullopt;
    m_shownNoteNull = !r || r->noteNull;
    m_shownNote = m_shownNoteNull ? QByteArray() : r->note().toByteArray();
    m_note->showValue(r && !r->noteNull ? r->noteText() : QString());
}

void RecordCursor::notify() {
    if (m_onReposition)
        m_onReposition();
}

// Accepts -1 and the row count too, the places before the first and after the last record, where
// no record is current.
bool RecordCursor::moveTo(int position) {
    m_refused = false;
    followBook();
    const bool leaving = position != m_position;
    // The note is stored before the position changes, so a refusal leaves the cursor in place and
    // runs no notice.
    if (leaving && !savePending()) {
        m_refused = true;
        return false;
    }
    m_position = position;
    m_noMatch = false;
    // Staying on the record keeps what the reader typed; it is written when the cursor leaves.
    if (leaving)
        showBound();
    // Comes last because the handler may move the cursor itself and must find position, NoMatch
    // and pane already settled.
    notify();
    return true;
}

bool RecordCursor::refresh() {
    m_refused = false;
    if (m_databaseName.isEmpty()) {
        m_lastError = QStringLiteral("No database file is set.");
        return false;
    }
    QString error;
    std::optional<RecordSource> source;
    if (m_builtSource)
        source = RecordSource{m_builtSource};
    else
        source = RecordSource::parse(m_recordSource, error);
    if (!source) {
        m_lastError = error;
        return false;
    }
    if (!savePending()) {
        m_refused = true;
        return false;
    }
    std::shared_ptr<BookDatabase> book = m_book;
    if (!book) {
        book = BookDatabase::open(m_databaseName, error);
        if (!book) {
            m_lastError = error;
            return false;
        }
    }
    // An instance shared with another cursor may have been read before another copy of the
    // program wrote to the file.
    if (!book->reloadIfChanged(error)) {
        m_lastError = error;
        return false;
    }
    // A selection looks at every section; the whole table starts from those read so far.
    if (source->where && !book->isComplete()) {
        const auto waiting = showWait();
        if (!book->complete(error)) {
            m_lastError = error;
            return false;
        }
    }
    m_book = std::move(book);
    m_where = std::move(source->where);
    buildRows();
    ++m_generation;
    m_position = m_rows.empty() ? -1 : 0;
    m_noMatch = false;
    showBound();
    notify();
    return true;
}

bool RecordCursor::setBookmark(const CursorBookmark& given) {
    followBook();
    CursorBookmark mark = given;
    if (m_shiftedGeneration && mark.generation == *m_shiftedGeneration &&
        m_generation == *m_shiftedGeneration + 1)
        mark = {m_generation, mark.position + m_shift};
    if (mark.generation != m_generation || !recordAt(mark.position)) {
        m_lastError = QStringLiteral("Not a valid bookmark.");
        return false;
    }
    return moveTo(mark.position);
}

bool RecordCursor::moveFirst() {
    followBook();
    if (!m_fromFirst)
        readWholeBook();
    return !m_rows.empty() && moveTo(0);
}

bool RecordCursor::moveLast() {
    readWholeBook();
    return !m_rows.empty() && moveTo(static_cast<int>(m_rows.size()) - 1);
}

bool RecordCursor::moveNext() {
    // A read that fails leaves the set as it was: the move then ends past its last record.
    readToward(1);
    if (eof()) {
        m_lastError = QStringLiteral("No current record.");
        return false;
    }
    return moveTo(m_position + 1);
}

bool RecordCursor::movePrevious() {
    readToward(-1);
    if (bof()) {
        m_lastError = QStringLiteral("No current record.");
        return false;
    }
    return moveTo(m_position - 1);
}

// Every find looks at the whole book: the rest is read first, and the start is taken from the
// set as it then is.
bool RecordCursor::findFirst(const QString& criteria) {
    readWholeBook();
    return find(criteria, 0, Direction::Forward);
}

bool RecordCursor::findLast(const QString& criteria) {
    readWholeBook();
    return find(criteria, recordCount() - 1, Direction::Backward);
}

bool RecordCursor::findNext(const QString& criteria) {
    readWholeBook();
    return find(criteria, bof() ? 0 : m_position + 1, Direction::Forward);
}

bool RecordCursor::findPrevious(const QString& criteria) {
    readWholeBook();
    return find(criteria, eof() ? recordCount() - 1 : m_position - 1, Direction::Backward);
}

bool RecordCursor::findFirst(const Criteria& criteria) {
    readWholeBook();
    return find(criteria, 0, Direction::Forward);
}

bool RecordCursor::findLast(const Criteria& criteria) {
    readWholeBook();
    return find(criteria, recordCount() - 1, Direction::Backward);
}

bool RecordCursor::findNext(const Criteria& criteria) {
    readWholeBook();
    return find(criteria, bof() ? 0 : m_position + 1, Direction::Forward);
}

bool RecordCursor::findPrevious(const Criteria& criteria) {
    readWholeBook();
    return find(criteria, eof() ? recordCount() - 1 : m_position - 1, Direction::Backward);
}

bool RecordCursor::find(const QString& criteria, int start, Direction direction) {
    m_refused = false;
    // The last parsed criterion is kept, so repeating a find with the same text skips the parsing.
    if (!m_lastCriteria || criteria != m_lastCriteriaText) {
        QString error;
        m_lastCriteria = Criteria::parse(criteria, error);
        if (!m_lastCriteria) {
            m_lastCriteriaText.clear();
            m_lastError = error;
            return false;
        }
        m_lastCriteriaText = criteria;
    }
    return find(*m_lastCriteria, start, direction);
}

bool RecordCursor::find(const Criteria& test, int start, Direction direction) {
    m_refused = false;
    if (!m_book) {
        m_lastError = QStringLiteral("The record set is not open.");
        return false;
    }
    const int count = recordCount();
    const auto& records = m_store->records();
    int hit = -1;
    const QByteArrayView needle = test.bodyNeedle();
    if (direction == Direction::Forward && !needle.isEmpty()) {
        // One scan over all the bodies from the first row on; a hit in a record outside
        // the set goes on from the set's next row.
        const BookText& text = *m_store;
        for (int i = std::max(start, 0); i < count;) {
            const auto found = text.findInBodies(needle, m_rows[static_cast<size_t>(i)]);
            if (!found)
                break;
            const auto row = std::lower_bound(m_rows.begin() + i, m_rows.end(), found->index);
            if (row == m_rows.end())
                break;
            i = static_cast<int>(row - m_rows.begin());
            if (*row == found->index) {
                hit = i;
                break;
            }
        }
    } else {
        // A section at a time; a body text is searched in each body where it lies.
        const BookText& text = *m_store;
        const auto matches = [&](int i) {
            const int index = m_rows[static_cast<size_t>(i)];
            return needle.isEmpty() ? test.matches(records[static_cast<size_t>(index)])
                                    : text.bodyHolds(index, needle);
        };
        if (direction == Direction::Forward) {
            for (int i = std::max(start, 0); i < count && hit < 0; ++i)
                hit = matches(i) ? i : -1;
        } else {
            for (int i = std::min(start, count - 1); i >= 0 && hit < 0; --i)
                hit = matches(i) ? i : -1;
        }
    }
    if (hit < 0) {
        m_noMatch = true;
        notify();
        // The page view walks the cursor inside the notice; the caller still sees the miss.
        m_noMatch = true;
        return true;
    }
    if (!moveTo(hit))
        return false;
    return true;
}

} // namespace orv
