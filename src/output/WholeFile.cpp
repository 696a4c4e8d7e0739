#include "output/WholeFile.h"

#include "book/FileKind.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace orv {

namespace {

QString systemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

// Forces what was written to the file onto the disk; empty, or why it failed.
QString syncToDisk(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return file.errorString();
#ifdef Q_OS_WIN
    const int result = ::_commit(file.handle());
#else
    const int result = ::fsync(file.handle());
#endif
    const int code = errno;
    file.close();
    if (result != 0)
        return systemError(code);
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    return QString();
}

// The rename itself is on the disk only once its folder is. A file system that cannot sync a
// folder has nothing to do for it, so a failure here is no reason to give up a file in place.
void syncFolder([[maybe_unused]] const QString& folder) {
#ifndef Q_OS_WIN
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
}

std::filesystem::path fsPath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

} // namespace

QString notWritableReason(const QString& path) {
    if (!isNonFile(path))
        return QString();
    return notAFileReason(path, QStringLiteral("regular file"));
}

WholeFile::WholeFile(const QString& target) : m_target(target) {
    // A link is written through, as the reader sees one file there.
    const QFileInfo info(target);
    if (info.isSymLink() && info.exists())
        m_target = info.canonicalFilePath();
}

WholeFile::~WholeFile() {
    if (!m_committed)
        discard();
}

bool WholeFile::fail(const QString& reason) {
    m_error = reason;
    discard();
    return false;
}

void WholeFile::discard() {
    if (m_file.isOpen())
        m_file.close();
    if (!m_temporary.isEmpty())
        QFile::remove(m_temporary);
    m_temporary.clear();
}

bool WholeFile::open() {
    if (const QString reason = notWritableReason(m_target); !reason.isEmpty())
        return fail(reason);
    const QFileInfo target(m_target);
    if (target.exists() && !target.isWritable())
        return fail(QStringLiteral("The file is read-only."));
    // Hidden beside the target, in the same folder so that the rename cannot cross file systems.
    const QDir folder = target.absoluteDir();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = QLatin1Char('.') + target.fileName() + QLatin1Char('.') +
                             QString::number(QRandomGenerator::global()->generate(), 36) +
                             QStringLiteral(".new");
        m_file.setFileName(folder.filePath(name));
        // Unbuffered: a write that does not reach the file fails at once, with its reason.
        if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            m_temporary = m_file.fileName();
            return true;
        }
        if (QFileInfo::exists(m_file.fileName()))
            continue; // a name taken: another one
        return fail(m_file.errorString());
    }
    return fail(m_file.errorString());
}

bool WholeFile::write(QByteArrayView bytes) {
    if (!m_file.isOpen()) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("The file is not open.");
        return false;
    }
    qsizetype done = 0;
    // A short write is tried again for the rest, which then fails with the reason (a full disk).
    while (done < bytes.size()) {
        const qint64 n = m_file.write(bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return fail(m_file.error() != QFileDevice::NoError
                            ? m_file.errorString()
                            : QStringLiteral("Not all of it could be written."));
        done += n;
        m_written += n;
    }
    return true;
}

bool WholeFile::commit(const Check& complete) {
    if (m_committed || m_temporary.isEmpty()) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("The file is not open.");
        return false;
    }
    if (m_file.isOpen()) {
        m_file.close();
        if (m_file.error() != QFileDevice::NoError)
            return fail(m_file.errorString());
        if (QFileInfo(m_temporary).size() != m_written)
            return fail(QStringLiteral("Not all of it reached the disk."));
    }
    if (complete) {
        QString reason;
        if (!complete(m_temporary, reason))
            return fail(reason);
    }
    if (const QString reason = syncToDisk(m_temporary); !reason.isEmpty())
        return fail(reason);
    // Whatever stands at the target now: it may have changed since open().
    if (const QString reason = notWritableReason(m_target); !reason.isEmpty())
        return fail(reason);
    // The file written over keeps its permissions; given only now, as they may deny this
    // program the reading and writing it did above.
    if (const QFileInfo earlier(m_target); earlier.exists())
        QFile::setPermissions(m_temporary, earlier.permissions());
    std::error_code ec;
    std::filesystem::rename(fsPath(m_temporary), fsPath(m_target), ec);
    if (ec)
        return fail(QString::fromStdString(ec.message()));
    m_temporary.clear();
    m_committed = true;
    syncFolder(QFileInfo(m_target).absolutePath());
    return true;
}

QString WholeFile::handOver() {
    if (m_file.isOpen())
        m_file.close();
    return m_temporary;
}

void removeLeftoverNewFiles(const QString& folder, const QStringList& targets,
                            const QDateTime& before) {
    // The name open() gives: "." + the target's name + "." + a number in base 36 + ".new".
    static const QRegularExpression newName(QStringLiteral("^\\.(.+)\\.[0-9a-z]{1,7}\\.new$"));
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList({QStringLiteral(".*.new")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        const QRegularExpressionMatch match = newName.match(name);
        if (!match.hasMatch())
            continue;
        const QString target = match.captured(1);
        const bool ours = std::any_of(targets.begin(), targets.end(), [&](const QString& pattern) {
            return QDir::match(pattern, target);
        });
        const QFileInfo info(dir.filePath(name));
        if (ours && info.lastModified() < before)
            QFile::remove(info.filePath());
    }
}

bool writeWholeFile(const QString& path, QByteArrayView bytes, QString& error) {
    WholeFile file(path);
    if (!file.open() || !file.write(bytes) || !file.commit()) {
        error = file.error();
        return false;
    }
    return true;
}

} // namespace orv
