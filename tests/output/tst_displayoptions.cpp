// The display options' rules without a window: the dialog's working copy, the sections list,
// the font size presets and the face a font name is shown in.
#include "output/DisplayOptions.h"
#include "ui/NearestFace.h"

#include "support/CoreTestMain.h"

#include <QtTest>

using namespace orv;

namespace {

// Bold and italic are stored as -1 for on and 0 for off, so both start on here. The size, colours
// and flags differ from the values the tests set later, which lets a comparison tell a changed
// field from a kept one. noteHeight and viewNote have no setter called on the working copy; they
// show what happens to the rest of the record.
DisplaySettings boldItalicGeorgia() {
    DisplaySettings d;
    d.fontName = QStringLiteral("Georgia");
    d.fontSize = 11;
    d.fontBold = -1;
    d.fontItalic = -1;
    d.paragraphsPerPage = 7;
    d.foreColor = 0x000080;
    d.backColor = 0xC0FFFF;
    d.noteHeight = 900;
    d.viewNote = false;
    return d;
}

// What the rule is given as installed faces: this machine's kind of set, and a bare one.
const QStringList& debianFaces() {
    static const QStringList faces = {
        QStringLiteral("DejaVu Sans"),     QStringLiteral("DejaVu Sans Mono"),
        QStringLiteral("DejaVu Serif"),    QStringLiteral("Liberation Mono"),
        QStringLiteral("Liberation Sans"), QStringLiteral("Liberation Serif"),
        QStringLiteral("URW Bookman")};
    return faces;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with a matching _data function once per
// row. Because this Q_OBJECT class is defined in a .cpp file, the generated .moc file has to be
// included at the end, after the class.
class TestDisplayOptions : public QObject {
    Q_OBJECT

private slots:
    // List positions count from 0 and sections from 1, so position 9 stores 10. The two ignored
    // rows, 10 and -1, lie just outside the list and must leave the 7 of the opened record.
    void workingCopy_data() {
        QTest::addColumn<int>("listPosition"); // -2: the list is not touched
        QTest::addColumn<bool>("changeFontAndColors");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("paragraphs"); // the live record's afterwards

        QTest::newRow("untouched, Ok") << -2 << false << true << 7;
        QTest::newRow("sections changed, Ok") << 9 << false << true << 10;
        QTest::newRow("sections changed, dropped") << 0 << false << false << 7;
        QTest::newRow("font and colours changed, Ok") << -2 << true << true << 7;
        QTest::newRow("font and colours changed, dropped") << -2 << true << false << 7;
        QTest::newRow("position past the list is ignored") << 10 << false << true << 7;
        QTest::newRow("no selection is ignored") << -1 << false << true << 7;
    }
    void workingCopy() {
        QFETCH(int, listPosition);
        QFETCH(bool, changeFontAndColors);
        QFETCH(bool, ok);
        QFETCH(int, paragraphs);

        // A separate copy of the starting values, since live is changed on purpose further down
        // and could not serve as the reference.
        const DisplaySettings opened = boldItalicGeorgia();
        DisplaySettings live = opened;
        WorkingSettings working(live);
        QCOMPARE(working.values(), opened);
        QCOMPARE(working.listPosition(), 6);

        // The marker is -2 and not -1 because -1, no selection, is itself an input under test.
        if (listPosition != -2)
            working.selectListPosition(listPosition);
        if (changeFontAndColors) {
            working.setFont(QStringLiteral("Liberation Sans"), 13, false, true);
            working.setForeColor(0x00FF00);
            working.setBackColor(0x000000);
        }
        // Nothing reaches the live record before Ok.
        QCOMPARE(live, opened);
        // Meanwhile the note pane was resized: Ok gives the copy back whole, as it was opened.
        live.noteHeight = 1500;
        if (ok)
            working.copyBackTo(live);

        QCOMPARE(live.paragraphsPerPage, qint16(paragraphs));
        // With Ok the whole record is overwritten, so the 1500 set in between gives way to the 900
        // the copy was opened with. Without Ok the 1500 stays, as nothing is written.
        QCOMPARE(live.noteHeight, qint16(ok ? 900 : 1500));
        QCOMPARE(live.viewNote, false);
        const bool fontChanged = ok && changeFontAndColors;
        QCOMPARE(live.fontName, fontChanged ? QStringLiteral("Liberation Sans") : opened.fontName);
        QCOMPARE(live.fontSize, qint16(fontChanged ? 13 : 11));
        // setFont was given bold off and italic on, so bold goes from -1 to 0 after Ok, while
        // italic is -1 in each row whether or not the font was taken over.
        QCOMPARE(live.fontBold, qint16(fontChanged ? 0 : -1));
        QCOMPARE(live.fontItalic, qint16(-1));
        QCOMPARE(live.foreColor, fontChanged ? 0x00FF00 : opened.foreColor);
        QCOMPARE(live.backColor, fontChanged ? 0x000000 : opened.backColor);
    }

    // A size the settings could not hold is brought into range; flags are kept as 0 and -1.
    void fontFromTheDialog_data() {
        // Sizes below one point are raised to 1 and 4000 is cut to 1638; 13 passes through as it
        // is.
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("stored");
        QTest::newRow("whole points") << 13 << 13;
        QTest::newRow("none") << 0 << 1;
        QTest::newRow("negative") << -1 << 1;
        QTest::newRow("too large") << 4000 << 1638;
    }
    void fontFromTheDialog() {
        QFETCH(int, size);
        QFETCH(int, stored);
        // The braces matter: with round brackets this line would declare a function taking a
        // function, not create an object.
        WorkingSettings working{DisplaySettings()};
        working.setFont(QStringLiteral("Liberation Serif"), size, true, false);
        QCOMPARE(working.values().fontSize, qint16(stored));
        QCOMPARE(working.values().fontBold, qint16(-1));
        QCOMPARE(working.values().fontItalic, qint16(0));
    }

    // The two conversions must undo each other: 7 sections give position 6, and position 6 gives 7
    // again. Positions just before and just after the list give no value instead of the nearest
    // one.
    void listPositions() {
        for (int n = MinParagraphsPerPage; n <= MaxParagraphsPerPage; ++n) {
            QCOMPARE(listPositionOf(n), n - 1);
            QCOMPARE(paragraphsAtListPosition(listPositionOf(n)), std::optional<qint16>(n));
        }
        QCOMPARE(paragraphsAtListPosition(-1), std::nullopt);
        QCOMPARE(paragraphsAtListPosition(10), std::nullopt);
    }

    void presets_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("size"); // 0: no preset, nothing changes

        QTest::newRow("small") << 0 << "&Small" << 10;
        QTest::newRow("medium") << 1 << "&Medium" << 14;
        QTest::newRow("large") << 2 << "&Large" << 17;
        QTest::newRow("extra large") << 3 << "&Extra Large" << 24;
        QTest::newRow("really too large") << 4 << "&Really too large" << 30;
        QTest::newRow("past the last") << 5 << "" << 0;
        QTest::newRow("before the first") << -1 << "" << 0;
    }
    void presets() {
        QFETCH(int, index);
        QFETCH(QString, caption);
        QFETCH(int, size);

        DisplaySettings d = boldItalicGeorgia();
        // The return value says whether a preset was applied. For an index outside the table it
        // must be false, and expected then stays equal to the starting record.
        QCOMPARE(applyFontPreset(d, index), size != 0);
        DisplaySettings expected = boldItalicGeorgia();
        // The table is read only for a valid index. Cast to size_t, -1 would become a huge number
        // and read far outside it.
        if (size != 0) {
            QCOMPARE(QString::fromLatin1(fontPresets[static_cast<size_t>(index)].caption), caption);
            expected.fontSize = static_cast<qint16>(size);
        }
        // Only the size: a bold italic face stays bold italic, and so do the colours.
        QCOMPARE(d, expected);
    }

    // A step is two points, held between 6 and 72: 71 goes in to 72, not 73, and 7 goes out to 6,
    // not 5. From 100 a step out lands on 72, not 98, while a step in leaves 100 alone.
    void zoomSteps_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("out");
        QTest::newRow("the default") << 12 << 14 << 10;
        QTest::newRow("an odd size") << 13 << 15 << 11;
        QTest::newRow("at the top") << 72 << 72 << 70;
        QTest::newRow("one below the top") << 71 << 72 << 69;
        QTest::newRow("at the bottom") << 6 << 8 << 6;
        QTest::newRow("one above the bottom") << 7 << 9 << 6;
        // Sizes the options dialog allows outside the zoom's range are not pushed further out.
        QTest::newRow("above the range") << 100 << 100 << 72;
        QTest::newRow("below the range") << 4 << 6 << 4;
    }
    void zoomSteps() {
        QFETCH(int, from);
        QFETCH(int, in);
        QFETCH(int, out);
        // QCOMPARE wants both sides of the same type, hence the conversion to int.
        QCOMPARE(int(zoomedFontSize(from, Zoom::In)), in);
        QCOMPARE(int(zoomedFontSize(from, Zoom::Out)), out);
        QCOMPARE(int(zoomedFontSize(from, Zoom::Normal)), 12);
        // Steps stop at the limits: far enough in either direction ends there.
        int size = from;
        // Forty steps are more than enough: from 4 it takes one step to reach 6 and 33 more to
        // reach 72. A start of 100 never moves inwards here, which is why the larger of the start
        // and 72 is expected.
        for (int i = 0; i < 40; ++i)
            size = zoomedFontSize(size, Zoom::In);
        QCOMPARE(size, std::max(from, 72));
        for (int i = 0; i < 40; ++i)
            size = zoomedFontSize(size, Zoom::Out);
        QCOMPARE(size, 6);
    }

