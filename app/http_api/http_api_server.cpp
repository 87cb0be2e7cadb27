/*
 * Runs the local HTTP API on the loopback address and keeps one process-wide instance of it. start
 * builds a fresh ApiContext, gives it to the HTTP server's request callback and binds the port;
 * stop closes that server and parks it in m_closed. The free functions work on the object held by
 * instance(), which the first getHttpApiServer call creates, and the settings entry point checks
 * the login before going there. Both start and stop announce the new state through one shared
 * HttpApiRunningState.
 */
#include "http_api/http_api_server.h"

#include "features/settings/service_settings.h"
#include "http/http_server.h"
#include "http_api/api_pipeline.h"
#include "logging/log_manager.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"

#include <QHostAddress>

#include <stdexcept>

namespace tavrolo::http_api {

namespace {

// Takes both arguments by value, so the coroutine owns them and does not depend on the lifetime of
// the callback that started it.
QCoro::Task<http::HttpServerResponse> servedBy(ApiContextPtr context,
                                               http::HttpServerRequest request)
{
    co_return co_await handleApiRequest(std::move(context), std::move(request));
}

std::unique_ptr<HttpApiServer> &instance()
{
    static std::unique_ptr<HttpApiServer> server;
    return server;
}

} // namespace

HttpApiServer::HttpApiServer(int port,
                             std::optional<BasicAuthConfig> auth,
                             runtime::ServiceRegistry *registry,
                             HttpApiServerOptions options)
    : m_port(port)
    , m_auth(std::move(auth))
    , m_registry(registry != nullptr ? registry : &runtime::ServiceRegistry::instance())
    , m_options(std::move(options))
{}

// Defined here because the header only forward-declares http::HttpServer, and unique_ptr needs the
// complete type to delete it.
HttpApiServer::~HttpApiServer() = default;

int HttpApiServer::boundPort() const
{
    return m_server ? m_server->serverPort() : 0;
}

void HttpApiServer::start()
{
    auto &log = logging::getLogger();
    if (m_running) {
        log.warning(QStringLiteral("HTTP API server is already running on port %1").arg(m_port));
        return;
    }
    std::shared_ptr<runtime::Clock> clock =
        m_options.clock ? m_options.clock : runtime::Clock::shared();
    // Built anew at each start: a login given to setAuth while running takes effect after the next
    // stop and start, and failure counts, refusal minutes and cached listings begin empty.
    auto context = std::make_shared<ApiContext>(ApiContext{m_registry,
                                                           m_port,
                                                           m_auth,
                                                           clock,
                                                           std::make_shared<LoginThrottle>(clock),
                                                           std::make_shared<RefusalLog>(clock),
                                                           std::make_shared<ListingCache>()});
    auto server = std::make_unique<http::HttpServer>(
        [context](http::HttpServerRequest request) {
            return servedBy(context, std::move(request));
        },
        &refusalResponse,
        m_options.limits);
    // The range is checked before the cast, since 65536 would wrap to 0 as a quint16 and bind a
    // port chosen by the system.
    if (m_port < 0 || m_port > 65535
        || !server->listen(QHostAddress::LocalHost, static_cast<quint16>(m_port))) {
        const QString why = server->errorString();
        log.error(QStringLiteral("Failed to start HTTP API server on port %1").arg(m_port), why);
        throw std::runtime_error(why.toStdString());
    }
    // For port 0 the real number is known only after binding. The callback holds the same context
    // object, so requests see the value written here.
    context->port = server->serverPort();
    // Stored only once listening has succeeded: a throw above leaves the object stopped, and start
    // can be called again.
    m_server = std::move(server);
    m_running = true;
    log.info(QStringLiteral("HTTP API server started on http://localhost:%1").arg(context->port));
    if (!m_auth)
        log.warning(QStringLiteral(
            "HTTP API server runs without authentication: requests from web pages are refused"));
    // Emitted after the state is set, so a directly connected slot that asks isRunning gets true.
    emit httpApiServerRunningStream().runningChanged(true);
}

void HttpApiServer::stop()
{
    if (!m_running || !m_server) {
        logging::getLogger().warning(QStringLiteral("HTTP API server is not running"));
        return;
    }
    m_server->close();
    // Requests under way are still answered: the closed server lives until its last one is.
    std::erase_if(m_closed, [](const auto &closed) { return closed->connectionCount() == 0; });
    // Added after the sweep, so even a server with no connections left stays alive until a later
    // stop or the destructor.
    m_closed.push_back(std::move(m_server));
    m_running = false;
    emit httpApiServerRunningStream().runningChanged(false);
    logging::getLogger().info(QStringLiteral("HTTP API server stopped"));
}

std::optional<BasicAuthConfig>
createAuthConfigFromSettings(const settings::HttpServerSettings &settings)
{
    if (!settings.username || !settings.password)
        return std::nullopt;
    return BasicAuthConfig{true, *settings.username, *settings.password};
}

HttpApiServer &getHttpApiServer(std::optional<BasicAuthConfig> auth, int port)
{
    std::unique_ptr<HttpApiServer> &server = instance();
    if (!server)
        server = std::make_unique<HttpApiServer>(port, std::move(auth));
    else if (auth)
        server->setAuth(std::move(auth));
    return *server;
}

void startHttpApiServer(std::optional<BasicAuthConfig> auth, int port)
{
    // The login is stored even if the server already runs; it then waits for the next start.
    HttpApiServer &server = getHttpApiServer(std::move(auth), port);
    if (!server.isRunning())
        server.start();
}

void startHttpApiServerFromSettings(const settings::HttpServerSettings &settings)
{
    if (!settings.enabled) {
        logging::getLogger().info(QStringLiteral("HTTP API server is disabled in settings"));
        return;
    }
    // A user name with an empty or absent password makes these two differ and is refused, and so
    // are two texts that are both given but empty. With both absent the server starts without
    // authentication.
    const bool hasUser = settings.username && !settings.username->isEmpty();
    const bool hasPassword = settings.password && !settings.password->isEmpty();
    // Half a login (a user name whose password the secure store lost) must not open the API.
    if (hasUser != hasPassword || (settings.username && settings.password && !hasUser)) {
        logging::getLogger().error(QStringLiteral("HTTP API server not started: its authentication "
                                                  "needs both a user name and a password"));
        return;
    }
    startHttpApiServer(createAuthConfigFromSettings(settings), settings.port);
}

void stopHttpApiServer()
{
    // Asks instance() directly, because getHttpApiServer would create a server merely to find it
    // stopped.
    if (instance() && instance()->isRunning())
        instance()->stop();
}

bool isHttpApiServerRunning()
{
    return instance() && instance()->isRunning();
}

HttpApiRunningState &httpApiServerRunningStream()
{
    // Never deleted, so it stays valid for code that still emits or disconnects while static
    // objects are being destroyed.
    static HttpApiRunningState *state = new HttpApiRunningState;
    return *state;
}

} // namespace tavrolo::http_api
