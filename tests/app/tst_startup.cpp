// Start-up and shutdown of the main window: finding the book, refusing a file that is not one,
// the settings read at start and written at exit, and the note still pending at exit.
#include "app/RestoreCommand.h"
#include "app/Settings.h"
#include "app/SingleInstance.h"
#include "app/Splash.h"
#include "app/Startup.h"
#include "base/Module.h"
#include "book/BookDatabase.h"
#include "book/DataControl.h"
#include "notes/NotesBackup.h"
#include "search/HeadersWindow.h"
#include "search/QueryDialog.h"
#include "support/MainHarness.h"
#include "support/TestMain.h"
#include "support/WriteLock.h"
#include "ui/Fonts.h"
#include "ui/TextBox.h"
#include "ui/Twips.h"

#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QLocalSocket>
#include <QMessageBox>
#include <QMutex>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QUuid>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace orv;
using namespace orv::test;

namespace {

using Start = ProgramStart;

// The Exit of earlier tests asked every event loop to end, a box's among them; an application
// loop run once clears that.
void clearEndOfLoops() {
    // The exit is queued before exec() starts and delivered inside it, so the loop ends almost at
    // once; the other way round exec() would block with nothing to end it.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

// Runs step from the event loop as soon as ready() holds.
void onceThere(std::function<bool()> ready, std::function<void()> step) {
    // The function holds a shared pointer to itself, so it lives on after onceThere() returns and
    // for as long as it takes ready() to hold.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [poll, ready = std::move(ready), step = std::move(step)] {
        // There is no limit on the waiting: if ready() never holds, step never runs and nothing is
        // reported. Callers therefore set a flag in step and check it afterwards.
        if (!ready()) {
            QTimer::singleShot(10, *poll);
            return;
        }
        // No timer is pending while step runs, so a step that blocks in a loop of its own, as one
        // showing a box does, is not started twice. Emptying the function afterwards breaks the
        // cycle of the pointer it holds to itself; without that it would never be freed.
        step();
        *poll = nullptr;
    };
    // Even the first check waits for an event loop, so a test can arm this and then call something
    // that blocks, such as runProgram().
    QTimer::singleShot(0, *poll);
}

// Finds the window for tests that go through runProgram(), which hands back only an exit code.
// Gives null until a main window is visible, so it also serves as the condition to wait on.
MainWindow* shownMainWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<MainWindow*>(window); main && main->isVisible())
            return main;
    return nullptr;
}

