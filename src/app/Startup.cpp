#include "app/Startup.h"

#include "app/Emblem.h"
#include "app/EndRequests.h"
#include "app/LocateDatabase.h"
#include "app/MainWindow.h"
#include "app/Settings.h"
#include "app/SettingsStore.h"
#include "app/SingleInstance.h"
#include "app/Splash.h"
#include "base/Module.h"
#include "book/BookDatabase.h"
#include "book/DataControl.h"
#include "notes/NotesBackup.h"
#include "output/WholeFile.h"
#include "ui/FirstPaint.h"
#include "ui/Fonts.h"
#include "ui/Messages.h"
#include "ui/TextBox.h"

#include <optional>
#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QPointer>

namespace orv {

namespace {

// The longest the start waits for the splash to come on the screen and paint.
constexpr int SplashPaintLimitMs = 250;

// Ends the start before the main window shows: every box or dialog open now (a stop, the
// conversion of a Jet file) closes, and so does every one that would come.
void stopTheStart() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->isModal())
            window->close();
    QCoreApplication::exit(0);
}

// The book the window read, now whole: its snapshot gives the notes.
void backupNotesAtStart(BookDatabase& book) {
    const QString error =
        backupNotes(book, notesBackupFolder(), QDateTime::currentDateTimeUtc()).error;
    if (!error.isEmpty())
        Messages::current().show(Messages::Icon::Exclamation,
                                 QStringLiteral("Your notes could not be backed up.\r\n\r\n") +
                                     error);
}

// A note that an end from outside could not store in the book was kept in a file of its own:
// the reader is told where, at each start until it is in the book or the file is gone.
void tellOfUnsavedNotes(BookDatabase& book) {
    const QStringList files = unsavedNotesNotInBook(book, notesBackupFolder());
    if (files.isEmpty())
        return;
    const QString program = QCoreApplication::applicationFilePath();
    const QString text =
        files.size() == 1
            ? QStringLiteral("A note you typed could not be saved in the book when the system "
                             "ended the program (a logout or a shutdown, say). It is kept in this "
                             "file:\r\n\r\n%1\r\n\r\nTo put it into the book, run:\r\n"
                             "%2 --restore-notes \"%1\"\r\n\r\nYou are told at each start "
                             "until the note is in the book or the file is deleted.")
                  .arg(files[0], program)
            : QStringLiteral("Notes you typed could not be saved in the book when the system "
                             "ended the program (a logout or a shutdown, say). They are kept in "
                             "these files:\r\n\r\n%1\r\n\r\nTo put one into the book, "
                             "run:\r\n%2 --restore-notes \"<file>\"\r\n\r\nYou are told "
                             "at each start until the notes are in the book or the files are "
                             "deleted.")
                  .arg(files.join(QStringLiteral("\r\n")), program);
    Messages::current().show(Messages::Icon::Exclamation, text);
}

// A kill in the middle of writing a backup or the settings leaves the new file beside them,
// as large as the notes; those an hour old are no write going on.
void removeLeftoversAtStart(const SettingsStore& settings) {
    const QDateTime hourAgo = QDateTime::currentDateTimeUtc().addSecs(-3600);
    removeLeftoverNewFiles(notesBackupFolder(), notesBackupPatterns(), hourAgo);
    const QFileInfo settingsFile(settings.fileName());
    removeLeftoverNewFiles(settingsFile.absolutePath(), {settingsFile.fileName()}, hourAgo);
}

// A later start on the book asked for this window (none while the start still runs). A box over
// it, or a box the start stands at, comes up.
void bringToFront(QWidget* window) {
    if (window && window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    QWidget* front = QApplication::activeModalWidget();
    if (!front)
        front = window;
    if (!front)
        return;
    front->raise();
    front->activateWindow();
    // A window manager that keeps other programs from taking the focus marks the window as
    // asking for the reader instead.
    QApplication::alert(front);
}

} // namespace

int runProgram(SettingsStore& settings, const QString& bookPath) {
    // The book is known before anything shows: a start on a book whose window is open already
    // hands it the path and ends, so that two windows never write over each other's notes.
    // The settings come first: they name the book opened last, which a start without a path
    // opens while it is there.
    Module& m = mod();
    loadSettings(m, settings);
    LocateContext locate = LocateContext::fromEnvironment(bookPath);
    if (!m.recentBooks.isEmpty())
        locate.lastBookPath = m.recentBooks.constFirst().path;
    std::optional<SingleInstance> instance;
    if (const LocatedBook located = locateBook(locate); located.stop.isEmpty()) {
        instance.emplace(located.path);
        if (instance->handOver())
            return 0;
    }
    installFontSubstitutions();

    // Asked to end (a signal, the session's end) while it starts, the program ends quietly and
    // writes nothing; once the main window is up, as File, Exit ends it, but asking nothing.
    MainWindow* shown = nullptr;
    bool stopped = false;
    EndRequests ends([&shown, &stopped] {
        if (shown) {
            shown->endFromOutside();
            return true;
        }
        stopped = true;
        stopTheStart();
        return true;
    });
    const auto listen = [&shown](SingleInstance& taken) {
        QObject::connect(&taken, &SingleInstance::bookPathHandedOver,
                         [&shown] { bringToFront(shown); });
    };
    if (instance)
        listen(*instance);
    // A signal still waiting in the socket counts as well (the start may not have let the event
    // loop run since it came).
    const auto stoppedNow = [&] {
        stopped = stopped || ends.takePending();
        return stopped;
    };

    QPointer<Splash> splash = new Splash;
    splash->show();
    splash->raise();
    letWindowPaint(splash, SplashPaintLimitMs);

    MainWindow window(settings, locate);
    // A book the window opens later (from its message, or File, Open Book) is its own to answer
    // for, unless another window has it open: that one then comes to the front.
    window.setBookClaim([&instance, &listen](const QString& path) {
        if (instance)
            return instance->switchBook(path);
        instance.emplace(path);
        listen(*instance);
        return instance->handOver();
    });
    // The notes are copied once the whole book is read, and the reader is told of notes kept
    // aside; for every book the window opens.
    window.setWhenBookRead([](BookDatabase& book) {
        backupNotesAtStart(book);
        tellOfUnsavedNotes(book);
    });
    const bool loaded = !stoppedNow() && window.load();
    if (splash)
        splash->close();
    if (stoppedNow())
        return 0;
    if (!loaded)
        return window.handedOver() ? 0 : 1;
    // The icon comes after the first page: drawn at every size and handed to the window system
    // for each window, it took a fifth of the time to the first page.
    AfterFirstPaint::run(window.pageText().viewport(), [&settings] {
        QApplication::setWindowIcon(emblemIcon());
        removeLeftoversAtStart(settings);
    });
    exitAfterFirstPaintIfAsked(window.pageText().viewport(),
                               [&window] { window.cursor().readWholeBook(); });
    window.show();
    if (stoppedNow())
        return 0;
    shown = &window;
    return QApplication::exec();
}

} // namespace orv
