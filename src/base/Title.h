#pragma once

#include <QString>

namespace orv {

// The book's title: every window's caption and box title, and the line under a printed page.
inline const QString& bookTitle() {
    static const QString title = QStringLiteral("Orvanel");
    return title;
}
// The name of the book's file wherever it is looked for.
inline const QString& databaseFileName() {
    static const QString name = QStringLiteral("vardel.mdb");
    return name;
}

} // namespace orv
