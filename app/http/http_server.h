#pragma once

#include "http/http_server_types.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QThread;

namespace tavrolo::http {

class HttpServerSockets;
struct HttpServerShared;

/// Answers one request, on the thread that made the server; thrown errors become the server's own
/// plain 500 answer.
using HttpRequestHandler = std::function<QCoro::Task<HttpServerResponse>(HttpServerRequest)>;
/// The server's own refusals (a limit, a malformed request, too many connections) as answers.
/// Called on the server's socket thread: it must touch no state of another thread.
using HttpRefusalWriter = std::function<HttpServerResponse(int status, const QString &message)>;

/// A small HTTP/1.1 server over QTcpServer: keep-alive connections answered one request at a
/// time in order, Content-Length bodies only, every read and every wait bounded by
/// HttpServerLimits. Refused requests are answered and their connection closed.
///
/// The sockets live on a thread of the server's own: accepting, reading, parsing, refusing and
/// writing never take the time of the thread that made the server (the window's), which only
/// runs the handler, once a request. That thread runs at a background thread's priority
/// (runtime::runAsBackgroundThread), so a flood of connections cannot keep the window's thread
/// from a processor. Every member is called on the thread that made it.
class HttpServer final : public QObject
{
    Q_OBJECT

public:
    HttpServer(HttpRequestHandler handler,
               HttpRefusalWriter refusals,
               HttpServerLimits limits = {},
               QObject *parent = nullptr);
    ~HttpServer() override;

    /// Binds to the address and port (0 takes a free one); false with errorString() when not.
    bool listen(const QHostAddress &address, quint16 port);
    [[nodiscard]] QString errorString() const;
    [[nodiscard]] quint16 serverPort() const;
    [[nodiscard]] bool isListening() const;
    /// Stops accepting; idle connections close, requests under way are answered first.
    void close();
    [[nodiscard]] int connectionCount() const;
    /// The request bytes held for all connections, read or waiting in their sockets.
    [[nodiscard]] qint64 bufferedRequestBytes() const;

private:
    std::shared_ptr<HttpServerShared> m_shared;
    std::unique_ptr<QThread> m_thread;
    /// Lives on m_thread, which deletes it as it ends.
    HttpServerSockets *m_sockets = nullptr;
    QString m_errorString;
    quint16 m_port = 0;
    bool m_listening = false;
};

} // namespace tavrolo::http
