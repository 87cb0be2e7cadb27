#include "http/http_server.h"

#include "http/http_request_parser.h"
#include "runtime/tasks.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace tavrolo::http {

/// One accepted socket: reads requests, answers them one at a time in order, closes on a
/// refusal, on "Connection: close", on its idle timeout, on a request that does not arrive in
/// time and when the server closes. While a request is handled or its answer is still going out
/// nothing more is read: further bytes wait in the socket (whose buffer is capped), so a client
/// cannot make the server hold more than one request and one chunk.
class HttpServerConnection final : public QObject
{
public:
    HttpServerConnection(HttpServer *server, QTcpSocket *socket)
        : QObject(server)
        , m_server(server)
        , m_socket(socket)
        , m_parser(server->m_limits)
    {
        socket->setParent(this);
        socket->setReadBufferSize(server->m_limits.readChunkBytes);
        m_idle.setSingleShot(true);
        m_idle.setInterval(server->m_limits.idleTimeout);
        m_arrival.setSingleShot(true);
        connect(&m_idle, &QTimer::timeout, this, [this] { finish(); });
        connect(&m_arrival, &QTimer::timeout, this, [this] { arrivedTooLate(); });
        connect(socket, &QTcpSocket::readyRead, this, [this] { pump(); });
        connect(socket, &QTcpSocket::disconnected, this, [this] { finish(); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this] { wrote(); });
        m_idle.start();
        // The first request's clock runs from the opening: a place is not held by silence.
        m_arrival.start(server->m_limits.headerArrivalLimit);
    }

    [[nodiscard]] bool isOpen() const { return !m_finished; }

    [[nodiscard]] qint64 bufferedBytes() const
    {
        return m_finished ? 0 : m_parser.bufferedBytes() + m_socket->bytesAvailable();
    }

    void closeWhenIdle()
    {
        m_closeWhenIdle = true;
        if (m_handling)
            return;
        // An answer still going out is finished first.
        if (m_socket->bytesToWrite() > 0)
            m_closeAfterWrite = true;
        else
            finish();
    }

    void refuseAndClose(int status, const QString &message)
    {
        m_parser = HttpRequestParser(m_server->m_limits);
        writeAndClose(serializeResponse(m_server->m_refusals(status, message), false));
    }

private:
    static QCoro::Task<void> serve(QPointer<HttpServerConnection> connection,
                                   HttpRequestHandler handler,
                                   HttpServerRequest request)
    {
        const bool keepAlive = request.keepsAlive();
        const bool head = request.method == "HEAD";
        HttpServerResponse response;
        try {
            response = co_await handler(std::move(request));
        } catch (...) {
            response = HttpServerResponse{
                500, {{"content-type", "text/plain; charset=utf-8"}}, "Internal Server Error"};
        }
        if (!connection)
            co_return;
        connection->answered(response, keepAlive, head);
    }

    // Reads while the connection waits for a request, hands out a complete one, refuses a bad
    // one. Reading stops while a request is handled and while its answer is being written.
    void pump()
    {
        const HttpServerLimits &limits = m_server->m_limits;
        while (!m_finished && !m_handling && !m_closeAfterWrite && m_socket->bytesToWrite() == 0) {
            switch (m_parser.state()) {
            case HttpRequestParser::State::Refused:
                writeAndClose(serializeResponse(
                    m_server->m_refusals(m_parser.refusal().status, m_parser.refusal().message),
                    false));
                return;
            case HttpRequestParser::State::Complete:
                dispatch();
                return;
            case HttpRequestParser::State::NeedMore:
                break;
            }
            followArrival();
            if (m_socket->bytesAvailable() <= 0)
                return;
            m_parser.feed(m_socket->read(limits.readChunkBytes));
            m_idle.start();
        }
    }

    // Starts a later request's clock at its first byte, and gives a body its time once the
    // headers are whole.
    void followArrival()
    {
        const HttpServerLimits &limits = m_server->m_limits;
        if (!m_arrival.isActive() && m_parser.hasPartialRequest())
            m_arrival.start(limits.headerArrivalLimit);
        const std::optional<qsizetype> body = m_parser.awaitedBodyBytes();
        if (body && !m_bodyTimed) {
            m_bodyTimed = true;
            const auto rate = std::max<std::size_t>(limits.minBodyBytesPerSecond, 1);
            m_arrival.start(limits.headerArrivalLimit
                            + std::chrono::milliseconds(static_cast<qint64>(
                                static_cast<std::size_t>(*body) * 1000 / rate)));
        }
    }

