#pragma once

#include <QString>

namespace orv {

// Why a path does not name a regular file, as the reader is told it ("It is a folder, not a
// book file."), or an empty string when it does. `what` names the file the program wanted
// ("book file", "settings file"). A pipe or a device is never opened: reading one can wait for
// ever.
QString notAFileReason(const QString& path, const QString& what);

// Whether something other than a regular file stands at the path (a folder, a pipe, a device).
bool isNonFile(const QString& path);

// Whether a path names a file that exists; a file that exists but cannot be read counts.
bool fileExists(const QString& path);

// The message of a start that cannot open the book at path, for the given reason.
QString openStop(const QString& path, const QString& reason);

} // namespace orv
