#include "http/http_server.h"

#include "http/http_request_parser.h"
#include "runtime/tasks.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace tavrolo::http {

/// One accepted socket: reads requests, answers them one at a time in order, closes on a
/// refusal, on "Connection: close", on its idle timeout and when the server closes.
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
        m_idle.setSingleShot(true);
        m_idle.setInterval(server->m_limits.idleTimeout);
        connect(&m_idle, &QTimer::timeout, this, [this] { finish(); });
        connect(socket, &QTcpSocket::readyRead, this, [this] { readAvailable(); });
        connect(socket, &QTcpSocket::disconnected, this, [this] { finish(); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this] {
            if (m_closeAfterWrite && m_socket->bytesToWrite() == 0)
                finish();
        });
        m_idle.start();
    }

    [[nodiscard]] bool isOpen() const { return !m_finished; }

    void closeWhenIdle()
    {
        m_closeWhenIdle = true;
        if (!m_busy)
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

    void readAvailable()
    {
        if (m_closeAfterWrite)
            return;
        m_parser.feed(m_socket->readAll());
        m_idle.start();
        next();
    }

    void next()
    {
        if (m_busy || m_closeAfterWrite)
            return;
        switch (m_parser.state()) {
        case HttpRequestParser::State::NeedMore:
            return;
        case HttpRequestParser::State::Refused:
            writeAndClose(serializeResponse(
                m_server->m_refusals(m_parser.refusal().status, m_parser.refusal().message),
                false));
            return;
        case HttpRequestParser::State::Complete:
            break;
        }
        m_busy = true;
        m_idle.stop();
        runtime::fireAndForget(serve(
            QPointer<HttpServerConnection>(this), m_server->m_handler, m_parser.takeRequest()));
    }

    void answered(const HttpServerResponse &response, bool keepAlive, bool head)
    {
        m_busy = false;
        const bool stays = keepAlive && !m_closeWhenIdle;
        const QByteArray bytes = serializeResponse(response, stays, head);
        if (!stays) {
            writeAndClose(bytes);
            return;
        }
        m_socket->write(bytes);
        m_idle.start();
        next();
    }

    void writeAndClose(const QByteArray &bytes)
    {
        m_closeAfterWrite = true;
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
        m_socket->disconnectFromHost();
        // A request under way still resolves its QPointer to null and drops its answer.
        deleteLater();
    }

    HttpServer *m_server;
    QTcpSocket *m_socket;
    HttpRequestParser m_parser;
    QTimer m_idle;
    bool m_busy = false;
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
