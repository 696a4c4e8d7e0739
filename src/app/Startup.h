#pragma once

#include <QString>

namespace orv {

class SettingsStore;

// The start sequence: fixed tables, settings, the splash, the main window. The book named on the
// command line, if any, is tried first. Returns the exit code of the run.
int runProgram(SettingsStore& settings, const QString& bookPath);

} // namespace orv
