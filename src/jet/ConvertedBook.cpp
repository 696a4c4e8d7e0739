#include "jet/ConvertedBook.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace orv {

QString convertedBooksFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/converted");
}

QString convertedBookPath(const QString& jetPath) {
    const QString canonical = SourceStamp::of(jetPath).path;
    const QByteArray hash =
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    // The file's own name first, so a reader who looks in the folder knows which book is which.
    QString stem;
    for (const QChar c : QFileInfo(jetPath).completeBaseName().left(40))
        stem += c.isLetterOrNumber() || c == u'-' || c == u'_' ? c : QChar(u'_');
    if (stem.isEmpty())
        stem = QStringLiteral("book");
    return convertedBooksFolder() + QLatin1Char('/') + stem + QLatin1Char('-') +
           QString::fromLatin1(hash) + QStringLiteral(".mdb");
}

namespace {

// The book made from this same file where it lay before it was moved: the place it was read from
// is gone, and the file there had the same name, size and time. Its notes are the reader's.
QString movedFileBook(const SourceStamp& now) {
    const QString name = QFileInfo(now.path).fileName();
    const QDir folder(convertedBooksFolder());
    for (const QString& entry : folder.entryList({QStringLiteral("*.mdb")}, QDir::Files)) {
        const QString book = folder.filePath(entry);
        SourceStamp then;
        if (readSourceStamp(book, then) && then.path != now.path &&
            QFileInfo(then.path).fileName() == name && then.size == now.size &&
            then.modifiedMs == now.modifiedMs && !QFileInfo::exists(then.path))
            return book;
    }
    return QString();
}

} // namespace

ReadOutcome prepareJetBook(const QString& jetPath, const JetReadOptions& options,
                           const OpeningProgress& progress, JetBookOpening& out, QString& error) {
    out = JetBookOpening{};
    out.bookPath = convertedBookPath(jetPath);
    const SourceStamp now = SourceStamp::of(jetPath);
    const bool exists = QFileInfo(out.bookPath).isFile();
    SourceStamp then;
    if (exists && readSourceStamp(out.bookPath, then) && then.modifiedMs == now.modifiedMs &&
        then.size == now.size)
        return ReadOutcome::Read;
    out.firstConversion = !exists;

    // With a book made earlier, a Jet file that can no longer be read is reported and the
    // earlier book opened, so the reader keeps the notes written in it.
    const auto fallBack = [&](const QString& why) {
        if (!exists) {
            error = why;
            return ReadOutcome::Failed;
        }
        out.warning = why;
        return ReadOutcome::Read;
    };

    JetTable table;
    QString why;
    const ReadOutcome read =
        readJetTable(jetPath, QStringLiteral("tblMain"), options, progress.reading, table, why);
    if (read == ReadOutcome::Cancelled) {
        error = why;
        return read;
    }
    if (read == ReadOutcome::Failed)
        return fallBack(why);

    if (!QDir().mkpath(convertedBooksFolder()))
        return fallBack(
            QStringLiteral("The folder %1 cannot be made.").arg(convertedBooksFolder()));
    bool cancelled = false;
    const ConvertProgress writing = [&](qint64 done, qint64 total) {
        cancelled = progress.writing && !progress.writing(done, total);
        return !cancelled;
    };
    const QString notesFrom = exists ? QString() : movedFileBook(now);
    if (!convertToBook(table.source, out.bookPath, now, writing, out.report, why, notesFrom)) {
        if (cancelled) {
            error = why;
            return ReadOutcome::Cancelled;
        }
        return fallBack(why);
    }
    out.converted = true;
    return ReadOutcome::Read;
}

} // namespace orv
