#include "app/LocateDatabase.h"
#include "app/Settings.h"
#include "base/Module.h"
#include "book/BookDatabase.h"
#include "shelf/RecentBooks.h"
#include "support/FakeDialogs.h"
#include "support/MainHarness.h"
#include "support/TestMain.h"
#include "support/WriteLock.h"

#include <QDir>
#include <QSettings>
#include <QToolButton>

using namespace orv;
using namespace orv::test;

namespace {

// A second book, told apart from the harness's by its bodies.
std::vector<Row> otherRows(int count = 6) {
    std::vector<Row> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({i, 10 + i, QStringLiteral("X"), QStringLiteral("Other %1 body.").arg(i)});
    return rows;
}

QAction* entry(MainWindow& w, const QString& name) {
    return w.findChild<QAction*>(name);
}

QString setting(const QString& file, const QString& key) {
    QSettings s(file, QSettings::IniFormat);
    return s.value(QStringLiteral("Settings/") + key).toString();
}

QToolButton* arrow(MainWindow& w, const char* name) {
    return controls(w).datMain->findChild<QToolButton*>(QLatin1String(name));
}

} // namespace

class TestOpenBook : public QObject {
    Q_OBJECT

    QTemporaryDir m_data;
    QByteArray m_dataHome;

private slots:
    // The notes set aside go beside the backups, in a data folder of the test's own.
    void initTestCase() {
        m_dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
    }
    void cleanupTestCase() { qputenv("XDG_DATA_HOME", m_dataHome); }

    // File, Open Book: the typed note goes into the book left, the new book shows its first page
    // in the same window, and both are listed under File, the latest first, with their paths.
    void openFromFileMenu() {
        MainHarness h(BookFixture::simpleRows(12));
        BookFixture other(otherRows());
        FakeDialogs dialogs;
        QAction* open = entry(h.window(), QStringLiteral("mnuOpenBook"));
        QVERIFY(open);
        QCOMPARE(open->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+O")));
        arrow(h.window(), "next")->click();
        controls(h.window()).txtNote->setPlainText(QStringLiteral("Typed in the first book"));
        const qint64 noted = h.cursor().current()->id;

        dialogs.chooseToOpen(other.path());
        open->trigger();
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, FakeDialogs::Kind::Open);
        QVERIFY(dialogs.shown[0].open.nameFilters.join(QLatin1Char(' ')).contains("*.mdb"));
        QCOMPARE(dialogs.shown[0].open.directory, h.book().folder());

        QCOMPARE(h.book().storedNote(noted).toString(), QStringLiteral("Typed in the first book"));
        QVERIFY2(h.pageText().startsWith(QStringLiteral("Other 1 body.")),
                 qPrintable(h.pageText()));
        QVERIFY2(h.caption().contains(QStringLiteral("p.11")), qPrintable(h.caption()));
        QCOMPARE(controls(h.window()).txtNote->text(), QString());
        QCOMPARE(h.cursor().databaseName(), other.path());
        QVERIFY(h.messages().shown.isEmpty());

        QAction* first = entry(h.window(), QStringLiteral("mnuRecent(0)"));
        QAction* second = entry(h.window(), QStringLiteral("mnuRecent(1)"));
        QVERIFY(first && second);
        QCOMPARE(first->text(), QStringLiteral("&1 vardel.mdb"));
        QCOMPARE(first->toolTip(), QFileInfo(other.path()).canonicalFilePath());
        QCOMPARE(second->text(), QStringLiteral("&2 vardel.mdb"));
        QCOMPARE(second->toolTip(), QFileInfo(h.book().path()).canonicalFilePath());
        QVERIFY(!entry(h.window(), QStringLiteral("mnuRecent(2)"))->isVisible());
        // The next start opens the new book: the settings say so at once.
        QCOMPARE(setting(h.settingsPath(), QStringLiteral("RecentBook0")),
                 QFileInfo(other.path()).canonicalFilePath());
        QCOMPARE(setting(h.settingsPath(), QStringLiteral("RecentSection1")),
                 QString::number(noted));
    }

    // The book opened is read to its end by the worker, then handed on for its notes' backup.
    void newBookHandedOnOnceRead() {
        MainHarness h(BookFixture::simpleRows(12));
        BookFixture other(otherRows(30));
        FakeDialogs dialogs;
        QStringList read;
        h.window().setWhenBookRead([&read](BookDatabase& book) { read << book.path(); });
        dialogs.chooseToOpen(other.path());
        entry(h.window(), QStringLiteral("mnuOpenBook"))->trigger();
        QTRY_COMPARE(read, QStringList{other.path()});
        QVERIFY(h.cursor().readWholeBook());
        QCOMPARE(h.cursor().recordCount(), 30);
    }

