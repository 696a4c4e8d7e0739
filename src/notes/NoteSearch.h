#pragma once

#include "book/RecordCursor.h"

#include <QString>

namespace orv {

// Finding the sections whose note holds a text, from the record the cursor stands on. The text
// is matched literally anywhere in the note, case ignored; it is never parsed as a criterion.
class NoteSearch {
public:
    enum class Step { First, Next, Previous };

    enum class Outcome {
        NoText,   // nothing typed; the cursor did not move
        Found,    // the cursor stands on the section with the matching note
        NotFound, // the cursor stayed; restore() puts the page back after the reader is told
        Refused,  // a changed note could not be written; the reader has been told
        Failed,   // error() describes why
    };

    explicit NoteSearch(RecordCursor& cursor) : m_cursor(cursor) {}

    Outcome run(Step step, const QString& text);
    // Returns the cursor to where it stood before the latest run.
    void restore();
    const QString& error() const { return m_error; }

    // Where the found text is marked in the note pane's text: the first exact (case-sensitive)
    // occurrence, or the start when it occurs only in another case; as long as the text.
    struct Mark {
        int start = 0;
        int length = 0;
        bool operator==(const Mark&) const = default;
    };
    static Mark mark(const QString& paneText, const QString& text);

    static QString noTextMessage();
    static QString notFoundMessage(const QString& text);
    static QString errorMessage(const QString& description);

private:
    RecordCursor& m_cursor;
    CursorBookmark m_saved;
    QString m_error;
};

} // namespace orv
