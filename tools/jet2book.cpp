// jet2book <Jet file> <book path>: makes an SQLite book from the tblMain of a Jet file, without
// the window. An existing book at the output keeps the notes written in it.

#include "jet/BookConversion.h"
#include "jet/JetFile.h"
#include "jet/JetReadProcess.h"

#include <cstdio>
#include <cstring>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace {

// Runs the whole conversion from main: the command line is sorted into two paths, both are
// checked, the table is read into a JetTable, and its source goes on to convertToBook. A stage
// that fails prints to stderr and ends the run, so later stages can rely on what earlier ones
// checked. Wrong arguments give exit status 2 through usageError; a file that cannot be
// recognised, read or converted gives 1. The same executable also acts as the reader process when
// its first argument is JetReaderArgument.
void printUsage(std::FILE* to) {
    std::fprintf(to, "usage: jet2book <Jet file> <book path>\n"
                     "Makes an SQLite book from the table tblMain of a Jet database file (Jet 3 "
                     "or Jet 4).\nThe Jet file is only read. When the book path holds a book "
                     "made before, the notes\nwritten in that book are kept.\n");
}

int usageError(const QString& message) {
    std::fprintf(stderr, "jet2book: %s\n", qPrintable(message));
    printUsage(stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Started again by itself as the reader of the file.
    if (argc > 1 && std::strcmp(argv[1], orv::JetReaderArgument) == 0)
        return orv::runJetReaderMain(argc, argv);
    // Built only after the reader branch, which returns with the raw argc and argv before any
    // option is parsed.
    QCoreApplication app(argc, argv);
    QStringList paths;
    bool optionsEnded = false;
    for (const QString& arg : QCoreApplication::arguments().mid(1)) {
        if (!optionsEnded && (arg == u"-h" || arg == u"--help")) {
            printUsage(stdout);
            return 0;
        }
        if (!optionsEnded && arg == u"--") {
            optionsEnded = true;
            continue;
        }
        // A lone "-" has size 1 and counts as a path, as does anything after "--", even a name
        // such as "-old.mdb".
        if (!optionsEnded && arg.startsWith(u'-') && arg.size() > 1)
            return usageError(QStringLiteral("unknown option \"%1\"").arg(arg));
        paths << arg;
    }
    if (paths.size() != 2)
        return usageError(QStringLiteral("give the Jet file and the book path"));
    const QString& jet = paths[0];
    const QString& book = paths[1];
    if (!QFileInfo(jet).isFile())
        return usageError(QStringLiteral("\"%1\" is not a file").arg(jet));
    if (!orv::isJetFile(jet)) {
        std::fprintf(stderr, "jet2book: %s is not a Jet database file\n", qPrintable(jet));
        return 1;
    }
    // Canonical paths resolve symbolic links and "..", so a different spelling of the Jet file's
    // own path is caught too. A book that does not exist yet passes.
    if (QFileInfo(book).exists() &&
        QFileInfo(book).canonicalFilePath() == QFileInfo(jet).canonicalFilePath())
        return usageError(QStringLiteral("the book must not be written over the Jet file"));

    orv::JetTable table;
    QString error;
    if (orv::readJetTable(jet, QStringLiteral("tblMain"), {}, {}, table, error) !=
        orv::ReadOutcome::Read) {
        std::fprintf(stderr, "jet2book: cannot read %s: %s\n", qPrintable(jet), qPrintable(error));
        return 1;
    }
    orv::ConversionReport report;
    if (!orv::convertToBook(table.source, book, orv::SourceStamp::of(jet), {}, report, error)) {
        std::fprintf(stderr, "jet2book: %s: %s\n", qPrintable(jet), qPrintable(error));
        return 1;
    }
    std::printf("%lld sections written to %s", static_cast<long long>(report.sections),
                qPrintable(book));
    // The two counts are added because notesKept leaves out the notes on sections the file no
    // longer holds: 5 and 2 print as "7 notes of the book kept, 2 of them on sections...".
    if (report.notesKept + report.sectionsKept > 0)
        std::printf(" (%lld notes of the book kept, %lld of them on sections the file no longer "
                    "holds)",
                    static_cast<long long>(report.notesKept + report.sectionsKept),
                    static_cast<long long>(report.sectionsKept));
    std::printf("\n");
    return 0;
}
