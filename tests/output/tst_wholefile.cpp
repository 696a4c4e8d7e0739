// Every file the program writes is written whole or not at all: on a disk that is really full
// the earlier file stays as it was and no new one is left behind, and a target that is no
// regular file is refused before anything opens it.
#include "output/TextFile.h"
#include "output/WholeFile.h"
#include "support/CoreTestMain.h"
#include "support/NonFile.h"
#include "support/SmallDisk.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace orv;

namespace {

// The marker tells a file that cannot be opened from an empty one, which reads as an empty array.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A failing check here returns from this helper only. The test is marked as failed, but its caller
// runs on. The bytes reach the disk at the latest when the QFile is destroyed.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Hidden entries are listed so that a temporary file left behind shows up, and system ones because
// QDir counts pipes and sockets among them. Sorting by name gives the comparisons a fixed order.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestWholeFile : public QObject {
    Q_OBJECT

private slots:
    void replacesTheFileWholeKeepingItsPermissions() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.txt"));
        // The 23 bytes here are longer than the 5 that replace them, so a tail left from the old
        // text would show.
        writeBytes(path, "an earlier, longer text");
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup));
        const QString link = dir.filePath(QStringLiteral("link.txt"));
        QVERIFY(QFile::link(path, link));
        QString error;
        // The write goes to the link's name. Putting a new file in the place of that name would
        // turn the link into a regular file and leave page.txt old.
        QVERIFY2(writeWholeFile(link, "newer", error), qPrintable(error));
        QCOMPARE(contents(path), QByteArray("newer"));
        QVERIFY(QFileInfo(link).isSymLink()); // written through the link
        // Qt also reports the current user's rights as separate flags. The mask keeps the nine
        // bits for owner, group and others.
        QCOMPARE(QFileInfo(path).permissions() &
                     (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                      QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                      QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
        // Nothing but the file and its link: no temporary file stays in the folder.
        QCOMPARE(entries(dir.path()), (QStringList{"link.txt", "page.txt"}));
    }

    // A kill in the middle of a write leaves the new file beside the target. A start removes
    // those of the given targets once they are an hour old (a younger one may be another
    // instance's write going on), and nothing else.
    void leftoverNewFilesAreRemoved() {
        QTemporaryDir dir;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const auto age = [&](const QString& name, qint64 seconds) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(now.addSecs(-seconds), QFileDevice::FileModificationTime));
        };
        // The writer's own new file, as a kill would have left it.
        WholeFile killed(dir.filePath(QStringLiteral("notes-20261220-063501-123.txt")));
        QVERIFY(killed.open());
        QVERIFY(killed.write("half a backup"));
        const QStringList made = entries(dir.path());
        QCOMPARE(made.size(), 1);
        age(made[0], 2 * 3600);
        for (const char* name :
             {".vardel.conf.k3x9qz.new", ".notes-20270101-000000-000.txt.1a.new",
              "notes-20261220-063501-123.txt", ".export.txt.1a.new", ".vardel.conf.1a.new.txt",
              ".vardel.conf.unreadable-20261220.new"}) {
            writeBytes(dir.filePath(QString::fromLatin1(name)), "x");
            age(QString::fromLatin1(name), 2 * 3600);
        }
        writeBytes(dir.filePath(QStringLiteral(".vardel.conf.2b.new")), "being written");
        age(QStringLiteral(".vardel.conf.2b.new"), 50 * 60);
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral(".notes-1.txt.3c.new")));

        removeLeftoverNewFiles(dir.path(),
                               {QStringLiteral("notes-*.txt"), QStringLiteral("vardel.conf")},
                               now.addSecs(-3600));
        QCOMPARE(entries(dir.path()), (QStringList{".export.txt.1a.new", ".notes-1.txt.3c.new",
                                                   ".vardel.conf.1a.new.txt", ".vardel.conf.2b.new",
                                                   ".vardel.conf.unreadable-20261220.new",
                                                   "notes-20261220-063501-123.txt"}));
    }

    // A few bytes fit a write's buffer: only the flush at the close finds the disk full.
    void fullDiskKeepsTheEarlierFile_data() {
        QTest::addColumn<bool>("earlier");
        QTest::addColumn<int>("bytes");
        QTest::newRow("a few bytes over an earlier file") << true << 100;
        QTest::newRow("a few bytes, no earlier file") << false << 100;
        QTest::newRow("more than the disk holds") << true << 100000;
    }
    void fullDiskKeepsTheEarlierFile() {
        QFETCH(bool, earlier);
        QFETCH(int, bytes);
        test::SmallDisk disk;
        // Where the small disk cannot be mounted the test is skipped with the reason, not failed.
        if (!disk.mounted())
            QSKIP(qPrintable(disk.why()));
        const QString path = disk.path() + QStringLiteral("/page.txt");
        if (earlier)
            writeBytes(path, "earlier");
        // The earlier file has to be written before this, while there is still room for it.
        QVERIFY(disk.fill());
        QString reason;
        QVERIFY(!writeTextFile(path, QString(bytes, QLatin1Char('x')), reason));
        QCOMPARE(
            reason,
            QStringLiteral("The file %1 could not be written: No space left on device").arg(path));
        // Without an earlier file there must be none afterwards either, not even an empty one.
        QCOMPARE(contents(path), earlier ? QByteArray("earlier") : QByteArray("<missing>"));
        const QStringList left =
            earlier ? QStringList{".filler", "page.txt"} : QStringList{".filler"};
        QCOMPARE(entries(disk.path()), left);
    }

    // Opening a pipe for writing waits for a reader for ever; a file put in the place of any
    // of these would destroy it.
    void noRegularFileIsRefused_data() {
        // Either a kind that makeNonFile() creates in the temporary folder, or an absolute path to
        // something that exists already.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("said");
        QTest::newRow("a pipe") << "pipe"
                                << "It is a pipe, not a regular file.";
        QTest::newRow("a folder") << "folder"
                                  << "It is a folder, not a regular file.";
        QTest::newRow("a socket") << "socket"
                                  << "It is a socket, not a regular file.";
        QTest::newRow("a device") << "/dev/null"
                                  << "It is a device, not a regular file.";
    }
    void noRegularFileIsRefused() {
        QFETCH(QString, kind);
        QFETCH(QString, said);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("target"));
        if (kind.startsWith(QLatin1Char('/'))) {
            // An existing target is used where it is. Otherwise a non-empty string from
            // makeNonFile() is the reason why the target could not be made.
            path = kind;
        } else if (const QString error = test::makeNonFile(kind, path); !error.isEmpty()) {
            QFAIL(qPrintable(error));
        }
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
        QString error;
        // This call has to return at all: with the pipe, an open for writing would block here.
        QVERIFY(!writeWholeFile(path, "text", error));
        QCOMPARE(error, said);
        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
        // The mode includes the type of the file, and the inode number would change if another
        // file had taken over the name, so both together show the target untouched.
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
        // The device lies outside the temporary folder, so only targets made there can be checked
        // for files left beside them.
        if (!kind.startsWith(QLatin1Char('/')))
            QCOMPARE(entries(dir.path()), QStringList{"target"});
    }
};

ORV_CORE_TEST_MAIN(TestWholeFile)
#include "tst_wholefile.moc"
