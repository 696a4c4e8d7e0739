/*
 * Makes the asked-for kind of entry with a matching system or Qt call and reports a failure as
 * text.
 */
#include "support/NonFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <QDir>
#include <QFile>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace orv::test {

QString makeNonFile(const QString& kind, const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // Reads errno at the moment it is called, so no other call may come between the failure and
    // this.
    const auto failed = [&] {
        return kind + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    };
    if (kind == QLatin1String("pipe"))
        return ::mkfifo(name.constData(), 0600) == 0 ? QString() : failed();
    // mkpath() also succeeds when the folder already exists.
    if (kind == QLatin1String("folder"))
        return QDir().mkpath(path) ? QString() : QStringLiteral("folder: not made");
    if (kind == QLatin1String("socket")) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // An equal length is refused too, which keeps room for the closing zero: a 10-byte name
        // needs 11 bytes.
        if (static_cast<size_t>(name.size()) >= sizeof address.sun_path)
            return QStringLiteral("socket: the path is too long");
        std::copy(name.begin(), name.end(), address.sun_path);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0)
            return failed();
        const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        // Taken before close(), which may change errno. Closing leaves the bound socket's entry at
        // the path.
        const QString error = bound ? QString() : failed();
        ::close(fd);
        return error;
    }
    return QStringLiteral("no such kind: ") + kind;
}

} // namespace orv::test
