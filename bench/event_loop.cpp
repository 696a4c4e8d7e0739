// orvanel_bench_loop <book> [section ID]: how long the reading window keeps its event loop from
// running. It opens the real main window on the book (on the section given, as a start with a
// saved section does), and from its first paint on a timer of 1 ms notes every gap between its
// turns: the longest gap while the rest of the book is read and once it is in place (the notes
// backup of the start included), then while Next is pressed 300 times and while the scroll
// bar's thumb is dragged over the whole bar, each press and move a turn of the loop. It prints
// one line of figures in ms. Not a test: run it by hand on a release build.
#include "app/LocateDatabase.h"
#include "app/MainWindow.h"
#include "app/SettingsStore.h"
#include "base/Module.h"
#include "book/BookDatabase.h"
#include "book/DataControl.h"
#include "notes/NotesBackup.h"
#include "ui/FirstPaint.h"
#include "ui/TextBox.h"

#include <algorithm>
#include <cstdio>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace {

using namespace orv;

// The longest time between two turns of the event loop while it is kept.
class Gaps {
public:
    Gaps() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { turn(); });
    }
    void start() {
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    // The longest gap so far, and a new count from now.
    double take() {
        turn();
        return std::exchange(m_longest, 0) / 1e6;
    }

private:
    void turn() {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// Runs step once a turn of the event loop, count times, noting the longest step.
double eachTurn(int count, const std::function<void(int)>& step) {
    double longest = 0;
    for (int i = 0; i < count; ++i) {
        QElapsedTimer timer;
        timer.start();
        step(i);
        longest = std::max(longest, timer.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
    }
    return longest;
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QDir(home.path()).filePath(QStringLiteral("data")).toUtf8());
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: orvanel_bench_loop <book> [section ID]\n");
        return 2;
    }
    Module& m = mod();
    if (args.size() > 2)
        m.lastSectionId = args[2].toLongLong();
    SettingsStore settings(QDir(home.path()).filePath(QStringLiteral("vardel.ini")));
    LocateContext locate;
    locate.commandLinePath = args[1];
    MainWindow window(settings, locate);
    if (!window.load())
        return 1;

    Gaps gaps;
    QElapsedTimer sinceStart;
    sinceStart.start();
    double firstPaint = 0;
    double readAt = -1;
    // As the program's start does: the notes are backed up once the whole book is read.
    AfterFirstPaint::run(window.pageText().viewport(), [&] {
        firstPaint = sinceStart.nsecsElapsed() / 1e6;
        gaps.start();
        const auto book = window.cursor().book();
        book->whenRead([&, book](const QString& error) {
            readAt = sinceStart.nsecsElapsed() / 1e6;
            if (error.isEmpty())
                backupNotes(*book, notesBackupFolder(), QDateTime::currentDateTimeUtc());
        });
    });
    window.show();
    while (readAt < 0 && sinceStart.elapsed() < 120'000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // A while after the book is in place, for whatever comes after it.
    QElapsedTimer after;
    after.start();
    while (after.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const double whileRead = gaps.take();

    // The window's controls by their object names: it keeps them in its parts.
    auto* next = window.findChild<DataControl*>(QStringLiteral("datMain"))
                     ->findChild<QToolButton*>(QStringLiteral("next"));
    const double paging = eachTurn(300, [next](int) { next->click(); });
    const double pagingGap = gaps.take();
    auto* bar = window.findChild<QScrollBar*>(QStringLiteral("hsbMain"));
    bar->setSliderDown(true);
    const int span = bar->maximum() - bar->minimum();
    const double dragging = eachTurn(
        300, [bar, span](int i) { bar->setSliderPosition(bar->minimum() + span * i / 299); });
    const double draggingGap = gaps.take();
    std::printf("sections %zu  first paint %.0f  read at %.0f  longest gap: while read %.1f  "
                "paging %.1f (press %.1f)  dragging %.1f (move %.1f)\n",
                window.cursor().book()->records().size(), firstPaint, readAt, whileRead, pagingGap,
                paging, draggingGap, dragging);
    return 0;
}
