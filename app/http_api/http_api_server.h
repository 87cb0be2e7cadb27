#pragma once

#include "http_api/api_request.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::settings {
struct HttpServerSettings;
}

namespace tavrolo::http {
class HttpServer;
}

namespace tavrolo::http_api {

/// What a test may set beside the port and the authentication.
struct HttpApiServerOptions
{
    /// Times wrong logins' delays and the refusal log's minutes; the process clock when null.
    std::shared_ptr<runtime::Clock> clock{};
    http::HttpServerLimits limits{};
};

/// The local HTTP API: bound to 127.0.0.1 only, its pipeline (and whether it asks for
/// credentials) fixed at each start.
class HttpApiServer final
{
public:
    /// `registry` holds the stores the routes read; the process-wide one when null.
    HttpApiServer(int port,
                  std::optional<BasicAuthConfig> auth,
                  runtime::ServiceRegistry *registry = nullptr,
                  HttpApiServerOptions options = {});
    ~HttpApiServer();

    /// Binds and starts answering; throws (after logging) when the port cannot be bound.
    void start();
    /// Stops accepting connections; requests under way are answered.
    void stop();

    [[nodiscard]] bool isRunning() const { return m_running; }

    [[nodiscard]] int port() const { return m_port; }

    /// The port actually bound (differs from port() only for port 0); 0 while stopped.
    [[nodiscard]] int boundPort() const;

    [[nodiscard]] const std::optional<BasicAuthConfig> &auth() const { return m_auth; }

    void setAuth(std::optional<BasicAuthConfig> auth) { m_auth = std::move(auth); }

private:
    int m_port;
    std::optional<BasicAuthConfig> m_auth;
    runtime::ServiceRegistry *m_registry;
    HttpApiServerOptions m_options;
    std::unique_ptr<http::HttpServer> m_server;
    std::vector<std::unique_ptr<http::HttpServer>> m_closed;
    bool m_running = false;
};

/// Sends true after every start and false after every stop of the process-wide server.
class HttpApiRunningState final : public QObject
{
    Q_OBJECT

signals:
    void runningChanged(bool running);
};

/// The authentication the settings describe: none when the user name or the password is
/// missing. Empty texts count as given.
[[nodiscard]] std::optional<BasicAuthConfig>
createAuthConfigFromSettings(const settings::HttpServerSettings &settings);

/// The process-wide server, made by the first call with its port; later calls replace its
/// authentication only when they give one.
HttpApiServer &getHttpApiServer(std::optional<BasicAuthConfig> auth, int port);
/// Starts the process-wide server unless it runs; throws when it cannot bind.
void startHttpApiServer(std::optional<BasicAuthConfig> auth, int port);
/// Starts the server the stored settings ask for. A user name without a password (or the other
/// way round) is refused with an error in the log rather than served without credentials.
void startHttpApiServerFromSettings(const settings::HttpServerSettings &settings);
void stopHttpApiServer();
[[nodiscard]] bool isHttpApiServerRunning();
[[nodiscard]] HttpApiRunningState &httpApiServerRunningStream();

} // namespace tavrolo::http_api
