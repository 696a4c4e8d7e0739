#pragma once

#include "book/FileKind.h"

#include <functional>
#include <QString>
#include <QStringList>

namespace orv {

struct LocateContext {
    QString currentDir;         // the process's current directory
    QString executableDir;      // the folder of the running program
    QString userDataDir;        // stands for "c:\" (e.g. ~/.local/share)
    QStringList systemDataDirs; // stand for "d:\" (e.g. /usr/local/share, /usr/share)
    QString commandLinePath;    // a vardel.mdb named on the command line, tried first; may be empty
    QString lastBookPath; // the book opened last, tried next when it is still a file; may be empty

    static LocateContext fromEnvironment(const QString& commandLinePath = {});
};

// The candidate paths in the order they are tried.
QStringList databaseCandidates(const LocateContext& context);

// The first candidate for which exists() is true, or an empty string.
QString locateDatabase(const LocateContext& context,
                       const std::function<bool(const QString&)>& exists = fileExists);

// The folder where a reader puts the book: vardel in the user's data folder.
QString bookFolder(const LocateContext& context);

// The message of a start that finds no book anywhere: it names the folder to put it in and the
// sample-book maker.
QString notFoundStop(const LocateContext& context);

// The book the start opens, or the message it stops with. A path named on the command line must
// be the book itself. Among the candidates the first file wins; when there is none, a folder or
// a device found in a file's place is named as what it is.
struct LocatedBook {
    QString path;
    QString stop;              // empty when path names a file
    bool nothingFound = false; // no place holds a book: stop is notFoundStop()
};
LocatedBook locateBook(const LocateContext& context);

} // namespace orv
