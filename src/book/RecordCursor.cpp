#include "book/RecordCursor.h"

#include "book/BookDatabase.h"

#include <algorithm>

namespace orv {

RecordCursor::RecordCursor() = default;
RecordCursor::~RecordCursor() = default;

void RecordCursor::setDatabaseName(const QString& path) {
    if (path == m_databaseName)
        return;
    m_databaseName = path;
    m_book.reset();
    m_rows.clear();
    m_openingOnly = false;
    m_position = -1;
    ++m_generation;
}

bool RecordCursor::eof() const {
    reach(m_position);
    return m_rows.empty() || m_position >= static_cast<int>(m_rows.size());
}

bool RecordCursor::bof() const {
    followBook();
    return m_rows.empty() || m_position < 0;
}

void RecordCursor::buildRows() const {
    const auto& records = m_book->records();
    std::vector<int> rows;
    const std::vector<std::vector<QByteArrayView>> runs =
        m_where ? m_where->bodyNeedleRuns() : std::vector<std::vector<QByteArrayView>>();
    if (!runs.empty()) {
        // Each run is one scan over all the bodies for its first text, from each hit on
        // to the next record; a record found is tested for the run's other texts alone.
        const int count = static_cast<int>(records.size());
        std::vector<bool> selected(records.size(), false);
        QByteArray scratch;
        for (const auto& run : runs) {
            for (int from = 0; from < count;) {
                const auto hit = m_book->text().findInBodies(run.front(), from);
                if (!hit)
                    break;
                const QByteArrayView body = records[size_t(hit->index)].bodyFolded(scratch);
                selected[size_t(hit->index)] =
                    selected[size_t(hit->index)] ||
                    std::all_of(run.begin() + 1, run.end(),
                                [body](QByteArrayView text) { return body.contains(text); });
                from = hit->index + 1;
            }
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
    m_openingOnly = !m_where && !m_book->isComplete();
    m_readingsSeen = m_book->readings();
}

void RecordCursor::followBook() const {
    if (!m_book || m_book->readings() == m_readingsSeen)
        return;
    QString error;
    // A selection looks at every section.
    if (m_where && !m_book->complete(error))
        m_lastError = error;
    buildRows();
    const int count = static_cast<int>(m_rows.size());
    int position = std::min(m_position, count - 1);
    if (m_boundId) {
        const auto& records = m_book->records();
        for (int i = 0; i < count; ++i)
            if (records[static_cast<size_t>(m_rows[static_cast<size_t>(i)])].id == *m_boundId) {
                position = i;
                break;
            }
    }
    m_position = position;
    ++m_generation; // positions taken before name other sections now
}

bool RecordCursor::wholeSet() const {
    followBook();
    if (!m_openingOnly)
        return true;
    QString error;
    if (!m_book->complete(error)) {
        m_lastError = error;
        return false;
    }
    // The opening sections keep their positions, so bookmarks stay good.
    const int count = static_cast<int>(m_book->records().size());
    m_rows.reserve(static_cast<size_t>(count));
    for (int i = static_cast<int>(m_rows.size()); i < count; ++i)
        m_rows.push_back(i);
    m_openingOnly = false;
    return true;
}

const Record* RecordCursor::recordAt(int position) const {
    reach(position);
    if (!m_book || position < 0 || position >= static_cast<int>(m_rows.size()))
        return nullptr;
    return &m_book->records()[static_cast<size_t>(m_rows[static_cast<size_t>(position)])];
}

QVariant RecordCursor::field(const QString& name) const {
    const Record* r = current();
    const auto id = fieldByName(name);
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

bool RecordCursor::moveTo(int position) {
    m_refused = false;
    followBook();
    const bool leaving = position != m_position;
    if (leaving && !savePending()) {
        m_refused = true;
        return false;
    }
    m_position = position;
    m_noMatch = false;
    // Staying on the record keeps what the reader typed; it is written when the cursor leaves.
    if (leaving)
        showBound();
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
    if (source->where && !book->complete(error)) {
        m_lastError = error;
        return false;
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

bool RecordCursor::setBookmark(const CursorBookmark& mark) {
    followBook();
    if (mark.generation != m_generation || !recordAt(mark.position)) {
        m_lastError = QStringLiteral("Not a valid bookmark.");
        return false;
    }
    return moveTo(mark.position);
}

bool RecordCursor::moveFirst() {
    followBook();
    return !m_rows.empty() && moveTo(0);
}

bool RecordCursor::moveLast() {
    wholeSet();
    return !m_rows.empty() && moveTo(static_cast<int>(m_rows.size()) - 1);
}

bool RecordCursor::moveNext() {
    if (eof()) {
        m_lastError = QStringLiteral("No current record.");
        return false;
    }
    return moveTo(m_position + 1);
}

bool RecordCursor::movePrevious() {
    if (bof()) {
        m_lastError = QStringLiteral("No current record.");
        return false;
    }
    return moveTo(m_position - 1);
}

bool RecordCursor::findFirst(const QString& criteria) {
    return find(criteria, 0, Direction::Forward);
}

bool RecordCursor::findLast(const QString& criteria) {
    return find(criteria, recordCount() - 1, Direction::Backward);
}

bool RecordCursor::findNext(const QString& criteria) {
    return find(criteria, bof() ? 0 : m_position + 1, Direction::Forward);
}

bool RecordCursor::findPrevious(const QString& criteria) {
    return find(criteria, eof() ? recordCount() - 1 : m_position - 1, Direction::Backward);
}

bool RecordCursor::findFirst(const Criteria& criteria) {
    return find(criteria, 0, Direction::Forward);
}

bool RecordCursor::findLast(const Criteria& criteria) {
    return find(criteria, recordCount() - 1, Direction::Backward);
}

bool RecordCursor::findNext(const Criteria& criteria) {
    return find(criteria, bof() ? 0 : m_position + 1, Direction::Forward);
}

bool RecordCursor::findPrevious(const Criteria& criteria) {
    return find(criteria, eof() ? recordCount() - 1 : m_position - 1, Direction::Backward);
}

bool RecordCursor::find(const QString& criteria, int start, Direction direction) {
    m_refused = false;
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
    const auto& records = m_book->records();
    int hit = -1;
    const QByteArrayView needle = test.bodyNeedle();
    if (direction == Direction::Forward && !needle.isEmpty()) {
        // One scan over all the bodies from the first row on; a hit in a record outside
        // the set goes on from the set's next row.
        const BookText& text = m_book->text();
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
        const BookText& text = m_book->text();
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
