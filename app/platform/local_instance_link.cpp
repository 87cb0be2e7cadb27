/*
 * Carries a link from a second instance to the running one over a local socket. The sender
 * connects, writes the link and a NUL, and blocks for one answer byte under a single deadline; the
 * listener collects bytes from the event loop until the NUL, asks the receiver and writes "1" or
 * "0". Both ends compare the peer's user with their own before any link is sent or read. Ahead of
 * listening, a probe connection decides whether the socket file at the path may be replaced.
 */
#include "config/tavrolo_config.h"
#include "logging/log_manager.h"
#include "platform/instance_link.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace tavrolo::platform {

namespace {
// Whether the process at the other end of the socket runs as this user.
bool peerIsThisUser(qintptr descriptor)
{
    if (descriptor < 0)
        return false;
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    if (getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length)
        != 0)
        return false;
    return credentials.uid == getuid();
}

int remainingMs(const QDeadlineTimer &deadline)
{
    // Clamped because the waitFor calls take a negative timeout as waiting without end; an expired
    // deadline gives 0.
    return static_cast<int>(std::max<qint64>(0, deadline.remainingTime()));
}

// The link of a message: the bytes before its final NUL, when they are valid UTF-8 and not
// empty.
std::optional<QString> linkOf(QByteArray message)
{
    if (message.endsWith('\0'))
        message.chop(1);
    if (message.isEmpty())
        return std::nullopt;
    // Stateless makes a sequence cut off at the end an error instead of holding it for a next
    // call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding runs on the conversion to QString, so hasError tells something only after this
    // line.
    QString link = decoder.decode(message);
    if (decoder.hasError())
        return std::nullopt;
    return link;
}

class LocalInstanceLink final : public InstanceLink
{
public:
    explicit LocalInstanceLink(QString socketPath)
        : m_socketPath(std::move(socketPath))
    {}

    bool forward(const QByteArray &link) override;
    bool listen(Receiver receiver) override;

    [[nodiscard]] bool isListening() const override { return m_server && m_server->isListening(); }

    [[nodiscard]] bool anotherInstanceListens() const override;

private:
    void accept(QLocalSocket *socket);

    QString m_socketPath;
    Receiver m_receiver;
    std::unique_ptr<QLocalServer> m_server;
};

bool LocalInstanceLink::forward(const QByteArray &link)
{
    // The size counts the NUL: a link of 4095 bytes makes a message of 4096 and goes out, one of
    // 4096 is refused here.
    if (m_socketPath.isEmpty() || link.isEmpty() || link.size() + 1 > maxMessageBytes)
        return false;
    const QDeadlineTimer deadline(answerTimeout);
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(remainingMs(deadline))
        || !peerIsThisUser(socket.socketDescriptor()))
        return false;
    QByteArray message = link;
    message.append('\0');
    socket.write(message);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(remainingMs(deadline)))
            return false;
    }
    while (socket.bytesAvailable() < 1) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(remainingMs(deadline)))
            return false;
    }
    return socket.read(1) == "1";
}

// Whether the socket file belongs to an instance that still listens. Only a refused connection
// shows that nobody is behind it (an instance that ended without removing its file).
bool LocalInstanceLink::anotherInstanceListens() const
{
    if (!QFileInfo::exists(m_socketPath))
        return false;
    QLocalSocket probe;
    probe.connectToServer(m_socketPath);
    if (probe.waitForConnected(500)) {
        probe.abort();
        return true;
    }
    // A timeout or a denied permission also counts as another instance, so in doubt listen leaves
    // the socket file alone.
    return probe.error() != QLocalSocket::ConnectionRefusedError;
}

bool LocalInstanceLink::listen(Receiver receiver)
{
    // A second call keeps the receiver of the first and drops the new one.
    if (isListening())
        return true;
    // Listening replaces the socket file without a word: look for its owner first.
    if (m_socketPath.isEmpty() || anotherInstanceListens())
        return false;
    QLocalServer::removeServer(m_socketPath);
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_socketPath)) {
        logging::getLogger().warning(
            QStringLiteral("[InstanceLink] Cannot listen for forwarded links: ")
            + server->errorString());
        return false;
    }
    m_receiver = std::move(receiver);
    // The lambda reads m_server, which is set just below, before the event loop can deliver a
    // connection.
    QObject::connect(server.get(), &QLocalServer::newConnection, server.get(), [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection())
            accept(socket);
    });
    m_server = std::move(server);
    return true;
}

void LocalInstanceLink::accept(QLocalSocket *socket)
{
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!peerIsThisUser(socket->socketDescriptor())) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // A sender that never finishes its message is dropped; it counts that as a refusal.
    QTimer::singleShot(answerTimeout, socket, [socket] {
        // The socket is the timer's context, so the timer does nothing when the socket was deleted
        // earlier.
        socket->abort();
        socket->deleteLater();
    });
    auto message = std::make_shared<QByteArray>();
    auto answered = std::make_shared<bool>(false);
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, message, answered] {
        if (*answered) {
            // Bytes after the answer are thrown away, so one connection reaches the receiver at
            // most once.
            socket->readAll();
            return;
        }
        // A message may arrive in pieces, and each read takes only the room left: with 3000 bytes
        // collected, at most 1096 more. Reaching 4096 without a NUL is answered "0".
        message->append(socket->read(maxMessageBytes - message->size()));
        const qsizetype end = message->indexOf('\0');
        if (end < 0 && message->size() < maxMessageBytes)
            return;
        const std::optional<QString> link = end < 0 ? std::nullopt : linkOf(message->left(end + 1));
        const bool accepted = link && m_receiver && m_receiver(*link);
        *answered = true;
        socket->write(accepted ? "1" : "0");
        // Closes only after the pending answer byte is written; the disconnected signal then
        // deletes the socket.
        socket->disconnectFromServer();
    });
}
} // namespace

QString defaultInstanceSocketPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // The empty path makes forward and listen return false, so without a runtime folder no link is
    // passed on.
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(config::namespacedStorageName(QStringLiteral("tavrolo.instance")));
}

std::unique_ptr<InstanceLink> createLocalInstanceLink()
{
    return createLocalInstanceLink(defaultInstanceSocketPath());
}

std::unique_ptr<InstanceLink> createLocalInstanceLink(const QString &socketPath)
{
    return std::make_unique<LocalInstanceLink>(socketPath);
}

} // namespace tavrolo::platform
