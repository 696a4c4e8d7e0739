#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace orv {

// Unicode case folding used for every case-insensitive comparison of book text.
// Texts folded with it can be compared with a plain substring search.
QString foldCase(const QString& text);

// The same folding of UTF-8 text, giving UTF-8; shares the buffer when nothing changes.
QByteArray foldCaseUtf8(const QByteArray& text);

// Appends the same folding of text to out, without a copy of its own where the text is ASCII.
void appendFoldedUtf8(QByteArray& out, QByteArrayView text);

} // namespace orv