    void arrivedTooLate()
    {
        if (m_handling || m_closeAfterWrite || m_finished)
            return;
        // A connection that never sent a byte is closed without a word, as a silent one is.
        if (!m_parser.hasPartialRequest() && m_socket->bytesAvailable() == 0) {
            finish();
            return;
        }
        refuseAndClose(408, QStringLiteral("The request did not arrive in time"));
    }

    void dispatch()
    {
        m_handling = true;
        m_idle.stop();
        m_arrival.stop();
        m_bodyTimed = false;
        runtime::fireAndForget(serve(
            QPointer<HttpServerConnection>(this), m_server->m_handler, m_parser.takeRequest()));
    }

    void answered(const HttpServerResponse &response, bool keepAlive, bool head)
    {
        m_handling = false;
        const bool stays = keepAlive && !m_closeWhenIdle;
        const QByteArray bytes = serializeResponse(response, stays, head);
        if (!stays) {
            writeAndClose(bytes);
            return;
        }
        m_socket->write(bytes);
        m_idle.start();
        pump();
    }

    // Every step of an answer going out counts as life: a slow reader gets it whole.
    void wrote()
    {
        if (m_finished)
            return;
        if (m_socket->bytesToWrite() > 0) {
            m_idle.start();
            return;
        }
        if (m_closeAfterWrite) {
            finish();
            return;
        }
        m_idle.start();
        pump();
    }

    void writeAndClose(const QByteArray &bytes)
    {
        m_closeAfterWrite = true;
        m_arrival.stop();
        m_idle.start();
        m_socket->write(bytes);
        if (m_socket->bytesToWrite() == 0)
            finish();
    }

    void finish()
    {
        if (m_finished)
            return;
        m_finished = true;
        m_idle.stop();
        m_arrival.stop();
        m_socket->disconnectFromHost();
        // A request under way still resolves its QPointer to null and drops its answer.
        deleteLater();
    }

    HttpServer *m_server;
    QTcpSocket *m_socket;
    HttpRequestParser m_parser;
    QTimer m_idle;
    /// The time a request has left to arrive whole.
    QTimer m_arrival;
    bool m_bodyTimed = false;
    bool m_handling = false;
    bool m_closeAfterWrite = false;
    bool m_closeWhenIdle = false;
    bool m_finished = false;
};

HttpServer::HttpServer(HttpRequestHandler handler,
                       HttpRefusalWriter refusals,
                       HttpServerLimits limits,
                       QObject *parent)
    : QObject(parent)
    , m_handler(std::move(handler))
    , m_refusals(std::move(refusals))
    , m_limits(limits)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &HttpServer::acceptPending);
}

HttpServer::~HttpServer() = default;

bool HttpServer::listen(const QHostAddress &address, quint16 port)
{
    m_closing = false;
    return m_server->listen(address, port);
}

QString HttpServer::errorString() const
{
    return m_server->errorString();
}

quint16 HttpServer::serverPort() const
{
    return m_server->serverPort();
}

bool HttpServer::isListening() const
{
    return m_server->isListening();
}

qint64 HttpServer::bufferedRequestBytes() const
{
    qint64 bytes = 0;
    for (QObject *child : children()) {
        if (const auto *connection = dynamic_cast<HttpServerConnection *>(child))
            bytes += connection->bufferedBytes();
    }
    return bytes;
}

int HttpServer::connectionCount() const
{
    int count = 0;
    for (QObject *child : children()) {
        const auto *connection = dynamic_cast<HttpServerConnection *>(child);
        count += connection != nullptr && connection->isOpen() ? 1 : 0;
    }
    return count;
}

void HttpServer::close()
{
    m_server->close();
    m_closing = true;
    for (QObject *child : children()) {
        if (auto *connection = dynamic_cast<HttpServerConnection *>(child))
            connection->closeWhenIdle();
    }
}

void HttpServer::acceptPending()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        const bool full = connectionCount() >= m_limits.maxConnections;
        auto *connection = new HttpServerConnection(this, socket);
        if (full)
            connection->refuseAndClose(503, QStringLiteral("Too many connections"));
    }
}

} // namespace tavrolo::http
