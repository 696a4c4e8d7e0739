/*
 * Keeps a caller's list of recent books in order, the latest first, and finds a book in it by the
 * file its path leads to, not by how the path is spelled.
 */
#include "shelf/RecentBooks.h"

#include <algorithm>
#include <QFileInfo>

namespace orv {

namespace {

// The canonical path is empty for a file that does not exist, so a missing book goes by its
// absolute path, links unresolved.
QString fileKey(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

qsizetype indexOf(const QList<RecentBook>& books, const QString& path) {
    const auto it = std::find_if(books.begin(), books.end(),
                                 [&](const RecentBook& b) { return sameBook(b.path, path); });
    return it == books.end() ? -1 : it - books.begin();
}

} // namespace

bool sameBook(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty())
        return false;
    // Equal spellings settle it without asking the file system.
    return a == b || fileKey(a) == fileKey(b);
}

void putFirst(QList<RecentBook>& books, const QString& path) {
    RecentBook book{fileKey(path), std::nullopt};
    if (const qsizetype at = indexOf(books, path); at >= 0) {
        // The section is taken over before the old entry goes, or the book would lose its place on
        // reopening.
        book.section = books[at].section;
        books.removeAt(at);
    }
    books.prepend(book);
    while (books.size() > RecentBookCount)
        books.removeLast();
}

// Nothing is returned both for a book not listed and for one listed without a section.
std::optional<qint64> sectionOf(const QList<RecentBook>& books, const QString& path) {
    const qsizetype at = indexOf(books, path);
    return at >= 0 ? books[at].section : std::nullopt;
}

void keepSection(QList<RecentBook>& books, const QString& path, std::optional<qint64> section) {
    if (const qsizetype at = indexOf(books, path); at >= 0)
        books[at].section = section;
}

// Index 0 with "A&B.mdb" gives "&1 A&&B.mdb": key 1 picks the entry.
QString recentCaption(int index, const QString& path) {
    QString name = QFileInfo(path).fileName();
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QLatin1Char('&') + QString::number(index + 1) + QLatin1Char(' ') + name;
}

} // namespace orv
