#include "output/NotesJournal.h"

#include "search/HeaderLines.h"

#include <QRegularExpression>

namespace orv {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// The note's own line breaks, whatever their form, become CR LF; blanks and line ends after its
// last words are dropped, so that every block ends alike.
QString journalNote(const QString& note) {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QString text = note;
    text.replace(lineEnd, CrLf);
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    text.truncate(end);
    return text;
}

QString journalHeading(const Record& record) {
    const QString page = QStringLiteral("p.") + QString::number(record.page);
    if (record.romanNull || record.roman().trimmed().isEmpty())
        return page;
    return QStringLiteral("Section: ") + record.roman() + QStringLiteral("  ") + page;
}

} // namespace

QStringList notesJournalBlocks(const std::vector<Record>& records,
                               const std::optional<TypedNote>& typed) {
    QStringList blocks;
    for (const Record& record : records) {
        const QString note =
            journalNote(typed && typed->id == record.id ? typed->text : record.noteText());
        if (note.trimmed().isEmpty())
            continue;
        blocks << journalHeading(record) + CrLf + openingWords(record) + CrLf + note;
    }
    return blocks;
}

QString notesJournalText(const QStringList& blocks) {
    QString text;
    for (const QString& block : blocks)
        text += block + CrLf + CrLf;
    return text;
}

} // namespace orv
