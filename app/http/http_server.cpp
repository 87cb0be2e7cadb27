#include "http/http_server.h"

#include "http/http_request_parser.h"
#include "runtime/tasks.h"
#include "runtime/thread_priority.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace tavrolo::http {

/// What the server's two threads share: the handler (called on the thread that made the server),
/// the refusal writer and the limits (read on the socket thread), the count of open connections
/// and the way back to the sockets.
struct HttpServerShared
{
    HttpRequestHandler handler;
    HttpRefusalWriter refusals;
    HttpServerLimits limits;
    std::atomic<int> connections{0};
    std::mutex mutex;
    /// Null once the socket thread's side is gone; read and posted to under the mutex.
    HttpServerSockets *sockets = nullptr;

    /// Hands an answer to connection `id` on the socket thread; dropped when it is gone.
    void deliver(quint64 id, HttpServerResponse response, bool keepAlive, bool head);
};

class HttpServerConnection;

/// The socket thread's side: the listening socket and its connections, by id.
class HttpServerSockets final : public QObject
{
public:
    HttpServerSockets(std::shared_ptr<HttpServerShared> shared, QObject *owner)
        : m_shared(std::move(shared))
        , m_owner(owner)
        , m_server(new QTcpServer(this))
    {
        connect(m_server, &QTcpServer::newConnection, this, [this] { acceptPending(); });
        const std::lock_guard lock(m_shared->mutex);
        m_shared->sockets = this;
    }

    ~HttpServerSockets() override
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->sockets = nullptr;
    }

    HttpServerSockets(const HttpServerSockets &) = delete;
    HttpServerSockets &operator=(const HttpServerSockets &) = delete;

    [[nodiscard]] const HttpServerLimits &limits() const { return m_shared->limits; }

    [[nodiscard]] QTcpServer &server() { return *m_server; }

    [[nodiscard]] HttpServerResponse refusal(int status, const QString &message) const
    {
        return m_shared->refusals(status, message);
    }

    void opened(quint64 id, HttpServerConnection *connection)
    {
        m_connections.emplace(id, connection);
        ++m_shared->connections;
    }

    void finished(quint64 id)
    {
        if (m_connections.erase(id) > 0)
            --m_shared->connections;
    }

    /// Hands the request to the thread that made the server; the answer comes back through
    /// HttpServerShared::deliver.
    void dispatch(quint64 id, HttpServerRequest request);

    void answered(quint64 id, const HttpServerResponse &response, bool keepAlive, bool head);

    void close();

    [[nodiscard]] qint64 bufferedBytes() const;

private:
    void acceptPending();

    std::shared_ptr<HttpServerShared> m_shared;
    QObject *m_owner;
    QTcpServer *m_server;
    std::unordered_map<quint64, HttpServerConnection *> m_connections;
    quint64 m_nextId = 1;
};

/// One accepted socket: reads requests, answers them one at a time in order, closes on a
/// refusal, on "Connection: close", on its idle timeout, on a request that does not arrive in
/// time and when the server closes. While a request is handled or its answer is still going out
/// nothing more is read: further bytes wait in the socket (whose buffer is capped), so a client
/// cannot make the server hold more than one request and one chunk.
class HttpServerConnection final : public QObject
{
public:
    HttpServerConnection(HttpServerSockets *server, QTcpSocket *socket, quint64 id)
        : QObject(server)
        , m_server(server)
        , m_socket(socket)
        , m_parser(server->limits())
        , m_id(id)
    {
        socket->setParent(this);
        socket->setReadBufferSize(server->limits().readChunkBytes);
        // An answer goes out in one write: nothing is gained by holding its last segment back.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        server->opened(id, this);
        m_idle.setSingleShot(true);
        m_idle.setInterval(server->limits().idleTimeout);
        m_arrival.setSingleShot(true);
        connect(&m_idle, &QTimer::timeout, this, [this] { finish(); });
        connect(&m_arrival, &QTimer::timeout, this, [this] { arrivedTooLate(); });
        connect(socket, &QTcpSocket::readyRead, this, [this] { pump(); });
        connect(socket, &QTcpSocket::disconnected, this, [this] { finish(); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this] { wrote(); });
        m_idle.start();
        // The first request's clock runs from the opening: a place is not held by silence.
        m_arrival.start(server->limits().headerArrivalLimit);
    }

