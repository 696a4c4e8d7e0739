#pragma once

#include <QString>

namespace orv {

// The book file to open for the file found at start: the file itself, or for a Jet file the
// book converted from it (converted now when needed, with a progress dialog for a large file;
// the reader is told once where the notes are kept). Empty when there is none: error then says
// what is wrong with the file, or is empty when the reader cancelled the conversion.
QString bookFileFor(const QString& path, QString& error);

} // namespace orv
