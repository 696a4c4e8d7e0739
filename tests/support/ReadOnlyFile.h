#pragma once

#include <QString>

namespace orv::test {

// Makes a file unwritable while it lives. Root ignores permission bits, so then the file is made
// immutable, where the file system allows it; ok() says whether it worked.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool ok() const { return m_ok; }

private:
    bool writable() const;

    QString m_path;
    bool m_immutable = false;
    bool m_ok = false;
};

} // namespace orv::test
