// Start-up and shutdown of the main window: finding the book, refusing a file that is not one,
// the settings read at start and written at exit, and the note still pending at exit.
#include "app/FixedTables.h"
#include "app/Module.h"
#include "app/Settings.h"
#include "app/Splash.h"
#include "book/DataControl.h"
#include "support/MainHarness.h"
#include "support/TestMain.h"
#include "support/WriteLock.h"
#include "ui/TextBox.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace orv;
using namespace orv::test;

namespace {

// One start of the program on a settings file: the module is loaded from it as at start.
struct Start {
    Start(const QString& settingsFile, const LocateContext& locate)
        : store(settingsFile),
          window((resetModule(), buildFixedTables(mod()), loadSettings(mod(), store), store),
                 locate) {
        loaded = window.load();
        if (loaded) {
            window.show();
            QCoreApplication::processEvents();
        }
    }
    SettingsStore store;
    MainWindow window;
    bool loaded = false;
};

QStringList storedKeys(const QString& file) {
    QSettings s(file, QSettings::IniFormat);
    s.beginGroup(QStringLiteral("Settings"));
    return s.childKeys();
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString settingsFile() const { return dir.path() + QStringLiteral("/vardel.ini"); }

private slots:
    void init() { QFile::remove(settingsFile()); }
    void cleanup() { resetModule(); }

    void defaultsWithNoSettings() {
        FakeMessages messages;
        BookFixture book(BookFixture::simpleRows(10));
        Start start(settingsFile(), onlyPath(book.path()));
        QVERIFY(start.loaded);
        MainWindow& w = start.window;
        QCOMPARE(w.txtMain->text().count(QStringLiteral("\r\n\r\n")), 4);
        for (TextBox* box : {w.txtMain, w.txtNote}) {
            QCOMPARE(box->font().family(), QStringLiteral("Times New Roman"));
            QCOMPARE(box->font().pointSize(), 12);
            QVERIFY(!box->font().bold() && !box->font().italic());
            QCOMPARE(box->palette().color(QPalette::Text), QColor(Qt::white));
            QCOMPARE(box->palette().color(QPalette::Base), QColor(0, 0, 255));
        }
        QCOMPARE(mod().display.noteHeight, qint16(700));
        QVERIFY(w.mnuView[2]->isChecked());
        QVERIFY(w.mnuPara[4]->isChecked());
        QCOMPARE(w.cmbGoto->count(), 19);
        QCOMPARE(w.cmbGoto->itemText(18), QStringLiteral("19"));
        QCOMPARE(w.hsbMain->maximum(), 116);
        QCOMPARE(w.windowTitle(), QStringLiteral("Orvanel - Section: 1  pp.1-3"));
        QVERIFY(messages.shown.isEmpty());
    }

    void missingBookStopsWithoutSettings() {
        FakeMessages messages;
        Start start(settingsFile(), onlyPath(dir.path() + QStringLiteral("/none/vardel.mdb")));
        QVERIFY(!start.loaded);
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown.first().icon, Messages::Icon::Critical);
        QCOMPARE(messages.shown.first().text,
                 QStringLiteral("Unable to find: vardel.mdb\r\n\r\nPlease make sure it is in the "
                                "same directory as this program."));
        QVERIFY(storedKeys(settingsFile()).isEmpty());
    }

