#include "app/Startup.h"

#include "app/Emblem.h"
#include "app/FixedTables.h"
#include "app/LocateDatabase.h"
#include "app/MainWindow.h"
#include "app/Module.h"
#include "app/Settings.h"
#include "app/Splash.h"
#include "book/DataControl.h"
#include "ui/FirstPaint.h"
#include "ui/Fonts.h"
#include "ui/TextBox.h"

#include <QApplication>
#include <QPointer>

namespace orv {

int runProgram(SettingsStore& settings, const QString& bookPath) {
    installFontSubstitutions();
    QApplication::setWindowIcon(emblemIcon());
    Module& m = mod();
    buildFixedTables(m);
    loadSettings(m, settings);

    QPointer<Splash> splash = new Splash;
    splash->show();
    splash->raise();
    QCoreApplication::processEvents();

    MainWindow window(settings, LocateContext::fromEnvironment(bookPath));
    const bool loaded = window.load();
    if (splash)
        splash->close();
    if (!loaded)
        return 1;
    exitAfterFirstPaintIfAsked(window.txtMain->viewport(),
                               [&window] { window.datMain->cursor().readWholeBook(); });
    window.show();
    return QApplication::exec();
}

} // namespace orv
