/*
 * Tells regular files from folders, pipes and the like, and words the messages shown when a path
 * cannot be used. isNonFile() and notAFileReason() both rest on kindOf(), whose empty answer
 * covers a regular file and a missing path alike.
 */
#include "book/FileKind.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace orv {

namespace {

// "a folder", "a pipe", ...; empty for a regular file or nothing at all.
QString kindOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || info.isFile())
        return QString();
    if (info.isDir())
        return QStringLiteral("a folder");
#ifdef Q_OS_UNIX
    struct stat st {};
    // stat() reads the entry without opening it, so a pipe cannot block here, and it follows
    // links, so a link to a pipe counts as a pipe.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        if (S_ISFIFO(st.st_mode))
            return QStringLiteral("a pipe");
        if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
            return QStringLiteral("a device");
        if (S_ISSOCK(st.st_mode))
            return QStringLiteral("a socket");
    }
#endif
    return QStringLiteral("not a regular file");
}

} // namespace

bool isNonFile(const QString& path) {
    return !kindOf(path).isEmpty();
}

QString notAFileReason(const QString& path, const QString& what) {
    // Checked first, because kindOf() would answer a missing path with the same empty string as a
    // regular file.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return QStringLiteral("The file does not exist.");
    const QString kind = kindOf(path);
    if (kind.isEmpty())
        return QString();
    // The fallback kind already begins with "not", which would read badly in the sentence below.
    if (kind.startsWith(QLatin1String("not ")))
        return QStringLiteral("It is not a regular file, so it cannot be a %1.").arg(what);
    return QStringLiteral("It is %1, not a %2.").arg(kind, what);
}

bool fileExists(const QString& path) {
    if (path.isEmpty())
        return false;
    // isFile() looks at the entry only, so a file without read permission still counts.
    return QFileInfo(path).isFile();
}

QString openStop(const QString& path, const QString& reason) {
    return QStringLiteral("Unable to open the book: ") + path + QStringLiteral("\r\n\r\n") + reason;
}

} // namespace orv
