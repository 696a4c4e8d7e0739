#pragma once

#include <QString>

namespace orv {

// "--restore-notes <backup file> [book]": writes the notes of a backup into the book (the one
// given, else the one the start would open) by section ID and says what it restored.
inline constexpr char RestoreOption[] = "restore-notes";

// Runs the command; returns the exit code. What it did goes to standard output, a failure to
// standard error.
int runRestoreCommand(const QString& backupFile, const QString& bookPath);

} // namespace orv