    void nearest_data() {
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("face");

        const QStringList debian = debianFaces();
        QTest::newRow("installed") << "DejaVu Serif" << debian << "DejaVu Serif";
        QTest::newRow("installed, other case")
            << "liberation serif" << debian << "Liberation Serif";
        QTest::newRow("installed, blanks around") << " URW Bookman " << debian << "URW Bookman";
        QTest::newRow("serif stand-in") << "Times New Roman" << debian << "Liberation Serif";
        // The name contains both "Sans" and "Serif"; it must count as sans, so a plain search for
        // "Serif" would choose wrongly.
        QTest::newRow("sans serif despite its Serif")
            << "MS Sans Serif" << debian << "Liberation Sans";
        QTest::newRow("fixed pitch") << "Courier New" << debian << "Liberation Mono";
        QTest::newRow("serif by its words")
            << "Old Style Book Antiqua" << debian << "Liberation Serif";
        QTest::newRow("unknown name reads as sans") << "Zqx Display" << debian << "Liberation Sans";
        QTest::newRow("empty name") << "" << debian << "Liberation Sans";
        // Without Liberation Serif the next serif face is taken, although DejaVu Sans stands
        // earlier in the list.
        QTest::newRow("second stand-in")
            << "Times New Roman" << QStringList{"DejaVu Sans", "DejaVu Serif"} << "DejaVu Serif";
        // Neither installed face is fixed pitch, so the first one listed is used, whatever its
        // kind.
        QTest::newRow("no face of its kind")
            << "Courier New" << QStringList{"DejaVu Serif", "Liberation Sans"} << "DejaVu Serif";
        QTest::newRow("no known face at all")
            << "Times New Roman" << QStringList{"Quaint", "Other"} << "Quaint";
        QTest::newRow("nothing installed") << "Times New Roman" << QStringList{} << "";
    }
    void nearest() {
        QFETCH(QString, wanted);
        QFETCH(QStringList, installed);
        QFETCH(QString, face);
        QCOMPARE(nearestFace(wanted, installed), face);
    }
};

ORV_CORE_TEST_MAIN(TestDisplayOptions)
#include "tst_displayoptions.moc"
