#include "notes/NoteSearch.h"

namespace orv {

NoteSearch::Outcome NoteSearch::run(Step step, const QString& text) {
    m_error.clear();
    // Blanks are text here: a search for one blank finds the notes a reader emptied.
    if (text.isEmpty())
        return Outcome::NoText;

    // A note still being typed is stored first, so that the search sees what the pane shows.
    if (!m_cursor.savePending())
        return Outcome::Refused;
    m_saved = m_cursor.bookmark();
    const Criteria criteria = Criteria::contains(FieldId::Note, text);
    bool ok = false;
    switch (step) {
    case Step::First:
        ok = m_cursor.findFirst(criteria);
        break;
    case Step::Next:
        ok = m_cursor.findNext(criteria);
        break;
    case Step::Previous:
        ok = m_cursor.findPrevious(criteria);
        break;
    }
    if (!ok) {
        if (m_cursor.lastMoveRefused())
            return Outcome::Refused;
        m_error = m_cursor.lastError();
        return Outcome::Failed;
    }
    return m_cursor.noMatch() ? Outcome::NotFound : Outcome::Found;
}

void NoteSearch::restore() {
    m_cursor.setBookmark(m_saved);
}

NoteSearch::Mark NoteSearch::mark(const QString& paneText, const QString& text) {
    const qsizetype at = paneText.indexOf(text, 0, Qt::CaseSensitive);
    return {at < 0 ? 0 : static_cast<int>(at), static_cast<int>(text.size())};
}

QString NoteSearch::noTextMessage() {
    return QStringLiteral("Please enter text to search for.");
}

QString NoteSearch::notFoundMessage(const QString& text) {
    return QStringLiteral("No more notes contain the text: \n\n") + text;
}

QString NoteSearch::errorMessage(const QString& description) {
    return QStringLiteral("Error in Note Search: \n\n") + description;
}

} // namespace orv
