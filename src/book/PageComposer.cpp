#include "book/PageComposer.h"

#include "base/Title.h"
#include "book/RecordCursor.h"

namespace orv {

namespace {

const QString kSectionEnd = QStringLiteral("\r\n\r\n");

// Appends a section and the empty line after it. Text past the limit is cut anyway, so only as
// much of a long body is decoded as the limit can still show.
void appendSection(QString& text, const Record& record) {
    const qsizetype wanted = PageTextLimit + 1 - text.size();
    if (wanted <= 0)
        return;
    QByteArrayView body = record.body();
    // A UTF-16 unit takes at most three bytes; a character cut at the end lies past the limit.
    if (body.size() > wanted * 3 + 3)
        body = body.first(wanted * 3 + 3);
    text += QString::fromUtf8(body);
    text += kSectionEnd;
}

} // namespace

QString limitPageText(QString composed) {
    if (composed.size() <= PageTextLimit)
        return composed;
    composed.truncate(PageTextLimit);
    composed += QStringLiteral(
        "\r\n\r\n-----------------\r\nWARNING: You requested more than 32,000 characters, which "
        "is more than can be displayed. This output has been truncated to 31500 characters.");
    return composed;
}

ComposedPage composePage(RecordCursor& cursor, int perPage) {
    ComposedPage page;
    // The page's sections and the one after it are read first: the walk below then reads
    // nothing, and the records it gives stay valid.
    cursor.readToward(perPage);
    if (!cursor.current())
        return page;
    page.firstPage = cursor.current()->page;
    QString text;
    const int start = cursor.position();

    if (!cursor.savePending()) {
        // The note could not be stored: keep the cursor (and the note) where they are.
        int last = start;
        for (int i = 0; i < perPage; ++i) {
            const Record* r = cursor.recordAt(start + i);
            if (!r)
                break;
            appendSection(text, *r);
            last = start + i + 1;
        }
        const Record* after = cursor.recordAt(last);
        page.lastPage = QString::number(after ? after->page : cursor.recordAt(last - 1)->page);
        page.text = limitPageText(std::move(text));
        return page;
    }

    // The note pane shows the note of the page's first section, where the walk ends: it is not
    // shown for each section passed on the way.
    const RecordCursor::BindingHold hold(cursor);
    const CursorBookmark mark = cursor.bookmark();
    for (int i = 0; i < perPage; ++i) {
        appendSection(text, *cursor.current());
        cursor.moveNext();
        if (cursor.eof()) {
            cursor.movePrevious();
            break;
        }
    }
    page.text = limitPageText(std::move(text));
    page.lastPage = QString::number(cursor.current()->page);
    cursor.setBookmark(mark);
    return page;
}

QString pageCaption(const Record& current, int firstPage, const QString& lastPage,
                    bool queryActive) {
    QString caption = bookTitle();
    if (!current.romanNull && !current.romanUtf8().isEmpty())
        caption += QStringLiteral(" - Section: ") + current.roman();
    const QString first = QString::number(firstPage);
    if (first == lastPage || queryActive)
        return caption + QStringLiteral("  p.") + first;
    return caption + QStringLiteral("  pp.") + first + QLatin1Char('-') + lastPage;
}

int indexOfIgnoringCase(const QString& text, const QString& needle, int from) {
    if (needle.isEmpty())
        return -1;
    return static_cast<int>(text.indexOf(needle, from, Qt::CaseInsensitive));
}

} // namespace orv
