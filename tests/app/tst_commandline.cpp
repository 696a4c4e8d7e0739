// The command line: the one optional book, --help and --version, and the one-line errors that
// end the program with status 2 before any window opens.
#include "app/CommandLine.h"
#include "app/DisplayCheck.h"
#include "support/CoreTestMain.h"

#include <optional>
#include <QtTest>

using namespace orv;

// Lets the enum travel through a QVariant, which the test's data columns and QFETCH need. It must
// stand outside any namespace and before the first use of the type.
Q_DECLARE_METATYPE(CommandLine::Action)

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this with parse() by the _data suffix and runs that test once for every row
    // added here.
    void parse_data() {
        QTest::addColumn<QStringList>("arguments"); // after the program's name
        QTest::addColumn<CommandLine::Action>("action");
        QTest::addColumn<QString>("book");
        QTest::addColumn<QString>("message"); // the whole message, or its start for help

        using A = CommandLine::Action;
        // A null string compares equal to an empty one, so it stands for no book and for no
        // message alike.
        const QString none;
        QTest::newRow("nothing") << QStringList{} << A::Run << none << none;
        QTest::newRow("a book") << QStringList{"/media/usb/vardel.mdb"} << A::Run
                                << "/media/usb/vardel.mdb" << none;
        QTest::newRow("a book with blanks and accents")
            << QStringList{"/home/Zoë/My Books/vardel.mdb"} << A::Run
            << "/home/Zoë/My Books/vardel.mdb" << none;
        // After the double dash the rest is taken as plain arguments, so the leading dash of the
        // file name is kept and not read as an option.
        QTest::newRow("a book that looks like an option, after --")
            << QStringList{"--", "-odd.mdb"} << A::Run << "-odd.mdb" << none;
        // "offscreen" and "1a2b" must be consumed as the values of the options before them. If
        // they were left over, they would count as books and the row would end in the error for a
        // second book.
        QTest::newRow("the toolkit's own options pass")
            << QStringList{"-platform", "offscreen", "-session", "1a2b", "book.mdb"} << A::Run
            << "book.mdb" << none;

        QTest::newRow("--help") << QStringList{"--help"} << A::Help << none
                                << "Usage: bramwick [options] [book]\n";
        // The book comes first on the command line, yet the expected path is empty: asking for
        // help drops it.
        QTest::newRow("-h wins over a book") << QStringList{"book.mdb", "-h"} << A::Help << none
                                             << "Usage: bramwick [options] [book]\n";
        // The version macro has to be a string literal, since it is joined to the text before it
        // at compile time.
        QTest::newRow("--version")
            << QStringList{"--version"} << A::Version << none << "bramwick " ORVANEL_TEST_VERSION;
        QTest::newRow("-v") << QStringList{"-v"} << A::Version << none
                            << "bramwick " ORVANEL_TEST_VERSION;

        QTest::newRow("unknown option")
            << QStringList{"--frobnicate"} << A::Error << none
            << "bramwick: unknown option '--frobnicate' (see bramwick --help)";
        // The message names the option without its "=40", and the book given before it does not
        // appear in the result.
        QTest::newRow("unknown option with a value")
            << QStringList{"book.mdb", "--page=40"} << A::Error << none
            << "bramwick: unknown option '--page' (see bramwick --help)";
        QTest::newRow("unknown single-dash option")
            << QStringList{"-x"} << A::Error << none
            << "bramwick: unknown option '-x' (see bramwick --help)";
        // The unknown option is reported although help is asked for as well, so a mistyped option
        // is not passed over.
        QTest::newRow("unknown option before --help")
            << QStringList{"--frobnicate", "--help"} << A::Error << none
            << "bramwick: unknown option '--frobnicate' (see bramwick --help)";
        // The message names the extra book first and then the one it follows, so the order of the
        // arguments matters.
        QTest::newRow("second book") << QStringList{"a.mdb", "b.mdb"} << A::Error << none
                                     << "bramwick: one book at most, but 'b.mdb' follows 'a.mdb'";
        // An empty argument differs from no argument: the first row, with nothing typed, runs the
        // program, while this one is refused.
        QTest::newRow("empty book path")
            << QStringList{""} << A::Error << none << "bramwick: the book's path is empty";
        // The option is the last argument, so there is nothing left for it to take as its value.
        QTest::newRow("missing value") << QStringList{"-platform"} << A::Error << none
                                       << "bramwick: Missing value after '-platform'.";
    }
    void parse() {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Action, action);
        QFETCH(QString, book);
        QFETCH(QString, message);
        // The parser expects the program's name as the first item, as in argv, so it is put in
        // front of the row's arguments.
        const CommandLine result = parseCommandLine(QStringList{"bramwick"} + arguments);
        QCOMPARE(result.action, action);
        QCOMPARE(result.bookPath, book);
        // Run, help and version share exit code 0; an error gives 2.
        QCOMPARE(result.exitCode(), action == CommandLine::Action::Error ? 2 : 0);
        if (action == CommandLine::Action::Help) {
            // For help the row holds just the opening line, so the list of options can change
            // without touching the row.
            QVERIFY2(result.message.startsWith(message), qPrintable(result.message));
        } else {
            QCOMPARE(result.message, message);
        }
        // An error is one line, so the terminal shows it whole.
        if (action == CommandLine::Action::Error)
            QVERIFY(!result.message.contains(QLatin1Char('\n')));
    }

    void helpListsWhatTheReaderMayType() {
        // "book " is searched with its trailing blank because the usage line has "[book]" and
        // would otherwise satisfy the check without an entry for the argument.
        const QString help = parseCommandLine({"bramwick", "--help"}).message;
        for (const char* part :
             {"book ", "-h, --help", "-v, --version", "--restore-notes <backup>"})
            QVERIFY2(help.contains(QLatin1String(part)), part);
        // The toolkit's own options are taken but are not ours to explain.
        QVERIFY(!help.contains(QLatin1String("platform")));
        // The text carries no line end of its own, like the one-line messages.
        QVERIFY(!help.endsWith(QLatin1Char('\n')));
    }

    void optionValuesAreKept() {
        // "-platform" takes the next argument as its value, while "-reverse" is a bare switch that
        // stands last and must not be reported as lacking one.
        const CommandLine result =
            parseCommandLine({"bramwick", "-platform", "offscreen", "-reverse"});
        QVERIFY(result.isSet(QStringLiteral("platform")));
        QCOMPARE(result.value(QStringLiteral("platform")), QStringLiteral("offscreen"));
        QVERIFY(result.isSet(QStringLiteral("reverse")));
        QVERIFY(!result.isSet(QStringLiteral("session")));

        // The backup name belongs to the option, so the path after it is the one book and not a
        // second one.
        const CommandLine restore =
            parseCommandLine({"bramwick", "--restore-notes", "notes-1.txt", "/books/vardel.mdb"});
        QCOMPARE(restore.action, CommandLine::Action::Run);
        QCOMPARE(restore.value(QStringLiteral("restore-notes")), QStringLiteral("notes-1.txt"));
        QCOMPARE(restore.bookPath, QStringLiteral("/books/vardel.mdb"));
        QCOMPARE(parseCommandLine({"bramwick", "--restore-notes"}).action,
                 CommandLine::Action::Error);
    }

    // The window needs a display named in the environment, or a platform or display chosen; the
    // modes without a window do not get here.
    void displayNeeded_data() {
        // In the first three columns an empty string means that the variable is unset during the
        // row.
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("refused");
        QTest::newRow("nothing") << ""
                                 << ""
                                 << "" << QStringList{} << true;
        QTest::newRow("nothing, with a book") << ""
                                              << ""
                                              << "" << QStringList{"b.mdb"} << true;
        QTest::newRow("X11") << ":0"
                             << ""
                             << "" << QStringList{} << false;
        QTest::newRow("Wayland") << ""
                                 << "wayland-0"
                                 << "" << QStringList{} << false;
        QTest::newRow("both") << ":1"
                              << "wl"
                              << "" << QStringList{} << false;
        QTest::newRow("a platform chosen") << ""
                                           << ""
                                           << "offscreen" << QStringList{} << false;
        QTest::newRow("-platform") << ""
                                   << ""
                                   << "" << QStringList{"-platform", "offscreen"} << false;
        // Covers the double dash and the value joined by an equals sign; the row before has the
        // value as a separate argument.
        QTest::newRow("--platform=") << ""
                                     << ""
                                     << "" << QStringList{"--platform=vnc", "b.mdb"} << false;
        QTest::newRow("-display") << ""
                                  << ""
                                  << "" << QStringList{"-display", ":3"} << false;
    }
    void displayNeeded() {
        QFETCH(QString, display);
        QFETCH(QString, wayland);
        QFETCH(QString, platform);
        QFETCH(QStringList, arguments);
        QFETCH(bool, refused);
        // The two arrays run in parallel: names[i] is set from values[i].
        const QByteArray names[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
        const QString values[] = {display, wayland, platform};
        QList<QPair<QByteArray, std::optional<QByteArray>>> before;
        for (int i = 0; i < 3; ++i) {
            // The optional keeps a variable that was unset apart from one set to an empty value,
            // so that each can be put back as it was.
            before.append({names[i], qEnvironmentVariableIsSet(names[i].constData())
                                         ? std::optional(qgetenv(names[i].constData()))
                                         : std::nullopt});
            if (values[i].isEmpty())
                qunsetenv(names[i].constData());
            else
                qputenv(names[i].constData(), values[i].toUtf8());
        }
        // Runs on every way out of the function, including the early return of a failed check;
        // otherwise the row's display settings would leak into the rows that follow. A variable
        // without a saved value is unset again.
        const auto restore = qScopeGuard([&] {
            for (const auto& [name, value] : before)
                value ? qputenv(name.constData(), *value) : qunsetenv(name.constData());
        });
        // The variables must be prepared before this call, because just the arguments are passed
        // in.
        const QString message = noDisplayMessage(
            DisplayEnvironment::of(parseCommandLine(QStringList{"bramwick"} + arguments)));
        // An empty message means that the program may go on to open its window. In the row
        // "nothing" all three variables are unset and no option is given, so a message is
        // required.
        QCOMPARE(!message.isEmpty(), refused);
        if (refused) {
            QVERIFY(message.startsWith(QLatin1String("bramwick: no display")));
            QVERIFY(!message.contains(QLatin1Char('\n')));
        }
    }
};

ORV_CORE_TEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
