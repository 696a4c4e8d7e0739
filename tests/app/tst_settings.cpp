/*
 * Checks how settings are loaded, parsed and saved, and how the book file is looked for. Most
 * settings tests write a store by hand or through saveSettings, load it into a Module that starts
 * out different, and compare the fields or read the file back with plain QSettings. Further tests
 * make the file unreadable or unwritable and check the error, the notice and what is left on disk.
 * The search tests feed a LocateContext to the candidate list and then to the lookup, first with
 * invented folders and then with real ones. Tests that use the default store share one file, which
 * init empties before each run.
 */
#include "app/LocateDatabase.h"
#include "app/Settings.h"
#include "app/SettingsStore.h"
#include "base/FixedTables.h"
#include "base/FlagGuard.h"
#include "base/Module.h"
#include "support/CoreTestMain.h"
#include "support/ReadOnlyFile.h"
#include "support/ReadOnlyFolder.h"
#include "support/SmallDisk.h"

#include <functional>
#include <memory>
#include <optional>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace orv;

// Lets a DisplaySettings travel as a test data column and be fetched again in
// storedValuesAreParsed. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(orv::DisplaySettings)

namespace orv {
// QCOMPARE finds this through the argument's namespace, which is why it sits in orv, and prints
// its text when two values differ. The returned buffer is allocated by QTest::toString and freed
// by the caller.
char* toString(const DisplaySettings& d) {
    return QTest::toString(QStringLiteral("{%1 %2 b%3 i%4 ppp%5 fg%6 bg%7 nh%8 vn%9 vr%10}")
                               .arg(d.fontName)
                               .arg(d.fontSize)
                               .arg(d.fontBold)
                               .arg(d.fontItalic)
                               .arg(d.paragraphsPerPage)
                               .arg(d.foreColor)
                               .arg(d.backColor)
                               .arg(d.noteHeight)
                               .arg(d.viewNote)
                               .arg(d.viewResults));
}
} // namespace orv

namespace {

// The user's store as the program sees it, bypassing SettingsStore.
class RawStore {
public:
    // The same "Settings" group is opened for every call, so the keys used below are plain names
    // without a prefix.
    RawStore() : m_settings(QStringLiteral("vardel"), QStringLiteral("vardel")) {
        m_settings.beginGroup(QStringLiteral("Settings"));
    }
    // The sync puts the value on disk at once, so a SettingsStore opened afterwards finds it.
    void set(const QString& key, const QString& value) {
        m_settings.setValue(key, value);
        m_settings.sync();
    }
    QStringList keys() { return m_settings.childKeys(); }
    // A missing key and a key with empty text both come back as empty text. A test that cares
    // about the difference has to look in keys().
    QString value(const QString& key) { return m_settings.value(key).toString(); }
    // The stored keys that match key in any case.
    QStringList spellings(const QString& key) {
        // Returns all matches rather than the first, so a key left behind under a second spelling
        // shows up as an extra entry.
        QStringList found;
        for (const QString& k : keys()) {
            if (k.compare(key, Qt::CaseInsensitive) == 0)
                found << k;
        }
        return found;
    }

private:
    QSettings m_settings;
};

// Builds the defaults with a single change, so an expected value also states that every other
// field is at its default.
DisplaySettings with(const std::function<void(DisplaySettings&)>& change) {
    DisplaySettings d;
    change(d);
    return d;
}

// A module whose every field differs from the defaults, so a load that skips a key shows.
Module unusualModule() {
    Module m;
    m.display.fontName = QStringLiteral("Gentium Book");
    m.display.fontSize = 17;
    // Bold and italic are whole numbers with -1 for on, unlike the view fields below, which are
    // bool.
    m.display.fontBold = -1;
    m.display.fontItalic = -1;
    m.display.paragraphsPerPage = 9;
    m.display.foreColor = 255;
    m.display.backColor = 0;
    m.display.noteHeight = 1234;
    m.display.viewNote = false;
    m.display.viewResults = true;
    m.display.fullScreen = true;
    // Leading blanks, a comma, an equals sign, quotes and a semicolon all have a meaning in an INI
    // file, so this name survives only if it is quoted and escaped properly.
    m.communityName = QStringLiteral("  Assembly of Tern, Vale = \"North\"; ");
    // 2 to the 40th does not fit in 32 bits, so an ID cut down on its way to the store or back
    // would show.
    m.lastSectionId = qint64(1) << 40;
    // The middle book has no section, which must come back as no value and not as section 0.
    m.recentBooks = {{QStringLiteral("/books/b, with comma.mdb"), qint64(7)},
                     {QStringLiteral("/books/Jet & co/vardel.mdb"), std::nullopt},
                     {QStringLiteral("/a/vardel.mdb"), qint64(1) << 41}};
    for (int slot = 0; slot < BookmarkSlots; ++slot) {
        const QString n = QString::number(slot);
        m.bookmarks[slot] = Bookmark{"Text " + n + ", with comma", "S" + n, "P" + n, "ID" + n};
    }
    return m;
}

// A file that cannot be opened yields empty text, so a comparison with expected contents fails and
// does not pass unnoticed.
QString fileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Saves, failing the test when the store cannot be written.
void save(const Module& m, SettingsStore& store) {
    // QVERIFY2 returns from this helper only. The test is marked as failed, but the caller runs on
    // with its next line.
    QString error;
    QVERIFY2(saveSettings(m, store, error), qPrintable(error));
}

// The blanks round the current folder are deliberate: the candidate list must come out with them
// trimmed. No command line path is set, so the list starts with the user's data folder.
LocateContext fakeContext() {
    LocateContext c;
    c.currentDir = QStringLiteral(" /home/reader/work ");
    c.executableDir = QStringLiteral("/opt/vardel/bin");
    c.userDataDir = QStringLiteral("/home/reader/.local/share");
    c.systemDataDirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    return c;
}

} // namespace

