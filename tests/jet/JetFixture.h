#pragma once

#include "jet/TableSource.h"

#include <QString>

namespace orv::test {

// A stand-in for a Jet file: the Jet signature, then a table in a form only the fake reader of
// the jet tests understands. It lets the tests drive the whole opening (child process, protocol,
// conversion, start) with rows they choose, and make the reader crash or hang on purpose.
// Slow: the table, a row every few milliseconds, as a large file reads. Endless: the first row
// over and over, as a damaged table whose pages lead round in a circle.
enum class FakeReader { Table, Crash, Hang, Garbage, Slow, Endless };

void writeFakeJet(const QString& path, const MemoryTableSource& table,
                  FakeReader behaviour = FakeReader::Table);

// main() of the jet tests when started as the reader: fake files are served, real ones read.
int runFakeOrRealReader(int argc, char** argv);

} // namespace orv::test
