#include "ui/NearestFace.h"

#include <initializer_list>

namespace orv {

namespace {

enum class Kind { Serif, Sans, Mono };

// Stand-ins in order of preference: metric-compatible faces first, so that lines break as
// they would with the face the name asks for.
const QStringList& candidates(Kind kind) {
    static const QStringList serif = {
        QStringLiteral("Liberation Serif"), QStringLiteral("Tinos"),
        QStringLiteral("Nimbus Roman"),     QStringLiteral("DejaVu Serif"),
        QStringLiteral("Noto Serif"),       QStringLiteral("FreeSerif")};
    static const QStringList sans = {
        QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
        QStringLiteral("Nimbus Sans"),     QStringLiteral("DejaVu Sans"),
        QStringLiteral("Noto Sans"),       QStringLiteral("FreeSans")};
    static const QStringList mono = {
        QStringLiteral("Liberation Mono"), QStringLiteral("Cousine"),
        QStringLiteral("Nimbus Mono PS"),  QStringLiteral("DejaVu Sans Mono"),
        QStringLiteral("Noto Sans Mono"),  QStringLiteral("FreeMono")};
    switch (kind) {
    case Kind::Serif:
        return serif;
    case Kind::Mono:
        return mono;
    case Kind::Sans:
        break;
    }
    return sans;
}

bool containsAny(const QString& name, std::initializer_list<const char*> words) {
    for (const char* word : words)
        if (name.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

// The kind a face name suggests. "MS Sans Serif" is a sans serif face for all its "Serif".
Kind kindOf(const QString& name) {
    if (containsAny(name, {"mono", "courier", "console", "consolas", "typewriter", "fixed",
                           "terminal", "code"}))
        return Kind::Mono;
    if (containsAny(name, {"sans", "gothic", "grotesk"}))
        return Kind::Sans;
    if (containsAny(name, {"serif", "roman", "times", "book", "garamond", "georgia", "antiqua",
                           "schoolbook", "century", "palatino", "bodoni", "baskerville", "caslon",
                           "cambria", "minion"}))
        return Kind::Serif;
    return Kind::Sans;
}

QString installedSpelling(const QString& name, const QStringList& installed) {
    for (const QString& face : installed)
        if (face.compare(name, Qt::CaseInsensitive) == 0)
            return face;
    return {};
}

} // namespace

QString nearestFace(const QString& wanted, const QStringList& installed) {
    const QString name = wanted.trimmed();
    if (QString face = installedSpelling(name, installed); !face.isEmpty())
        return face;
    for (const QString& candidate : candidates(kindOf(name)))
        if (QString face = installedSpelling(candidate, installed); !face.isEmpty())
            return face;
    // None of the usual stand-ins: any face of the other kinds, then whatever is there.
    for (const Kind kind : {Kind::Serif, Kind::Sans, Kind::Mono})
        for (const QString& candidate : candidates(kind))
            if (QString face = installedSpelling(candidate, installed); !face.isEmpty())
                return face;
    return installed.isEmpty() ? QString() : installed.first();
}

} // namespace orv
