#pragma once

#include <QString>

namespace orv::test {

// Holds a write lock on a book file from a second connection, as another copy of the program in
// the middle of a write would.
class WriteLock {
public:
    explicit WriteLock(const QString& path);
    ~WriteLock();
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    bool held() const { return m_held; }
    void release();

private:
    QString m_name;
    bool m_held = false;
};

} // namespace orv::test
