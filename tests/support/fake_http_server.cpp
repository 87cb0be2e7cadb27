/*
 * Plays an HTTP/1.1 server on the loopback address, inside the test's own event loop. Bytes gather
 * per connection until a request is complete; it is then recorded and matched to a scripted
 * response, which goes out whole, in timed chunks or as framed body pieces. No thread is started,
 * so the event loop has to run for requests to arrive and for delayed parts to leave. Timers and
 * closures hold the socket weakly, since it may be deleted between two steps.
 */
#include "support/fake_http_server.h"

#include "http/http_server_types.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace tavrolo::testing {

namespace {
constexpr qsizetype maxHeadBytes = 64 * 1024;

QByteArray statusLine(const ScriptedResponse &response)
{
    // A raw status line replaces the whole line, status code included; the line end is still added
    // below.
    QByteArray out = response.rawStatusLine.isEmpty()
                         ? "HTTP/1.1 " + QByteArray::number(response.status) + ' '
                               + http::reasonPhrase(response.status)
                         : response.rawStatusLine;
    out += "\r\n";
    return out;
}

QByteArray serialize(const ScriptedResponse &response)
{
    QByteArray out = statusLine(response);
    bool hasLength = false;
    for (const auto &[name, value] : response.headers) {
        // A scripted Content-Length is sent as it stands, even when it differs from the body's
        // size; without one the real size is added.
        hasLength = hasLength || name.compare("content-length", Qt::CaseInsensitive) == 0;
        out += name + ": " + value + "\r\n";
    }
    if (!hasLength)
        out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "\r\n";
    out += response.body;
    return out;
}

void writeInChunks(const QPointer<QTcpSocket> &socket, QByteArray data, int chunkSize)
{
    if (!socket || data.isEmpty())
        return;
    socket->write(data.left(chunkSize));
    socket->flush();
    // Ten bytes with a chunk size of 4 leave as 4, 4 and 2, then the empty rest ends the chain.
    // With the socket as the timer's context, deleting it cancels the next step.
    QTimer::singleShot(1, socket, [socket, rest = data.mid(chunkSize), chunkSize]() {
        writeInChunks(socket, rest, chunkSize);
    });
}

/// The head of an answer whose body follows in pieces, with the framing's headers.
QByteArray pieceHead(const ScriptedResponse &response)
{
    QByteArray out = statusLine(response);
    for (const auto &[name, value] : response.headers)
        out += name + ": " + value + "\r\n";
    switch (response.framing) {
    case BodyFraming::contentLength: {
        qsizetype total = 0;
        for (const QByteArray &piece : response.bodyPieces)
            total += piece.size();
        out += "Content-Length: " + QByteArray::number(total) + "\r\n";
        break;
    }
    case BodyFraming::chunked:
        out += "Transfer-Encoding: chunked\r\n";
        break;
    case BodyFraming::closeDelimited:
        out += "Connection: close\r\n";
        break;
    }
    out += "\r\n";
    return out;
}

QByteArray framedPiece(BodyFraming framing, const QByteArray &piece)
{
    if (framing != BodyFraming::chunked)
        return piece;
    // Chunk sizes are hexadecimal: a 26-byte piece is announced as 1a. An empty piece would read
    // as the closing chunk, so chunked pieces need at least one byte.
    return QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
}

void writePieces(const QPointer<QTcpSocket> &socket,
                 std::shared_ptr<const ScriptedResponse> response,
                 std::size_t next,
                 std::shared_ptr<int> sent)
{
    if (!socket)
        return;
    if (next == response->bodyPieces.size()) {
        // Returns before the end mark and leaves the connection open, so a client reading a
        // chunked or close-delimited body keeps waiting. With Content-Length the body is already
        // complete here.
        if (response->stallAfterPieces)
            return;
        if (response->framing == BodyFraming::chunked)
            socket->write("0\r\n\r\n");
        socket->flush();
        // Closing is what ends this kind of body; disconnectFromHost first lets pending bytes go
        // out, which abort would drop.
        if (response->framing == BodyFraming::closeDelimited)
            socket->disconnectFromHost();
        return;
    }
    socket->write(framedPiece(response->framing, response->bodyPieces[next]));
    socket->flush();
    // Counts pieces handed to the socket, which says nothing of whether the client has read them.
    ++*sent;
    QTimer::singleShot(response->pieceInterval, socket, [socket, response, next, sent]() {
        writePieces(socket, response, next + 1, sent);
    });
}
} // namespace

QString RecordedRequest::path() const
{
    const qsizetype query = target.indexOf('?');
    // The query is cut off and percent escapes stay as sent: "/a%20b?x=1" gives "/a%20b".
    return QString::fromUtf8(query < 0 ? target : target.left(query));
}

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    // The first match wins when a header is repeated. A missing header and an empty one both give
    // an empty value; hasHeader tells them apart.
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    return std::any_of(headers.begin(), headers.end(), [&name](const auto &item) {
        return item.first.compare(name, Qt::CaseInsensitive) == 0;
    });
}

std::vector<QByteArray> ScriptedResponse::piecesOf(const QByteArray &bytes, int size)
{
    std::vector<QByteArray> pieces;
    // The size must be positive, or the loop would not advance. Empty input gives no pieces, and
    // such a response is then sent by its plain body.
    for (qsizetype at = 0; at < bytes.size(); at += size)
        pieces.push_back(bytes.mid(at, size));
    return pieces;
}

namespace {

ScriptedResponse typedResponse(int status, const QByteArray &contentType, const QByteArray &body)
{
    ScriptedResponse response;
    response.status = status;
    response.headers = {{"Content-Type", contentType}};
    response.body = body;
    return response;
}

} // namespace