    // Each book opens again on the section it was left at; the one named by the recent entry.
    void eachBookKeepsItsSection() {
        MainHarness h(BookFixture::simpleRows(12));
        BookFixture other(otherRows());
        FakeDialogs dialogs;
        controls(h.window()).mnuPara[1]->trigger(); // one section a page
        arrow(h.window(), "next")->click();
        arrow(h.window(), "next")->click();
        QCOMPARE(h.cursor().current()->id, 3);
        dialogs.chooseToOpen(other.path());
        entry(h.window(), QStringLiteral("mnuOpenBook"))->trigger();
        QCOMPARE(h.cursor().current()->id, 1);
        arrow(h.window(), "last")->click();
        QCOMPARE(h.cursor().current()->id, 6);

        entry(h.window(), QStringLiteral("mnuRecent(1)"))->trigger();
        QCOMPARE(h.cursor().databaseName(), h.book().path());
        QCOMPARE(h.cursor().current()->id, 3);
        QVERIFY(h.pageText().startsWith(QStringLiteral("Section 3")));
        entry(h.window(), QStringLiteral("mnuRecent(1)"))->trigger();
        QCOMPARE(h.cursor().databaseName(), other.path());
        QCOMPARE(h.cursor().current()->id, 6);
        QVERIFY(h.messages().shown.isEmpty());
    }

    // The query in force and the windows over the old book do not follow into the new one.
    void queryAndWindowsDropped() {
        MainHarness h(BookFixture::simpleRows(12));
        BookFixture other(otherRows());
        FakeDialogs dialogs;
        h.messages().answers.clear();
        QVERIFY(h.runQuery({QStringLiteral("Section 5")}));
        h.messages().clear();
        QVERIFY(h.window().queryInForce());
        controls(h.window()).mnuView[1]->trigger(); // the headers index
        QPointer<Form> index = part<HeadersPart>(h.window()).index();
        QVERIFY(index && index->isVisible());

        dialogs.chooseToOpen(other.path());
        entry(h.window(), QStringLiteral("mnuOpenBook"))->trigger();
        QVERIFY(!h.window().queryInForce());
        QVERIFY(h.cursor().isWholeTable());
        QCOMPARE(h.cursor().recordCount() > 0, true);
        QVERIFY(!index || !index->isVisible());
        QVERIFY(h.pageText().startsWith(QStringLiteral("Other 1 body.")));
    }

    // A cancelled dialog, the same book again and a file that is no book leave the window as
    // it was.
    void windowStaysOnItsBook() {
        MainHarness h(BookFixture::simpleRows(12));
        FakeDialogs dialogs;
        QTemporaryDir dir;
        const QString notABook = dir.filePath(QStringLiteral("notes.mdb"));
        QFile file(notABook);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("plain text, no book");
        file.close();
        QAction* open = entry(h.window(), QStringLiteral("mnuOpenBook"));
        arrow(h.window(), "next")->click();
        const QString page = h.pageText();

        dialogs.cancelOpen();
        open->trigger();
        dialogs.chooseToOpen(h.book().path());
        open->trigger();
        QVERIFY(h.messages().shown.isEmpty());
        dialogs.chooseToOpen(notABook);
        open->trigger();
        QCOMPARE(h.messages().shown.size(), 1);
        QVERIFY2(h.messages().shown[0].text.startsWith(QStringLiteral("Unable to open the book: ") +
                                                       notABook),
                 qPrintable(h.messages().shown[0].text));
        QCOMPARE(h.pageText(), page);
        QCOMPARE(h.cursor().databaseName(), h.book().path());
        QVERIFY(!entry(h.window(), QStringLiteral("mnuRecent(1)"))->isVisible());
    }

    // A note the book will not take: the reader stays to keep it, or leaves it in a file of its
    // own beside the backups, which --restore-notes takes; it is never lost.
    void noteThatCannotBeStored_data() {
        QTest::addColumn<bool>("stay");
        QTest::newRow("the reader stays") << true;
        QTest::newRow("the reader goes on") << false;
    }
    void noteThatCannotBeStored() {
        QFETCH(bool, stay);
        MainHarness h(BookFixture::simpleRows(12));
        BookFixture other(otherRows());
        FakeDialogs dialogs;
        controls(h.window()).txtNote->setPlainText(QStringLiteral("Kept whatever happens"));
        WriteLock lock(h.book().path());
        QVERIFY(lock.held());
        h.messages().answers << stay;
        dialogs.chooseToOpen(other.path());
        entry(h.window(), QStringLiteral("mnuOpenBook"))->trigger();
        const QStringList texts = h.messages().texts();
        QVERIFY(texts.contains(QStringLiteral(
            "Your note could not be saved. Stay in this book so that you can keep it?")));
        if (stay) {
            QCOMPARE(h.cursor().databaseName(), h.book().path());
            QCOMPARE(controls(h.window()).txtNote->text(), QStringLiteral("Kept whatever happens"));
            lock.release();
            QVERIFY(h.cursor().savePending());
            QCOMPARE(h.book().storedNote(1).toString(), QStringLiteral("Kept whatever happens"));
            return;
        }
        QCOMPARE(h.cursor().databaseName(), other.path());
        const QString told = texts.last();
        QVERIFY2(told.startsWith(QStringLiteral("Your note is kept in this file:")),
                 qPrintable(told));
        const QString kept = told.section(QStringLiteral("\r\n"), 2, 2);
        QVERIFY2(kept.startsWith(m_data.path()), qPrintable(kept));
        QVERIFY(fileContents(kept).contains("Kept whatever happens"));
        // The other book took no note of it.
        QVERIFY(other.storedNote(1).isNull());
    }

