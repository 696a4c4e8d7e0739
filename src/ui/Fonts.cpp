#include "ui/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace orv {

namespace {
void substitute(const QString& face, const QStringList& candidates) {
    if (QFontDatabase::hasFamily(face))
        return;
    for (const QString& candidate : candidates)
        if (QFontDatabase::hasFamily(candidate)) {
            QFont::insertSubstitution(face, candidate);
            return;
        }
}
} // namespace

void installFontSubstitutions() {
    substitute(QStringLiteral("MS Sans Serif"),
               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                QStringLiteral("Arial")});
    substitute(QStringLiteral("Times New Roman"),
               {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    substitute(QStringLiteral("Arial"),
               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

QFont dialogFont() {
    return programFont(QStringLiteral("MS Sans Serif"), 8.25);
}

QFont programFont(const QString& family, double points, bool bold, bool italic) {
    QFont font(family);
    if (points > 0)
        font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

} // namespace orv
