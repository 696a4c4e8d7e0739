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

// Appends the folding of text to out at the byte level and returns true when every character of
// text folds without Unicode tables (ASCII, Latin-1 but the micro sign, General Punctuation);
// returns false, leaving out as it was, for any other text. Gives the same bytes as foldCase().
bool appendFoldedKnown(QByteArray& out, QByteArrayView text);

// Writes text to out (text.size() bytes) with its ASCII capitals lowered and every other byte
// as it is: the folding of text that folds like ASCII.
void lowerAscii(QByteArrayView text, char* out);

// The first place at or after from where text holds needle, byte for byte (needle not empty);
// -1 when none does. Folded UTF-8 keeps every character whole, so a byte match is a match of
// characters.
qsizetype findBytes(QByteArrayView text, QByteArrayView needle, qsizetype from);

// How a text folds: to itself; as lowerAscii() lowers it, byte for byte (plain ASCII, and text
// whose other characters fold to themselves: accented small letters, punctuation); or otherwise.
enum class Folding : quint8 { Itself, AsAscii, Other };

// Says how text folds, and appends its folding to out when that is Other.
Folding appendFoldingIfOther(QByteArray& out, QByteArrayView text);

} // namespace orv
