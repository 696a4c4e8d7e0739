#pragma once

#include "jet/TableSource.h"

#include <memory>
#include <QString>
#include <QStringList>

namespace orv {

// Whether the file begins as a Jet database does. Reads the first bytes only.
bool isJetFile(const QString& path);

// A Jet 3 or Jet 4 database file opened read-only through libmdb. The library trusts the file,
// so the program itself only uses this inside the reading process (JetReadProcess.h).
class JetFile {
public:
    ~JetFile();
    JetFile(const JetFile&) = delete;
    JetFile& operator=(const JetFile&) = delete;

    // Null with error set when the file cannot be opened as a Jet database.
    static std::unique_ptr<JetFile> open(const QString& path, QString& error);

    int version() const; // 3 or 4
    // The user tables, in the order the file lists them.
    QStringList tables() const;
    // The named table (name compared without regard to case), or null with error set. The
    // source reads rows as they are asked for; it must not outlive this file.
    std::unique_ptr<TableSource> table(const QString& name, QString& error);

private:
    JetFile() = default;
    struct Handle;
    std::unique_ptr<Handle> m_handle;
};

} // namespace orv
