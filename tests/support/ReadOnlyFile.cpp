/*
 * Removes the write permissions, tries whether the file still opens for writing, and only then
 * falls back on the immutable mark.
 */
#include "support/ReadOnlyFile.h"

#include <QFile>
#include <QProcess>

namespace orv::test {

namespace {
constexpr auto readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
} // namespace

ReadOnlyFile::ReadOnlyFile(const QString& path) : m_path(path) {
    QFile::setPermissions(m_path, readable);
    if (writable())
        m_immutable = QProcess::execute(QStringLiteral("chattr"), {"+i", m_path}) == 0;
    m_ok = !writable();
}

ReadOnlyFile::~ReadOnlyFile() {
    // The mark goes first, because an immutable file refuses the permission change below.
    if (m_immutable)
        QProcess::execute(QStringLiteral("chattr"), {"-i", m_path});
    QFile::setPermissions(m_path, readable | QFileDevice::WriteOwner);
}

bool ReadOnlyFile::writable() const {
    // ReadWrite does not truncate, so trying leaves the contents alone.
    QFile file(m_path);
    return file.open(QIODevice::ReadWrite);
}

} // namespace orv::test
