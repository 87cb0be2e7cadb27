#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace tavrolo::testing {

using HeaderList = std::vector<std::pair<QByteArray, QByteArray>>;

/// One request as the fake server received it.
struct RecordedRequest
{
    QByteArray method;
    /// The request target as sent: path and query.
    QByteArray target;
    HeaderList headers;
    QByteArray body;

    /// The path without the query.
    [[nodiscard]] QString path() const;
    /// The first value of a header (case-insensitive name); empty when missing.
    [[nodiscard]] QByteArray header(const QByteArray &name) const;
    [[nodiscard]] bool hasHeader(const QByteArray &name) const;
};

/// How a body sent in pieces tells where it ends.
enum class BodyFraming {
    /// A Content-Length header of the pieces' total.
    contentLength,
    /// Transfer-Encoding: chunked, one chunk per piece.
    chunked,
    /// Neither: the server closes the connection after the last piece.
    closeDelimited,
};

/// What the server answers to one request.
struct ScriptedResponse
{
    int status = 200;
    /// Replaces the whole status line ("HTTP/1.1 299 Odd") when set.
    QByteArray rawStatusLine;
    HeaderList headers;
    QByteArray body;
    /// Waits this long (real time) before answering.
    std::chrono::milliseconds delay{0};
    /// Closes the connection instead of answering.
    bool dropConnection = false;
    /// Never answers; the connection stays open.
    bool hang = false;
    /// Sends the answer in pieces of this many bytes, one per event-loop turn (0: at once).
    int chunkSize = 0;
    /// When given, the head goes out at once and the body follows in these pieces (in place
    /// of body), pieceInterval apart in real time, framed as framing says.
    std::vector<QByteArray> bodyPieces;
    std::chrono::milliseconds pieceInterval{0};
    BodyFraming framing = BodyFraming::contentLength;
    /// The body never ends after its pieces: the connection stays open and silent.
    bool stallAfterPieces = false;

    /// The bytes cut into pieces of size bytes (the last may be shorter).
    static std::vector<QByteArray> piecesOf(const QByteArray &bytes, int size);

    static ScriptedResponse json(int status, const QByteArray &body);
    static ScriptedResponse text(int status, const QByteArray &body);
};

/// A scripted HTTP/1.1 server on 127.0.0.1 with a free port, for tests of clients of outside
/// services. Queued answers are used first, in order; then the handler; else 404.
class FakeHttpServer final : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<ScriptedResponse(const RecordedRequest &)>;

    FakeHttpServer();
    ~FakeHttpServer() override;

    /// "http://127.0.0.1:<port>"
    [[nodiscard]] QUrl baseUrl() const;
    [[nodiscard]] quint16 port() const;

    void setHandler(Handler handler) { m_handler = std::move(handler); }

    void enqueue(ScriptedResponse response) { m_queue.push_back(std::move(response)); }

    /// An answer for the next request to path (without the query), before the queue above: a
    /// request the application sends on its own meanwhile (its configuration, an update check)
    /// cannot take it.
    void enqueueFor(const QString &path, ScriptedResponse response)
    {
        m_pathQueues[path].push_back(std::move(response));
    }

    [[nodiscard]] const std::vector<RecordedRequest> &requests() const { return m_requests; }

    /// The recorded requests whose path equals path.
    [[nodiscard]] std::vector<RecordedRequest> requestsTo(const QString &path) const;

    /// Runs the event loop until count requests arrived; false on timeout.
    bool waitForRequests(std::size_t count,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10));

    /// Closes every open connection (answers still pending are dropped).
    void closeConnections();

    /// How many body pieces (ScriptedResponse::bodyPieces) have gone out so far.
    [[nodiscard]] int bodyPiecesSent() const { return *m_bodyPiecesSent; }

private:
    struct Connection;

    void onNewConnection();
    void onReadyRead(Connection *connection);
    void answer(Connection *connection, const RecordedRequest &request);
    ScriptedResponse responseFor(const RecordedRequest &request);

    std::unique_ptr<QTcpServer> m_server;
    std::vector<std::unique_ptr<Connection>> m_connections;
    std::deque<ScriptedResponse> m_queue;
    std::map<QString, std::deque<ScriptedResponse>> m_pathQueues;
    Handler m_handler;
    std::vector<RecordedRequest> m_requests;
    std::shared_ptr<int> m_bodyPiecesSent = std::make_shared<int>(0);
};

} // namespace tavrolo::testing