ScriptedResponse ScriptedResponse::json(int status, const QByteArray &body)
{
    return typedResponse(status, "application/json; charset=utf-8", body);
}

ScriptedResponse ScriptedResponse::text(int status, const QByteArray &body)
{
    return typedResponse(status, "text/plain; charset=utf-8", body);
}

// The buffer keeps the bytes of a request that is not complete yet from one read to the next. The
// socket belongs to the QTcpServer as its child.
struct FakeHttpServer::Connection
{
    QTcpSocket *socket = nullptr;
    QByteArray buffer;
};

FakeHttpServer::FakeHttpServer()
    : m_server(std::make_unique<QTcpServer>())
{
    // Port 0 lets the system pick a free port, so servers running side by side do not collide.
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server.get(), &QTcpServer::newConnection, this, &FakeHttpServer::onNewConnection);
}

FakeHttpServer::~FakeHttpServer()
{
    closeConnections();
}

QUrl FakeHttpServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port()));
}

quint16 FakeHttpServer::port() const
{
    return m_server->serverPort();
}

std::vector<RecordedRequest> FakeHttpServer::requestsTo(const QString &path) const
{
    std::vector<RecordedRequest> matching;
    for (const auto &request : m_requests) {
        if (request.path() == path)
            matching.push_back(request);
    }
    return matching;
}

bool FakeHttpServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout)
{
    // Sleeps between events; the ticker bounds each sleep so the timeout is still noticed.
    QTimer ticker;
    ticker.start(std::chrono::milliseconds(20));
    QElapsedTimer elapsed;
    elapsed.start();
    // Requests recorded before the call count too, so it may return at once without running the
    // event loop.
    while (m_requests.size() < count) {
        if (elapsed.elapsed() > timeout.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void FakeHttpServer::closeConnections()
{
    for (auto &connection : m_connections) {
        connection->socket->abort();
        // Deleted later rather than here, as the call may come from within one of the socket's own
        // signals.
        connection->socket->deleteLater();
    }
    m_connections.clear();
}

void FakeHttpServer::onNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is drained.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        auto connection = std::make_unique<Connection>();
        connection->socket = socket;
        // The connection lives on the heap, so this pointer stays valid when the vector grows.
        Connection *raw = connection.get();
        m_connections.push_back(std::move(connection));
        connect(socket, &QTcpSocket::readyRead, this, [this, raw]() { onReadyRead(raw); });
    }
}

void FakeHttpServer::onReadyRead(Connection *connection)
{
    connection->buffer += connection->socket->readAll();
    // One read may bring part of a request or several at once; the loop answers the complete ones
    // and leaves the rest buffered.
    for (;;) {
        const qsizetype headEnd = connection->buffer.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            if (connection->buffer.size() > maxHeadBytes)
                connection->socket->abort();
            return;
        }
        const QList<QByteArray> lines = connection->buffer.left(headEnd).split('\n');
        RecordedRequest request;
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        // A request without Content-Length is taken to have no body.
        qsizetype contentLength = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon < 0)
                continue;
            QByteArray name = lines[i].left(colon).trimmed();
            QByteArray value = lines[i].mid(colon + 1).trimmed();
            if (name.compare("content-length", Qt::CaseInsensitive) == 0)
                contentLength = value.toLongLong();
            request.headers.emplace_back(std::move(name), std::move(value));
        }
        // The 4 is the blank line's "\r\n\r\n": a head of 60 bytes and a body of 10 need 74. Until
        // they are there, the head stays buffered and is parsed again on the next read.
        const qsizetype total = headEnd + 4 + contentLength;
        if (connection->buffer.size() < total)
            return;
        request.body = connection->buffer.mid(headEnd + 4, contentLength);
        connection->buffer.remove(0, total);
        // Recorded before it is answered, so a request left hanging or dropped still shows up in
        // the record.
        m_requests.push_back(request);
        answer(connection, request);
    }
}

ScriptedResponse FakeHttpServer::responseFor(const RecordedRequest &request)
{
    // Responses queued for the path go first, then the general queue, then the handler. Queued
    // ones are used up, so an emptied path queue falls through to the next source.
    if (const auto forPath = m_pathQueues.find(request.path());
        forPath != m_pathQueues.end() && !forPath->second.empty()) {
        ScriptedResponse next = std::move(forPath->second.front());
        forPath->second.pop_front();
        return next;
    }
    if (!m_queue.empty()) {
        ScriptedResponse next = std::move(m_queue.front());
        m_queue.pop_front();
        return next;
    }
    if (m_handler)
        return m_handler(request);
    return ScriptedResponse::text(404, "not scripted");
}

void FakeHttpServer::answer(Connection *connection, const RecordedRequest &request)
{
    const ScriptedResponse response = responseFor(request);
    if (response.hang)
        return;
    QPointer<QTcpSocket> socket(connection->socket);
    // Captures copies, the piece counter by shared pointer, because a delayed send runs after this
    // method has returned.
    auto send = [socket, response, sent = m_bodyPiecesSent]() {
        if (!socket)
            return;
        if (response.dropConnection) {
            socket->abort();
            return;
        }
        // Body pieces take precedence: when there are some, the plain body and chunkSize are
        // ignored.
        if (!response.bodyPieces.empty()) {
            socket->write(pieceHead(response));
            socket->flush();
            writePieces(socket, std::make_shared<const ScriptedResponse>(response), 0, sent);
            return;
        }
        const QByteArray data = serialize(response);
        if (response.chunkSize > 0) {
            writeInChunks(socket, data, response.chunkSize);
            return;
        }
        socket->write(data);
        socket->flush();
    };
    if (response.delay.count() > 0) {
        QTimer::singleShot(response.delay, socket, send);
        return;
    }
    send();
}

} // namespace tavrolo::testing
