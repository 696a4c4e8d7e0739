#pragma once

#include <QStringList>

namespace orv {

class SettingsStore;

// The start sequence: fixed tables, settings, the splash, the main window. Returns the exit
// code of the run.
int runProgram(SettingsStore& settings, const QStringList& arguments);

} // namespace orv
