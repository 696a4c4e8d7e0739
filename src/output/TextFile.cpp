/*
 * Encodes a text for the system, hands the bytes to writeWholeFile and turns its bare error into a
 * sentence naming the path.
 */
#include "output/TextFile.h"

#include "output/WholeFile.h"

#include <QDir>
#include <QStringEncoder>

namespace orv {

QString cannotWriteReason(const QString& path, const QString& error) {
    // Both values go into one arg() call, so a "%2" inside the path is not taken for the error's
    // place.
    return QStringLiteral("The file %1 could not be written: %2")
        .arg(QDir::toNativeSeparators(path), error);
}

QByteArray toSystemEncoding(const QString& text) {
    QStringEncoder encoder(QStringConverter::System);
    return encoder.encode(text);
}

bool writeTextFile(const QString& path, const QString& text, QString& reason) {
    QString error;
    if (writeWholeFile(path, toSystemEncoding(text), error))
        return true;
    reason = cannotWriteReason(path, error);
    return false;
}

} // namespace orv