    void notABook_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("said");
        QTest::newRow("text file") << "text"
                                   << "not an SQLite database";
        QTest::newRow("no tblMain") << "notable"
                                    << "no table tblMain";
        QTest::newRow("missing field") << "nofield"
                                       << "lacks the field roman";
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
        } else {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kind);
                db.setDatabaseName(path);
                QVERIFY(db.open());
                QSqlQuery q(db);
                QVERIFY(q.exec(kind == QLatin1String("notable")
                                   ? QStringLiteral("CREATE TABLE other (x INTEGER)")
                                   : QStringLiteral("CREATE TABLE tblMain (ID INTEGER PRIMARY "
                                                    "KEY, body TEXT, note TEXT, page INTEGER)")));
                db.close();
            }
            QSqlDatabase::removeDatabase(kind);
        }
        FakeMessages messages;
        Start start(settingsFile(), onlyPath(path));
        QVERIFY(!start.loaded);
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown.first().icon, Messages::Icon::Critical);
        QVERIFY2(messages.shown.first().text.contains(path),
                 qPrintable(messages.shown.first().text));
        QVERIFY2(messages.shown.first().text.contains(said),
                 qPrintable(messages.shown.first().text));
        QVERIFY(storedKeys(settingsFile()).isEmpty());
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
            QCOMPARE(start.window.txtMain->text().count(QStringLiteral("\r\n\r\n")), 2);
            QVERIFY(start.window.mnuPara[2]->isChecked());
            mod().display.noteHeight = 900;
            mod().display.paragraphsPerPage = 6;
            mod().communityName = QStringLiteral("The Assembly of Tessaly");
            start.window.close();
        }
        const QStringList keys = storedKeys(settingsFile());
        QVERIFY(keys.contains(QStringLiteral("ForeColor")));
        QVERIFY(keys.contains(QStringLiteral("Communityname")));
        QSettings s(settingsFile(), QSettings::IniFormat);
        QCOMPARE(s.value(QStringLiteral("Settings/NoteHeight")).toString(), QStringLiteral("900"));

        Start again(settingsFile(), onlyPath(book.path()));
        QVERIFY(again.loaded);
        QCOMPARE(mod().display.paragraphsPerPage, qint16(6));
        QCOMPARE(mod().communityName, QStringLiteral("The Assembly of Tessaly"));
        QCOMPARE(again.window.txtMain->text().count(QStringLiteral("\r\n\r\n")), 6);
    }

    void pendingNoteIsWrittenAtClose() {
        FakeMessages messages;
        BookFixture book(BookFixture::simpleRows(10));
        Start start(settingsFile(), onlyPath(book.path()));
        QVERIFY(start.loaded);
        start.window.txtNote->setPlainText(QStringLiteral("Remember this"));
        QVERIFY(start.window.close());
        QCOMPARE(book.storedNote(1).toString(), QStringLiteral("Remember this"));
        QVERIFY(!storedKeys(settingsFile()).isEmpty());
    }

    void unsavableNoteAtCloseLetsTheReaderStay() {
        FakeMessages messages;
        BookFixture book(BookFixture::simpleRows(10));
        Start start(settingsFile(), onlyPath(book.path()));
        QVERIFY(start.loaded);
        start.window.txtNote->setPlainText(QStringLiteral("Do not lose me"));

        // Another program holds the file locked while the reader closes the window.
        WriteLock lock(book.path());
        QVERIFY(lock.held());

        messages.answers = {true}; // stay
        QVERIFY(!start.window.close());
        QVERIFY(start.window.isVisible());
        QCOMPARE(messages.shown.size(), 2);
        QVERIFY(messages.shown[0].text.startsWith(QStringLiteral("Your note was not saved.")));
        QCOMPARE(messages.shown[1].icon, Messages::Icon::Question);
        QCOMPARE(start.window.txtNote->text(), QStringLiteral("Do not lose me"));
        QVERIFY(storedKeys(settingsFile()).isEmpty());

        lock.release();
        QVERIFY(start.window.close());
        QCOMPARE(book.storedNote(1).toString(), QStringLiteral("Do not lose me"));
        QVERIFY(!storedKeys(settingsFile()).isEmpty());
    }

    void splash() {
        Splash splash;
        QCOMPARE(splash.objectName(), QStringLiteral("frmSplash"));
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(splash.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(splash.lblTitle->text(), QStringLiteral("Orvanel"));
        QCOMPARE(splash.size(), QSize(twipsToPixelsX(4635), twipsToPixelsY(1815)));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(qAbs(splash.geometry().center().x() - screen.center().x()) <= 2);
        QVERIFY(qAbs(splash.geometry().center().y() - screen.center().y()) <= 2);
    }
};

ORV_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
