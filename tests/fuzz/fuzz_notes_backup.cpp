// Fuzz target for the notes backup parser, which reads the newest backup at every start and any
// file given to --restore-notes.
//
// The whole input is parsed as a backup. Whatever parses is written out again as a backup and
// parsed once more: the notes must come back the same. A difference aborts.
#include "notes/NotesBackup.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <QByteArray>
#include <QDateTime>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray contents =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const auto notes = orv::parseNotesBackup(contents, error);
    if (!notes) {
        if (error.isEmpty()) {
            std::fprintf(stderr, "a refused backup gives no reason\n");
            std::abort();
        }
        return 0;
    }
    const QDateTime written(QDate(2026, 12, 20), QTime(6, 35, 1, 123), Qt::UTC);
    const QByteArray again =
        orv::formatNotesBackup(QStringLiteral("/books/vardel.mdb"), written, *notes);
    const auto reread = orv::parseNotesBackup(again, error);
    if (!reread || *reread != *notes) {
        std::fprintf(stderr, "the notes read do not read back as written: %s\n", qPrintable(error));
        std::abort();
    }
    return 0;
}
