#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <unistd.h>

namespace orv {

namespace {

// How long a start waits for the running window to take its path. A window busy past that
// (stopped, say) is not waited for: this start then runs on its own.
constexpr int AnswerMs = 5000;
// What the running window answers once it has the path.
constexpr char Taken = '\n';
// No book path is longer than this; a longer line is no hand-over.
constexpr qint64 MaxLine = 64 * 1024;

QString canonical(const QString& path) {
    const QFileInfo info(path);
    const QString c = info.canonicalFilePath();
    return c.isEmpty() ? info.absoluteFilePath() : c;
}

} // namespace

QString SingleInstance::socketName(const QString& bookPath) {
    // The user's runtime folder is the user's own; the user's number goes into the name all the
    // same, for the systems where Qt falls back to a folder in /tmp.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    const QByteArray key =
        QByteArray::number(qulonglong(::getuid())) + '\0' + QFile::encodeName(canonical(bookPath));
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex();
    return folder + QStringLiteral("/bramwick-") + QString::fromLatin1(hash.left(32));
}

SingleInstance::SingleInstance(const QString& bookPath, QObject* parent)
    : QObject(parent), m_bookPath(canonical(bookPath)), m_name(socketName(bookPath)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::isListening() const {
    return m_server && m_server->isListening();
}

bool SingleInstance::handOver() {
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (socket.waitForConnected(AnswerMs)) {
        socket.write(QFile::encodeName(m_bookPath) + '\n');
        socket.flush();
        bool taken = false;
        while (!taken && socket.waitForReadyRead(AnswerMs))
            taken = socket.readAll().contains(Taken);
        if (taken)
            return true;
        // The window that holds the socket does not answer: this start runs beside it.
        return false;
    }
    // Nobody listens: a program killed before it could remove its socket left it behind.
    if (socket.error() == QLocalSocket::ConnectionRefusedError)
        QLocalServer::removeServer(m_name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name))
        return false; // another start took it meanwhile: both run, as before there was a socket
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::readHandOver);
    return false;
}

void SingleInstance::readHandOver() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > MaxLine)
                    socket->abort();
                return;
            }
            const QString path = QFile::decodeName(socket->readLine().chopped(1));
            // The window takes the path before the start that handed it over is let go, so that
            // the window is in front by the time that start has ended.
            emit bookPathHandedOver(path);
            socket->write(QByteArray(1, Taken));
            socket->flush();
            socket->disconnectFromServer();
        });
    }
}

} // namespace orv
