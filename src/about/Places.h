#pragma once

#include <QString>

namespace orv {

// Where this run keeps what the reader may look for: the Help windows name these paths.
struct Places {
    QString settingsFile;
    QString backupFolder;
    QString bookFolder;
};

} // namespace orv
