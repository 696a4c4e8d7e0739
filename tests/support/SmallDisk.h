#pragma once

#include <QString>
#include <QTemporaryDir>

namespace orv::test {

// A file system of a few kilobytes (tmpfs) mounted on a fresh folder while it lives, to run a
// write into a disk that is really full. Mounting needs root: mounted() is false otherwise,
// with why() to skip the test by.
class SmallDisk {
public:
    explicit SmallDisk(int kilobytes = 16);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    QString why() const { return m_why; }
    QString path() const { return m_dir.path(); }

    // Takes all the room left with a file of its own; true when not one more byte fits.
    bool fill();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_why;
};

} // namespace orv::test
