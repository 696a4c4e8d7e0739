/*
 * Finds the book file that the program opens at its start. A LocateContext gathers the folders and
 * paths to look at, databaseCandidates() turns them into an ordered list without repeats, and
 * locateBook() walks that list after the path from the command line and the book opened last. It
 * ends with either a path or a message to stop with. The order of the candidates decides which of
 * several books wins, so moving a line there changes what opens.
 */
#include "app/LocateDatabase.h"

#include "base/Title.h"
#include "book/FileKind.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace orv {

// lastBookPath is not filled here; the caller sets it afterwards if the last book is to be tried.
LocateContext LocateContext::fromEnvironment(const QString& commandLinePath) {
    LocateContext context;
    context.currentDir = QDir::currentPath();
    // Qt knows the program's folder only once an application object exists; without one the field
    // stays empty and its candidate is left out.
    if (QCoreApplication::instance())
        context.executableDir = QCoreApplication::applicationDirPath();
    context.userDataDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QStringList dataDirs =
        QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString& dir : dataDirs) {
        // Qt lists the user's own folder among the standard ones too; it is dropped here so that
        // it counts only as the first drive.
        if (dir != context.userDataDir)
            context.systemDataDirs.append(dir);
    }
    context.commandLinePath = commandLinePath;
    return context;
}

namespace {

// Keeps paths in the order they were added. A repeat is dropped and the earlier place stands,
// compared by exact text, so two spellings of one file both stay.
class CandidateList {
public:
    void add(const QString& path) {
        if (!path.isEmpty() && !m_paths.contains(path))
            m_paths.append(path);
    }
    // A file under a folder; nothing when the folder is not known.
    void addIn(const QString& dir, const QString& rest, QChar separator) {
        if (dir.isEmpty())
            return;
        // "/usr/share/" and "/usr/share" both give "/usr/share/vardel/..." with a single slash, so
        // the repeat is recognised.
        add(dir.endsWith(separator) ? dir + rest : dir + separator + rest);
    }
    QStringList paths() const { return m_paths; }

private:
    QStringList m_paths;
};

} // namespace

QStringList databaseCandidates(const LocateContext& context) {
    CandidateList list;
    const QString file = databaseFileName();
    list.add(context.commandLinePath);

#ifdef Q_OS_WIN
    // The fixed drive letters the book has always been installed under.
    const auto onDrives = [&](const QString& folder) {
        const QString rest = folder + QLatin1Char('\\') + file;
        list.add(QStringLiteral("c:\\") + rest);
        list.add(QStringLiteral("d:\\") + rest);
    };
    onDrives(QStringLiteral("vardel"));
    list.add(file);
    const QString currentDir = context.currentDir.trimmed();
    if (!currentDir.isEmpty())
        list.add(currentDir + QLatin1Char('\\') + file);
    if (!context.executableDir.isEmpty())
        list.add(context.executableDir + QLatin1Char('\\') + file);
    onDrives(QStringLiteral("kelvra\\vardel"));
    onDrives(QStringLiteral("morvisk\\vardel"));
    onDrives(QStringLiteral("pennal\\vardel"));
#else
    // The user's data folder stands for the first drive, the system data folders for the second.
    const QChar slash = QLatin1Char('/');
    const auto onDrives = [&](const QString& folder) {
        const QString rest = folder + slash + file;
        list.addIn(context.userDataDir, rest, slash);
        for (const QString& dir : context.systemDataDirs)
            list.addIn(dir, rest, slash);
    };
    onDrives(QStringLiteral("vardel"));
    // A bare name, which the system resolves against the current directory, so it comes before the
    // program's folder and the remaining vardel folders.
    list.add(file);
    list.addIn(context.currentDir.trimmed(), file, slash);
    list.addIn(context.executableDir, file, slash);
    onDrives(QStringLiteral("kelvra/vardel"));
    onDrives(QStringLiteral("morvisk/vardel"));
    onDrives(QStringLiteral("pennal/vardel"));
#endif

    return list.paths();
}

QString locateDatabase(const LocateContext& context,
                       const std::function<bool(const QString&)>& exists) {
    const QStringList candidates = databaseCandidates(context);
    // An empty function falls back to fileExists. The conditional yields a temporary, which the
    // reference keeps alive to the end of the function.
    const auto& test = exists ? exists : std::function<bool(const QString&)>(fileExists);
    for (const QString& path : candidates) {
        if (test(path))
            return path;
    }
    return QString();
}

LocatedBook locateBook(const LocateContext& context) {
    const QString bookFile = QStringLiteral("book file");
    if (!context.commandLinePath.isEmpty()) {
        // A path given by the reader is final: when it is not a file the start stops with the
        // reason and does not open some other book instead.
        if (fileExists(context.commandLinePath))
            return {context.commandLinePath, QString()};
        return {QString(), openStop(context.commandLinePath,
                                    notAFileReason(context.commandLinePath, bookFile))};
    }
    // A book opened last that has gone since is passed over for the usual places.
    if (!context.lastBookPath.isEmpty() && fileExists(context.lastBookPath))
        return {context.lastBookPath, QString()};
    const QStringList candidates = databaseCandidates(context);
    for (const QString& path : candidates) {
        if (fileExists(path))
            return {path, QString()};
    }
    // A second pass, made only once no candidate is a file: a folder in the second place must not
    // hide a real book in the fifth.
    for (const QString& path : candidates) {
        if (isNonFile(path))
            return {QString(), openStop(path, notAFileReason(path, bookFile))};
    }
    // Only this return sets nothingFound, on which MainWindow::load() offers to choose a book
    // instead of just showing the message.
    return {QString(), notFoundStop(context), true};
}

QString bookFolder(const LocateContext& context) {
#ifdef Q_OS_WIN
    Q_UNUSED(context);
    return QStringLiteral("c:\\vardel");
#else
    // Without a data folder there is nothing to name; notFoundStop() then leaves out both
    // sentences that need the folder.
    if (context.userDataDir.isEmpty())
        return QString();
    const QChar slash = QLatin1Char('/');
    return (context.userDataDir.endsWith(slash) ? context.userDataDir
                                                : context.userDataDir + slash) +
           QStringLiteral("vardel");
#endif
}

QString notFoundStop(const LocateContext& context) {
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral("Unable to find: ") + databaseFileName() + crlf + crlf;
    const QString folder = bookFolder(context);
    if (!folder.isEmpty())
        text += QStringLiteral("Please put it in the folder ") + folder + QLatin1Char('.') + crlf +
                crlf;
    text += QStringLiteral("A book elsewhere can be opened by its path (bramwick "
                           "/path/to/vardel.mdb) or from the file manager.");
    if (!folder.isEmpty())
        text += crlf + crlf + QStringLiteral("To try the program, make a sample book: ") +
                QStringLiteral("bramwick-makebook ") + folder + QLatin1Char('/') +
                databaseFileName();
    return text;
}

} // namespace orv
