#include "app/Startup.h"

#include "app/Emblem.h"
#include "app/FixedTables.h"
#include "app/LocateDatabase.h"
#include "app/MainWindow.h"
#include "app/Module.h"
#include "app/Settings.h"
#include "app/Splash.h"
#include "book/BookDatabase.h"
#include "book/DataControl.h"
#include "notes/NotesBackup.h"
#include "ui/FirstPaint.h"
#include "ui/Fonts.h"
#include "ui/Messages.h"
#include "ui/TextBox.h"

#include <QApplication>
#include <QDateTime>
#include <QPointer>

namespace orv {

namespace {

// The longest the start waits for the splash to come on the screen and paint.
constexpr int SplashPaintLimitMs = 250;

// The book the window read, now whole: its snapshot gives the notes.
void backupNotesAtStart(BookDatabase& book) {
    const QString error =
        backupNotes(book, notesBackupFolder(), QDateTime::currentDateTimeUtc()).error;
    if (!error.isEmpty())
        Messages::current().show(Messages::Icon::Exclamation,
                                 QStringLiteral("Your notes could not be backed up.\r\n\r\n") +
                                     error);
}

} // namespace

int runProgram(SettingsStore& settings, const QString& bookPath) {
    installFontSubstitutions();
    Module& m = mod();
    buildFixedTables(m);
    loadSettings(m, settings);

    QPointer<Splash> splash = new Splash;
    splash->show();
    splash->raise();
    letWindowPaint(splash, SplashPaintLimitMs);

    MainWindow window(settings, LocateContext::fromEnvironment(bookPath));
    const bool loaded = window.load();
    if (splash)
        splash->close();
    if (!loaded)
        return 1;
    // The notes are copied once the whole book is read, right after the first page shows (this
    // runs before the window's own reading of the rest, which then finds the book complete).
    // The icon comes then too: drawn at every size and handed to the window system for each
    // window, it took a fifth of the time to the first page.
    AfterFirstPaint::run(window.txtMain->viewport(), [&window] {
        QApplication::setWindowIcon(emblemIcon());
        RecordCursor& cursor = window.datMain->cursor();
        if (cursor.readWholeBook() && cursor.book())
            backupNotesAtStart(*cursor.book());
    });
    exitAfterFirstPaintIfAsked(window.txtMain->viewport(),
                               [&window] { window.datMain->cursor().readWholeBook(); });
    window.show();
    return QApplication::exec();
}

} // namespace orv
