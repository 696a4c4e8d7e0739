#include "app/SettingsStore.h"
#include "app/Startup.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vardel"));
    QApplication::setOrganizationName(QStringLiteral("vardel"));
    orv::SettingsStore settings;
    return orv::runProgram(settings, QCoreApplication::arguments());
}
