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
    // Byte-wide flags, so that the loop needs no branch: 0x80 in high for a byte beyond ASCII,
    // 1 in upper for a capital.
    unsigned char high = 0;
    unsigned char upper = 0;
    for (qsizetype i = 0; i < size; ++i) {
        high |= in[i];
        upper |= static_cast<unsigned char>(in[i] - 'A') < 26 ? 1 : 0;
    }
    return {(high & 0x80) != 0, upper != 0};
}

inline unsigned char lowered(unsigned char c) {
    return c + (unsigned(c) - 'A' < 26u ? 0x20 : 0);
}

void lowerAscii(const unsigned char* in, qsizetype size, unsigned char* out) {
    for (qsizetype i = 0; i < size; ++i)
        out[i] = lowered(in[i]);
}

// What foldKnown() found.
enum class Known { Elsewhere, AsAscii, Changed };

// Folds UTF-8 text at the byte level when each of its characters is one whose folding needs no
// tables, writing size bytes to out: ASCII, Latin-1 (the capitals À..Þ but × fold to the small
// letter 0x20 above them; µ, which folds to Greek, is left out) and General Punctuation
// (U+2000..U+206F, ’ “ ” — and the like, which fold to themselves). Any other character, and
// any byte that is no part of such a character, makes it Elsewhere: then out holds nothing
// useful and the caller folds through QString. Changed when a character beyond ASCII changed.
Known foldKnown(const unsigned char* in, qsizetype size, unsigned char* out) {
    bool changed = false;
    qsizetype i = 0;
    while (i < size) {
        // Runs of ASCII sixteen bytes at a time, in code the compiler turns into vector code.
        if (size - i >= 16) {
            unsigned char high = 0;
            for (int k = 0; k < 16; ++k)
                high |= in[i + k];
            if (!(high & 0x80)) {
                for (int k = 0; k < 16; ++k)
                    out[i + k] = lowered(in[i + k]);
                i += 16;
                continue;
            }
        }
        const unsigned char c = in[i];
        if (c < 0x80) {
            out[i++] = lowered(c);
            continue;
        }
        const unsigned char d = i + 1 < size ? in[i + 1] : 0;
        if ((d & 0xC0) != 0x80)
            return Known::Elsewhere;
        if (c == 0xC2) {
            // U+0080..U+00BF fold to themselves, all but the micro sign.
            if (d == 0xB5)
                return Known::Elsewhere;
            out[i] = c;
            out[i + 1] = d;
            i += 2;
            continue;
        }
        if (c == 0xC3) {
            // U+00C0..U+00DE but U+00D7 are capitals, U+00DF..U+00FF small letters and ÷.
            const bool capital = d <= 0x9E && d != 0x97;
            changed = changed || capital;
            out[i] = c;
            out[i + 1] = capital ? d + 0x20 : d;
            i += 2;
            continue;
        }
        if (c == 0xE2 && (d == 0x80 || (d == 0x81 && i + 2 < size && in[i + 2] <= 0xAF)) &&
            i + 2 < size && (in[i + 2] & 0xC0) == 0x80) {
            out[i] = c;
            out[i + 1] = d;
            out[i + 2] = in[i + 2];
            i += 3;
            continue;
        }
        return Known::Elsewhere;
    }
    return changed ? Known::Changed : Known::AsAscii;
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
        out.resize(at + size);
        switch (foldKnown(in, size, reinterpret_cast<unsigned char*>(out.data() + at))) {
        case Known::Changed:
            return Folding::Other;
        case Known::AsAscii:
            out.truncate(at);
            return found.upper ? Folding::AsAscii : Folding::Itself;
        case Known::Elsewhere:
            out.truncate(at);
            break;
        }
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

bool appendFoldedKnown(QByteArray& out, QByteArrayView text) {
    const qsizetype at = out.size();
    out.resize(at + text.size());
    if (foldKnown(reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                  reinterpret_cast<unsigned char*>(out.data() + at)) != Known::Elsewhere)
        return true;
    out.truncate(at);
    return false;
}

void appendFoldedUtf8(QByteArray& out, QByteArrayView text) {
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const qsizetype size = text.size();
    const Scan found = scan(in, size);
    if (found.high) {
        const qsizetype at = out.size();
        out.resize(at + size);
        if (foldKnown(in, size, reinterpret_cast<unsigned char*>(out.data() + at)) !=
            Known::Elsewhere)
            return;
        out.truncate(at);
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
        QByteArray folded(size, Qt::Uninitialized);
        if (foldKnown(in, size, reinterpret_cast<unsigned char*>(folded.data())) !=
            Known::Elsewhere)
            return folded;
        // The encoder reserves three bytes a character; the book keeps this copy for good.
        folded = QString::fromUtf8(text).toCaseFolded().toUtf8();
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
