/*
 * Keeps test runs apart from the user's desktop by redirecting the XDG folders and the QSettings
 * paths. The environment has to be set before the application object exists, since Qt reads the
 * platform name while constructing it.
 */
#include "support/CoreTestMain.h"

#include <QSettings>

namespace orv::test {

void prepareEnvironment(const QTemporaryDir& dir) {
    const QString root = dir.path();
    for (const char* sub : {"config", "runtime", "data", "cache"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    qputenv("XDG_CONFIG_HOME", (root + "/config").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (root + "/runtime").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (root + "/data").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (root + "/cache").toLocal8Bit());
    // The XDG rules require a runtime folder that its owner alone can access.
    QFile::setPermissions(root + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, root + "/config");
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, root + "/config");
}

void clearSettings() {
    QSettings settings(QStringLiteral("vardel"), QStringLiteral("vardel"));
    settings.clear();
    settings.sync();
}

} // namespace orv::test