// Another program in the middle of a write: the book can be read, but no note can go into it.
class ReservedBook {
public:
    explicit ReservedBook(const QString& path) : m_name(QUuid::createUuid().toString()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        m_held = db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
    ~ReservedBook() {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    ReservedBook(const ReservedBook&) = delete;
    ReservedBook& operator=(const ReservedBook&) = delete;
    bool held() const { return m_held; }

private:
    QString m_name;
    bool m_held = false;
};

// The message box up now whose text begins so, or none.
QMessageBox* boxSaying(const QString& opening) {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box && box->isVisible() && box->text().startsWith(opening) ? box : nullptr;
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The window of another start on a book, as far as a later start sees it: the socket it listens
// on, served from a thread of its own so that this thread can start the program meanwhile.
class RunningElsewhere {
public:
    explicit RunningElsewhere(const QString& book) : m_instance(new SingleInstance(book)) {
        m_instance->moveToThread(&m_thread);
        QObject::connect(
            m_instance, &SingleInstance::bookPathHandedOver, m_instance,
            [this](const QString& path) {
                const QMutexLocker lock(&m_mutex);
                m_handedOver << path;
            },
            Qt::DirectConnection);
        m_thread.start();
        QMetaObject::invokeMethod(
            m_instance,
            [this] { m_listening = !m_instance->handOver() && m_instance->isListening(); },
            Qt::BlockingQueuedConnection);
    }
    ~RunningElsewhere() {
        QMetaObject::invokeMethod(
            m_instance, [this] { delete m_instance; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    bool listening() const { return m_listening; }
    QStringList handedOver() {
        const QMutexLocker lock(&m_mutex);
        return m_handedOver;
    }

private:
    QThread m_thread;
    SingleInstance* m_instance;
    bool m_listening = false;
    QMutex m_mutex;
    QStringList m_handedOver;
};

// A socket file nobody listens on, as a program killed while it ran leaves behind.
bool leaveStaleSocket(const QString& name) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(name);
    if (fd < 0 || path.size() >= qsizetype(sizeof(address.sun_path)))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound && QFile::exists(name);
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString settingsFile() const { return dir.path() + QStringLiteral("/vardel.ini"); }

private slots:
    // QFile::remove() does not take away a folder, so a test that puts one at this path has to
    // remove it itself.
    void init() { QFile::remove(settingsFile()); }
    // Runs after a failed test too, so display choices changed through mod() do not carry over.
    void cleanup() { resetModule(); }

    // The first page comes from the book's opening sections; the rest is read right after that
    // page has painted.
    void restReadAfterTheFirstPage() {
        FakeMessages messages;
        BookFixture book(BookFixture::simpleRows(40));
        Start start(settingsFile(), onlyPath(book.path()), false);
        QVERIFY(start.loaded);
        start.window.show();
        QCOMPARE(controls(start.window).txtMain->text().count(QStringLiteral("\r\n\r\n")), 4);
        QVERIFY(!controls(start.window).datMain->cursor().book()->isComplete());
        QTRY_VERIFY(controls(start.window).datMain->cursor().book()->isComplete());
        QVERIFY(controls(start.window).datMain->cursor().readWholeBook());
        QCOMPARE(controls(start.window).datMain->cursor().recordCount(), 40);
        QVERIFY(messages.shown.isEmpty());
    }

    // An action that needs the sections not read yet, taken while the worker reads them, waits
    // for the reading and does what it does on a book read whole: the same page, caption,
    // section and words, and no box more.
    void actionsWaitForTheRest_data() {
        QTest::addColumn<QString>("action");
        for (const char* action :
             {"last", "find last", "scroll bar", "section list", "query", "headers", "journal"})
            QTest::newRow(action) << QString::fromLatin1(action);
    }
    void actionsWaitForTheRest() {
        QFETCH(QString, action);
        std::vector<Row> rows = BookFixture::simpleRows(60000);
        rows[49999].note = QStringLiteral("a note far in");
        BookFixture book(rows);
        const auto outcome = [&](bool readFirst) {
            FakeMessages messages;
            QFile::remove(settingsFile());
            Start start(settingsFile(), onlyPath(book.path()), false);
            if (!start.loaded)
                return QStringLiteral("not loaded");
            MainWindow& w = start.window;
            w.show();
            const auto opened = w.cursor().book();
            QElapsedTimer waited;
            waited.start();
            while (!opened->isReading() && !opened->isComplete() && waited.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (readFirst) {
                while (!opened->isComplete() && waited.elapsed() < 30000)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                QCoreApplication::processEvents();
            } else if (!opened->isReading()) {
                return QStringLiteral("the book was not being read");
            }
            QString extra;
            if (action == QLatin1String("last")) {
                controls(w).datMain->findChild<QToolButton*>(QStringLiteral("last"))->click();
            } else if (action == QLatin1String("find last")) {
                controls(w).txtFind->setText(QStringLiteral("Section 5999"));
                controls(w).cmdFind[3]->click();
            } else if (action == QLatin1String("scroll bar")) {
                // The far end, as the bar reaches it once the whole book is read.
                QScrollBar* bar = controls(w).hsbMain;
                bar->setMaximum(std::max(bar->maximum(), 25000));
                bar->setValue(25000);
            } else if (action == QLatin1String("section list")) {
                controls(w).cmbGoto->setCurrentIndex(18);
                emit controls(w).cmbGoto->activated(18);
            } else if (action == QLatin1String("query")) {
                controls(w).cmdQuery[0]->click();
                auto* dialog = qobject_cast<QueryDialog*>(part<QueryPart>(w).dialog());
                if (!dialog)
                    return QStringLiteral("no query dialog");
                dialog->txtQuery[0]->setText(QStringLiteral("Section 5999"));
                dialog->cmdQuery[0]->click();
                extra = QString::number(w.cursor().recordCount());
            } else if (action == QLatin1String("headers")) {
                part<HeadersPart>(w).open();
                auto* headers = part<HeadersPart>(w).index()->findChild<QListWidget*>();
                extra = QString::number(headers->count()) + headers->item(499)->text();
                part<HeadersPart>(w).index()->close();
            } else {
                extra = part<OutputPart>(w)
                            .journalBlocks()
                            .value_or(QStringList())
                            .join(QLatin1Char('/'));
            }
            QStringList said;
            for (const auto& shown : messages.shown)
                said << shown.text;
            const QString result = w.windowTitle() + QLatin1Char('|') +
                                   QString::number(w.cursor().current()->id) + QLatin1Char('|') +
                                   controls(w).txtMain->text().left(60) + QLatin1Char('|') +
                                   said.join(QLatin1Char('/')) + QLatin1Char('|') + extra;
            w.close();
            return result;
        };
        const QString whileRead = outcome(false);
        QVERIFY(QApplication::overrideCursor() == nullptr);
        const QString readWhole = outcome(true);
        QCOMPARE(whileRead, readWhole);
    }

    // A book whose rows further on cannot be sections is refused then, as at open: one message,
    // and no settings written.
    void bookRefusedWhenTheRestIsRead() {
        FakeMessages messages;
        QTemporaryDir books;
        const QString path = books.filePath(QStringLiteral("vardel.mdb"));
        std::vector<std::pair<QVariant, QVariant>> rows;
        // Only the last of the 30 rows is bad, well past the four that fill the first page, so the
        // start still succeeds. Its value is 2^40 = 1099511627776, too large for 32 bits; the cast
        // to qint64 comes before the shift because an int cannot be shifted that far.
        for (int id = 1; id <= 30; ++id)
            rows.push_back({id, id == 30 ? QVariant(qint64(1) << 40) : QVariant(1)});
        // The returned text is the error, empty when the book was written.
        const QString written = BookFixture::writeUnkeyed(path, rows);
        QVERIFY2(written.isEmpty(), qPrintable(written));
        Start start(settingsFile(), onlyPath(path));
        QVERIFY(start.loaded);
        // The refusal comes from the event loop after loading, so it has to be waited for;
        // checking at once would find no message yet.
        QTRY_COMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown.first().icon, Messages::Icon::Critical);
        QVERIFY2(messages.shown.first().text.contains(QLatin1String("1099511627776")),
                 qPrintable(messages.shown.first().text));
        // The window must agree to go, yet leave no settings file behind: a refused book must not
        // cause one to be created, not even an empty one.
        QVERIFY(start.window.unload());
        QVERIFY(!QFile::exists(settingsFile()));
    }

    // ---- one window per book ------------------------------------------------------------------

    // A second start on a book whose window is open hands that window the book's path and ends
    // at once, with nothing shown and nothing written; a spelling of its own names the same book.
    void secondStartOnTheBookHandsItOver() {
        FakeMessages messages;
        BookFixture book(BookFixture::simpleRows(10));
        RunningElsewhere running(book.path());
        QVERIFY(running.listening());
        SettingsStore store(settingsFile());
        // A start that opened a window of its own would wait for the reader: it is closed.
        bool shown = false;
        QObject watch;
        QTimer::singleShot(15000, &watch, [&] {
            if (MainWindow* window = shownMainWindow()) {
                shown = true;
                window->close();
            }
        });
        const QString spelling = book.folder() + QStringLiteral("/./vardel.mdb");
        QCOMPARE(runProgram(store, spelling), 0);
        QVERIFY(!shown);
        QCOMPARE(running.handedOver(), QStringList{QFileInfo(book.path()).canonicalFilePath()});
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(!QFile::exists(settingsFile()));
        clearEndOfLoops();
    }

    // Callers that break off (gone before their line is whole, a line past any path's length)
    // are dropped one by one: the window still takes the path of the start that comes next.
    void brokenCallersLeaveTheWindowListening() {
        BookFixture book(BookFixture::simpleRows(4));
        RunningElsewhere running(book.path());
        QVERIFY(running.listening());
        const QString name = SingleInstance::socketName(book.path());
        {
            QLocalSocket gone;
            gone.connectToServer(name);
            QVERIFY(gone.waitForConnected(2000));
            gone.write("/half/a/path");
            QVERIFY(gone.waitForBytesWritten(2000));
        }
        QLocalSocket endless;
        endless.connectToServer(name);
        QVERIFY(endless.waitForConnected(2000));
        endless.write(QByteArray(100 * 1024, 'x'));
        // The window ends the call without an answer.
        QElapsedTimer clock;
        clock.start();
        while (endless.state() == QLocalSocket::ConnectedState && clock.elapsed() < 5000)
            endless.waitForDisconnected(100);
        QCOMPARE(endless.state(), QLocalSocket::UnconnectedState);
        QVERIFY(!endless.readAll().contains('\n'));

        SingleInstance later(book.path());
        QVERIFY(later.handOver());
        QVERIFY(!later.isListening());
        QCOMPARE(running.handedOver(), QStringList{QFileInfo(book.path()).canonicalFilePath()});
    }

    // A window that goes over to another book answers for that one from then on; a book another
    // window has open is handed to that window, and this one keeps its own.
    void switchedWindowAnswersForItsNewBook() {
        BookFixture first(BookFixture::simpleRows(4));
        BookFixture second(BookFixture::simpleRows(4));
        BookFixture third(BookFixture::simpleRows(4));
        RunningElsewhere running(third.path());
        QVERIFY(running.listening());
        SingleInstance window(first.path());
        QVERIFY(!window.handOver());
        QVERIFY(window.isListening());
        const auto reaches = [](const QString& book) {
            QLocalSocket socket;
            socket.connectToServer(SingleInstance::socketName(book));
            return socket.waitForConnected(1000);
        };
        QVERIFY(!window.switchBook(second.path()));
        QVERIFY(window.isListening());
        QVERIFY(reaches(second.path()));
        QVERIFY(!reaches(first.path()));
        QVERIFY(window.switchBook(third.path()));
        // The running window says it took the path before it hands it on.
        QTRY_COMPARE(running.handedOver(),
                     QStringList{QFileInfo(third.path()).canonicalFilePath()});
        QCOMPARE(window.bookPath(), QFileInfo(second.path()).canonicalFilePath());
        QVERIFY(reaches(second.path()));
    }

    void startRunsOnItsOwn_data() {
        QTest::addColumn<bool>("stale"); // else another book's window is open
        QTest::newRow("a socket left by a killed program") << true;
        QTest::newRow("another book open") << false;
    }

    // A start on a book with no window of its own opens it, and a later start finds it then.
    void startRunsOnItsOwn() {
        QFETCH(bool, stale);
        FakeMessages messages;
        BookFixture book(BookFixture::simpleRows(10));
        BookFixture otherBook(BookFixture::simpleRows(4));
        std::optional<RunningElsewhere> other;
        if (stale)
            QVERIFY(leaveStaleSocket(SingleInstance::socketName(book.path())));
        else
            other.emplace(otherBook.path());
        SettingsStore store(settingsFile());
        bool shown = false;
        bool found = false;
        onceThere([] { return shownMainWindow() != nullptr; },
                  [&] {
                      shown = true;
                      QLocalSocket socket;
                      socket.connectToServer(SingleInstance::socketName(book.path()));
                      found = socket.waitForConnected(2000);
                      shownMainWindow()->close();
                  });
        QCOMPARE(runProgram(store, book.path()), 0);
        QVERIFY(shown);
        QVERIFY(found);
        if (other)
            QVERIFY(other->handedOver().isEmpty());
        // The window gone, its socket went with it.
        QVERIFY(!QFile::exists(SingleInstance::socketName(book.path())));
        QVERIFY(messages.shown.isEmpty());
    }

    // A note typed while the rest is read is stored before the program ends on a book refused
    // then; one that cannot be stored keeps the program open when the reader says so.
    void noteTypedBeforeTheBookIsRefused_data() {
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("stay");
        QTest::newRow("stored") << true << false;
        QTest::newRow("not stored, the reader stays") << false << true;
        QTest::newRow("not stored, the reader goes") << false << false;
    }
    void noteTypedBeforeTheBookIsRefused() {
        QFETCH(bool, writable);
        QFETCH(bool, stay);
        FakeMessages messages;
        messages.answers = {stay};
        QTemporaryDir books;
        const QString path = books.filePath(QStringLiteral("vardel.mdb"));
        std::vector<std::pair<QVariant, QVariant>> rows;
        for (int id = 1; id <= 3000; ++id)
            rows.push_back({id, id == 3000 ? QVariant(qint64(1) << 40) : QVariant(1)});
        const QString written = BookFixture::writeUnkeyed(path, rows);
        QVERIFY2(written.isEmpty(), qPrintable(written));
        Start start(settingsFile(), onlyPath(path), false);
        QVERIFY(start.loaded);
        start.window.show();
        controls(start.window).txtNote->setPlainText(QStringLiteral("typed while read"));
        std::optional<WriteLock> lock;
        if (!writable)
            lock.emplace(path);
        const auto questions = [&] {
            return std::count_if(messages.shown.begin(), messages.shown.end(),
                                 [](const auto& m) { return m.icon == Messages::Icon::Question; });
        };
        QTRY_VERIFY_WITH_TIMEOUT(!messages.shown.isEmpty(), 10000);
        QCOMPARE(messages.shown.first().icon, Messages::Icon::Critical);
        if (!writable)
            QTRY_COMPARE_WITH_TIMEOUT(questions(), 1, 10000);
        QCOMPARE(questions(), writable ? 0 : 1);
        if (lock)
            lock->release();
        const auto stored = [&] {
            QVariant note;
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "check");
                db.setDatabaseName(path);
                QSqlQuery q(db);
                if (db.open() && q.exec(QStringLiteral("SELECT note FROM tblMain WHERE ID = 1")) &&
                    q.next())
                    note = q.value(0);
            }
            QSqlDatabase::removeDatabase("check");
            return note.toString();
        };
        QCOMPARE(stored(), writable ? QStringLiteral("typed while read") : QString());
        // Staying, the reader still has the note, and it is stored once the file takes it.
        QCOMPARE(controls(start.window).txtNote->text(), QStringLiteral("typed while read"));
        QVERIFY(start.window.unload());
        QCOMPARE(stored(), writable || stay ? QStringLiteral("typed while read") : QString());
        QCOMPARE(QFile::exists(settingsFile()), stay);
    }

    void defaultsWithNoSettings() {
        FakeMessages messages;
        BookFixture book(BookFixture::simpleRows(10));
        Start start(settingsFile(), onlyPath(book.path()));
        QVERIFY(start.loaded);
        MainWindow& w = start.window;
        QCOMPARE(controls(w).txtMain->text().count(QStringLiteral("\r\n\r\n")), 4);
        QCOMPARE(mod().display.fontName, QStringLiteral("Times New Roman"));
        for (TextBox* box : {controls(w).txtMain, controls(w).txtNote}) {
            // Shown in the face installed for it.
            QCOMPARE(box->font().family(), installedFace(QStringLiteral("Times New Roman")));
            QCOMPARE(box->font().pointSize(), 12);
            QVERIFY(!box->font().bold() && !box->font().italic());
            QCOMPARE(box->palette().color(QPalette::Text), QColor(Qt::white));
            QCOMPARE(box->palette().color(QPalette::Base), QColor(0, 0, 255));
        }
        QCOMPARE(mod().display.noteHeight, qint16(700));
        QVERIFY(controls(w).mnuView[2]->isChecked());
        QVERIFY(controls(w).mnuPara[4]->isChecked());
        QCOMPARE(controls(w).cmbGoto->count(), 19);
        QCOMPARE(controls(w).cmbGoto->itemText(18), QStringLiteral("19"));
        QCOMPARE(controls(w).hsbMain->maximum(), 116);
        QCOMPARE(w.windowTitle(), QStringLiteral("Orvanel - Section: 1  pp.1-3"));
        QVERIFY(messages.shown.isEmpty());
    }

    // The page scroll bar runs to the book's last page once the book is read whole, and never
    // ends before page 116.
    void scrollBarReachesTheLastPage_data() {
        QTest::addColumn<int>("lastPage");
        QTest::addColumn<int>("maximum");
        QTest::newRow("a short book") << 20 << 116;
        QTest::newRow("a longer book") << 300 << 300;
    }
    void scrollBarReachesTheLastPage() {
        QFETCH(int, lastPage);
        QFETCH(int, maximum);
        FakeMessages messages;
        std::vector<Row> rows = BookFixture::simpleRows(40);
        rows.back().page = lastPage;
        BookFixture book(rows);
        Start start(settingsFile(), onlyPath(book.path()));
        QVERIFY(start.loaded);
        QCOMPARE(controls(start.window).hsbMain->maximum(), 116);
        QTRY_COMPARE(controls(start.window).hsbMain->maximum(), maximum);
        controls(start.window).hsbMain->setValue(maximum);
        if (lastPage == maximum)
            QCOMPARE(controls(start.window).datMain->cursor().current()->id, qint64(40));
        QVERIFY(messages.shown.isEmpty());
    }

    // Where no book can be opened the start stops with one message naming the place and what is
    // there, and writes no settings.
    void startStops_data() {
        QTest::addColumn<QString>("setup"); // what stands where the book is looked for
        QTest::addColumn<bool>("onCommandLine");
        QTest::addColumn<QString>("said"); // %1 is the temporary folder
        QTest::newRow("nothing anywhere")
            << "" << false
            << "Unable to find: vardel.mdb\r\n\r\nPlease put it in the folder "
               "%1/data/vardel.\r\n\r\nA book elsewhere can be opened by its path (bramwick "
               "/path/to/vardel.mdb) or from the file manager.\r\n\r\nTo try the program, make "
               "a sample book: bramwick-makebook %1/data/vardel/vardel.mdb";
        QTest::newRow("a folder in the book's place")
            << "folder" << false
            << "Unable to open the book: %1/vardel.mdb\r\n\r\nIt is a folder, not a book file.";
        QTest::newRow("a pipe in the book's place")
            << "pipe" << false
            << "Unable to open the book: %1/vardel.mdb\r\n\r\nIt is a pipe, not a book file.";
        QTest::newRow("missing path on the command line")
            << "" << true
            << "Unable to open the book: %1/vardel.mdb\r\n\r\nThe file does not exist.";
        QTest::newRow("folder on the command line")
            << "folder" << true
            << "Unable to open the book: %1/vardel.mdb\r\n\r\nIt is a folder, not a book file.";
        QTest::newRow("pipe on the command line")
            << "pipe" << true
            << "Unable to open the book: %1/vardel.mdb\r\n\r\nIt is a pipe, not a book file.";
        QTest::newRow("device on the command line")
            << "device" << true
            << "Unable to open the book: /dev/null\r\n\r\nIt is a device, not a book file.";
    }

    void startStops() {
        QFETCH(QString, setup);
        QFETCH(bool, onCommandLine);
        QFETCH(QString, said);
        QTemporaryDir place;
        QString path = place.filePath(QStringLiteral("vardel.mdb"));
        if (setup == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        else if (setup == QLatin1String("pipe"))
            QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {path}), 0);
        else if (setup == QLatin1String("device"))
            path = QStringLiteral("/dev/null");
        LocateContext locate;
        if (onCommandLine)
            locate.commandLinePath = path;
        else {
            locate.currentDir = place.path();
            locate.userDataDir = place.filePath(QStringLiteral("data"));
        }
        FakeMessages messages;
        // Only where no place holds a book is one offered to open, in the folder made for it.
        const bool nothingFound = setup.isEmpty() && !onCommandLine;
        if (nothingFound)
            messages.offers << false;
        Start start(settingsFile(), locate);
        QVERIFY(!start.loaded);
        QCOMPARE(messages.offered,
                 nothingFound ? QStringList{QStringLiteral("Open a book...")} : QStringList());
        QCOMPARE(QFileInfo(place.filePath(QStringLiteral("data/vardel"))).isDir(), nothingFound);
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown.first().icon, Messages::Icon::Critical);
        QCOMPARE(messages.shown.first().text, said.replace(QStringLiteral("%1"), place.path()));
        QVERIFY(storedSettingKeys(settingsFile()).isEmpty());
    }

    // A path given on the command line is named as it was given, relative or not.
    void commandLinePathNamedAsGiven() {
        FakeMessages messages;
        // Tidied up, this path would be just vardel.mdb and made absolute it would be longer
        // still, so the text below shows that neither was done to it.
        Start start(settingsFile(), onlyPath(QStringLiteral("books/../vardel.mdb")));
        QVERIFY(!start.loaded);
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown.first().text,
                 QStringLiteral("Unable to open the book: books/../vardel.mdb\r\n\r\nThe file "
                                "does not exist."));
    }

