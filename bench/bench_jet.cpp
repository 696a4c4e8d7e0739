// Timings of opening a Jet book on a large book (32,767 sections): the rows carried from
// the reading process, and the conversion into a book, fresh and over a book with notes.

#include "jet/BookConversion.h"
#include "jet/JetReadProcess.h"
#include "SampleBook.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

using namespace orv;

// Set by main before the benchmarks run. It holds only the path: the QTemporaryDir in main owns
// the folder and deletes it when main returns.
QString g_folder;

MemoryTableSource sampleTable() {
    MemoryTableSource table;
    // The columns and the values appended below must keep the same order, since a row carries no
    // names.
    table.setColumns({{QStringLiteral("ID"), JetKind::LongInteger},
                      {QStringLiteral("body"), JetKind::Memo},
                      {QStringLiteral("note"), JetKind::Memo},
                      {QStringLiteral("page"), JetKind::Integer},
                      {QStringLiteral("roman"), JetKind::Text}});
    for (const NewRecord& r : makeSampleBook(LargeSampleSections))
        table.append({qint64(r.id), r.body, r.note, qint64(r.page), r.roman});
    return table;
}

// The rows as the reading process delivers them, here served by this program itself.
void BM_ReadThroughProcess(benchmark::State& state) {
    for (auto _ : state) {
        JetTable table;
        QString error;
        if (readJetTable(QStringLiteral("sample"), QStringLiteral("tblMain"), {}, {}, table,
                         error) != ReadOutcome::Read) {
            // The loop must be left after SkipWithError, or the body would run again on a skipped
            // state.
            state.SkipWithError(qPrintable(error));
            break;
        }
        benchmark::DoNotOptimize(table.source.rows().data());
    }
    state.SetLabel("32767 sections, the child making them too");
}
BENCHMARK(BM_ReadThroughProcess)->Unit(benchmark::kMillisecond);

// Converts rows into target once, through a source made for this call alone. Making that source
// counts in the caller's timing.
void convert(benchmark::State& state, const QString& target, MemoryTableSource& rows) {
    MemoryTableSource table(rows.columns(), rows.rows());
    ConversionReport report;
    QString error;
    if (!convertToBook(table, target, {}, {}, report, error))
        state.SkipWithError(qPrintable(error));
}

void BM_ConvertFresh(benchmark::State& state) {
    MemoryTableSource rows = sampleTable();
    const QString target = QDir(g_folder).filePath(QStringLiteral("fresh.mdb"));
    for (auto _ : state) {
        state.PauseTiming();
        // With the file left in place, every iteration but the first would convert over an
        // existing book, the case BM_ConvertOverNotes times. The pause keeps the removal out of
        // the figure.
        QFile::remove(target);
        state.ResumeTiming();
        convert(state, target, rows);
    }
}
BENCHMARK(BM_ConvertFresh)->Unit(benchmark::kMillisecond);

// Made again over a book in which the reader wrote a note on every tenth section.
void BM_ConvertOverNotes(benchmark::State& state) {
    MemoryTableSource rows = sampleTable();
    const QString target = QDir(g_folder).filePath(QStringLiteral("notes.mdb"));
    // The library may call this function several times while it settles the iteration count, so
    // each call starts from a book made anew.
    QFile::remove(target);
    convert(state, target, rows);
    {
        // The block ends the life of db before removeDatabase, which needs every handle on the
        // connection gone.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "notes");
        db.setDatabaseName(target);
        db.open();
        // Section 20 gets the note "Mine 20"; section 21 keeps its own.
        QSqlQuery(db).exec(
            QStringLiteral("UPDATE tblMain SET note = 'Mine ' || ID WHERE ID % 10 = 0"));
        db.close();
    }
    QSqlDatabase::removeDatabase("notes");
    // The target is not removed here: each conversion meets the book the one before it left.
    for (auto _ : state)
        convert(state, target, rows);
}
BENCHMARK(BM_ConvertOverNotes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The reading process's role, taken before the benchmark library sees the arguments or can
    // print, as standard output must carry the table alone.
    if (argc > 1 && std::strcmp(argv[1], JetReaderArgument) == 0) {
        MemoryTableSource table = sampleTable();
        QFile out;
        // Descriptor 1 is standard output. The exit code is 0 only if it opened and the whole
        // table was written, otherwise 3.
        return out.open(1, QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                       writeJetTable(out, 4, table)
                   ? 0
                   : 3;
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "Cannot make a temporary folder: %s\n", qPrintable(dir.errorString()));
        return 1;
    }
    g_folder = dir.path();
    // Takes the flags it knows out of argv, so whatever is left counts as unrecognized and ends
    // the run with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
