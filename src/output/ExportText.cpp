/*
 * Joins caption, page text and note with CR LF; line breaks inside the three arguments pass
 * through unchanged.
 */
#include "output/ExportText.h"

namespace orv {

QString exportPageText(const QString& caption, const QString& pageText, const QString& note) {
    const QString crlf = QStringLiteral("\r\n");
    QString text = caption + crlf + crlf + pageText + crlf;
    if (note.size() > 1)
        text += QStringLiteral("Your Note:") + crlf + note;
    return text + crlf;
}

} // namespace orv
