#include "output/TextFile.h"

#include <QDir>
#include <QSaveFile>
#include <QStringEncoder>

namespace orv {

QByteArray toSystemEncoding(const QString& text) {
    QStringEncoder encoder(QStringConverter::System);
    return encoder.encode(text);
}

bool writeTextFile(const QString& path, const QString& text, QString& reason) {
    const auto fail = [&](const QString& error) {
        reason = QStringLiteral("The file %1 could not be written: %2")
                     .arg(QDir::toNativeSeparators(path), error);
        return false;
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    const QByteArray bytes = toSystemEncoding(text);
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return fail(error);
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

} // namespace orv
