// The bookmark slots: adding, the menu's entries, the editor's rows and packing, the jump's test,
// and the immediate write to the settings file.
#include "app/Settings.h"
#include "app/SettingsStore.h"
#include "base/Module.h"
#include "bookmarks/Bookmarks.h"
#include "support/CoreTestMain.h"

#include <optional>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

using namespace orv;

// Checks the bookmark table by building small slot arrays, letting a Bookmarks object work on them
// and comparing the array afterwards. The table writes into the caller's array, so a test can act
// through the table and read the outcome from the slots. Short patterns such as "x.x......." stand
// for whole tables and keep the data rows readable. The later tests take the same arrays through
// settings files in temporary folders, loading them again through a fresh store to see what was
// really saved.
Q_DECLARE_METATYPE(orv::Bookmarks::AddResult)
Q_DECLARE_METATYPE(orv::Bookmark)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

using Slots = Bookmarks::Slots;

// The roman label is an optional because no label and an empty label are stored differently.
Record record(int id, int page, std::optional<QString> roman) {
    // Static, so the store outlives each call and gathers the records of all tests; the same id is
    // added again and again.
    static BookText store;
    return store.add(id, page, QByteArray(), std::nullopt, roman);
}

// Slots from a pattern, one character a slot: 'x' a bookmark on record 100 + slot, '.' free.
Slots slotsFrom(const QString& pattern) {
    Slots s;
    // The index is not checked against the table, so a pattern may have at most ten characters.
    for (int i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == QLatin1Char('x')) {
            const QString n = QString::number(i);
            // The order is description, section, page, record id, all as text. An 'x' at position
            // 3 gives "Mark 3", "S3", "P3", "103", so a value that ends up in the wrong slot or
            // field shows at once.
            s[static_cast<size_t>(i)] = {"Mark " + n, "S" + n, "P" + n, QString::number(100 + i)};
        }
    }
    return s;
}

// Goes by the description alone: a slot that has an id but no description comes out as '.'.
QString patternOf(const Slots& s) {
    QString p;
    for (const Bookmark& b : s)
        p += b.text.isEmpty() ? QLatin1Char('.') : QLatin1Char('x');
    return p;
}

// Puts the slot number, counted from 0, before each caption, so that a comparison also catches an
// entry that points to the wrong slot.
QStringList captions(const Bookmarks& table) {
    QStringList list;
    for (const auto& e : table.menuEntries())
        list << QString::number(e.slot) + ":" + e.caption;
    return list;
}

} // namespace

// Qt Test runs the private slots in the order they are declared and calls a test once for each row
// of its _data function. The class sits in a .cpp file, so the moc include at the end is needed
// for it to link.
class TestBookmarkSlots : public QObject {
    Q_OBJECT

private slots:
    void addTakesTheLowestFreeSlot_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("description");
        QTest::addColumn<Bookmarks::AddResult>("result");
        QTest::addColumn<QString>("after");