    HttpServerConnection(const HttpServerConnection &) = delete;
    HttpServerConnection &operator=(const HttpServerConnection &) = delete;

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
        m_parser = HttpRequestParser(m_server->limits());
        writeAndClose(serializeResponse(m_server->refusal(status, message), false));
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

private:
    // Reads while the connection waits for a request, hands out a complete one, refuses a bad
    // one. Reading stops while a request is handled and while its answer is being written.
    void pump()
    {
        const HttpServerLimits &limits = m_server->limits();
        while (!m_finished && !m_handling && !m_closeAfterWrite && m_socket->bytesToWrite() == 0) {
            switch (m_parser.state()) {
            case HttpRequestParser::State::Refused:
                writeAndClose(serializeResponse(
                    m_server->refusal(m_parser.refusal().status, m_parser.refusal().message),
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
        const HttpServerLimits &limits = m_server->limits();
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
        m_server->dispatch(m_id, m_parser.takeRequest());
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
        // An answer that comes later finds no connection and is dropped.
        m_server->finished(m_id);
        m_idle.stop();
        m_arrival.stop();
        m_socket->disconnectFromHost();
        deleteLater();
    }

    HttpServerSockets *m_server;
    QTcpSocket *m_socket;
    HttpRequestParser m_parser;
    quint64 m_id;
    QTimer m_idle;
    /// The time a request has left to arrive whole.
    QTimer m_arrival;
    bool m_bodyTimed = false;
    bool m_handling = false;
    bool m_closeAfterWrite = false;
    bool m_closeWhenIdle = false;
    bool m_finished = false;
};

namespace {

// On the thread that made the server: the handler's answer, or the server's own 500.
QCoro::Task<void>
serve(std::shared_ptr<HttpServerShared> shared, quint64 id, HttpServerRequest request)
{
    const bool keepAlive = request.keepsAlive();
    const bool head = request.method == "HEAD";
    const HttpRequestHandler handler = shared->handler;
    HttpServerResponse response;
    try {
        response = co_await handler(std::move(request));
    } catch (...) {
        response = HttpServerResponse{
            500, {{"content-type", "text/plain; charset=utf-8"}}, "Internal Server Error"};
    }
    shared->deliver(id, std::move(response), keepAlive, head);
}

// fn() run on `target`'s thread, this one waiting; never called from that thread itself.
template<typename Fn>
auto runWaiting(QObject *target, Fn fn) -> std::invoke_result_t<Fn &>
{
    using R = std::invoke_result_t<Fn &>;
    if constexpr (std::is_void_v<R>) {
        QMetaObject::invokeMethod(target, fn, Qt::BlockingQueuedConnection);
    } else {
        R result{};
        QMetaObject::invokeMethod(
            target, [&result, &fn] { result = fn(); }, Qt::BlockingQueuedConnection);
        return result;
    }
}

// Runs the sockets' event loop; deletes them on this thread once it ends, whenever that is (a
// process-wide server ends after the application object).
class SocketThread final : public QThread
{
public:
    explicit SocketThread(HttpServerSockets *sockets)
        : m_sockets(sockets)
    {
        setObjectName(QStringLiteral("HTTP server"));
        sockets->moveToThread(this);
    }

protected:
    void run() override
    {
        // The window's thread runs every handler: when both wait for a processor, it goes first.
        runtime::runAsBackgroundThread();
        exec();
        delete m_sockets;
    }

private:
    HttpServerSockets *m_sockets;
};

} // namespace

void HttpServerShared::deliver(quint64 id, HttpServerResponse response, bool keepAlive, bool head)
{
    const std::lock_guard lock(mutex);
    if (!sockets)
        return;
    // Posted under the lock: the sockets cannot be deleted in between, and an event posted to
    // them is dropped with them.
    QMetaObject::invokeMethod(
        sockets,
        [target = sockets, id, response = std::move(response), keepAlive, head] {
            target->answered(id, response, keepAlive, head);
        },
        Qt::QueuedConnection);
}

void HttpServerSockets::dispatch(quint64 id, HttpServerRequest request)
{
    QMetaObject::invokeMethod(
        m_owner,
        [shared = m_shared, id, request = std::move(request)]() mutable {
            runtime::fireAndForget(serve(shared, id, std::move(request)));
        },
        Qt::QueuedConnection);
}

void HttpServerSockets::answered(quint64 id,
                                 const HttpServerResponse &response,
                                 bool keepAlive,
                                 bool head)
{
    const auto found = m_connections.find(id);
    if (found != m_connections.end())
        found->second->answered(response, keepAlive, head);
}

void HttpServerSockets::close()
{
    m_server->close();
    // Copied: a connection that closes at once leaves the map.
    std::vector<HttpServerConnection *> open;
    open.reserve(m_connections.size());
    for (const auto &[id, connection] : m_connections)
        open.push_back(connection);
    for (HttpServerConnection *connection : open)
        connection->closeWhenIdle();
}

qint64 HttpServerSockets::bufferedBytes() const
{
    qint64 bytes = 0;
    for (const auto &[id, connection] : m_connections)
        bytes += connection->bufferedBytes();
    return bytes;
}

void HttpServerSockets::acceptPending()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        const bool full = m_shared->connections.load() >= limits().maxConnections;
        auto *connection = new HttpServerConnection(this, socket, m_nextId++);
        if (full)
            connection->refuseAndClose(503, QStringLiteral("Too many connections"));
    }
}

HttpServer::HttpServer(HttpRequestHandler handler,
                       HttpRefusalWriter refusals,
                       HttpServerLimits limits,
                       QObject *parent)
    : QObject(parent)
    , m_shared(std::make_shared<HttpServerShared>())
{
    m_shared->handler = std::move(handler);
    m_shared->refusals = std::move(refusals);
    m_shared->limits = limits;
    m_sockets = new HttpServerSockets(m_shared, this);
    m_thread = std::make_unique<SocketThread>(m_sockets);
    m_thread->start();
}

HttpServer::~HttpServer()
{
    // The thread deletes the sockets and their connections as it ends; answers still on their
    // way are dropped.
    m_thread->quit();
    m_thread->wait();
}

bool HttpServer::listen(const QHostAddress &address, quint16 port)
{
    HttpServerSockets *sockets = m_sockets;
    m_listening = runWaiting(
        sockets, [sockets, &address, port] { return sockets->server().listen(address, port); });
    m_port = runWaiting(sockets, [sockets] { return sockets->server().serverPort(); });
    m_errorString = runWaiting(sockets, [sockets] { return sockets->server().errorString(); });
    return m_listening;
}

QString HttpServer::errorString() const
{
    return m_errorString;
}

quint16 HttpServer::serverPort() const
{
    return m_listening ? m_port : 0;
}

bool HttpServer::isListening() const
{
    return m_listening;
}

qint64 HttpServer::bufferedRequestBytes() const
{
    HttpServerSockets *sockets = m_sockets;
    return runWaiting(sockets, [sockets] { return sockets->bufferedBytes(); });
}

int HttpServer::connectionCount() const
{
    return m_shared->connections.load();
}

void HttpServer::close()
{
    HttpServerSockets *sockets = m_sockets;
    runWaiting(sockets, [sockets] { sockets->close(); });
    m_listening = false;
}

} // namespace tavrolo::http
