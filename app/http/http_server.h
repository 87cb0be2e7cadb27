#pragma once

#include "http/http_server_types.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QTcpServer;

namespace tavrolo::http {

class HttpServerConnection;

/// Answers one request; thrown errors become the server's own plain 500 answer.
using HttpRequestHandler = std::function<QCoro::Task<HttpServerResponse>(HttpServerRequest)>;
/// The server's own refusals (a limit, a malformed request, too many connections) as answers.
using HttpRefusalWriter = std::function<HttpServerResponse(int status, const QString &message)>;

/// A small HTTP/1.1 server over QTcpServer: keep-alive connections answered one request at a
/// time in order, Content-Length bodies only, every read and every wait bounded by
/// HttpServerLimits. Refused requests are answered and their connection closed.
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
    friend class HttpServerConnection;
    void acceptPending();

    HttpRequestHandler m_handler;
    HttpRefusalWriter m_refusals;
    HttpServerLimits m_limits;
    QTcpServer *m_server = nullptr;
    bool m_closing = false;
};

} // namespace tavrolo::http
