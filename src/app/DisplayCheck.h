#pragma once

#include <QString>

namespace orv {

struct CommandLine;

// What the start of the window reads to find a display: the environment, and the toolkit's own
// options on the command line.
struct DisplayEnvironment {
    QString display;             // DISPLAY (X11)
    QString waylandDisplay;      // WAYLAND_DISPLAY
    QString platform;            // QT_QPA_PLATFORM
    bool platformOption = false; // -platform given
    bool displayOption = false;  // -display given

    // The process's environment and the given command line.
    static DisplayEnvironment of(const CommandLine& commandLine);
};

// The one line to print on standard error when the window has nowhere to go (no display named
// and no platform chosen); empty when the start goes on and the toolkit takes it from there.
QString noDisplayMessage(const DisplayEnvironment& environment);

} // namespace orv
