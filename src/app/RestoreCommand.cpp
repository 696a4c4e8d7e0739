#include "app/RestoreCommand.h"

#include "app/LocateDatabase.h"
#include "book/BookDatabase.h"
#include "notes/NotesBackup.h"

#include <cstdio>
#include <QDateTime>

namespace orv {

namespace {

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

QString withoutCrLf(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

int runRestoreCommand(const QString& backupFile, const QString& bookPath) {
    const LocatedBook located = locateBook(LocateContext::fromEnvironment(bookPath));
    if (!located.stop.isEmpty()) {
        print(stderr, withoutCrLf(located.stop) + QLatin1Char('\n'));
        return 1;
    }
    QString error;
    const auto book = BookDatabase::open(located.path, error);
    if (!book) {
        print(stderr, withoutCrLf(openStop(located.path, error)) + QLatin1Char('\n'));
        return 1;
    }
    const RestoreOutcome outcome =
        restoreNotes(*book, backupFile, notesBackupFolder(), QDateTime::currentDateTimeUtc());
    const QString report = describeRestore(outcome, located.path, backupFile);
    print(outcome.error.isEmpty() ? stdout : stderr, report);
    return outcome.error.isEmpty() ? 0 : 1;
}

} // namespace orv
