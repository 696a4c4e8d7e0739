/*
 * Turns the record set of the wizard's cursor into the rows of the selection list, and the rows
 * chosen there into finished texts. The list keeps a section ID beside each row, and these IDs,
 * not cursor positions, lead from a chosen row back to its record. The resulting string list has
 * its writings from element 1 on, and the file text is built from that same list.
 */
#include "feast/Writings.h"

#include "base/Title.h"
#include "book/Blanks.h"
#include "book/RecordCursor.h"

#include <algorithm>
#include <QHash>

namespace orv {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Characters shown of each body in the list.
constexpr qsizetype RowBodyLength = 70;

// The first count characters of text, never splitting a character written as two UTF-16 units.
QString leftCharacters(const QString& text, qsizetype count) {
    // Counts characters but advances in UTF-16 units: with a count of 2, "a" followed by a
    // surrogate pair gives 3 units. An unpaired surrogate counts as one character.
    qsizetype units = 0;
    for (qsizetype n = 0; n < count && units < text.size(); ++n)
        units += (text.at(units).isHighSurrogate() && units + 1 < text.size() &&
                  text.at(units + 1).isLowSurrogate())
                     ? 2
                     : 1;
    return text.left(units);
}

} // namespace

QString writingsLimitCaption() {
    return QStringLiteral("Only 500 headers can be shown");
}

QString writingRow(const Record& record) {
    return QStringLiteral("Page: ") + QString::number(record.page) + QStringLiteral("    ") +
           leftCharacters(leftOfUtf8(trimBlanks(record.body()), 2 * RowBodyLength), RowBodyLength) +
           QStringLiteral("...");
}

WritingsList writingsList(const RecordCursor& feast) {
    WritingsList list;
    const int count = std::min(feast.recordCount(), MaxWritingRows);
    list.rows.reserve(count);
    list.ids.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Record& record = *feast.recordAt(i);
        list.rows.append(writingRow(record));
        list.ids.push_back(record.id);
    }
    // Also true for a set of exactly 500 sections, where no row was left out.
    list.full = count == MaxWritingRows;
    return list;
}

QString writingText(const FeastHeading& heading, const Record& record) {
    return heading.communityName + QStringLiteral("  -  The Feast of ") + heading.feast + CrLf +
           CrLf + trimBlanks(record.roman()) + QStringLiteral("  ") + record.bodyText() + CrLf +
           CrLf + bookTitle() + QStringLiteral(" p.") + QString::number(record.page);
}

QStringList feastOutput(const FeastHeading& heading, const RecordCursor& feast,
                        const std::vector<qint64>& ids, QList<int> chosenRows) {
    // Sorting gives list order and brings equal rows together, which std::unique needs: 5, 2, 5
    // becomes 2, 5. The list is a copy, so the caller's selection keeps its order.
    std::sort(chosenRows.begin(), chosenRows.end());
    chosenRows.erase(std::unique(chosenRows.begin(), chosenRows.end()), chosenRows.end());
    // Positions in the set by ID: a record is taken from the cursor only where it is used.
    QHash<qint64, int> byId;
    byId.reserve(feast.recordCount());
    for (int i = 0; i < feast.recordCount(); ++i)
        byId.insert(feast.recordAt(i)->id, i);
    QStringList output{QString()};
    for (int row : chosenRows) {
        if (row < 0 || static_cast<size_t>(row) >= ids.size())
            continue;
        // An ID no longer in the set looks up as -1, and the row is skipped when recordAt gives
        // null for it.
        if (const Record* record = feast.recordAt(byId.value(ids[static_cast<size_t>(row)], -1)))
            output.append(writingText(heading, *record));
    }
    return output;
}

QString pageBreakMarker() {
    return QStringLiteral(
        "---------INSERT PAGE BEARK HERE (HIGHLIGHT THIS LINE AND PRESS CTRL+ENTER)---------");
}

QString feastFileText(const QStringList& output) {
    QString text;
    const QString afterWriting = CrLf + CrLf + pageBreakMarker() + CrLf + CrLf;
    // Starts past the empty element 0, so an output without writings gives an empty text. The last
    // writing is followed by the marker too.
    for (qsizetype k = 1; k < output.size(); ++k)
        text += output.at(k) + afterWriting;
    return text;
}

QString feastSavedMessage(const QString& path) {
    return QStringLiteral("Done. Now exit this program and go to your copy of Microsoft Word, or "
                          "Lotus Word Pro, or WordPerfect etc. and load the file: ") +
           CrLf + CrLf + path + QStringLiteral(" to edit it.");
}

QString noWritingChosenMessage() {
    return QStringLiteral("Please select at least one item please.");
}

} // namespace orv
