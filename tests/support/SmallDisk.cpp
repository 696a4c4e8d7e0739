/*
 * Mounts a tmpfs of a fixed size on a temporary folder and can use up its room. The constructor
 * stops at the first obstacle and keeps the reason, and an empty reason from the mount command is
 * what counts as mounted. The destructor unmounts only what was mounted.
 */
#include "support/SmallDisk.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>

#include <unistd.h>

namespace orv::test {

namespace {

// Runs a command; empty on success, else what went wrong.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000))
        return program + QStringLiteral(" did not run: ") + process.errorString();
    // The exit code means something only after a normal exit, so the exit status is checked first.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return program + QStringLiteral(" failed: ") +
               QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return QString();
}

} // namespace

SmallDisk::SmallDisk(int kilobytes) {
    if (::geteuid() != 0) {
        m_why = QStringLiteral("mounting a small tmpfs needs root");
        return;
    }
    if (!m_dir.isValid()) {
        m_why = QStringLiteral("no temporary folder to mount on");
        return;
    }
    // With the default of 16 the option reads size=16k.
    m_why = run(QStringLiteral("mount"),
                {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                 QStringLiteral("size=%1k").arg(kilobytes), QStringLiteral("tmpfs"), m_dir.path()});
    m_mounted = m_why.isEmpty();
}

SmallDisk::~SmallDisk() {
    // Runs before m_dir is destroyed, since a folder cannot be removed while something is mounted
    // on it.
    if (m_mounted)
        run(QStringLiteral("umount"), {m_dir.path()});
}

bool SmallDisk::fill() {
    QFile filler(m_dir.filePath(QStringLiteral(".filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    const QByteArray block(512, 'x');
    // Unbuffered, each write reaches the file system at once. A short write still counts as
    // progress, and the loop ends when nothing more is taken.
    while (filler.write(block) > 0) {
    }
    // The filler stays on the disk, so the room remains taken after the return.
    filler.close();
    // Byte by byte into the last part of a block.
    QFile probe(m_dir.filePath(QStringLiteral(".probe")));
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return true; // not even a new file fits
    const bool full = probe.write("x", 1) != 1;
    probe.close();
    probe.remove();
    return full;
}

} // namespace orv::test
