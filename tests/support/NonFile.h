#pragma once

#include <QString>

namespace orv::test {

// Puts something that is no regular file at the path: "pipe" (a FIFO), "socket" (a Unix
// socket nobody listens on) or "folder". Empty on success, else what went wrong. Nothing here
// opens what it made, so a test that then reads or writes a pipe by mistake hangs only in the
// code under test, until the test's time runs out.
QString makeNonFile(const QString& kind, const QString& path);

} // namespace orv::test
