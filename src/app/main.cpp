#include "app/SettingsStore.h"
#include "app/Startup.h"
#include "jet/JetReadProcess.h"

#include <cstring>
#include <QApplication>

int main(int argc, char** argv) {
    // The program started as the reader of a Jet file: no window, no settings.
    if (argc > 1 && std::strcmp(argv[1], orv::JetReaderArgument) == 0)
        return orv::runJetReaderMain(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vardel"));
    QApplication::setOrganizationName(QStringLiteral("vardel"));
    orv::SettingsStore settings;
    return orv::runProgram(settings, QCoreApplication::arguments());
}
