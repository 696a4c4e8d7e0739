#pragma once

#include <algorithm>
#include <QByteArrayView>
#include <QString>

namespace orv {

// Removes leading and trailing blanks; other white space (a tab, a line end) stays.
inline QString trimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

// The same for UTF-8 text: a blank is one byte there.
inline QByteArrayView trimBlanks(QByteArrayView text) {
    while (!text.isEmpty() && text.front() == ' ')
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() == ' ')
        text.chop(1);
    return text;
}

// The first count UTF-16 units of a UTF-8 text, decoding no more of it than that needs: the
// opening of a section for a list line.
inline QString leftOfUtf8(QByteArrayView text, qsizetype count) {
    const QByteArrayView head = text.first(std::min(text.size(), count));
    if (std::all_of(head.begin(), head.end(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(head);
    // A UTF-16 unit takes at most three bytes; a character cut at the end lies past count.
    return QString::fromUtf8(text.first(std::min(text.size(), count * 3 + 3))).left(count);
}

} // namespace orv
