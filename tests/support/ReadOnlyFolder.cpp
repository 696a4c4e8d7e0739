/*
 * Takes write permission from a folder, then judges the result by really creating a file in it,
 * before and after the immutable mark is tried.
 */
#include "support/ReadOnlyFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace orv::test {

namespace {
bool chattr(const QString& mark, const QString& path) {
    QProcess process;
    process.start(QStringLiteral("chattr"), {mark, path});
    // False as well when the command cannot start or takes longer than ten seconds.
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}
} // namespace

ReadOnlyFolder::ReadOnlyFolder(const QString& path) : m_path(path) {
    // The execute bits stay, so files already inside can still be reached.
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                      QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    if (!refusesNewFiles())
        m_immutable = chattr(QStringLiteral("+i"), m_path);
    m_held = refusesNewFiles();
}

ReadOnlyFolder::~ReadOnlyFolder() {
    // Permissions cannot be changed while the mark is set, so it is lifted first.
    if (m_immutable)
        chattr(QStringLiteral("-i"), m_path);
    QFile::setPermissions(m_path,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool ReadOnlyFolder::refusesNewFiles() const {
    QFile probe(QDir(m_path).filePath(QStringLiteral(".probe")));
    if (!probe.open(QIODevice::WriteOnly))
        return true;
    // The probe got in, so it is removed again.
    probe.close();
    probe.remove();
    return false;
}

} // namespace orv::test
