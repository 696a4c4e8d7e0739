#pragma once

#include <QByteArray>
#include <QString>

namespace orv {

// The text in the system's encoding: UTF-8 on Linux, the ANSI code page on Windows.
QByteArray toSystemEncoding(const QString& text);

// "The file <path> could not be written: <error>", for the reader.
QString cannotWriteReason(const QString& path, const QString& error);

// Writes the text in the system's encoding as the whole content of the file: an existing file is
// either replaced whole or left as it was, and no half-written file remains. A target that is
// no regular file (a pipe, a folder) is refused before anything opens it. False on failure,
// with the reason for the reader (the path and what went wrong).
bool writeTextFile(const QString& path, const QString& text, QString& reason);

} // namespace orv
