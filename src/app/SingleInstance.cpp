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

SingleInstance::Answer SingleInstance::askRunningWindow(const QString& name,
                                                        const QString& bookPath) const {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (socket.waitForConnected(AnswerMs)) {
        socket.write(QFile::encodeName(bookPath) + '\n');
        socket.flush();
        bool taken = false;
        while (!taken && socket.waitForReadyRead(AnswerMs))
            taken = socket.readAll().contains(Taken);
        // A window that holds the socket and does not answer is run beside.
        return taken ? Answer::Taken : Answer::Busy;
    }
    // Nobody listens: a program killed before it could remove its socket left it behind.
    if (socket.error() == QLocalSocket::ConnectionRefusedError)
        QLocalServer::removeServer(name);
    return Answer::Nobody;
}

QLocalServer* SingleInstance::listenOn(const QString& name) {
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        delete server;
        return nullptr; // another start took it meanwhile: both run, as before there was a socket
    }
    connect(server, &QLocalServer::newConnection, this, &SingleInstance::readHandOver);
    return server;
}

bool SingleInstance::handOver() {
    const Answer answer = askRunningWindow(m_name, m_bookPath);
    if (answer == Answer::Taken)
        return true;
    if (answer == Answer::Nobody)
        m_server = listenOn(m_name);
    return false;
}

bool SingleInstance::switchBook(const QString& bookPath) {
    const QString path = canonical(bookPath);
    if (path == m_bookPath && isListening())
        return false;
    const QString name = socketName(path);
    const Answer answer = askRunningWindow(name, path);
    if (answer == Answer::Taken)
        return true;
    // A later start on the old book now starts a window of its own.
    delete m_server;
    m_server = answer == Answer::Nobody ? listenOn(name) : nullptr;
    m_bookPath = path;
    m_name = name;
    return false;
}

void SingleInstance::readHandOver() {
    auto* server = qobject_cast<QLocalServer*>(sender());
    while (QLocalSocket* socket = server ? server->nextPendingConnection() : nullptr) {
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
