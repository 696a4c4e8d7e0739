// makebook [--sections N | --short] [--report] <output path>: writes the sample book, or the book
// of short sections, to a new vardel.mdb.

#include "book/BookDatabase.h"
#include "SampleBook.h"

#include <cstdio>
#include <QCoreApplication>
#include <QStringList>

namespace {

// main passes this on explicitly, so it decides the size of a plain run, not the default argument
// of makeSampleBook.
constexpr int DefaultSections = 900;

// The name the maker was started by: bramwick-makebook where it is installed.
QByteArray programName() {
    // Returned by value: callers use constData() inside the same call to fprintf, while the
    // temporary is still alive.
    return QCoreApplication::applicationName().toLocal8Bit();
}

// The stream is a parameter because requested help goes to stdout, while help after a mistake goes
// to stderr.
void printUsage(std::FILE* to) {
    std::fprintf(to,
                 "usage: %s [--sections N | --short] [--report] <output path>\n"
                 "Writes a made-up sample book of N sections (1 to %d, default %d) to the given "
                 "file, replacing it. --short writes a book of %d short sections instead. "
                 "--report prints the size of its text.\n",
                 programName().constData(), orv::MaxSampleSections, DefaultSections,
                 orv::ShortBookSections);
}

// Returns the exit status so that main can leave with one statement: 2 for a wrong command line,
// against 1 when the book can't be written.
int usageError(const QString& message) {
    std::fprintf(stderr, "%s: %s\n", programName().constData(), qPrintable(message));
    printUsage(stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Must exist before the arguments are read; programName() relies on it as well.
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);

    int sections = DefaultSections;
    bool report = false;
    bool shortSections = false;
    bool sectionsGiven = false;
    QString output;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        QString value;
        if (!optionsEnded && (arg == u"-h" || arg == u"--help")) {
            printUsage(stdout);
            return 0;
        } else if (!optionsEnded && arg == u"--") {
            // From here on an argument is taken as the path even if it starts with a dash.
            optionsEnded = true;
            continue;
        } else if (!optionsEnded && arg == u"--report") {
            report = true;
            continue;
        } else if (!optionsEnded && arg == u"--short") {
            shortSections = true;
            continue;
        } else if (!optionsEnded && arg == u"--sections") {
            if (i + 1 >= args.size())
                return usageError(QStringLiteral("--sections needs a number"));
            // Takes the next argument whatever it looks like, so "--sections --short" fails as a
            // bad number.
            value = args[++i];
        } else if (!optionsEnded && arg.startsWith(u"--sections=")) {
            // 11 is the length of "--sections=". An empty rest fails the number check below.
            value = arg.mid(11);
        } else if (!optionsEnded && arg.startsWith(u'-') && arg.size() > 1) {
            return usageError(QStringLiteral("unknown option \"%1\"").arg(arg));
        } else {
            if (!output.isEmpty())
                return usageError(
                    QStringLiteral("give one output path, not \"%1\" and \"%2\"").arg(output, arg));
            output = arg;
            continue;
        }
        // Only the two forms of --sections get here; the other branches continue or return. Text
        // such as "1e3" or a number too large for int leaves ok false.
        bool ok = false;
        const int n = value.trimmed().toInt(&ok);
        if (!ok || n < 1 || n > orv::MaxSampleSections)
            return usageError(QStringLiteral("--sections must be a whole number from 1 to %1, "
                                             "not \"%2\"")
                                  .arg(orv::MaxSampleSections)
                                  .arg(value));
        sections = n;
        sectionsGiven = true;
    }
    if (output.isEmpty())
        return usageError(QStringLiteral("no output path given"));
    // Checked after the loop, so the order of the options doesn't matter. It asks whether
    // --sections was given, not its value, so even "--sections 900" is refused beside --short.
    if (shortSections && sectionsGiven)
        return usageError(QStringLiteral("--short makes a book of its own size; give it without "
                                         "--sections"));

    const std::vector<orv::NewRecord> rows =
        shortSections ? orv::makeShortBook() : orv::makeSampleBook(sections);
    // The report prints sections, which would otherwise still hold the default.
    if (shortSections)
        sections = static_cast<int>(rows.size());
    QString error;
    if (!orv::BookDatabase::create(output, rows, error)) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", programName().constData(),
                     qPrintable(output), qPrintable(error));
        return 1;
    }
    if (report) {
        // The text of the sections, as the start-up benchmark weighs the program's memory by it.
        qint64 characters = 0;
        qint64 bytes = 0;
        for (const orv::NewRecord& row : rows) {
            const QString body = row.body.toString();
            // Counts UTF-16 units, so "é" is one character here but two bytes below, and a line
            // break counts as two in both. Labels and notes are left out.
            characters += body.size();
            bytes += body.toUtf8().size();
        }
        std::printf("sections %d characters %lld utf8-bytes %lld\n", sections,
                    static_cast<long long>(characters), static_cast<long long>(bytes));
    }
    return 0;
}
