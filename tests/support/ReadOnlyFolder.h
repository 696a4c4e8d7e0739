#pragma once

#include <QString>

namespace orv::test {

// Makes a folder read-only for its lifetime: by its permissions, and where the tests run as root,
// who passes permissions, by the file system's immutable mark. held() is false when neither
// keeps a new file out.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool held() const { return m_held; }

private:
    bool refusesNewFiles() const;

    QString m_path;
    bool m_immutable = false;
    bool m_held = false;
};

} // namespace orv::test
