/*
 * Turns the argument list into a CommandLine. One option table feeds the parser, the help text and
 * the copying of results, so the three cannot disagree about an option. Nothing is printed and the
 * process is not ended here: the caller gets an action, with a message for each action but Run.
 * Mistakes are looked for first, so a wrong option next to --help still gives an error.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <QCommandLineParser>

#ifndef ORVANEL_VERSION
// A value supplied by the build must be a string literal too, because QStringLiteral is applied to
// it.
#define ORVANEL_VERSION "unknown"
#endif

namespace orv {

namespace {

const QString ProgramName = QStringLiteral("bramwick");

// The first name is the one the parser is asked about and the last is the key in
// CommandLine::options, so the long name goes last and names must not be empty.
struct OptionSpec {
    QStringList names;
    QString valueName;   // empty for a switch
    QString description; // empty: accepted but not listed by --help
};

// Every option the program takes, in the order --help lists them.
const QList<OptionSpec>& optionTable() {
    static const QList<OptionSpec> table = {
        {{QStringLiteral("h"), QStringLiteral("help")}, {}, QStringLiteral("Show this help.")},
        {{QStringLiteral("v"), QStringLiteral("version")},
         {},
         QStringLiteral("Show the program's version.")},
        {{QStringLiteral("restore-notes")},
         QStringLiteral("backup"),
         QStringLiteral("Put the notes of a backup file back into the book by section ID, say "
                        "what was restored, and end.")},

        // The toolkit's own options, read by the GUI application itself (a session manager
        // restarting the program passes -session, say).
        {{QStringLiteral("platform")}, QStringLiteral("name"), {}},
        {{QStringLiteral("platformpluginpath")}, QStringLiteral("path"), {}},
        {{QStringLiteral("platformtheme")}, QStringLiteral("name"), {}},
        {{QStringLiteral("plugin")}, QStringLiteral("name"), {}},
        {{QStringLiteral("display")}, QStringLiteral("name"), {}},
        {{QStringLiteral("style")}, QStringLiteral("name"), {}},
        {{QStringLiteral("stylesheet")}, QStringLiteral("file"), {}},
        {{QStringLiteral("session")}, QStringLiteral("id"), {}},
        {{QStringLiteral("reverse")}, {}, {}},
        {{QStringLiteral("nograb")}, {}, {}},
        {{QStringLiteral("dograb")}, {}, {}},
        {{QStringLiteral("sync")}, {}, {}},
    };
    return table;
}

const QString BookArgument = QStringLiteral("book");
const QString BookDescription =
    QStringLiteral("The vardel.mdb to open (else the usual places are searched).");

// A one-letter name gets one dash, a longer one two: the help row gives "-h, --help", and
// restore-notes gives "--restore-notes <backup>".
QString optionLabel(const OptionSpec& spec) {
    QStringList forms;
    for (const QString& name : spec.names)
        forms << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    QString label = forms.join(QStringLiteral(", "));
    if (!spec.valueName.isEmpty())
        label += QStringLiteral(" <") + spec.valueName + QLatin1Char('>');
    return label;
}

QString helpText() {
    // The book argument is row 0, so that it shares the column width with the options; it is
    // printed under its own heading and the option loop below starts at 1.
    QList<QPair<QString, QString>> rows{{BookArgument, BookDescription}};
    for (const OptionSpec& spec : optionTable())
        if (!spec.description.isEmpty())
            rows.append({optionLabel(spec), spec.description});
    // The widest label sets the column: "--restore-notes <backup>" has 24 characters, so labels
    // are padded to 26 and descriptions start after 28, counting the indent.
    qsizetype width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.first.size());
    const auto line = [width](const QPair<QString, QString>& row) {
        return QStringLiteral("  ") + row.first.leftJustified(width + 2) + row.second +
               QLatin1Char('\n');
    };
    QString text = QStringLiteral("Usage: ") + ProgramName +
                   QStringLiteral(" [options] [book]\n"
                                  "Reads the book Orvanel page by page and keeps your notes "
                                  "on it.\n\nArguments:\n") +
                   line(rows.first()) + QStringLiteral("\nOptions:\n");
    for (qsizetype i = 1; i < rows.size(); ++i)
        text += line(rows.at(i));
    text.chop(1);
    return text;
}

// The argument as the reader typed it that carries an unknown option name.
QString typedOption(const QStringList& arguments, const QString& name) {
    // Starts at 1 to pass over the program's name, and stops at "--", after which nothing is an
    // option.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--"))
            break;
        QString bare = argument;
        while (bare.startsWith(QLatin1Char('-')))
            bare.remove(0, 1);
        // The parser reports names without dashes or value, so both are stripped to compare: for
        // the name "foo", the argument "-foo=3" matches and "-foo" is returned. The dash test
        // keeps a plain argument "foo" from matching.
        if (argument.startsWith(QLatin1Char('-')) && bare.section(QLatin1Char('='), 0, 0) == name)
            return argument.section(QLatin1Char('='), 0, 0);
    }
    return QStringLiteral("--") + name;
}

CommandLine failure(const QString& message) {
    CommandLine result;
    result.action = CommandLine::Action::Error;
    result.message = ProgramName + QStringLiteral(": ") + message;
    return result;
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // The toolkit's options are single-dash words (-platform, -session); ours read either way.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const OptionSpec& spec : optionTable()) {
        // The constructor takes the description before the value name, unlike the order in
        // OptionSpec. An empty value name makes the option a switch.
        QCommandLineOption option(spec.names, spec.description, spec.valueName);
        if (spec.description.isEmpty())
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument(BookArgument, BookDescription, QStringLiteral("[book]"));

    // The parser takes the first element as the program's name, so an empty list is given one and
    // then reads as a start without arguments.
    const QStringList given = arguments.isEmpty() ? QStringList{ProgramName} : arguments;
    // parse() only reports failure, where process() would print and exit by itself. Errors other
    // than an unknown name, such as a missing value, use the parser's own text.
    if (!parser.parse(given)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return failure(QStringLiteral("unknown option '%1' (see %2 --help)")
                               .arg(typedOption(given, unknown.first()), ProgramName));
        return failure(parser.errorText());
    }

    const QStringList books = parser.positionalArguments();
    if (books.size() > 1)
        return failure(QStringLiteral("one book at most, but '%1' follows '%2'")
                           .arg(books.at(1), books.at(0)));
    // An empty path must not get through, since an empty bookPath means that the usual places are
    // searched.
    if (!books.isEmpty() && books.first().isEmpty())
        return failure(QStringLiteral("the book's path is empty"));

    CommandLine result;
    // Results are stored under the long name, so -h is found as "help". For a repeated option,
    // value() gives the last one.
    for (const OptionSpec& spec : optionTable())
        if (parser.isSet(spec.names.first()))
            result.options.insert(spec.names.last(), spec.valueName.isEmpty()
                                                         ? QString()
                                                         : parser.value(spec.names.first()));
    // Help wins over version, and both win over a book, whose path is then left out. Other
    // options, restore-notes among them, leave the action at Run and are found through isSet().
    if (result.isSet(QStringLiteral("help"))) {
        result.action = CommandLine::Action::Help;
        result.message = helpText();
    } else if (result.isSet(QStringLiteral("version"))) {
        result.action = CommandLine::Action::Version;
        result.message = ProgramName + QLatin1Char(' ') + QStringLiteral(ORVANEL_VERSION);
    } else if (!books.isEmpty()) {
        result.bookPath = books.first();
    }
    return result;
}

} // namespace orv
