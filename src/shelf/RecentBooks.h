#pragma once

#include "base/Module.h"

#include <optional>
#include <QList>
#include <QString>

namespace orv {

// Two paths name the same book when they lead to the same file (a link, a path with "..").
bool sameBook(const QString& a, const QString& b);

// The book goes to the head of the list with the section it keeps there (none when it is new);
// the list keeps the latest RecentBookCount books.
void putFirst(QList<RecentBook>& books, const QString& path);

// The section the reader left the book at, when the list holds the book.
std::optional<qint64> sectionOf(const QList<RecentBook>& books, const QString& path);

// Notes the section the page of the book began with, when the list holds the book.
void keepSection(QList<RecentBook>& books, const QString& path, std::optional<qint64> section);

// The File menu's caption of the entry at index: "&1 name" with the file's name, an ampersand
// in it doubled so that it shows as typed.
QString recentCaption(int index, const QString& path);

} // namespace orv
