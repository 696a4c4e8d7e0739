// The About box and the titles message of the Help menu.
#include "about/AboutBox.h"
#include "about/HelpPart.h"
#include "about/Titles.h"
#include "notes/NotesBackup.h"
#include "support/MainHarness.h"
#include "support/TestMain.h"
#include "ui/Twips.h"

#include <QAction>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>

using namespace orv;
using namespace orv::test;

namespace {

// Stands for the main window: another window of the program.
class Owner : public Form {
public:
    // The button is a child of the client area, so Qt deletes it with the window. It gives the
    // owner a control that can take the focus, as a real window of the program has.
    Owner() : Form(QStringLiteral("frmOwner")) {
        resize(400, 300);
        new QPushButton(QStringLiteral("Some control"), client());
    }
};

} // namespace

// Qt Test runs each private slot as a case of its own, and closing once for each row that
// closing_data adds. Every case builds its own Owner or MainHarness on the stack, so no window or
// message is carried from one case to the next.
class TestAbout : public QObject {
    Q_OBJECT

private slots:
    void aboutBox() {
        Owner owner;
        QVERIFY(settlesActive(&owner));
        QPointer<AboutBox> about = new AboutBox(Places{}, &owner);
        QVERIFY(settlesActive(about));

        QCOMPARE(about->objectName(), QStringLiteral("frmAbout"));
        QCOMPARE(about->windowTitle(), QStringLiteral("About..."));
        QCOMPARE(about->lblTitle->text(), QStringLiteral("Orvanel: Study Tool"));
        // Alignment is a set of flags. The mask looks at the horizontal centring bit alone and
        // leaves the vertical alignment free.
        QVERIFY(about->lblTitle->alignment() & Qt::AlignHCenter);
        QCOMPARE(about->lblTitle->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        // 15.75 points are 21 pixels at 96 DPI (15.75 * 96 / 72).
        QCOMPARE(about->lblTitle->font().pointSizeF(), 15.75);
        // Shown in a serif face that is installed, whatever this machine calls it.
        const QString face = QFontInfo(about->lblTitle->font()).family();
        // QFontInfo reports the face really used, while font() only repeats the one asked for. A
        // missing face that Qt replaced is therefore seen here under its replacement's name.
        QVERIFY2(QFontDatabase::families().contains(face), qPrintable(face));
        QVERIFY(!face.contains(QLatin1String("Sans")));
        // Twips are compared so that the expected numbers do not depend on the DPI. At 96 DPI, 15
        // twips a pixel, this is 28, 0, 272 by 56 pixels.
        QCOMPARE(geometryTwips(about->lblTitle), QRect(420, 0, 4080, 840));
        QCOMPARE(about->cmdClose->text(), QStringLiteral("&Close"));
        // At 96 DPI this is 245, 224, 73 by 25 pixels, so the client area must be at least 318 by
        // 249 pixels for the containment checks below to hold.
        QCOMPARE(geometryTwips(about->cmdClose), QRect(3675, 3360, 1095, 375));
        // Both fit inside the box.
        const QRect inner = about->client()->rect();
        QVERIFY(inner.contains(about->lblTitle->geometry()));
        QVERIFY(inner.contains(about->cmdClose->geometry()));
        // The hint is two bits, minimise and maximise; either one being set fails the check.
        QVERIFY(!(about->windowFlags() & Qt::WindowMinMaxButtonsHint));
    }

    void closing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Close") << "close";
        QTest::newRow("Esc") << "esc";
        QTest::newRow("Enter") << "enter";
        QTest::newRow("another window becomes active") << "activate";
    }
    void closing() {
        QFETCH(QString, how);
        Owner owner;
        QVERIFY(settlesActive(&owner));
        QPointer<AboutBox> about = new AboutBox(Places{}, &owner);
        // The box has to be active before it is closed: the key rows send their key to the
        // application's focus widget, and the last row needs an activation that the box can lose.
        QVERIFY(settlesActive(about));

        if (how == QLatin1String("close"))
            QTest::mouseClick(about->cmdClose, Qt::LeftButton);
        else if (how == QLatin1String("esc"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else if (how == QLatin1String("enter"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else
            QVERIFY(settlesActive(&owner));
        // The QPointer turns null only when the box is destroyed, so a box that is merely hidden
        // fails. The check retries while events run, because the deletion may come after the click
        // or key has returned.
        QTRY_VERIFY(about.isNull());
    }

    void helpMenuTitles() {
        MainHarness h(BookFixture::simpleRows(12));
        const QString caption = h.caption();
        const QString page = h.pageText();
        QCOMPARE(controls(h.window()).mnuHelp[0]->text(),
                 QStringLiteral("Other Sarethi Software you can get!"));
        // Chosen twice, to show that the entry answers every time and not just the first.
        controls(h.window()).mnuHelp[0]->trigger();
        controls(h.window()).mnuHelp[0]->trigger();
        QCOMPARE(h.messages().shown.size(), 2);
        for (const FakeMessages::Shown& shown : h.messages().shown) {
            QCOMPARE(shown.icon, Messages::Icon::Information);
            QCOMPARE(shown.text, otherTitlesMessage());
        }
        QCOMPARE(h.caption(), caption);
        QCOMPARE(h.pageText(), page);
    }

    void helpMenuAbout() {
        MainHarness h(BookFixture::simpleRows(12));
        MainWindow& w = h.window();
        QCOMPARE(controls(w).mnuHelp[2]->text(), QStringLiteral("&About..."));
        controls(w).mnuHelp[2]->trigger();
        QPointer<AboutBox> about = qobject_cast<AboutBox*>(part<HelpPart>(w).aboutBox());
        QVERIFY(about);
        QVERIFY(settlesActive(about));
        // At most one: choosing it again brings the same box to the front.
        controls(w).mnuHelp[2]->trigger();
        QCOMPARE(part<HelpPart>(w).aboutBox(), about.data());
        // findChildren also counts hidden boxes, so a second box made and left behind would show
        // up here even though the pointer above is the same.
        QCOMPARE(w.findChildren<AboutBox*>().size(), 1);
        // A click into the main window closes it.
        w.activateWindow();
        QTRY_VERIFY(about.isNull());
        QVERIFY(h.messages().shown.isEmpty());
    }

    // Help, Contents (F1) opens the manual in a window of its own, one at a time; the manual
    // names the settings file and the backup folder of this run where it lists the files.
    void helpContentsOpensTheManual() {
        MainHarness h(BookFixture::simpleRows(12));
        MainWindow& w = h.window();
        // F1 is a shortcut of the window, and Qt matches such shortcuts only while their window is
        // active.
        QVERIFY(settlesActive(&w));
        auto* contents = w.findChild<QAction*>(QStringLiteral("mnuHelpContents"));
        QVERIFY(contents);
        QCOMPARE(contents->text(), QStringLiteral("&Contents"));
        QCOMPARE(contents->shortcut(), QKeySequence(Qt::Key_F1));
        QTest::keyClick(&w, Qt::Key_F1);
        QPointer<Form> manual = part<HelpPart>(w).manual();
        QVERIFY(manual);
        QVERIFY(settlesActive(manual));
        QCOMPARE(manual->objectName(), QStringLiteral("frmManual"));
        auto* text = manual->findChild<QTextBrowser*>(QStringLiteral("txtManual"));
        QVERIFY(text);
        QVERIFY(text->isReadOnly());
        const QString shown = text->toPlainText();
        for (const char* heading :
             {"The main window", "The other windows", "Keys", "Files", "Restoring your notes"})
            QVERIFY2(shown.contains(QString::fromLatin1(heading)), heading);
        QVERIFY2(shown.contains(QDir::toNativeSeparators(h.settings().fileName())),
                 qPrintable(shown));
        QVERIFY(shown.contains(QDir::toNativeSeparators(notesBackupFolder()) + QDir::separator()));
        QVERIFY2(!shown.contains(QLatin1String("{{")), "a place is left unfilled");
        // Again: the same window comes to the front.
        contents->trigger();
        QCOMPARE(part<HelpPart>(w).manual(), manual.data());
        QTest::keyClick(manual, Qt::Key_Escape);
        QTRY_VERIFY(manual.isNull());
    }

    // The About box gives the version, the licence and this run's places.
    void aboutNamesVersionAndPlaces() {
        Owner owner;
        const Places places{QStringLiteral("/home/reader/.config/vardel/vardel.conf"),
                            QStringLiteral("/home/reader/.local/share/vardel/notes-backup"),
                            QStringLiteral("/home/reader/.local/share/vardel")};
        QPointer<AboutBox> about = new AboutBox(places, &owner);
        QVERIFY(settlesActive(about));
        const QStringList lines = about->txtDetails->toPlainText().split(QLatin1Char('\n'));
        // The pattern is anchored at both ends: "Version 1.2" and "Version 1.2.3" match, "Version
        // 1" and "Version 1.2 beta" do not. value(0) gives an empty string when there are no
        // lines, which fails without reading out of range.
        QVERIFY2(QRegularExpression(QStringLiteral("^Version \\d+\\.\\d+(\\.\\d+)?$"))
                     .match(lines.value(0))
                     .hasMatch(),
                 qPrintable(lines.value(0)));
        QVERIFY(lines.value(1).startsWith(QLatin1String("Licence: proprietary.")));
        // The list is searched for a whole line, so the path must follow its label with nothing
        // after it, but the line may stand anywhere in the text.
        QVERIFY(lines.contains(QStringLiteral("Settings: ") + places.settingsFile));
        QVERIFY(lines.contains(QStringLiteral("Note backups: ") + places.backupFolder));
        QVERIFY(about->txtDetails->isReadOnly());
        QVERIFY(about->client()->rect().contains(about->txtDetails->geometry()));
        delete about;
    }

    void titlesMessage() {
        const QString text = otherTitlesMessage();
        QCOMPARE(otherTitlesMessage(), text);
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        QVERIFY(!text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));

        QCOMPARE(lines.value(0), QStringLiteral(" We have nearly 40 Sarethi Win3.1/Win95 software "
                                                "titles for you to choose from. Here's a list of "
                                                "some of the newest:"));
        QCOMPARE(lines.value(1), QString());
        QCOMPARE(lines.value(2), QStringLiteral("Tallowmere Titles:"));
        // Numbered titles start at index 3 and must count up from 1 without a gap. The first line
        // that breaks the count ends the loop, and so does the end of the list, where value()
        // gives an empty string.
        int line = 3;
        for (int number = 1; lines.value(line).startsWith(QString::number(number) + ". ");
             ++number, ++line)
            QVERIFY(lines[line].size() > 3);
        QVERIFY2(line > 3, "the series lists no title");
        QCOMPARE(lines.value(line++), QString());
        QCOMPARE(lines.value(line++), QStringLiteral("Other New Titles:"));
        for (int i = 0; i < 3; ++i, ++line)
            QVERIFY(!lines.value(line).trimmed().isEmpty());
        QCOMPARE(lines.value(line++), QString());
        QVERIFY(!lines.value(line++).trimmed().isEmpty());
        // Nothing may follow the closing line. With 5 numbered titles the counter leaves the loop
        // at 8 and ends at 15, after a blank, a heading, three titles, a blank and the closing
        // line. A trailing CR LF would add an empty entry and fail.
        QCOMPARE(line, lines.size());
    }
};

// The moc include after this is needed because a class with Q_OBJECT is defined in a .cpp file.
ORV_TEST_MAIN(TestAbout)
#include "tst_about.moc"
