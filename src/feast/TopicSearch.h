#pragma once

#include "book/Criteria.h"

#include <QString>

namespace orv {

class RecordCursor;

// The wizard's selection of the sections that speak of a theme: the statement its record source
// shows, and the same test built without parsing the word, so that an apostrophe, '*', '?', '#'
// or '[' in it matches only itself.
struct TopicSelection {
    QString text;
    Criteria where;
};

// The word is used with its leading and trailing blanks removed.
TopicSelection topicSelection(const QString& word);

// A word of nothing but blanks is refused before any search.
bool isBlankTopic(const QString& word);

struct TopicSearch {
    enum class Outcome {
        Found,    // at least as many sections as wanted
        Fewer,    // some, but fewer than wanted: the reader is asked whether to go on
        NotFound, // none; the record set is back on the whole table
        Failed    // the book could not be read; error says why
    };
    Outcome outcome = Outcome::Failed;
    int found = 0;
    QString error;
};

// Selects, on the wizard's own cursor, the sections whose body holds the word. Only that cursor
// changes: another cursor over the same book keeps its selection and its place.
TopicSearch searchTopic(RecordCursor& feast, const QString& word, int wanted);

// The messages of the search, word for word.
QString blankTopicMessage();
QString noTopicWritingsMessage();
QString fewerWritingsQuestion(int found, int wanted);

} // namespace orv
