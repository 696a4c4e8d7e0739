/*
 * Resolves font names to installed faces and builds fonts from them. Each name is looked up once
 * and the answer kept until the process ends, so a face installed meanwhile goes unnoticed.
 */
#include "ui/Fonts.h"

#include "ui/NearestFace.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>

namespace orv {

namespace {
// Faces are installed or removed rarely; one look at the font database per name is enough.
QHash<QString, QString>& resolvedFaces() {
    static QHash<QString, QString> faces;
    return faces;
}
} // namespace

QString installedFace(const QString& family) {
    QHash<QString, QString>& faces = resolvedFaces();
    const auto known = faces.constFind(family);
    if (known != faces.constEnd())
        return *known;
    QString face = nearestFace(family, QFontDatabase::families());
    if (face.isEmpty())
        face = family; // nothing installed: leave the choice to the system
    faces.insert(family, face);
    return face;
}

QString keptFaceName(const QString& stored, const QString& chosen) {
    // If stored Arial is shown in face X, choosing X or x returns Arial, while choosing Y returns
    // Y.
    return chosen.compare(installedFace(stored), Qt::CaseInsensitive) == 0 ? stored : chosen;
}

void installFontSubstitutions() {
    for (const char* name : {"MS Sans Serif", "Times New Roman", "Arial"}) {
        const QString face = QString::fromLatin1(name);
        const QString shown = installedFace(face);
        if (shown != face)
            QFont::insertSubstitution(face, shown);
    }
}

QFont dialogFont() {
    // The name goes in unresolved, so where the face is missing this relies on
    // installFontSubstitutions having run.
    return programFont(QStringLiteral("MS Sans Serif"), 8.25);
}

QFont programFont(const QString& family, double points, bool bold, bool italic) {
    QFont font(family);
    // Qt refuses a point size of zero or less; the font then keeps its default size.
    if (points > 0)
        font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont shownFont(const QString& family, double points, bool bold, bool italic) {
    return programFont(installedFace(family), points, bold, italic);
}

} // namespace orv