        using R = Bookmarks::AddResult;
        QTest::newRow("empty table") << ".........."
                                     << "Grace" << R::Added << "x.........";
        QTest::newRow("after two") << "xx........"
                                   << "Grace" << R::Added << "xxx.......";
        QTest::newRow("into a gap") << "x.x......."
                                    << "Grace" << R::Added << "xxx.......";
        // Slot 9 is free here and the answer is still Full: adding uses slots 0 to 8 only.
        QTest::newRow("nine held") << "xxxxxxxxx."
                                   << "Grace" << R::Full << "xxxxxxxxx.";
        // A hand-edited store may fill slot 9; the search must still end there.
        QTest::newRow("all ten held") << "xxxxxxxxxx"
                                      << "Grace" << R::Full << "xxxxxxxxxx";
        QTest::newRow("empty description") << "x........."
                                           << "" << R::NoDescription << "x.........";
        QTest::newRow("blanks only") << "x........."
                                     << "   " << R::NoDescription << "x.........";
        // With both reasons to refuse present, the missing description is the one reported.
        QTest::newRow("blanks only, table full") << "xxxxxxxxx."
                                                 << " " << R::NoDescription << "xxxxxxxxx.";
    }
    void addTakesTheLowestFreeSlot() {
        QFETCH(QString, before);
        QFETCH(QString, description);
        QFETCH(Bookmarks::AddResult, result);
        QFETCH(QString, after);

        Slots s = slotsFrom(before);
        // The pattern shows only which slots have a description. Comparing with this copy also
        // proves that a refused add changed no text, section, page or id.
        const Slots original = s;
        Bookmarks table(s);
        int filled = -1;
        QCOMPARE(table.add(description, record(7, 40, "3"), &filled), result);
        QCOMPARE(patternOf(s), after);
        if (result == Bookmarks::AddResult::Added) {
            // For "x.x......." the first '.' is at 1, so slot 1 must be reported. This holds only
            // for a successful add: with nine held the first '.' is at 9, a slot that is never
            // filled.
            QCOMPARE(filled, int(before.indexOf(QLatin1Char('.'))));
        } else {
            // A refused add must leave the caller's variable as it was.
            QCOMPARE(filled, -1);
            QVERIFY(s == original);
        }
    }

    void addStoresTheRecord_data() {
        QTest::addColumn<std::optional<QString>>("roman");
        QTest::addColumn<QString>("description");
        QTest::addColumn<Bookmark>("stored");
        QTest::addColumn<QString>("menuCaption");
        QTest::addColumn<QString>("dialogCaption");

        QTest::newRow("label") << std::optional<QString>("12") << "Grace"
                               << Bookmark{"Grace", "12", "40", "7"} << "12 Grace"
                               << "Add BookMark to Section: 12, page 40";
        QTest::newRow("outer blanks dropped") << std::optional<QString>(" 12  ") << "  Grace  "
                                              << Bookmark{"Grace", "12", "40", "7"} << "12 Grace"
                                              << "Add BookMark to Section: 12, page 40";
        // A Null label is stored as one blank. The menu puts another blank between section and
        // description, so the caption starts with two; the empty label in the next row gives one.
        QTest::newRow("Null label")
            << std::optional<QString>() << "Grace" << Bookmark{"Grace", " ", "40", "7"} << "  Grace"
            << "Add BookMark to Section: , page 40";
        QTest::newRow("empty label")
            << std::optional<QString>("") << "Grace" << Bookmark{"Grace", "", "40", "7"} << " Grace"
            << "Add BookMark to Section: , page 40";
        QTest::newRow("quotes kept") << std::optional<QString>("4") << "It's \"so\""
                                     << Bookmark{"It's \"so\"", "4", "40", "7"} << "4 It's \"so\""
                                     << "Add BookMark to Section: 4, page 40";
    }
    void addStoresTheRecord() {
        QFETCH(std::optional<QString>, roman);
        QFETCH(QString, description);
        QFETCH(Bookmark, stored);
        QFETCH(QString, menuCaption);
        QFETCH(QString, dialogCaption);

        Slots s;
        Bookmarks table(s);
        const Record r = record(7, 40, roman);
        QCOMPARE(table.add(description, r), Bookmarks::AddResult::Added);
        QCOMPARE(s[0], stored);
        QCOMPARE(table.menuEntries().size(), size_t(1));
        QCOMPARE(table.menuEntries().front().caption, menuCaption);
        // This caption is made from the record and not from the stored slot, so it has to drop the
        // outer blanks itself, and it shows a Null label as nothing where the slot holds a blank.
        QCOMPARE(addBookmarkCaption(r), dialogCaption);
    }

    void menuShowsEverySlotWithADescription() {
        Slots s;
        // One-character descriptions must not push the last bookmarks off the menu.
        const QStringList texts = {"a", "b", "c", "Fourth", "e", "f", "g", "h", "Ninth"};
        // All entries share the record id 5, so the menu must not merge bookmarks on the same
        // record.
        for (int i = 0; i < texts.size(); ++i)
            s[static_cast<size_t>(i)] = {texts[i], QString::number(i + 1), "1", "5"};
        s[9] = {"never shown", "10", "1", "5"};
        Bookmarks table(s);
        QCOMPARE(captions(table), (QStringList{"0:1 a", "1:2 b", "2:3 c", "3:4 Fourth", "4:5 e",
                                               "5:6 f", "6:7 g", "7:8 h", "8:9 Ninth"}));

        // A slot emptied by hand stays hidden; the others keep their entries.
        s[4].text.clear();
        // One blank counts as a description for the menu, though add would refuse it. The caption
        // is then "6", the separating blank and the blank itself.
        s[5].text = QStringLiteral(" ");
        QCOMPARE(captions(table), (QStringList{"0:1 a", "1:2 b", "2:3 c", "3:4 Fourth", "5:6  ",
                                               "6:7 g", "7:8 h", "8:9 Ninth"}));
    }

    void slotsReadTheirId_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("listed");
        // The ids, out of those tried in the test, that the slot's jump finds. An empty list means
        // that the jump matches none of them.
        QTest::addColumn<QList<int>>("jumpsTo");

        QTest::newRow("number") << "7" << true << QList<int>{7};
        QTest::newRow("outer blanks") << " 12 " << true << QList<int>{12};
        // Listing and jumping are judged apart: -1 and 0 are kept out of the editor, yet the jump
        // still looks for exactly that id.
        QTest::newRow("emptied by the editor") << "-1" << false << QList<int>{-1};
        QTest::newRow("zero") << "0" << false << QList<int>{0};
        QTest::newRow("never used") << "" << false << QList<int>{};
        QTest::newRow("letters") << "abc" << false << QList<int>{};
        QTest::newRow("number and letters") << "12abc" << false << QList<int>{};
        QTest::newRow("fraction") << "7.5" << false << QList<int>{};
        QTest::newRow("criterion") << "7 OR ID = 12" << false << QList<int>{};
        // 4294967297 is 2^32 + 1, so cutting it to 32 bits would give 1 and jump to the wrong
        // record. It is listed all the same, since it is a positive number.
        QTest::newRow("beyond 32 bits") << "4294967297" << true << QList<int>{};
    }
    void slotsReadTheirId() {
        QFETCH(QString, id);
        QFETCH(bool, listed);
        QFETCH(QList<int>, jumpsTo);

        Slots s;
        s[2] = {"Grace", "1", "3", id};
        QCOMPARE(Bookmarks::isListed(s[2]), listed);
        const Criteria test = Bookmarks(s).jumpCriteria(2);
        QList<int> hits;
        // Each id is here to catch a wrong reading: 1 for the value beyond 32 bits, 7 for "7.5"
        // cut at the point, 12 for "12abc" and for the criterion text taken as a condition.
        for (int recordId : {-1, 0, 1, 7, 12})
            if (test.matches(record(recordId, 1, "1")))
                hits << recordId;
        QCOMPARE(hits, jumpsTo);
    }

    void editorListsAndPacksInRowOrder() {
        Slots s = slotsFrom("xxxxx....x");
        s[5] = {"", "S5", "P5", "105"};   // listed with no description: dropped on Ok
        s[6] = {"Kept", "S6", "P6", "x"}; // not listed: its row is hidden, it stays as it is
        s[7] = {"", "S7", "P7", "0"};     // neither listed nor in the menu: emptied
        Bookmarks table(s);

        Bookmarks::EditorRows rows = table.editorRows();
        QStringList shown;
        for (const auto& row : rows)
            shown << (row.shown ? row.text : QStringLiteral("-"));
        // An empty string is a row that is shown without a description (slot 5); "-" is a hidden
        // row. Slot 9 has no row at all.
        QCOMPARE(shown, (QStringList{"Mark 0", "Mark 1", "Mark 2", "Mark 3", "Mark 4", "", "-", "-",
                                     "-"}));
        // An editor row starts with its shown flag and has the description after section and page,
        // unlike a Bookmark, where it comes first.
        QCOMPARE(rows[3], (Bookmarks::EditorRow{true, "S3", "P3", "Mark 3", "103"}));

        // Remove the third, edit the fifth with outer blanks: kept as typed.
        rows[2] = {};
        rows[4].text = QStringLiteral("  Edited  ");
        // Packing moves what is left to the front without changing the order: slots 0, 1, 3, 4 and
        // 6 become 0 to 4. Slot 2 was cleared, and 5 and 7 have no description.
        table.saveEdits(rows);

        QCOMPARE(s[0], (Bookmark{"Mark 0", "S0", "P0", "100"}));
        QCOMPARE(s[1], (Bookmark{"Mark 1", "S1", "P1", "101"}));
        QCOMPARE(s[2], (Bookmark{"Mark 3", "S3", "P3", "103"}));
        QCOMPARE(s[3], (Bookmark{"  Edited  ", "S4", "P4", "104"}));
        QCOMPARE(s[4], (Bookmark{"Kept", "S6", "P6", "x"}));
        // Slots emptied by the editor get the id "-1", not an empty one.
        for (size_t i = 5; i < 9; ++i)
            QCOMPARE(s[i], (Bookmark{"", "", "", "-1"}));
        // Slot 9 lies outside the editor's range, so it is neither packed nor emptied.
        QCOMPARE(s[9], (Bookmark{"Mark 9", "S9", "P9", "109"}));
        QCOMPARE(captions(table), (QStringList{"0:S0 Mark 0", "1:S1 Mark 1", "2:S3 Mark 3",
                                               "3:S4   Edited  ", "4:S6 Kept"}));

        // The next bookmark follows the five that are left.
        int filled = -1;
        // Packing leaves no gaps, and a slot with the id "-1" counts as free, so the lowest free
        // slot is 5.
        QCOMPARE(table.add("New", record(3, 2, "1"), &filled), Bookmarks::AddResult::Added);
        QCOMPARE(filled, 5);
    }

    void emptyEditorHasNoRows() {
        Slots s;
        // One slot as the editor leaves it and nine never used: both kinds must stay hidden.
        s[0] = {"", "", "", "-1"};
        for (const auto& row : Bookmarks(s).editorRows())
            QVERIFY(!row.shown);
    }

    void slotsAreWrittenToTheFileAtOnce() {
        QTemporaryDir dir;
        const QString path = dir.path() + "/vardel.ini";
        Slots s = slotsFrom("xx........");
        // Quotes, '=', ',', ';' and '#' can have a meaning of their own in an ini file, so this
        // text shows whether the writing escapes them and the reading restores them.
        s[1].text = QStringLiteral("It's = \"so\", ; #1");
        {
            SettingsStore store(path);
            // The same key in another case. Saving must replace it, or the file would hold two
            // spellings of one setting.
            store.setValue("bookmarktext0", "old spelling");
            saveBookmarks(s, store);
            // The file itself holds them while the store is still open.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray text = file.readAll();
            QVERIFY(text.contains("BookMarkText0=Mark 0"));
            QVERIFY(text.contains("BookMarkID1=101"));
            // Free slots are written too, with their keys present.
            QVERIFY(text.contains("BookMarkID9="));
            QVERIFY(!text.contains("bookmarktext0"));
        }
        Module loaded;
        loadSettings(loaded, SettingsStore(path));
        QVERIFY(loaded.bookmarks == s);
    }

    // Two instances of the program on one settings file: each save writes the slots its run
    // changed, and each run takes in the slots the other saved, at a save and when a bookmark
    // dialog opens, so that neither writes over the other's bookmarks.
    void twoInstancesKeepEachOthersSlots() {
        QTemporaryDir dir;
        const QString path = dir.path() + "/vardel.ini";
        {
            SettingsStore before(path);
            Slots s = slotsFrom("x.........");
            QVERIFY(saveBookmarks(s, before));
        }
        // Both stores are opened and loaded before either side changes anything, so A and B start
        // from the same table and each later goes stale.
        SettingsStore storeA(path);
        SettingsStore storeB(path);
        Module a;
        Module b;
        loadSettings(a, storeA);
        loadSettings(b, storeB);
        // Ten slots joined give nine bars, so the position of a text in the string tells its slot.
        const auto texts = [](const Slots& table) {
            QStringList t;
            for (const Bookmark& entry : table)
                t << entry.text;
            return t.join(QLatin1Char('|'));
        };
        // Opens a new store for each look, so the answer comes from the file and not from what A
        // or B holds in memory.
        const auto inFile = [&] {
            Module m;
            loadSettings(m, SettingsStore(path));
            return texts(m.bookmarks);
        };

        int slot = -1;
        QCOMPARE(Bookmarks(b.bookmarks).add("From B", record(7, 3, "2"), &slot),
                 Bookmarks::AddResult::Added);
        QCOMPARE(slot, 1);
        QVERIFY(saveBookmarks(b.bookmarks, storeB));

        // A dialog opening in A takes in B's bookmark: A's own goes into the next free slot.
        takeInBookmarks(a.bookmarks, storeA);
        QCOMPARE(texts(a.bookmarks), QStringLiteral("Mark 0|From B||||||||"));
        QCOMPARE(Bookmarks(a.bookmarks).add("From A", record(9, 4, "2"), &slot),
                 Bookmarks::AddResult::Added);
        QCOMPARE(slot, 2);
        QVERIFY(saveBookmarks(a.bookmarks, storeA));
        QCOMPARE(inFile(), QStringLiteral("Mark 0|From B|From A|||||||"));

        // B edits its own bookmark without having seen A's: A's stays, and B sees it after.
        b.bookmarks[1].text = QStringLiteral("From B, edited");
        // B's table still has slot 2 empty at this point. Writing all ten slots would wipe out
        // "From A"; only slot 1 differs from what B last knew, so only that one may be written.
        QVERIFY(saveBookmarks(b.bookmarks, storeB));
        QCOMPARE(inFile(), QStringLiteral("Mark 0|From B, edited|From A|||||||"));
        // The save also updates the table it is given, so callers must expect their slots to
        // change.
        QCOMPARE(texts(b.bookmarks), QStringLiteral("Mark 0|From B, edited|From A|||||||"));

        // A ends: the settings it writes at exit leave B's edit alone.
        QString error;
        // A still holds the old "From B" in slot 1. It did not change that slot itself, so the
        // full save at exit must not put the old text back.
        QVERIFY2(saveSettings(a, storeA, error), qPrintable(error));
        QCOMPARE(inFile(), QStringLiteral("Mark 0|From B, edited|From A|||||||"));
        QSettings back(path, QSettings::IniFormat);
        // Read through plain QSettings, to check the group and key names in the file apart from
        // the program's own loading code.
        for (int n = 0; n < BookmarkSlots; ++n)
            QVERIFY2(back.contains(QStringLiteral("Settings/BookMarkID%1").arg(n)),
                     qPrintable(QString::number(n)));
    }

    void aFileThatCannotBeWrittenIsReported() {
        QTemporaryDir dir;
        // A folder where the file should be: no one, root included, can write it.
        QVERIFY(QDir(dir.path()).mkdir("vardel.ini"));
        SettingsStore store(dir.path() + "/vardel.ini");
        Slots s = slotsFrom("x.........");
        QVERIFY(!saveBookmarks(s, store));
        QTemporaryDir good;
        SettingsStore writable(good.path() + "/vardel.ini");
        // The same slots go into a usable path, which shows that the refusal came from the path
        // and not from the data.
        QVERIFY(saveBookmarks(s, writable));
    }
};

ORV_CORE_TEST_MAIN(TestBookmarkSlots)
#include "tst_bookmarkslots.moc"
