#include "app/CommandLine.h"
#include "app/DisplayCheck.h"
#include "app/RestoreCommand.h"
#include "app/SettingsStore.h"
#include "app/Startup.h"
#include "jet/JetReadProcess.h"
#include "ui/ProgramStyle.h"

#include <cstdio>
#include <cstring>
#include <QApplication>

namespace {

// The arguments as the GUI application would read them, before it exists.
QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void printLine(const QString& text, std::FILE* stream) {
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), stream);
}

} // namespace

int main(int argc, char** argv) {
    // The program started as the reader of a Jet file: no window, no settings.
    if (argc > 1 && std::strcmp(argv[1], orv::JetReaderArgument) == 0)
        return orv::runJetReaderMain(argc, argv);
    const orv::CommandLine commandLine = orv::parseCommandLine(argumentsOf(argc, argv));
    switch (commandLine.action) {
    case orv::CommandLine::Action::Help:
    case orv::CommandLine::Action::Version:
        printLine(commandLine.message, stdout);
        return commandLine.exitCode();
    case orv::CommandLine::Action::Error:
        printLine(commandLine.message, stderr);
        return commandLine.exitCode();
    case orv::CommandLine::Action::Run:
        break;
    }
    // Restoring notes from a backup needs no window, so it runs without a display too.
    if (commandLine.isSet(QString::fromLatin1(orv::RestoreOption))) {
        QCoreApplication app(argc, argv);
        // The names that place the program's own data, where a Jet book's copy lies.
        QCoreApplication::setApplicationName(QStringLiteral("vardel"));
        QCoreApplication::setOrganizationName(QStringLiteral("vardel"));
        return orv::runRestoreCommand(commandLine.value(QString::fromLatin1(orv::RestoreOption)),
                                      commandLine.bookPath);
    }
    // Modes that run without windows are answered above this line: the GUI application needs
    // a display, and without one the toolkit would abort with lines about its plugins.
    // Only where windows go to an X server or a Wayland compositor: other systems name no
    // display in the environment.
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    const QString noDisplay = orv::noDisplayMessage(orv::DisplayEnvironment::of(commandLine));
    if (!noDisplay.isEmpty()) {
        printLine(noDisplay, stderr);
        return 1;
    }
#endif

    QApplication app(argc, argv);
    orv::installProgramStyle();
    QApplication::setApplicationName(QStringLiteral("vardel"));
    QApplication::setOrganizationName(QStringLiteral("vardel"));
    QApplication::setApplicationVersion(QStringLiteral(ORVANEL_VERSION));
    // Ties the windows to the desktop entry (the task bar's icon and grouping, Wayland's app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("bramwick"));
    orv::SettingsStore settings;
    return orv::runProgram(settings, commandLine.bookPath);
}
