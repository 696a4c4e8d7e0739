#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace orv {

// What the program was asked to do on its command line. It is read before the GUI application
// exists, so that --help, --version and a mistake are answered on the terminal without a display
// and before any window opens.
//
// The options are declared in one table in CommandLine.cpp; a new option is a row there, read
// back with isSet() and value(), and an option that runs without windows is answered in main.cpp
// before the GUI application is created. A child process the program starts itself with
// arguments of its own (the Jet reader) is recognised in main.cpp before this parse.
struct CommandLine {
    enum class Action {
        Run,     // open the book (bookPath, or the usual places when empty)
        Help,    // print message on standard output, exit 0
        Version, // the same
        Error,   // print message (one line) on standard error, exit 2
    };

    Action action = Action::Run;
    QString bookPath;
    QString message;

    // Options given, by their long name, with their value (empty for a switch).
    QHash<QString, QString> options;
    bool isSet(const QString& name) const { return options.contains(name); }
    QString value(const QString& name) const { return options.value(name); }

    // The exit status for Help, Version and Error.
    int exitCode() const { return action == Action::Error ? 2 : 0; }
};

// Reads the arguments (the first is the program itself).
CommandLine parseCommandLine(const QStringList& arguments);

} // namespace orv
