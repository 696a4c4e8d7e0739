#include "app/RestoreCommand.h"

#include "app/LocateDatabase.h"
#include "book/BookDatabase.h"
#include "jet/ConvertedBook.h"
#include "jet/JetFile.h"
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

// The book file that holds the notes of the book found: the book itself, or for a Jet file the
// copy the program keeps its notes in, made now as the first start would make it (the reader
// then finds the restored notes there when the program opens the book). said tells the reader
// which copy that is; error is set, and the result empty, when there is none.
QString notesBookFor(const QString& path, QString& said, QString& error) {
    if (!isJetFile(path))
        return path;
    JetBookOpening opening;
    QString why;
    if (prepareJetBook(path, JetReadOptions{}, OpeningProgress{}, opening, why) !=
        ReadOutcome::Read) {
        error = openStop(path, why);
        return QString();
    }
    if (!opening.warning.isEmpty())
        said = QStringLiteral("The book %1 was changed since it was last read, and it cannot be "
                              "read again: %2\nThe notes go into the copy made from it before, "
                              "%3.\n")
                   .arg(path, opening.warning, opening.bookPath);
    else if (opening.firstConversion)
        said = QStringLiteral("The book %1 is kept in a database format that this program reads "
                              "but does not write. It has been copied for this program to %2; "
                              "its notes are kept in that copy from now on.\n")
                   .arg(path, opening.bookPath);
    else
        said = QStringLiteral("The book %1 is kept in a database format that this program does "
                              "not write; its notes are kept in the copy %2.\n")
                   .arg(path, opening.bookPath);
    return opening.bookPath;
}

} // namespace

int runRestoreCommand(const QString& backupFile, const QString& bookPath) {
    const LocatedBook located = locateBook(LocateContext::fromEnvironment(bookPath));
    if (!located.stop.isEmpty()) {
        print(stderr, withoutCrLf(located.stop) + QLatin1Char('\n'));
        return 1;
    }
    QString error;
    QString said;
    const QString bookFile = notesBookFor(located.path, said, error);
    if (bookFile.isEmpty()) {
        print(stderr, withoutCrLf(error) + QLatin1Char('\n'));
        return 1;
    }
    if (!said.isEmpty())
        print(stdout, said);
    const auto book = BookDatabase::open(bookFile, error);
    if (!book) {
        print(stderr, withoutCrLf(openStop(bookFile, error)) + QLatin1Char('\n'));
        return 1;
    }
    const RestoreOutcome outcome =
        restoreNotes(*book, backupFile, notesBackupFolder(), QDateTime::currentDateTimeUtc());
    const QString report = describeRestore(outcome, bookFile, backupFile);
    print(outcome.error.isEmpty() ? stdout : stderr, report);
    return outcome.error.isEmpty() ? 0 : 1;
}

} // namespace orv
