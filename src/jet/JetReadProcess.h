#pragma once

#include "jet/TableSource.h"

#include <functional>
#include <memory>
#include <QIODevice>
#include <QString>
#include <QStringList>

namespace orv {

// The reading of a Jet file runs in a child process: the program itself, started with this
// argument, the file's path and the table's name. The library that reads Jet files was not made
// for damaged or hostile files; a crash or a hang there must not take the program down.
inline constexpr char JetReaderArgument[] = "--read-jet-table";

// The child's side: reads the table and writes it to out. Returns the process's exit code.
int runJetReader(const QString& path, const QString& table, QIODevice& out);

// What the child writes: the table's fields and rows (or the failure that ends them), or only
// a failure. False when out cannot be written.
bool writeJetTable(QIODevice& out, int version, TableSource& table);
bool writeJetError(QIODevice& out, const QString& error);

// The same on the process's standard output, for main() when argv[1] is JetReaderArgument.
int runJetReaderMain(int argc, char** argv);

// The program started as the reader where the options name none: the running program itself
// unless set (a test program, which is not the reader, names the program's binary).
void setJetReaderProgram(const QString& program);

struct JetReadOptions {
    // The program to start with JetReaderArgument; empty for the one set above.
    QString program;
    int timeLimitMs = 5 * 60 * 1000; // the whole reading
    int silenceLimitMs = 30 * 1000;  // no word from the reader for this long: it hangs
};

// Called as rows arrive: rows read so far and the rows the table says it holds. Returning false
// stops the reading (the reader cancelled).
using ReadProgress = std::function<bool(qint64 done, qint64 total)>;

struct JetTable {
    int jetVersion = 0;
    MemoryTableSource source;
};

enum class ReadOutcome { Read, Failed, Cancelled };

// Reads the named table of a Jet file in a child process. On failure error says what is wrong
// with the file, in words for the reader.
ReadOutcome readJetTable(const QString& path, const QString& table, const JetReadOptions& options,
                         const ReadProgress& progress, JetTable& out, QString& error);

} // namespace orv
