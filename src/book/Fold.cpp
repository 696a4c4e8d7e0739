#include "book/Fold.h"

#include <algorithm>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// What walkKnown() found.
enum class Known { Elsewhere, AsAscii, Changed };

// The length in bytes of the character beyond ASCII at in[i] when its folding needs no tables,
// and whether it is a capital that folds to the letter 0x20 above its second byte; 0 for any
// other character, and for a byte that is no part of a whole character. Those characters are
// Latin-1 (the capitals À..Þ but × fold to their small letters; µ, which folds to Greek, is
// left out) and General Punctuation (U+2000..U+206F, ’ “ ” — and the like, which fold to
// themselves).
inline int knownLength(const unsigned char* in, qsizetype i, qsizetype size, bool& capital) {
    const unsigned char c = in[i];
    const unsigned char d = i + 1 < size ? in[i + 1] : 0;
    if ((d & 0xC0) != 0x80)
        return 0;
    if (c == 0xC2) // U+0080..U+00BF fold to themselves, all but the micro sign
        return d == 0xB5 ? 0 : 2;
    if (c == 0xC3) { // U+00C0..U+00DE but U+00D7 are capitals, the rest small letters and ÷
        capital = d <= 0x9E && d != 0x97;
        return 2;
    }
    if (c == 0xE2 && i + 2 < size && (in[i + 2] & 0xC0) == 0x80 &&
        (d == 0x80 || (d == 0x81 && in[i + 2] <= 0xAF)))
        return 3;
    return 0;
}

// Walks UTF-8 text whose characters all fold without tables, and with Write folds it at the
// byte level into out (size bytes). Elsewhere when a character or byte is not of that kind:
// then out holds nothing useful and the caller folds through QString. Changed when a character
// beyond ASCII changed.
template <bool Write> Known walkKnown(const unsigned char* in, qsizetype size, unsigned char* out) {
    bool changed = false;
    qsizetype i = 0;
    while (i < size) {
#ifdef __SSE2__
        // Sixteen bytes at a time up to the next byte beyond ASCII, capitals lowered on the way.
        if (size - i >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            const unsigned high = unsigned(_mm_movemask_epi8(v));
            if (!high) {
                if constexpr (Write) {
                    const __m128i t = _mm_sub_epi8(v, _mm_set1_epi8('A'));
                    const __m128i upper = _mm_cmpeq_epi8(_mm_min_epu8(t, _mm_set1_epi8(25)), t);
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                                     _mm_add_epi8(v, _mm_and_si128(upper, _mm_set1_epi8(0x20))));
                }
                i += 16;
                continue;
            }
            const int ascii = __builtin_ctz(high);
            if constexpr (Write)
                for (int k = 0; k < ascii; ++k)
                    out[i + k] = lowered(in[i + k]);
            i += ascii;
        }
#endif
        const unsigned char c = in[i];
        if (c < 0x80) {
            if constexpr (Write)
                out[i] = lowered(c);
            ++i;
            continue;
        }
        bool capital = false;
        const int length = knownLength(in, i, size, capital);
        if (!length)
            return Known::Elsewhere;
        if constexpr (Write) {
            for (int k = 0; k < length; ++k)
                out[i + k] = in[i + k];
            if (capital)
                out[i + 1] = static_cast<unsigned char>(in[i + 1] + 0x20);
        }
        changed = changed || capital;
        i += length;
    }
    return changed ? Known::Changed : Known::AsAscii;
}

Known foldKnown(const unsigned char* in, qsizetype size, unsigned char* out) {
    return walkKnown<true>(in, size, out);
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
        // Most such texts hold punctuation and small accented letters only: looked at, not
        // written, unless a capital asks for a folded copy.
        switch (walkKnown<false>(in, size, nullptr)) {
        case Known::Changed: {
            const qsizetype at = out.size();
            out.resize(at + size);
            foldKnown(in, size, reinterpret_cast<unsigned char*>(out.data() + at));
            return Folding::Other;
        }
        case Known::AsAscii:
            return found.upper ? Folding::AsAscii : Folding::Itself;
        case Known::Elsewhere:
            break;
        }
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
