#include "book/Fold.h"

#include <algorithm>
#include <cstring>

namespace orv {

namespace {

inline bool isAsciiUpper(char16_t c) {
    return unsigned(c) - u'A' < 26u;
}

} // namespace

QString foldCase(const QString& text) {
    // Most of the book is plain ASCII: fold it here without the Unicode tables, and share the
    // original buffer when nothing changes. Any other character goes to Qt's full folding.
    const char16_t* in = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype size = text.size();

    qsizetype i = 0;
    for (; i < size; ++i) {
        const char16_t c = in[i];
        if (c >= 0x80)
            return text.toCaseFolded();
        if (isAsciiUpper(c))
            break;
    }
    if (i == size)
        return text;

    QString folded(size, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(folded.data());
    std::copy(in, in + i, out);
    for (; i < size; ++i) {
        const char16_t c = in[i];
        if (c >= 0x80)
            return text.toCaseFolded();
        out[i] = isAsciiUpper(c) ? char16_t(c + 0x20) : c;
    }
    return folded;
}

namespace {

// Two passes without early exits, which the compiler turns into vector code: the whole book
// goes through here when it opens.
struct Scan {
    bool high = false;
    bool upper = false;
};

Scan scan(const unsigned char* in, qsizetype size) {
    unsigned char high = 0;
    bool upper = false;
    for (qsizetype i = 0; i < size; ++i) {
        high |= in[i];
        upper |= unsigned(in[i]) - 'A' < 26u;
    }
    return {(high & 0x80) != 0, upper};
}

inline unsigned char lowered(unsigned char c) {
    return c + (unsigned(c) - 'A' < 26u ? 0x20 : 0);
}

void lowerAscii(const unsigned char* in, qsizetype size, unsigned char* out) {
    for (qsizetype i = 0; i < size; ++i)
        out[i] = lowered(in[i]);
}

} // namespace

void lowerAscii(QByteArrayView text, char* out) {
    lowerAscii(reinterpret_cast<const unsigned char*>(text.data()), text.size(),
               reinterpret_cast<unsigned char*>(out));
}

qsizetype findBytes(QByteArrayView text, QByteArrayView needle, qsizetype from) {
    if (text.size() - from < needle.size())
        return -1;
    if (needle.size() == 1)
        return text.indexOf(needle.front(), from);
#ifdef __GLIBC__
    // The C library's memmem is the fastest search of exact bytes here by far.
    const char* begin = text.data();
    const void* at =
        memmem(begin + from, size_t(text.size() - from), needle.data(), size_t(needle.size()));
    return at ? static_cast<const char*>(at) - begin : -1;
#else
    return text.indexOf(needle, from);
#endif
}

Folding appendFoldingIfOther(QByteArray& out, QByteArrayView text) {
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const qsizetype size = text.size();
    const Scan found = scan(in, size);
    if (found.high) {
        const qsizetype at = out.size();
        out += QString::fromUtf8(text).toCaseFolded().toUtf8();
        if (out.size() - at != size)
            return Folding::Other;
        const auto* folded = reinterpret_cast<const unsigned char*>(out.constData() + at);
        for (qsizetype i = 0; i < size; ++i)
            if (folded[i] != lowered(in[i]))
                return Folding::Other;
        out.truncate(at);
    }
    return found.upper ? Folding::AsAscii : Folding::Itself;
}

void appendFoldedUtf8(QByteArray& out, QByteArrayView text) {
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const qsizetype size = text.size();
    const Scan found = scan(in, size);
    if (found.high) {
        out += QString::fromUtf8(text).toCaseFolded().toUtf8();
        return;
    }
    const qsizetype at = out.size();
    out.resize(at + size);
    lowerAscii(in, size, reinterpret_cast<unsigned char*>(out.data() + at));
}

QByteArray foldCaseUtf8(const QByteArray& text) {
    const auto* in = reinterpret_cast<const unsigned char*>(text.constData());
    const qsizetype size = text.size();
    const Scan found = scan(in, size);
    if (found.high) {
        // The encoder reserves three bytes a character; the book keeps this copy for good.
        QByteArray folded = QString::fromUtf8(text).toCaseFolded().toUtf8();
        folded.squeeze();
        return folded;
    }
    if (!found.upper)
        return text;
    QByteArray folded(size, Qt::Uninitialized);
    lowerAscii(in, size, reinterpret_cast<unsigned char*>(folded.data()));
    return folded;
}

} // namespace orv