    // The first start without a book: the message offers the open dialog, in the folder made
    // for the book, and the book chosen opens.
    void firstStartOpensFromTheMessage_data() {
        QTest::addColumn<bool>("choose");
        QTest::newRow("a book chosen") << true;
        QTest::newRow("the dialog cancelled") << false;
    }
    void firstStartOpensFromTheMessage() {
        QFETCH(bool, choose);
        resetModule();
        QTemporaryDir place;
        BookFixture book(otherRows());
        LocateContext locate;
        locate.currentDir = place.path();
        locate.userDataDir = place.filePath(QStringLiteral("data"));
        FakeMessages messages;
        FakeDialogs dialogs;
        messages.offers << true;
        if (choose)
            dialogs.chooseToOpen(book.path());
        else
            dialogs.cancelOpen();
        ProgramStart start(place.filePath(QStringLiteral("vardel.ini")), locate);
        QCOMPARE(messages.offered, QStringList{QStringLiteral("Open a book...")});
        QVERIFY(messages.shown[0].text.endsWith(
            QStringLiteral("To try the program, make a sample book: bramwick-makebook ") +
            place.filePath(QStringLiteral("data/vardel/vardel.mdb"))));
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].open.directory, place.filePath(QStringLiteral("data/vardel")));
        QCOMPARE(start.loaded, choose);
        if (choose) {
            QVERIFY(controls(start.window).txtMain->text().startsWith(QStringLiteral("Other 1")));
            QCOMPARE(mod().recentBooks.value(0).path, QFileInfo(book.path()).canonicalFilePath());
        }
        resetModule();
    }

    // The book opened last is where a start without a path looks first; one gone since is
    // passed over for the usual places.
    void lastBookAtStart_data() {
        QTest::addColumn<bool>("lastThere");
        QTest::addColumn<bool>("usualThere");
        QTest::addColumn<QString>("opened"); // "last", "usual" or "" for none
        QTest::newRow("the last book") << true << true << "last";
        QTest::newRow("the last book gone") << false << true << "usual";
        QTest::newRow("gone, and none elsewhere") << false << false << "";
    }
    void lastBookAtStart() {
        QFETCH(bool, lastThere);
        QFETCH(bool, usualThere);
        QFETCH(QString, opened);
        QTemporaryDir place;
        const QString usual = place.filePath(QStringLiteral("data/vardel/vardel.mdb"));
        const QString last = place.filePath(QStringLiteral("elsewhere/mine.mdb"));
        for (const auto& [path, there] : {std::pair{usual, usualThere}, {last, lastThere}}) {
            if (!there)
                continue;
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        LocateContext locate;
        locate.currentDir = place.path();
        locate.userDataDir = place.filePath(QStringLiteral("data"));
        locate.lastBookPath = last;
        const LocatedBook located = locateBook(locate);
        QCOMPARE(located.path, opened == "last" ? last : opened == "usual" ? usual : QString());
        QCOMPARE(located.nothingFound, opened.isEmpty());
        // A path on the command line still comes first.
        locate.commandLinePath = usual;
        if (usualThere)
            QCOMPARE(locateBook(locate).path, usual);
    }

    // The list keeps five books, the latest first, one entry a file however it is named.
    void recentList() {
        QTemporaryDir dir;
        QList<RecentBook> books;
        for (int i = 0; i < 7; ++i)
            putFirst(books, dir.filePath(QStringLiteral("b%1.mdb").arg(i)));
        QCOMPARE(books.size(), RecentBookCount);
        QCOMPARE(QFileInfo(books[0].path).fileName(), QStringLiteral("b6.mdb"));
        keepSection(books, dir.filePath(QStringLiteral("b4.mdb")), 42);
        putFirst(books, dir.path() + QStringLiteral("/sub/../b4.mdb"));
        QCOMPARE(books.size(), RecentBookCount);
        QCOMPARE(QFileInfo(books[0].path).fileName(), QStringLiteral("b4.mdb"));
        QCOMPARE(books[0].section, std::optional<qint64>(42));
        QCOMPARE(QFileInfo(books[1].path).fileName(), QStringLiteral("b6.mdb"));
        QCOMPARE(recentCaption(2, QStringLiteral("/x/Tom & Jo.mdb")),
                 QStringLiteral("&3 Tom && Jo.mdb"));
    }
};

ORV_TEST_MAIN(TestOpenBook)
#include "tst_openbook.moc"