    void notABook_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("said");
        QTest::newRow("text file") << "text"
                                   << "not an SQLite database";
        QTest::newRow("an empty file") << "empty"
                                       << "\r\n\r\nThe file is empty (0 bytes), so it cannot be a "
                                          "book file.";
        QTest::newRow("no tblMain") << "notable"
                                    << "no table tblMain";
        QTest::newRow("missing field") << "nofield"
                                       << "lacks the field roman";
        QTest::newRow("repeated ID") << "repeated"
                                     << "holds the ID 3 more than once";
        QTest::newRow("locked by another program") << "locked"
                                                   << "locked by another program";
    }
    void notABook() {
        QFETCH(QString, kind);
        QFETCH(QString, said);
        const QString path = dir.path() + QStringLiteral("/bad-%1/vardel.mdb").arg(kind);
        QDir().mkpath(QFileInfo(path).path());
        if (kind == QLatin1String("text")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("These are not the pages you are looking for.\n");
        } else if (kind == QLatin1String("empty")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kind);
                db.setDatabaseName(path);
                QVERIFY(db.open());
                QSqlQuery q(db);
                QString table = QStringLiteral("CREATE TABLE tblMain (ID INTEGER PRIMARY KEY, "
                                               "body TEXT, note TEXT, page INTEGER)");
                if (kind == QLatin1String("notable"))
                    table = QStringLiteral("CREATE TABLE other (x INTEGER)");
                else if (kind != QLatin1String("nofield"))
                    table = QStringLiteral("CREATE TABLE tblMain (ID INTEGER, body TEXT, note "
                                           "TEXT, page INTEGER, roman TEXT)");
                QVERIFY(q.exec(table));
                // Rows of a table without a key: the "repeated" book holds one ID twice.
                const bool rows =
                    kind == QLatin1String("repeated") || kind == QLatin1String("locked");
                for (int id : {1, 3, kind == QLatin1String("repeated") ? 3 : 4})
                    QVERIFY(!rows || q.exec(QStringLiteral("INSERT INTO tblMain VALUES (%1, 'x', "
                                                           "NULL, 1, '1')")
                                                .arg(id)));
                db.close();
            }
            QSqlDatabase::removeDatabase(kind);
        }
        std::optional<WriteLock> lock;
        if (kind == QLatin1String("locked")) {
            lock.emplace(path);
            QVERIFY(lock->held());
        }
        const QByteArray before = fileBytes(path);
        FakeMessages messages;
        Start start(settingsFile(), onlyPath(path));
        QVERIFY(!start.loaded);
        lock.reset();
        QCOMPARE(fileBytes(path), before);
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown.first().icon, Messages::Icon::Critical);
        QVERIFY2(messages.shown.first().text.contains(path),
                 qPrintable(messages.shown.first().text));
        QVERIFY2(messages.shown.first().text.contains(said),
                 qPrintable(messages.shown.first().text));
        QVERIFY(storedSettingKeys(settingsFile()).isEmpty());
    }

    void settingsWrittenAtCloseAndReadBack() {
        FakeMessages messages;
        BookFixture book(BookFixture::simpleRows(30));
        {
            QSettings s(settingsFile(), QSettings::IniFormat);
            s.setValue(QStringLiteral("Settings/NoteHeight"), QStringLiteral("1200"));
            s.setValue(QStringLiteral("Settings/ParagraphsPerPage"), QStringLiteral("2"));
        }
        {
            Start start(settingsFile(), onlyPath(book.path()));
            QVERIFY(start.loaded);
            // The stored height does not count: the pane always opens 700 twips high.
            QCOMPARE(mod().display.noteHeight, qint16(700));
            QCOMPARE(controls(start.window).txtMain->text().count(QStringLiteral("\r\n\r\n")), 2);
            QVERIFY(controls(start.window).mnuPara[2]->isChecked());
            mod().display.noteHeight = 900;
            mod().display.paragraphsPerPage = 6;
            mod().communityName = QStringLiteral("The Assembly of Tessaly");
            start.window.close();
        }
        const QStringList keys = storedSettingKeys(settingsFile());
        QVERIFY(keys.contains(QStringLiteral("ForeColor")));
        QVERIFY(keys.contains(QStringLiteral("Communityname")));
        QSettings s(settingsFile(), QSettings::IniFormat);
        QCOMPARE(s.value(QStringLiteral("Settings/NoteHeight")).toString(), QStringLiteral("900"));

        Start again(settingsFile(), onlyPath(book.path()));
        QVERIFY(again.loaded);
        QCOMPARE(mod().display.paragraphsPerPage, qint16(6));
        QCOMPARE(mod().communityName, QStringLiteral("The Assembly of Tessaly"));
        QCOMPARE(controls(again.window).txtMain->text().count(QStringLiteral("\r\n\r\n")), 6);
    }

    // The next start opens the whole book on the section the page began with at exit; a key
    // that names no section of the book opens the first page, without a word.
    void reopensWhereTheReaderLeftOff_data() {
        QTest::addColumn<QString>("stored");  // the key before the first start; "-" for none
        QTest::addColumn<QString>("move");    // how the first run leaves the book
        QTest::addColumn<bool>("removeLast"); // the last section leaves the book between runs
        QTest::addColumn<int>("firstShown");
        QTest::newRow("kept") << "-"
                              << "section 13" << false << 13;
        QTest::newRow("kept, the first") << "-"
                                         << "section 1" << false << 1;
        QTest::newRow("kept, the last of the opening") << "-"
                                                       << "section 16" << false << 16;
        QTest::newRow("kept, past the opening") << "-"
                                                << "section 17" << false << 17;
        QTest::newRow("kept, the last") << "-"
                                        << "last" << false << 30;
        QTest::newRow("an ID past the opening the book lacks") << "24"
                                                               << "remove 24" << false << 1;
        QTest::newRow("missing") << "-"
                                 << "" << false << 1;
        QTest::newRow("bad") << "thirteen"
                             << "" << false << 1;
        QTest::newRow("an ID the book lacks") << "4000"
                                              << "" << false << 1;
        QTest::newRow("under a query") << "-"
                                       << "query" << false << 17;
        QTest::newRow("last section removed") << "-"
                                              << "last" << true << 1;
    }
    void reopensWhereTheReaderLeftOff() {
        QFETCH(QString, stored);
        QFETCH(QString, move);
        QFETCH(bool, removeLast);
        QFETCH(int, firstShown);
        FakeMessages messages;
        BookFixture book(BookFixture::simpleRows(30));
        if (stored != QLatin1String("-")) {
            QSettings s(settingsFile(), QSettings::IniFormat);
            s.setValue(QStringLiteral("Settings/LastSectionID"), stored);
        }
        {
            Start start(settingsFile(), onlyPath(book.path()));
            QVERIFY(start.loaded);
            MainWindow& w = start.window;
            RecordCursor& cursor = controls(w).datMain->cursor();
            if (move.startsWith(QLatin1String("section "))) {
                QVERIFY(cursor.findFirst(QStringLiteral("ID = ") + move.mid(8)));
            } else if (move.startsWith(QLatin1String("remove "))) {
                // The section goes while the program runs: the key still names it.
                const QString error = BookFixture::writeRaw(
                    book.path(),
                    {{QStringLiteral("DELETE FROM tblMain WHERE ID = ") + move.mid(7), {}}});
                QVERIFY2(error.isEmpty(), qPrintable(error));
            } else if (move == QLatin1String("last")) {
                QVERIFY(cursor.moveLast());
            } else if (move == QLatin1String("query")) {
                controls(w).cmdQuery[0]->click();
                auto* dialog = qobject_cast<QueryDialog*>(part<QueryPart>(w).dialog());
                QVERIFY(dialog);
                dialog->txtQuery[0]->setText(QStringLiteral("Section 17 text"));
                dialog->cmdQuery[0]->click();
                QVERIFY(w.queryInForce());
                QCOMPARE(cursor.recordCount(), 1);
            }
            w.close();
        }
        if (removeLast) {
            const QString error = BookFixture::writeRaw(
                book.path(), {{QStringLiteral("DELETE FROM tblMain WHERE ID = 30"), {}}});
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        messages.clear();

        Start again(settingsFile(), onlyPath(book.path()));
        QVERIFY(again.loaded);
        RecordCursor& cursor = controls(again.window).datMain->cursor();
        QVERIFY(cursor.current());
        QCOMPARE(cursor.current()->id, qint64(firstShown));
        QVERIFY2(controls(again.window)
                     .txtMain->text()
                     .startsWith(QStringLiteral("Section %1 text.").arg(firstShown)),
                 qPrintable(controls(again.window).txtMain->text()));
        // A query is never brought back: the whole book, from that section.
        QVERIFY(!again.window.queryInForce());
        QVERIFY(cursor.isWholeTable());
        QVERIFY(cursor.readWholeBook());
        QCOMPARE(cursor.current()->id, qint64(firstShown));
        QCOMPARE(cursor.recordCount(),
                 removeLast || move.startsWith(QLatin1String("remove ")) ? 29 : 30);
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(again.window.windowTitle().startsWith(QStringLiteral("Orvanel")));
    }

    // A face this machine lacks is shown in an installed one and written back as it was stored.
    void fontFromAnotherMachine_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("serif");
        QTest::newRow("a face of the old desktop") << "MS Sans Serif" << false;
        QTest::newRow("a name typed by hand") << "Quillmoss Old Book" << true;
    }
    void fontFromAnotherMachine() {
        QFETCH(QString, stored);
        QFETCH(bool, serif);
        FakeMessages messages;
        BookFixture book(BookFixture::simpleRows(10));
        QSettings(settingsFile(), QSettings::IniFormat)
            .setValue(QStringLiteral("Settings/FontName"), stored);
        {
            Start start(settingsFile(), onlyPath(book.path()));
            QVERIFY(start.loaded);
            QCOMPARE(mod().display.fontName, stored);
            for (TextBox* box : {controls(start.window).txtMain, controls(start.window).txtNote}) {
                const QString face = box->font().family();
                QVERIFY2(QFontDatabase::families().contains(face), qPrintable(face));
                QCOMPARE(face.contains(QLatin1String("Serif")) && !face.contains("Sans"), serif);
            }
            start.window.close();
        }
        QSettings s(settingsFile(), QSettings::IniFormat);
        QCOMPARE(s.value(QStringLiteral("Settings/FontName")).toString(), stored);
    }

    // Settings that cannot be written are said once at exit, and the program still ends.
    void unsavableSettingsAreSaidAtExit() {
        FakeMessages messages;
        BookFixture book(BookFixture::simpleRows(4));
        // A folder in the file's place makes writing fail whatever rights the user running the
        // tests has.
        QVERIFY(QDir().mkpath(settingsFile()));
        // Set up before Start, so it runs after the window is gone. Left in place, the folder
        // would spoil the settings of the tests that follow.
        const auto removeFolder = qScopeGuard([&] { QDir(settingsFile()).removeRecursively(); });
        Start start(settingsFile(), onlyPath(book.path()));
        QVERIFY(start.loaded);
        // close() must succeed in spite of the failure: lost settings do not hold the reader back,
        // whereas a note that cannot be saved does.
        QVERIFY(start.window.close());
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].icon, Messages::Icon::Exclamation);
        QCOMPARE(messages.shown[0].text,
                 QStringLiteral("Your settings (display choices and bookmarks) could not be "
                                "saved.\r\n\r\n") +
                     settingsFile() + QStringLiteral(": It is a folder, not a settings file."));
        QVERIFY(QFileInfo(settingsFile()).isDir());
        QVERIFY(QDir(settingsFile()).isEmpty());
    }

    void pendingNoteIsWrittenAtClose() {
        FakeMessages messages;
        BookFixture book(BookFixture::simpleRows(10));
        Start start(settingsFile(), onlyPath(book.path()));
        QVERIFY(start.loaded);
        controls(start.window).txtNote->setPlainText(QStringLiteral("Remember this"));
        QVERIFY(start.window.close());
        QCOMPARE(book.storedNote(1).toString(), QStringLiteral("Remember this"));
        QVERIFY(!storedSettingKeys(settingsFile()).isEmpty());
    }

    void unsavableNoteAtCloseLetsTheReaderStay() {
        FakeMessages messages;
        BookFixture book(BookFixture::simpleRows(10));
        Start start(settingsFile(), onlyPath(book.path()));
        QVERIFY(start.loaded);
        controls(start.window).txtNote->setPlainText(QStringLiteral("Do not lose me"));

        // Another program holds the file locked while the reader closes the window.
        WriteLock lock(book.path());
        QVERIFY(lock.held());

        messages.answers = {true}; // stay
        QVERIFY(!start.window.close());
        QVERIFY(start.window.isVisible());
        QCOMPARE(messages.shown.size(), 2);
        QVERIFY(messages.shown[0].text.startsWith(QStringLiteral("Your note was not saved.")));
        QCOMPARE(messages.shown[1].icon, Messages::Icon::Question);
        QCOMPARE(controls(start.window).txtNote->text(), QStringLiteral("Do not lose me"));
        QVERIFY(storedSettingKeys(settingsFile()).isEmpty());

        lock.release();
        QVERIFY(start.window.close());
        QCOMPARE(book.storedNote(1).toString(), QStringLiteral("Do not lose me"));
        QVERIFY(!storedSettingKeys(settingsFile()).isEmpty());
    }

    void noteMetAtCloseIsKept_data() {
        QTest::addColumn<bool>("bookCopiedOver"); // else another program wrote the note
        QTest::newRow("another program's note") << false;
        QTest::newRow("another book copied over") << true;
    }

    // Closing the window with a note typed while the book changed underneath: the reader is
    // told, and neither text is lost. Another program's note is stored below the reader's; a
    // book copied over leaves the choice to stay with the reader, as any note not saved does.
    void noteMetAtCloseIsKept() {
        QFETCH(bool, bookCopiedOver);
        FakeMessages messages;
        BookFixture book(BookFixture::simpleRows(10));
        Start start(settingsFile(), onlyPath(book.path()));
        QVERIFY(start.loaded);
        controls(start.window).txtNote->setPlainText(QStringLiteral("Typed here"));
        if (bookCopiedOver) {
            std::vector<Row> rows = BookFixture::simpleRows(10);
            rows[0].body = QStringLiteral("Another first section");
            BookFixture other(rows);
            QFile target(book.path());
            QVERIFY(target.open(QIODevice::ReadWrite));
            QVERIFY(target.resize(0));
            QVERIFY(target.write(fileBytes(other.path())) > 0);
        } else {
            const QString written = BookFixture::writeRaw(
                book.path(),
                {{QStringLiteral("UPDATE tblMain SET note = 'Typed there' WHERE ID = 1"), {}}});
            QVERIFY2(written.isEmpty(), qPrintable(written));
        }
        if (bookCopiedOver) {
            messages.answers = {true}; // stay
            QVERIFY(!start.window.close());
            QCOMPARE(messages.shown.size(), 2);
            QCOMPARE(messages.shown[0].text,
                     QStringLiteral("Your note was not saved.\r\n\r\nThe book file %1 no longer "
                                    "holds the section 1 as it is shown: another program changed "
                                    "the book or copied another book over it. The book has been "
                                    "read again.\r\n\r\nThe note stays in the note pane and is "
                                    "saved again when you move to another page.")
                         .arg(book.path()));
            QCOMPARE(messages.shown[1].icon, Messages::Icon::Question);
            QCOMPARE(controls(start.window).txtNote->text(), QStringLiteral("Typed here"));
            QVERIFY(book.storedNote(1).isNull());
            // The reader has seen the message: the note goes into the book as it is now.
            QVERIFY(start.window.close());
            QCOMPARE(book.storedNote(1).toString(), QStringLiteral("Typed here"));
            return;
        }
        QVERIFY(start.window.close());
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].icon, Messages::Icon::Exclamation);
        QCOMPARE(messages.shown[0].text,
                 QStringLiteral("Your note was not saved.\r\n\r\nAnother program wrote a note for "
                                "this section while you were writing yours. Both are kept in the "
                                "note pane: your text first, then, below the line \"") +
                     RecordCursor::otherNoteLine() +
                     QStringLiteral("\", the note the other program wrote. Change the note as "
                                    "you want it kept.\r\n\r\nThe note stays in the note pane "
                                    "and is saved again when you move to another page."));
        QCOMPARE(book.storedNote(1).toString(), QStringLiteral("Typed here\r\n\r\n") +
                                                    RecordCursor::otherNoteLine() +
                                                    QStringLiteral("\r\nTyped there"));
        QVERIFY(!storedSettingKeys(settingsFile()).isEmpty());
    }

    void exitWithoutTheNoteKeepsItInAFile_data() {
        QTest::addColumn<bool>("folderTakesIt"); // else a file stands in the backup folder's place
        QTest::newRow("kept in a file") << true;
        QTest::newRow("no file takes it either") << false;
    }

    // Leaving at Exit with a note the book will not take (another program holds it, and the
    // reader says No to staying): the note is kept in a file beside the backups all the same,
    // and the next start says where. Where no file takes it either, the reader is told and the
    // program stays open with the note in the pane.
    void exitWithoutTheNoteKeepsItInAFile() {
        QFETCH(bool, folderTakesIt);
        FakeMessages messages;
        BookFixture book(BookFixture::simpleRows(10));
        QTemporaryDir data;
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", dataHome); });
        const QString folder = notesBackupFolder();
        if (!folderTakesIt) {
            QVERIFY(QDir().mkpath(QFileInfo(folder).absolutePath()));
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        const QString note = QStringLiteral("Typed at the end\r\nof the day");
        {
            Start start(settingsFile(), onlyPath(book.path()));
            QVERIFY(start.loaded);
            controls(start.window).txtNote->setPlainText(note);
            std::optional<ReservedBook> held(std::in_place, book.path());
            QVERIFY(held->held());
            messages.answers = {false}; // go
            QCOMPARE(start.window.close(), folderTakesIt);
            if (!folderTakesIt) {
                QCOMPARE(messages.shown.size(), 3);
                QVERIFY(messages.shown[2].text.startsWith(
                    QStringLiteral("Your note could not be kept in a file either (")));
                QVERIFY(messages.shown[2].text.endsWith(
                    QStringLiteral("). The program stays open so that you can keep it.")));
                QCOMPARE(controls(start.window).txtNote->text(), note);
                // Once the book takes the note again, the reader leaves with it stored.
                held.reset();
                QVERIFY(start.window.close());
                QCOMPARE(book.storedNote(1).toString(), note);
                return;
            }
        }
        QCOMPARE(messages.shown.size(), 2);
        QVERIFY(messages.shown[0].text.startsWith(QStringLiteral("Your note was not saved.")));
        QCOMPARE(messages.shown[1].icon, Messages::Icon::Question);
        QVERIFY(book.storedNote(1).isNull());
        const QStringList kept =
            QDir(folder).entryList({QStringLiteral("unsaved-*.txt")}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        QString error;
        const auto notes = parseNotesBackup(fileBytes(QDir(folder).filePath(kept[0])), error);
        QVERIFY2(notes, qPrintable(error));
        QCOMPARE(*notes, (std::vector<BackedUpNote>{{1, note}}));
        QCOMPARE(unsavedNotesNotInBook(*BookDatabase::open(book.path(), error), folder).size(),
                 qsizetype(1));
    }

    // An end from outside that meets another program's note asks nothing and keeps both texts:
    // the book takes them as the pane then holds them, and no file of its own is needed.
    void endFromOutsideMeetsAnotherProgramsNote() {
        FakeMessages messages;
        BookFixture book(BookFixture::simpleRows(10));
        QTemporaryDir data;
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_DATA_HOME", dataHome);
            clearEndOfLoops();
        });
        Start start(settingsFile(), onlyPath(book.path()));
        QVERIFY(start.loaded);
        controls(start.window).txtNote->setPlainText(QStringLiteral("Typed here"));
        const QString written = BookFixture::writeRaw(
            book.path(),
            {{QStringLiteral("UPDATE tblMain SET note = 'Typed there' WHERE ID = 1"), {}}});
        QVERIFY2(written.isEmpty(), qPrintable(written));
        start.window.endFromOutside();
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(book.storedNote(1).toString(), QStringLiteral("Typed here\r\n\r\n") +
                                                    RecordCursor::otherNoteLine() +
                                                    QStringLiteral("\r\nTyped there"));
        QVERIFY(QDir(notesBackupFolder())
                    .entryList({QStringLiteral("unsaved-*.txt")}, QDir::Files)
                    .isEmpty());
        QVERIFY(!storedSettingKeys(settingsFile()).isEmpty());
    }

    // A signal to end (logout and shutdown send SIGTERM) ends the program as Exit does: the note
    // being typed is stored and the settings are written; so it does while a box is up.
    void aSignalEndsTheProgramAsExitDoes_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("boxUp");
        QTest::newRow("SIGTERM") << SIGTERM << false;
        QTest::newRow("SIGHUP") << SIGHUP << false;
        QTest::newRow("SIGINT") << SIGINT << false;
        QTest::newRow("SIGTERM while a box is up") << SIGTERM << true;
    }
    void aSignalEndsTheProgramAsExitDoes() {
        QFETCH(int, signal);
        QFETCH(bool, boxUp);
        clearEndOfLoops();
        std::optional<FakeMessages> messages; // the real boxes where one is to be up
        if (!boxUp)
            messages.emplace();
        BookFixture book(BookFixture::simpleRows(10));
        QTemporaryDir data;
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", dataHome); });
        SettingsStore store(settingsFile());
        bool typed = false;
        bool boxSeen = false;
        onceThere([] { return shownMainWindow() != nullptr; },
                  [&] {
                      controls(*shownMainWindow())
                          .txtNote->setPlainText(QStringLiteral("Kept at logout"));
                      typed = true;
                      if (!boxUp) {
                          std::raise(signal);
                          return;
                      }
                      onceThere([] { return QApplication::activeModalWidget() != nullptr; },
                                [&] {
                                    boxSeen = true;
                                    std::raise(signal);
                                });
                      inform(QStringLiteral("A word"));
                  });
        QCOMPARE(runProgram(store, book.path()), 0);
        QVERIFY(typed);
        QCOMPARE(boxSeen, boxUp);
        QCOMPARE(book.storedNote(1).toString(), QStringLiteral("Kept at logout"));
        QVERIFY(!storedSettingKeys(settingsFile()).isEmpty());
        if (messages)
            QVERIFY(messages->shown.isEmpty());
    }

    // A signal while the note cannot go into the book (another program holds it): the program
    // ends at once with status 0 whatever box is up, asking nothing. The note is kept in a file
    // beside the backups, the settings are written, and the next start says where the note is.
    void aSignalKeepsAnUnwritableNoteInAFile_data() {
        QTest::addColumn<QString>("up"); // the box up when the signal comes
        QTest::newRow("no box") << "";
        QTest::newRow("a box of its own") << "A word";
        QTest::newRow("the box saying the note was not saved") << "Your note was not saved.";
        QTest::newRow("asked at Exit whether to stay") << "Your note could not be saved. Stay";
    }
    void aSignalKeepsAnUnwritableNoteInAFile() {
        QFETCH(QString, up);
        clearEndOfLoops();
        std::optional<FakeMessages> messages; // every box would be seen here, none waits
        if (up.isEmpty())
            messages.emplace();
        BookFixture book(BookFixture::simpleRows(10));
        QTemporaryDir data;
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", dataHome); });
        const QString folder = notesBackupFolder();
        const QString note = QStringLiteral("Typed while the book was held\r\nby another program");
        SettingsStore store(settingsFile());
        std::optional<ReservedBook> held;
        bool signalled = false;
        onceThere([] { return shownMainWindow() != nullptr; },
                  [&] {
                      MainWindow* window = shownMainWindow();
                      controls(*window).txtNote->setPlainText(note);
                      held.emplace(book.path());
                      if (up.isEmpty()) {
                          signalled = true;
                          std::raise(SIGTERM);
                          return;
                      }
                      // The box that tells of the note not saved at Exit is answered before the
                      // question.
                      onceThere(
                          [&] {
                              if (QMessageBox* told =
                                      up.contains(QStringLiteral("Stay"))
                                          ? boxSaying(QStringLiteral("Your note was not"))
                                          : nullptr)
                                  told->accept();
                              return boxSaying(up) != nullptr;
                          },
                          [&] {
                              signalled = true;
                              std::raise(SIGTERM);
                          });
                      if (up == QLatin1String("A word"))
                          inform(up);
                      else if (up.startsWith(QStringLiteral("Your note was not")))
                          controls(*window).datMain->cursor().moveNext();
                      else
                          window->close();
                  });
        QCOMPARE(runProgram(store, book.path()), 0);
        QVERIFY(signalled);
        QVERIFY(held && held->held());
        held.reset();
        if (messages)
            QCOMPARE(messages->texts(), QStringList());
        QVERIFY(book.storedNote(1).isNull());
        QVERIFY(!storedSettingKeys(settingsFile()).isEmpty());
        const QStringList kept =
            QDir(folder).entryList({QStringLiteral("unsaved-*.txt")}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        const QString file = QDir(folder).filePath(kept[0]);
        QString error;
        const auto notes = parseNotesBackup(fileBytes(file), error);
        QVERIFY2(notes, qPrintable(error));
        QCOMPARE(*notes, (std::vector<BackedUpNote>{{1, note}}));

        // The next start says where the note is, until it is in the book.
        for (const bool restored : {false, true}) {
            clearEndOfLoops();
            FakeMessages next;
            onceThere([] { return shownMainWindow() != nullptr; },
                      [] { QTimer::singleShot(500, [] { shownMainWindow()->close(); }); });
            QCOMPARE(runProgram(store, book.path()), 0);
            if (restored) {
                QCOMPARE(next.texts(), QStringList());
                break;
            }
            QCOMPARE(next.texts(),
                     QStringList{QStringLiteral(
                                     "A note you typed could not be saved in the book when the "
                                     "system ended the program (a logout or a shutdown, say). It "
                                     "is kept in this file:\r\n\r\n%1\r\n\r\nTo put it "
                                     "into the book, run:\r\n%2 --restore-notes "
                                     "\"%1\"\r\n\r\nYou are told at each start until the "
                                     "note is in the book or the file is deleted.")
                                     .arg(file, QCoreApplication::applicationFilePath())});
            QCOMPARE(runRestoreCommand(file, book.path()), 0);
            QCOMPARE(book.storedNote(1).toString(), note);
        }
    }

    // A signal while the start is stopped on its message ends the program quietly: the box goes
    // and nothing is written. So it does when no event loop has run since the signal came.
    void aSignalDuringAStopEndsQuietly_data() {
        QTest::addColumn<bool>("realBox");
        QTest::newRow("the box is up") << true;
        QTest::newRow("no event loop ran since") << false;
    }
    void aSignalDuringAStopEndsQuietly() {
        QFETCH(bool, realBox);
        // Records the message and raises the signal meanwhile, without an event loop.
        struct SignalOnMessage : FakeMessages {
            void show(Icon icon, const QString& text) override {
                FakeMessages::show(icon, text);
                std::raise(SIGTERM);
            }
        };
        std::optional<SignalOnMessage> messages;
        if (!realBox)
            messages.emplace();
        clearEndOfLoops();
        QTemporaryDir place;
        SettingsStore store(settingsFile());
        bool boxSeen = false;
        if (realBox)
            onceThere([] { return QApplication::activeModalWidget() != nullptr; },
                      [&] {
                          boxSeen = true;
                          std::raise(SIGTERM);
                      });
        QCOMPARE(runProgram(store, place.filePath(QStringLiteral("vardel.mdb"))), 0);
        QVERIFY(realBox ? boxSeen : messages->shown.size() == 1);
        QVERIFY(!QFile::exists(settingsFile()));
    }

    void splash() {
        Splash splash;
        QCOMPARE(splash.objectName(), QStringLiteral("frmSplash"));
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(splash.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(splash.lblTitle->text(), QStringLiteral("Orvanel"));
        // A twip is 1/1440 inch, so at 96 dots per inch 15 twips make a pixel and the size comes
        // to 309 by 121.
        QCOMPARE(splash.size(), QSize(twipsToPixelsX(4635), twipsToPixelsY(1815)));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The two pixels allow for whole-number centres, which round differently for odd and even
        // sizes.
        QVERIFY(qAbs(splash.geometry().center().x() - screen.center().x()) <= 2);
        QVERIFY(qAbs(splash.geometry().center().y() - screen.center().y()) <= 2);
    }

    // A stop at start shows its message while the splash is up: the splash makes way for it.
    void splashMakesWayForAMessage() {
        // The pointer turns null if the splash is deleted, so the wait below can accept either a
        // hidden splash or a deleted one; a plain pointer would be left dangling.
        QPointer<Splash> splash = new Splash;
        splash->show();
        QVERIFY(splash->isVisible());
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Orvanel"), QStringLiteral("stop"));
        // open() returns at once, unlike exec(), so the test can go on to watch the splash while
        // the box is up.
        box.open();
        QVERIFY(QTest::qWaitFor([&] { return !splash || !splash->isVisible(); }, 2000));
        box.close();
    }

    // The message of a stop comes while the splash is the active window (as it is headless): it
    // stands over no window of the program, above the others, and lives on as the splash goes.
    void aStopShownOverTheSplash() {
        clearEndOfLoops();
        QPointer<Splash> splash = new Splash;
        splash->show();
        splash->activateWindow();
        QVERIFY(QTest::qWaitFor([&] { return splash->isActiveWindow(); }, 2000));
        bool parentless = false;
        bool onTop = false;
        // Queued before show() below, which blocks with the real box until Escape is pressed from
        // in here.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            QWidget* box = QApplication::activeModalWidget();
            // A box that had the splash as its parent would be destroyed along with it, taking the
            // message away before it was read.
            parentless = !box->parentWidget();
            onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            // The key is sent only after the wait, so the box has to outlast the splash in order
            // to receive it.
            QTest::qWait(20); // the splash goes meanwhile
            QTest::keyClick(box, Qt::Key_Escape);
        });
        Messages::current().show(Messages::Icon::Critical, QStringLiteral("stop"));
        QVERIFY(parentless);
        QVERIFY(onTop);
        QTRY_VERIFY(!splash);
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header; it has to come after the class.
ORV_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
