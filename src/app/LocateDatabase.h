#pragma once

#include <functional>
#include <QString>
#include <QStringList>

namespace orv {

// Whether a path names a file that exists; a file that exists but cannot be read counts.
bool fileExists(const QString& path);

struct LocateContext {
    QString currentDir;         // the process's current directory
    QString executableDir;      // the folder of the running program
    QString userDataDir;        // stands for "c:\" (e.g. ~/.local/share)
    QStringList systemDataDirs; // stand for "d:\" (e.g. /usr/local/share, /usr/share)
    QString commandLinePath;    // a vardel.mdb named on the command line, tried first; may be empty

    static LocateContext fromEnvironment(const QStringList& arguments);
};

// The candidate paths in the order they are tried.
QStringList databaseCandidates(const LocateContext& context);

// The first candidate for which exists() is true, or an empty string.
QString locateDatabase(const LocateContext& context,
                       const std::function<bool(const QString&)>& exists = fileExists);

} // namespace orv
