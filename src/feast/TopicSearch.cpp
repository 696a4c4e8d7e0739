/*
 * Builds the search for a theme word, runs it on the cursor it is handed and sorts the result into
 * an outcome, and supplies the messages that go with it. searchTopic does not test for a blank
 * word, so isBlankTopic has to be asked first.
 */
#include "feast/TopicSearch.h"

#include "book/Blanks.h"
#include "book/RecordCursor.h"

namespace orv {

TopicSelection topicSelection(const QString& word) {
    const QString topic = trimBlanks(word);
    QString quoted = topic;
    // Quotes are doubled for the statement text alone, while the criteria take the plain word:
    // king's becomes king''s in the statement.
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return {QStringLiteral("SELECT * FROM tblMain WHERE body LIKE '*") + quoted +
                QStringLiteral("*'"),
            Criteria::contains(FieldId::Body, topic)};
}

bool isBlankTopic(const QString& word) {
    return trimBlanks(word).isEmpty();
}

TopicSearch searchTopic(RecordCursor& feast, const QString& word, int wanted) {
    TopicSearch result;
    const TopicSelection selection = topicSelection(word);
    feast.setRecordSource(selection.text, selection.where);
    if (!feast.refresh()) {
        result.error = feast.lastError();
        return result;
    }
    // An empty set is at its end and its beginning at once; found then stays 0.
    if (feast.eof() && feast.bof()) {
        feast.setWholeTable();
        feast.refresh();
        result.outcome = TopicSearch::Outcome::NotFound;
        return result;
    }
    result.found = feast.recordCount();
    // With 3 wanted, 2 sections give Fewer and 3 give Found.
    result.outcome =
        result.found < wanted ? TopicSearch::Outcome::Fewer : TopicSearch::Outcome::Found;
    return result;
}

QString blankTopicMessage() {
    return QStringLiteral("Please enter a concept or theme for this Feast.");
}

QString noTopicWritingsMessage() {
    return QStringLiteral("Sorry, there were no sections containing your text.");
}

QString fewerWritingsQuestion(int found, int wanted) {
    // Each number stands after one blank, as a number is written with room for its sign.
    return QStringLiteral("Only ") + QString::number(found) +
           QStringLiteral(" Writtings were found, while you requested  ") +
           QString::number(wanted) + QStringLiteral("\r\n\r\nContinue on?");
}

} // namespace orv
