/*
 * Collects the display settings into a DisplayEnvironment and judges that copy alone, so the check
 * itself never reads the process environment.
 */
#include "app/DisplayCheck.h"

#include "app/CommandLine.h"

#include <QtGlobal>

namespace orv {

DisplayEnvironment DisplayEnvironment::of(const CommandLine& commandLine) {
    DisplayEnvironment environment;
    environment.display = qEnvironmentVariable("DISPLAY");
    environment.waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
    environment.platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    // These keys must match the long names in the option table.
    environment.platformOption = commandLine.isSet(QStringLiteral("platform"));
    environment.displayOption = commandLine.isSet(QStringLiteral("display"));
    return environment;
}

// One hint is enough, and none is tested: a DISPLAY naming a server that is not running still
// returns an empty message.
QString noDisplayMessage(const DisplayEnvironment& environment) {
    // A variable set to nothing names no display either.
    if (!environment.display.isEmpty() || !environment.waylandDisplay.isEmpty() ||
        !environment.platform.isEmpty() || environment.platformOption || environment.displayOption)
        return {};
    return QStringLiteral("bramwick: no display to open the window on (neither DISPLAY nor "
                          "WAYLAND_DISPLAY is set); start the program from a desktop session");
}

} // namespace orv