// Tests that need a damaged or special file work in a temporary folder and pass its path to
// SettingsStore. The others use the default store.
class TestSettings : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and before every data row, so nothing stored
    // by one row reaches the next.
    void init() {
        test::clearSettings();
        resetModule();
    }

    void defaultsWhenStoreIsEmpty() {
        // Starting from unusual values means that a field the load leaves alone keeps its odd
        // value and fails, where a fresh Module would hide it.
        Module m = unusualModule();
        loadSettings(m, SettingsStore());
        QCOMPARE(m.display, DisplaySettings());
        QCOMPARE(m.communityName, Module::defaultCommunityName());
        QCOMPARE(m.lastSectionId, std::nullopt);
        for (const Bookmark& b : m.bookmarks)
            QCOMPARE(b, Bookmark());
    }

    void roundTripOfEveryField() {
        const Module saved = unusualModule();
        {
            // The block destroys the saving store before another is opened, so the load has to
            // find the values in the file and not in this object.
            SettingsStore store;
            save(saved, store);
        }
        Module loaded;
        loadSettings(loaded, SettingsStore());
        QCOMPARE(loaded.display, saved.display);
        QCOMPARE(loaded.communityName, saved.communityName);
        QCOMPARE(loaded.lastSectionId, saved.lastSectionId);
        QCOMPARE(loaded.recentBooks, saved.recentBooks);
        for (int slot = 0; slot < BookmarkSlots; ++slot)
            QCOMPARE(loaded.bookmarks[slot], saved.bookmarks[slot]);
    }

    void savedKeysAndTexts() {
        SettingsStore store;
        save(unusualModule(), store);

        RawStore raw;
        // The 13 single keys are the eleven display fields, the community name and the last
        // section. Each bookmark adds four keys and each recent book two.
        QCOMPARE(raw.keys().size(), 13 + 4 * BookmarkSlots + 2 * RecentBookCount);
        QCOMPARE(raw.value("RecentBook0"), QStringLiteral("/books/b, with comma.mdb"));
        QCOMPARE(raw.value("RecentSection0"), QStringLiteral("7"));
        // The second book has no section, and that is stored as empty text.
        QCOMPARE(raw.value("RecentSection1"), QString());
        QCOMPARE(raw.value("RecentBook3"), QString());
        // This is 2 to the 40th written out in full decimal digits.
        QCOMPARE(raw.value("LastSectionID"), QStringLiteral("1099511627776"));
        QVERIFY(raw.keys().contains("ForeColor"));
        // The odd capitals are the spelling that is written. keysIgnoreCase and
        // oldSpellingIsReplaced rely on it too.
        QVERIFY(raw.keys().contains("Communityname"));
        QVERIFY(raw.keys().contains("BookMarkID9"));
        // Two forms of yes and no live side by side: font styles are stored as -1 or 0, view
        // settings as True or False.
        QCOMPARE(raw.value("FontBold"), QStringLiteral("-1"));
        QCOMPARE(raw.value("NoteHeight"), QStringLiteral("1234"));
        QCOMPARE(raw.value("ViewNote"), QStringLiteral("False"));
        QCOMPARE(raw.value("ViewResults"), QStringLiteral("True"));
        QCOMPARE(raw.value("FullScreen"), QStringLiteral("True"));
    }

    void storedValuesAreParsed_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<DisplaySettings>("expected");

        // Each of these helpers changes one field of the defaults, so a row can name its expected
        // value briefly.
        const auto size = [](qint16 v) { return with([v](auto& d) { d.fontSize = v; }); };
        const auto ppp = [](qint16 v) { return with([v](auto& d) { d.paragraphsPerPage = v; }); };
        const auto bold = [](qint16 v) { return with([v](auto& d) { d.fontBold = v; }); };
        const auto fore = [](qint32 v) { return with([v](auto& d) { d.foreColor = v; }); };
        const auto note = [](qint16 v) { return with([v](auto& d) { d.noteHeight = v; }); };
        const auto view = [](bool v) { return with([v](auto& d) { d.viewNote = v; }); };
        const auto results = [](bool v) { return with([v](auto& d) { d.viewResults = v; }); };
        const auto full = [](bool v) { return with([v](auto& d) { d.fullScreen = v; }); };
        // Expected wherever the text is rejected: a bad value gives the default, and is not
        // clamped to the nearest allowed one.
        const DisplaySettings defaults;

        // Blanks round a number are dropped, while the next row shows that letters after it spoil
        // the whole value.
        QTest::newRow("size with blanks") << "FontSize"
                                          << " 14 " << size(14);
        QTest::newRow("size letters") << "FontSize"
                                      << "12pt" << defaults;
        QTest::newRow("size 0") << "FontSize"
                                << "0" << defaults;
        // 1638 is the largest size accepted, and 1639 below falls back to the default.
        QTest::newRow("size largest") << "FontSize"
                                      << "1638" << size(1638);
        QTest::newRow("size too large") << "FontSize"
                                        << "1639" << defaults;
        QTest::newRow("size empty") << "FontSize"
                                    << "" << defaults;
        QTest::newRow("pages 0") << "ParagraphsPerPage"
                                 << "0" << defaults;
        QTest::newRow("pages 1") << "ParagraphsPerPage"
                                 << "1" << ppp(1);
        // The count runs from 1 to 10. The rows at 0 and 11 lie just outside and give the default.
        QTest::newRow("pages 10") << "ParagraphsPerPage"
                                  << "10" << ppp(10);
        QTest::newRow("pages 11") << "ParagraphsPerPage"
                                  << "11" << defaults;
        QTest::newRow("bold -1") << "FontBold"
                                 << "-1" << bold(-1);
        // Any number other than 0 that fits in 16 bits means bold and is brought to -1, so 1 and
        // -1 load alike.
        QTest::newRow("bold 1") << "FontBold"
                                << "1" << bold(-1);
        QTest::newRow("bold 0") << "FontBold"
                                << "0" << defaults;
        // The largest signed 16-bit value is 32767, so 40000 is out of range and is rejected, not
        // wrapped to a negative number that would read as bold.
        QTest::newRow("bold beyond 16 bits") << "FontBold"
                                             << "40000" << defaults;
        QTest::newRow("bold text") << "FontBold"
                                   << "yes" << defaults;
        // Black is 0 and a valid colour, so zero must not be taken for a missing value. The key is
        // spelled differently here from the one that is saved.
        QTest::newRow("colour 0") << "Forecolor"
                                  << "0" << fore(0);
        QTest::newRow("colour negative") << "Forecolor"
                                         << "-1" << defaults;
        // 16777216 is one more than 0xFFFFFF, the largest value three colour bytes can hold.
        QTest::newRow("colour beyond 24 bits") << "Forecolor"
                                               << "16777216" << defaults;
        QTest::newRow("colour beyond 32 bits") << "Forecolor"
                                               << "99999999999" << defaults;
        // Numbers are read as decimal only, so the 0x form is rejected as text.
        QTest::newRow("colour hex") << "Forecolor"
                                    << "0xff" << defaults;
        // Unlike the font size, a note height of 0 is allowed. Negative heights are not.
        QTest::newRow("note 0") << "NoteHeight"
                                << "0" << note(0);
        QTest::newRow("note negative") << "NoteHeight"
                                       << "-5" << defaults;
        QTest::newRow("note beyond 16 bits") << "NoteHeight"
                                             << "40000" << defaults;
        QTest::newRow("view false") << "ViewNote"
                                    << "false" << view(false);
        // The words for true and false are read in any case, and 0 counts as false.
        QTest::newRow("view FALSE") << "ViewNote"
                                    << "FALSE" << view(false);
        QTest::newRow("view 0") << "ViewNote"
                                << "0" << view(false);
        QTest::newRow("view -1") << "ViewNote"
                                 << "-1" << defaults;
        QTest::newRow("view maybe") << "ViewNote"
                                    << "maybe" << defaults;
        QTest::newRow("results true") << "ViewResults"
                                      << "true" << results(true);
        QTest::newRow("results 0") << "ViewResults"
                                   << "0" << results(false);
        QTest::newRow("results maybe") << "ViewResults"
                                       << "maybe" << defaults;
        QTest::newRow("full screen true") << "FullScreen"
                                          << "True" << full(true);
        QTest::newRow("full screen maybe") << "FullScreen"
                                           << "maybe" << defaults;
    }

    void storedValuesAreParsed() {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(DisplaySettings, expected);

        // The temporary RawStore is written and destroyed within this statement, before the store
        // under test is opened.
        RawStore().set(key, stored);
        // Only one key is stored, so every other field has to be set to its default by the load. A
        // value merely ignored would leave the unusual one in place.
        Module m = unusualModule();
        loadSettings(m, SettingsStore());
        // The whole structure is compared, so a key that ends up in the wrong field fails as well.
        QCOMPARE(m.display, expected);
    }

    void keysIgnoreCase() {
        // Written as ForeColor and Communityname, read back as Forecolor and CommunityName.
        Module saved;
        saved.display.foreColor = 4660;
        saved.communityName = QStringLiteral("Assembly of Tern");
        {
            SettingsStore store;
            save(saved, store);
        }
        Module loaded;
        loadSettings(loaded, SettingsStore());
        QCOMPARE(loaded.display.foreColor, 4660);
        QCOMPARE(loaded.communityName, saved.communityName);
        // Loading under another spelling neither renames the stored key nor adds a second one.
        QCOMPARE(RawStore().spellings("Forecolor"), QStringList{"ForeColor"});
    }

    void oldSpellingIsReplaced() {
        RawStore raw;
        // Keys that differ only in case can stand side by side in the file, as they might after
        // being written by different hands.
        raw.set("forecolor", "255");
        raw.set("FORECOLOR", "65280");
        raw.set("communityNAME", "Assembly of Vale");

        Module m;
        SettingsStore store;
        loadSettings(m, store);
        // Which of the two spellings wins is left open. The value only has to be one of them.
        QVERIFY(m.display.foreColor == 255 || m.display.foreColor == 65280);
        QCOMPARE(m.communityName, QStringLiteral("Assembly of Vale"));

        save(m, store);
        RawStore after;
        // After the save a single spelling is left for each setting, so no stale duplicate can win
        // at the next load.
        QCOMPARE(after.spellings("ForeColor"), QStringList{"ForeColor"});
        QCOMPARE(after.spellings("Communityname"), QStringList{"Communityname"});
        QCOMPARE(after.value("Communityname"), QStringLiteral("Assembly of Vale"));
    }

    void storeTracksItsOwnWrites() {
        QTemporaryDir dir;
        const QString path = dir.filePath("vardel.ini");
        {
            SettingsStore store(path);
            QVERIFY(!store.contains("fontname"));
            store.setValue("FontName", "Alpha");
            QCOMPARE(store.value("FONTNAME"), QStringLiteral("Alpha"));
            // A write under a new spelling replaces the earlier entry. Reads then give Beta
            // whatever the case, and the file keeps only the spelling written last.
            store.setValue("fontNAME", "Beta");
            QVERIFY(store.contains("FontName"));
            QCOMPARE(store.value("fontname", "missing"), QStringLiteral("Beta"));
            // The fallback is returned only for a key that is absent under every spelling.
            QCOMPARE(store.value("FontSize", "missing"), QStringLiteral("missing"));
            QString error;
            QVERIFY2(store.sync(error), qPrintable(error));
        }
        // Read back with plain QSettings, whose key listing shows the exact spelling and group
        // that reached the file.
        QSettings file(path, QSettings::IniFormat);
        QCOMPARE(file.childGroups(), QStringList{"Settings"});
        file.beginGroup("Settings");
        QCOMPARE(file.childKeys(), QStringList{"fontNAME"});
        QCOMPARE(file.value("fontNAME").toString(), QStringLiteral("Beta"));
    }

    // A settings file that cannot be read or written: the start reads the defaults without
    // waiting on it, and saving says once where and why, leaving what is there alone.
    void unusableSettingsFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason"); // %2 stands for the folder of the settings file
        QTest::newRow("a folder in its place") << "folder"
                                               << "It is a folder, not a settings file.";
        QTest::newRow("a pipe in its place") << "pipe"
                                             << "It is a pipe, not a settings file.";
        QTest::newRow("a read-only folder") << "read-only folder"
                                            << "Its folder %2 cannot be written.";
        QTest::newRow("a read-only file") << "read-only file"
                                          << "The file cannot be written.";
    }

    void unusableSettingsFile() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("vardel"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/vardel.conf");
        if (kind == QLatin1String("folder")) {
            // The folder inside keeps this one from being empty, and finding it again at the end
            // shows that the save did not clear or replace it.
            QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
        } else if (kind == QLatin1String("pipe")) {
            // Nothing is at the other end of the pipe, so simply opening it to read would wait for
            // ever. The store has to look at the kind of file first.
            QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {path}), 0);
        } else if (kind == QLatin1String("read-only file")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[Settings]\nFontSize=14\n");
        }
        // The guards are made only for the kinds that need them. They are declared after dir, so
        // they are destroyed before the temporary folder is removed.
        std::optional<test::ReadOnlyFolder> readOnlyFolder;
        std::optional<test::ReadOnlyFile> readOnlyFile;
        if (kind == QLatin1String("read-only folder"))
            readOnlyFolder.emplace(folder);
        else if (kind == QLatin1String("read-only file"))
            readOnlyFile.emplace(path);
        // Permissions do not bind every user, root for one, and then the save would succeed and
        // the test would prove nothing.
        if ((readOnlyFolder && !readOnlyFolder->held()) || (readOnlyFile && !readOnlyFile->ok()))
            QSKIP("the file system cannot be made unwritable here");

        SettingsStore store(path);
        Module m = unusualModule();
        loadSettings(m, store);
        // The read-only file is left out because it can still be read: its FontSize of 14 is
        // loaded, so the result is not the defaults.
        if (kind != QLatin1String("read-only file"))
            QCOMPARE(m.display, DisplaySettings());
        m.display.fontSize = 20;
        QString error;
        QVERIFY(!saveSettings(m, store, error));
        // The message is the general sentence, then the path, then the reason. The folder is put
        // in with replace because only one of the four reasons has a marker, and arg would warn
        // about the others.
        QCOMPARE(error, QStringLiteral("Your settings (display choices and bookmarks) could not be "
                                       "saved.\r\n\r\n") +
                            path + QStringLiteral(": ") +
                            QString(reason).replace(QStringLiteral("%2"), folder));
        // The values set stay readable for the rest of the run.
        QCOMPARE(store.value(QStringLiteral("fontsize")), QStringLiteral("20"));

        // Each kind is checked for being untouched: the folder still has its content, the pipe is
        // still a pipe, no file has appeared, or the old text is intact.
        const QFileInfo after(path);
        if (kind == QLatin1String("folder"))
            QCOMPARE(QDir(path).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                     QStringList{"inside"});
        else if (kind == QLatin1String("pipe"))
            QVERIFY(!after.isFile() && after.exists());
        else if (kind == QLatin1String("read-only folder"))
            QVERIFY(!after.exists());
        else
            QCOMPARE(fileText(path), QStringLiteral("[Settings]\nFontSize=14\n"));
    }

    // A full disk: a write goes into a buffer and fails only as the buffer goes out, which the
    // toolkit's own save let pass (an empty file, reported as saved) when a block was free. The
    // save says so, and the earlier file, bookmarks and all, stays as it was, with nothing left
    // beside it.
    void fullDiskKeepsTheEarlierFile() {
        test::SmallDisk disk;
        if (!disk.mounted())
            QSKIP(qPrintable(disk.why()));
        const QString path = disk.path() + QStringLiteral("/vardel.conf");
        // More than the one block left free below, less than what a write keeps in its buffer.
        const QByteArray earlier = "[Other]\nlong=" + QByteArray(6000, 'w') +
                                   "\n\n[Settings]\nBookMarkText1=Chapter one\nBookMarkID1=7\n";
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(earlier), earlier.size());
        }
        // Takes up all the space that is left, so what is free afterwards is exactly what the next
        // step gives back.
        QVERIFY(disk.fill());
        // Room for one block: a lock file fits, the new text does not.
        QFile filler(disk.path() + QStringLiteral("/.filler"));
        // Shrinking the filler by 4096 bytes frees one block. The new text carries over the
        // 6000-byte value and so needs two.
        QVERIFY(filler.resize(filler.size() - 4096));

        SettingsStore store(path);
        Module m;
        loadSettings(m, store);
        m.display.fontSize = 20;
        QString error;
        QVERIFY(!saveSettings(m, store, error));
        // Only the path is checked, since the reason after it comes from whatever step ran out of
        // room.
        QVERIFY2(error.contains(path + QStringLiteral(": ")), qPrintable(error));
        QCOMPARE(fileText(path).toUtf8(), earlier);
        // The two files are the settings and the hidden filler. A temporary or lock file left
        // behind would make it three.
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // Keys outside the group, the group's own and those another instance wrote survive a save.
    void saveKeepsWhatItDoesNotKnow() {
        QTemporaryDir dir;
        const QString path = dir.filePath("vardel.conf");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text));
        // The unquoted comma makes Mine a list of two items. The store has no use for the key, yet
        // must write it back so that it still reads as a list.
        file.write("[Other]\nkept=yes\n[Settings]\nMine=a, b\nFontSize=14\n");
        file.close();
        {
            SettingsStore store(path);
            store.setValue("fontsize", "16");
            QString error;
            QVERIFY2(store.sync(error), qPrintable(error));
        }
        // Another instance of the program saved a bookmark meanwhile.
        {
            // Both stores are opened before either writes, so mine has never seen the bookmark.
            // Its sync must merge the keys it changed into the file as it now stands, not write
            // out its own older view.
            SettingsStore other(path);
            SettingsStore mine(path);
            other.setValue("BookMarkText3", "Elsewhere");
            QVERIFY(other.sync());
            mine.setValue("FontName", "Alpha");
            QVERIFY(mine.sync());
        }
        QSettings back(path, QSettings::IniFormat);
        QCOMPARE(back.value("Settings/BookMarkText3").toString(), QStringLiteral("Elsewhere"));
        QCOMPARE(back.value("Settings/FontName").toString(), QStringLiteral("Alpha"));
        QCOMPARE(back.value("Other/kept").toString(), QStringLiteral("yes"));
        QCOMPARE(back.value("Settings/Mine").toStringList(), (QStringList{"a", "b"}));
        QCOMPARE(back.value("Settings/fontsize").toString(), QStringLiteral("16"));
        // Setting "fontsize" took the place of the file's "FontSize", so the old spelling must be
        // gone and not left next to the new one.
        QVERIFY(!back.contains("Settings/FontSize"));
    }

    // Lines the settings reader takes apart or rejects: a save of the keys it could read still
    // goes through, the file as it was is kept once beside it, and the store says so once.
    void unreadableFileIsKeptAside_data() {
        QTest::addColumn<QByteArray>("text");
        // QSettings uses a leading @ for values with an encoded type, so an item that starts with
        // one does not read as ordinary text.
        QTest::newRow("a list with an @ item") << QByteArray("[Settings]\nMail=@me, you\n");
        // QSettings drops a leading slash from a key, so both lines name A and one of the values
        // would be lost.
        QTest::newRow("two keys the reader takes as one") << QByteArray("[Settings]\nA=1\n/A=2\n");
        QTest::newRow("a key without a name") << QByteArray("[Settings]\n=value\n");
        QTest::newRow("an unclosed group") << QByteArray("[Other\nB=2\n[Settings]\n");
    }

    void unreadableFileIsKeptAside() {
        QFETCH(QByteArray, text);
        QTemporaryDir dir;
        const QString path = dir.filePath("vardel.conf");
        // Each text ends inside the Settings group, so the bookmark added after it belongs there.
        // The Kept group in front shows whether good lines of other groups survive.
        const QByteArray earlier = "[Kept]\nother=yes\n\n" + text + "BookMarkText1=Chapter one\n";
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(earlier), earlier.size());
        }
        SettingsStore store(path);
        Module m;
        loadSettings(m, store);
        // One bad line does not cost the rest: the bookmark after it is still loaded.
        QCOMPARE(m.bookmarks[1].text, QStringLiteral("Chapter one"));
        m.display.fontSize = 20;
        save(m, store);

        // The copy's name ends in a date and time, so it has to be found by pattern.
        const QStringList kept =
            QDir(dir.path()).entryList({QStringLiteral("vardel.conf.unreadable-*")}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        const QString keptPath = dir.filePath(kept.first());
        // The copy is compared byte for byte: it is the file as it was, not a rewritten form of
        // it.
        QCOMPARE(fileText(keptPath).toUtf8(), earlier);
        QVERIFY2(QRegularExpression(QStringLiteral("^vardel\\.conf\\.unreadable-\\d{8}-\\d{6}$"))
                     .match(kept.first())
                     .hasMatch(),
                 qPrintable(kept.first()));
        QCOMPARE(store.takeNotice(),
                 QStringLiteral("The settings file %1 held lines that could not be read. It was "
                                "kept as it was in %2, and the settings were saved without "
                                "those lines.")
                     .arg(path, keptPath));
        // Taking the notice clears it, so the user is told only once.
        QCOMPARE(store.takeNotice(), QString());
        {
            const QSettings back(path, QSettings::IniFormat);
            // A plain QSettings now reads the file without an error, so the lines it rejected were
            // left out of the new text.
            QCOMPARE(back.status(), QSettings::NoError);
            QCOMPARE(back.value("Settings/FontSize").toString(), QStringLiteral("20"));
            QCOMPARE(back.value("Settings/BookMarkText1").toString(),
                     QStringLiteral("Chapter one"));
            QCOMPARE(back.value("Kept/other").toString(), QStringLiteral("yes"));
        }

        // The file now reads: the next save keeps no second copy and says nothing.
        m.display.fontSize = 21;
        save(m, store);
        // Still two files, the settings and the first copy. The hidden filter would also reveal a
        // leftover lock or temporary file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
        QCOMPARE(store.takeNotice(), QString());
        QCOMPARE(fileText(keptPath).toUtf8(), earlier);
    }

    // A rejected file removed before the first save: there is nothing to keep, and the save
    // writes a new file without a word.
    void unreadableFileGoneBeforeTheSave() {
        QTemporaryDir dir;
        const QString path = dir.filePath("vardel.conf");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[Settings\nFontSize=14\n");
        }
        SettingsStore store(path);
        // The store was built while the broken file was there, so it knows of the bad lines, and
        // the file vanishes before anything is saved.
        QVERIFY(QFile::remove(path));
        store.setValue(QStringLiteral("FontSize"), QStringLiteral("20"));
        QString error;
        QVERIFY2(store.sync(error), qPrintable(error));
        // Only the new settings file may be there: neither a copy of something that no longer
        // exists nor a leftover from the save.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"vardel.conf"});
        QCOMPARE(store.takeNotice(), QString());
    }

    // Where no copy can be kept, the file is not written over either: the save says why.
    void unreadableFileThatCannotBeKept() {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("vardel"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/vardel.conf");
        const QByteArray earlier = "[Settings]\nMail=@me, you\nBookMarkText1=Chapter one\n";
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(earlier), earlier.size());
        }
        // Keeping a copy means creating a file in this folder, which is now refused, so the save
        // has to stop before it touches the original.
        test::ReadOnlyFolder readOnly(folder);
        if (!readOnly.held())
            QSKIP("the file system cannot be made unwritable here");
        SettingsStore store(path);
        store.setValue(QStringLiteral("FontSize"), QStringLiteral("20"));
        QString error;
        QVERIFY(!store.sync(error));
        // The comparison stops after ".unreadable-" because the rest of the name is the time of
        // the save.
        const QString start = path +
                              QStringLiteral(": It holds lines that cannot be read, and a "
                                             "copy of it could not be kept as ") +
                              path + QStringLiteral(".unreadable-");
        QVERIFY2(error.startsWith(start), qPrintable(error));
        QCOMPARE(fileText(path).toUtf8(), earlier);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"vardel.conf"});
        // The notice reports a copy that was kept. None was, so the failure is told through the
        // error alone.
        QCOMPARE(store.takeNotice(), QString());
    }

    // The user's own store is looked at before anything opens it: a pipe there does not hold up
    // the start.
    void userStoreOnAPipe() {
        const QString path =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            QStringLiteral("/vardel/vardel.conf");
        // mkfifo fails when the name is already taken, so a settings file from earlier has to go
        // first.
        QFile::remove(path);
        QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {path}), 0);
        // A failed check returns early from the test, and the guard still removes the pipe then,
        // so later tests do not meet it in the default store.
        const auto removePipe = qScopeGuard([&] { QFile::remove(path); });
        SettingsStore store;
        // Shows that the default store really uses the path with the pipe. Otherwise the rest
        // would pass without testing it.
        QCOMPARE(store.fileName(), path);
        Module m = unusualModule();
        loadSettings(m, store);
        QCOMPARE(m.display, DisplaySettings());
        QString error;
        QVERIFY(!saveSettings(m, store, error));
        QVERIFY2(error.endsWith(path + QStringLiteral(": It is a pipe, not a settings file.")),
                 qPrintable(error));
    }

    // Values that do not hold a font name take the default, so they are not written back.
    void badFontNameFallsBack_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("fontName");
        // The open quote takes the following lines into the font name, FontSize=14 among them,
        // which is why the size expected after saving is the default 12.
        QTest::newRow("unclosed quote") << QByteArray("[Settings]\nFontName=\"Arial\nFontSize=14\n"
                                                      "BookMarkText0=kept\n")
                                        << "Times New Roman";
        QTest::newRow("invalid variant")
            << QByteArray("[Settings]\nFontName=@Variant(garbage)\n") << "Times New Roman";
        // This decodes without an error, but to a rectangle, which has no text to use as a name.
        QTest::newRow("variant of no text")
            << QByteArray("[Settings]\nFontName=@Rect(1 2 3 4)\n") << "Times New Roman";
        QTest::newRow("empty") << QByteArray("[Settings]\nFontName=\n") << "Times New Roman";
        QTest::newRow("blanks") << QByteArray("[Settings]\nFontName=\"   \"\n")
                                << "Times New Roman";
        // The doubled backslash puts \n into the file as two characters, which QSettings turns
        // into a real line break on reading.
        QTest::newRow("line break")
            << QByteArray("[Settings]\nFontName=\"Ari\\nal\"\n") << "Times New Roman";
        QTest::newRow("tab") << QByteArray("[Settings]\nFontName=\"Ari\\tal\"\n")
                             << "Times New Roman";
        QTest::newRow("absurdly long") << "[Settings]\nFontName=" + QByteArray(5000, 'A') + "\n"
                                       << "Times New Roman";
        // A name of 100 characters is kept whole, so the limit must not be drawn below that.
        QTest::newRow("longest kept") << "[Settings]\nFontName=" + QByteArray(100, 'A') + "\n"
                                      << QString(100, 'A');
        QTest::newRow("a real name")
            << QByteArray("[Settings]\nFontName=DejaVu Serif\n") << "DejaVu Serif";
    }

    void badFontNameFallsBack() {
        QFETCH(QByteArray, file);
        QFETCH(QString, fontName);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("vardel.conf"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        Module m;
        {
            SettingsStore store(path);
            loadSettings(m, store);
            QCOMPARE(m.display.fontName, fontName);
            // Saving straight after loading shows what the bad name leaves behind: the default
            // must replace it in the file.
            save(m, store);
        }
        QSettings written(path, QSettings::IniFormat);
        QCOMPARE(written.status(), QSettings::NoError);
        QCOMPARE(written.value(QStringLiteral("Settings/FontName")).toString(), fontName);
        // No row ends with a size other than 12, since the only file that names one loses it to
        // the open quote.
        QCOMPARE(written.value(QStringLiteral("Settings/FontSize")).toString(),
                 QStringLiteral("12"));
    }

    void handEditedFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("vardel.ini");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text));
        // This is what a person might type: other capitals, blanks round the equals sign, and a
        // comma without quotes. QSettings splits that value into a list, so the load has to join
        // it back into one text.
        file.write("[Settings]\n"
                   "communityname=Assembly of Tern, Vale\n"
                   "FONTSIZE = 14\n"
                   "viewnote=false\n");
        file.close();

        Module m;
        loadSettings(m, SettingsStore(path));
        QCOMPARE(m.communityName, QStringLiteral("Assembly of Tern, Vale"));
        QCOMPARE(m.display.fontSize, qint16(14));
        QCOMPARE(m.display.viewNote, false);
    }

    void emptyBookmarkSlots() {
        RawStore raw;
        raw.set("BookMarkText2", "Chapter two");
        raw.set("BookMarkSection2", "3");
        raw.set("BookMarkPage2", "14");
        raw.set("BookMarkID2", "88");
        // A slot with an empty text stored must load like a slot with no keys at all.
        raw.set("BookMarkText5", "");

        // Every slot starts out filled, so the empty ones pass only if the load clears them.
        Module m = unusualModule();
        SettingsStore store;
        loadSettings(m, store);
        for (int slot = 0; slot < BookmarkSlots; ++slot) {
            const Bookmark expected =
                slot == 2 ? Bookmark{"Chapter two", "3", "14", "88"} : Bookmark();
            QCOMPARE(m.bookmarks[slot], expected);
        }

        // Clearing a bookmark must overwrite its four stored texts. If empty fields were skipped,
        // "Chapter two" would be back at the next load.
        m.bookmarks[2] = Bookmark();
        save(m, store);
        RawStore after;
        for (int slot = 0; slot < BookmarkSlots; ++slot) {
            for (const char* word :
                 {"BookMarkText", "BookMarkSection", "BookMarkPage", "BookMarkID"}) {
                const QString key = QLatin1String(word) + QString::number(slot);
                // The key itself is looked for because the value of a missing key would read as
                // empty too.
                QVERIFY2(after.keys().contains(key), qPrintable(key));
                QCOMPARE(after.value(key), QString());
            }
        }
    }

    // A walk inside another walk gives the flag back as it found it, so the outer one is still
    // guarded when the inner one ends.
    void flagGuardsNest() {
        // If the inner guard simply set the flag to false on leaving, the check between the two
        // closing braces would fail. It has to put back the true it found.
        bool flag = false;
        {
            FlagGuard outer(flag);
            {
                FlagGuard inner(flag);
                QVERIFY(flag);
            }
            QVERIFY(flag);
        }
        QVERIFY(!flag);
    }

    void fixedTables() {
        // Rows count from 1 in these tables, so the loops run up to and including the count.
        for (int row = 1; row <= SectionLabelCount; ++row)
            QCOMPARE(sectionLabels()[row], QString::number(row));
        QCOMPARE(feastCalendar()[1].name, QStringLiteral("Splendor"));
        QCOMPARE(feastCalendar()[16].name, QStringLiteral("Honour"));
        QCOMPARE(feastCalendar()[19].name, QStringLiteral("Loftiness"));
        // Every feast lies 19 days after the one before, with the intercalary days before the
        // last one.
        for (int row = 2; row <= FeastCount; ++row) {
            const Feast& a = feastCalendar()[row - 1];
            const Feast& b = feastCalendar()[row];
            const QDate from(2001, a.month, a.day);
            QDate to(2001, b.month, b.day);
            // Both dates are first set in 2001, so the one step that crosses New Year comes out
            // backwards and is moved to 2002.
            if (to < from)
                to = to.addYears(1);
            // Neither 2001 nor 2002 has a 29 February, so four extra days come before the last
            // feast: 19 + 4 = 23.
            QCOMPARE(from.daysTo(to), row == FeastCount ? 23 : 19);
        }
    }

    void candidateOrder() {
#ifdef Q_OS_WIN
        LocateContext c;
        c.currentDir = QStringLiteral(" C:/work ");
        c.executableDir = QStringLiteral("C:/Program Files/vardel");
        c.commandLinePath = QStringLiteral("e:\\books\\vardel.mdb");
        // On Windows fixed folders on drives c and d take the place of the data folders. The parts
        // are joined with a backslash even when the folder itself uses slashes.
        const QStringList expected = {
            "e:\\books\\vardel.mdb",
            "c:\\vardel\\vardel.mdb",
            "d:\\vardel\\vardel.mdb",
            "vardel.mdb",
            "C:/work\\vardel.mdb",
            "C:/Program Files/vardel\\vardel.mdb",
            "c:\\kelvra\\vardel\\vardel.mdb",
            "d:\\kelvra\\vardel\\vardel.mdb",
            "c:\\morvisk\\vardel\\vardel.mdb",
            "d:\\morvisk\\vardel\\vardel.mdb",
            "c:\\pennal\\vardel\\vardel.mdb",
            "d:\\pennal\\vardel\\vardel.mdb",
        };
        QCOMPARE(databaseCandidates(c), expected);
#else
        LocateContext c = fakeContext();
        c.commandLinePath = QStringLiteral("/media/usb/vardel.mdb");
        // The order decides which book opens: the path given by the user, the program's own data
        // folders, the bare name, the current and program folders, and only then the folders of
        // the three peers.
        const QStringList expected = {
            "/media/usb/vardel.mdb",
            "/home/reader/.local/share/vardel/vardel.mdb",
            "/usr/local/share/vardel/vardel.mdb",
            "/usr/share/vardel/vardel.mdb",
            "vardel.mdb",
            "/home/reader/work/vardel.mdb",
            "/opt/vardel/bin/vardel.mdb",
            "/home/reader/.local/share/kelvra/vardel/vardel.mdb",
            "/usr/local/share/kelvra/vardel/vardel.mdb",
            "/usr/share/kelvra/vardel/vardel.mdb",
            "/home/reader/.local/share/morvisk/vardel/vardel.mdb",
            "/usr/local/share/morvisk/vardel/vardel.mdb",
            "/usr/share/morvisk/vardel/vardel.mdb",
            "/home/reader/.local/share/pennal/vardel/vardel.mdb",
            "/usr/local/share/pennal/vardel/vardel.mdb",
            "/usr/share/pennal/vardel/vardel.mdb",
        };
        QCOMPARE(databaseCandidates(c), expected);
#endif
    }

    void candidatesSkipEmptyAndRepeatedFolders() {
#ifdef Q_OS_WIN
        QSKIP("the folders stand for drive letters only elsewhere");
#else
        // The user's data folder is left unset, and an unset folder must add nothing. Joining it
        // blindly would put /vardel/vardel.mdb into the list.
        LocateContext c;
        // Both folders are the root, so the same path would arise twice. It must appear once, and
        // with a single slash.
        c.currentDir = QStringLiteral("/");
        c.executableDir = QStringLiteral("/");
        // The empty entry is dropped, and the two spellings of /usr/share count as one folder once
        // the closing slash is gone.
        c.systemDataDirs = {QString(), QStringLiteral("/usr/share/"), QStringLiteral("/usr/share")};
        const QStringList expected = {
            "/usr/share/vardel/vardel.mdb",
            "vardel.mdb",
            "/vardel.mdb",
            "/usr/share/kelvra/vardel/vardel.mdb",
            "/usr/share/morvisk/vardel/vardel.mdb",
            "/usr/share/pennal/vardel/vardel.mdb",
        };
        QCOMPARE(databaseCandidates(c), expected);
#endif
    }

    void locateTakesFirstExisting_data() {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<int>("expectedIndex"); // into the candidate list; -1 for none
        // Without a command line path the list has 15 entries: 0 is the user's folder, 1 and 2 the
        // system's, 3 the bare name, 4 the current folder, 5 the program's, and 6 to 14 the
        // peers'.
        const QStringList all = databaseCandidates(fakeContext());
        QTest::newRow("none") << QStringList() << -1;
        QTest::newRow("only the last") << QStringList{all.last()} << int(all.size() - 1);
        // The existing files are given out of order on purpose, since the candidate list alone
        // decides, and entry 0 comes first in it.
        QTest::newRow("first wins") << QStringList{all.at(5), all.at(0), all.at(3)} << 0;
        QTest::newRow("current folder before program folder")
            << QStringList{all.at(5), all.at(4)} << 4;
        QTest::newRow("not a candidate") << QStringList{"/elsewhere/vardel.mdb"} << -1;
    }

    void locateTakesFirstExisting() {
        QFETCH(QStringList, existing);
        QFETCH(int, expectedIndex);
        const LocateContext c = fakeContext();
        const QStringList all = databaseCandidates(c);
        // Records each path that is tried. The search must stop at the first hit: with entry 4 as
        // the answer, exactly five paths are asked for, in order.
        QStringList asked;
        const QString found = locateDatabase(c, [&](const QString& path) {
            asked << path;
            return existing.contains(path);
        });
        QCOMPARE(found, expectedIndex < 0 ? QString() : all.at(expectedIndex));
        QCOMPARE(asked, expectedIndex < 0 ? all : all.mid(0, expectedIndex + 1));
    }

    // The places on disk, as the environment names them: XDG_DATA_HOME for the user's data
    // folder, XDG_DATA_DIRS for the system's. With none holding a book, the stop names the
    // user's folder to put it in.
    void placesOnDisk_data() {
        QTest::addColumn<QStringList>("books"); // relative to a temporary root
        QTest::addColumn<QString>("opened");    // empty when none is found
        QTest::newRow("user's data folder alone")
            << QStringList{"home/vardel/vardel.mdb"} << "home/vardel/vardel.mdb";
        QTest::newRow("first system folder alone")
            << QStringList{"sys1/vardel/vardel.mdb"} << "sys1/vardel/vardel.mdb";
        QTest::newRow("second system folder alone")
            << QStringList{"sys2/vardel/vardel.mdb"} << "sys2/vardel/vardel.mdb";
        QTest::newRow("current folder alone")
            << QStringList{"work/vardel.mdb"} << "work/vardel.mdb";
        QTest::newRow("user's folder before the system's")
            << QStringList{"sys1/vardel/vardel.mdb", "home/vardel/vardel.mdb"}
            << "home/vardel/vardel.mdb";
        QTest::newRow("system folder before the current one")
            << QStringList{"work/vardel.mdb", "sys2/vardel/vardel.mdb"} << "sys2/vardel/vardel.mdb";
        QTest::newRow("current folder before a peer's folder")
            << QStringList{"home/kelvra/vardel/vardel.mdb", "work/vardel.mdb"} << "work/vardel.mdb";
        QTest::newRow("none") << QStringList{} << QString();
    }

    void placesOnDisk() {
        QFETCH(QStringList, books);
        QFETCH(QString, opened);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        // The files stay empty: being there is enough for the search, which does not open them.
        for (const QString& book : books) {
            const QString path = root.filePath(book);
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // Made for every row, because the test enters this folder even when no book lies in it.
        QVERIFY(QDir().mkpath(root.filePath("work")));
        const QByteArray home = qgetenv("XDG_DATA_HOME");
        const QByteArray dirs = qgetenv("XDG_DATA_DIRS");
        const QString cwd = QDir::currentPath();
        qputenv("XDG_DATA_HOME", root.filePath("home").toLocal8Bit());
        // The colon is the separator this variable uses, and sys1 comes first, so it is searched
        // before sys2.
        qputenv("XDG_DATA_DIRS",
                (root.filePath("sys1") + ':' + root.filePath("sys2")).toLocal8Bit());
        QVERIFY(QDir::setCurrent(root.filePath("work")));
        const LocatedBook located = locateBook(LocateContext::fromEnvironment());
        // Going back first lets the temporary root be removed later. A relative result no longer
        // resolves from here, so the check below resolves it against the work folder.
        QDir::setCurrent(cwd);
        // A variable that was unset comes back as an empty one, which the XDG rules treat in the
        // same way.
        qputenv("XDG_DATA_HOME", home);
        qputenv("XDG_DATA_DIRS", dirs);

        if (opened.isEmpty()) {
            QCOMPARE(located.path, QString());
            // The folder named is the user's own data folder under the temporary root, so the
            // advice follows XDG_DATA_HOME and is not a fixed text.
            QCOMPARE(located.stop,
                     QStringLiteral("Unable to find: vardel.mdb\r\n\r\nPlease put it in the "
                                    "folder %1/home/vardel.\r\n\r\nA book elsewhere can be opened "
                                    "by its path (bramwick /path/to/vardel.mdb) or from the file "
                                    "manager.\r\n\r\nTo try the program, make a sample book: "
                                    "bramwick-makebook %1/home/vardel/vardel.mdb")
                         .arg(root.path()));
        } else {
            // A result carries either a path or a reason to stop, so with a book found the reason
            // is empty.
            QCOMPARE(located.stop, QString());
            // The current folder is tried by the relative name first.
            QCOMPARE(QFileInfo(QDir(root.filePath("work")), located.path).canonicalFilePath(),
                     QFileInfo(root.filePath(opened)).canonicalFilePath());
        }
    }

    void fileExistsOnDisk() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath("vardel.mdb");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const QString locked = dir.filePath("locked.mdb");
        QFile g(locked);
        QVERIFY(g.open(QIODevice::WriteOnly));
        g.close();
        // With every permission taken away the file can no longer be read, but it is still there.
        // Existence alone is asked, so a locked book counts as found.
        QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));

        QVERIFY(fileExists(file));
        QVERIFY(fileExists(locked));
        // A folder does not count as a file, and an empty path counts as nothing.
        QVERIFY(!fileExists(dir.path()));
        QVERIFY(!fileExists(dir.filePath("missing.mdb")));
        QVERIFY(!fileExists(QString()));
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void contextFromEnvironment_data() {
        QTest::addColumn<QString>("commandLinePath");
        QTest::newRow("no book named") << QString();
        QTest::newRow("a book named") << QStringLiteral("/a/vardel.mdb");
    }

    // The context must report the same places as Qt does at this moment, with the command line
    // path passed through unchanged, empty or not.
    void contextFromEnvironment() {
        QFETCH(QString, commandLinePath);
        const LocateContext c = LocateContext::fromEnvironment(commandLinePath);
        QCOMPARE(c.commandLinePath, commandLinePath);
        QCOMPARE(c.currentDir, QDir::currentPath());
        QCOMPARE(c.executableDir, QCoreApplication::applicationDirPath());
        QCOMPARE(c.userDataDir,
                 QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
        QVERIFY(!c.userDataDir.isEmpty());
        // Qt lists the user's folder among the standard locations as well. It is taken out of the
        // system list here, so that it is not tried twice, and the sizes therefore differ by one.
        QVERIFY(!c.systemDataDirs.contains(c.userDataDir));
        QCOMPARE(c.systemDataDirs.size() + 1,
                 QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation).size());
    }
};

ORV_CORE_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
