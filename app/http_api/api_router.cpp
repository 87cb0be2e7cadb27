/*
 * Dispatches a request by scanning a fixed table from top to bottom for its method and path. match
 * tells whether a route fits and yields its parameter, an empty text for routes without one.
 * routeApiRequest awaits the first handler that fits, and answers with endpointNotFound when none
 * does.
 */
#include "http_api/api_router.h"

#include "http_api/query_service.h"
#include "http_api/read_routes.h"
#include "http_api/training_routes.h"

#include <array>

namespace tavrolo::http_api {

namespace {

using RouteHandler = QCoro::Task<http::HttpServerResponse> (*)(ApiContextPtr, ApiRequest, QString);

struct Route
{
    const char *method;
    /// A path; one ending in "/<>" takes the last segment as its parameter.
    const char *path;
    RouteHandler handler;
};

// Keep the count equal to the entries: a larger one leaves trailing routes with null texts and a
// null handler.
constexpr std::array<Route, 9> routes{{
    {"GET", "/api/v1/query", &handleQuery},
    {"GET", "/api/v1/metrics/<>", &handleMetrics},
    {"GET", "/api/v1/sport-types", &handleSportTypes},
    {"POST", "/api/v1/training/templates", &handleCreateTemplate},
    {"GET", "/api/v1/training/templates", &handleListTemplates},
    {"POST", "/api/v1/training/sessions/schedule", &handleScheduleSession},
    {"GET", "/api/v1/training/sessions", &handleListSessions},
    {"GET", "/health", &handleHealth},
    {"GET", "/", &handleIndex},
}};

std::optional<QString> match(const Route &route, const QString &path)
{
    const QLatin1String pattern(route.path);
    if (!pattern.endsWith(QLatin1String("/<>")))
        return path == pattern ? std::optional<QString>(QString()) : std::nullopt;
    // Drops "<>" but keeps the slash, so "/api/v1/metrics" does not match while
    // "/api/v1/metrics/abc" yields "abc".
    const QLatin1String prefix = pattern.chopped(2);
    if (!path.startsWith(prefix))
        return std::nullopt;
    // Empty for "/api/v1/metrics/", which still matches and passes the handler an empty parameter.
    const QString segment = path.mid(prefix.size());
    if (segment.contains(QLatin1Char('/')))
        return std::nullopt;
    return segment;
}

} // namespace

QCoro::Task<http::HttpServerResponse> routeApiRequest(ApiContextPtr context, ApiRequest request)
{
    const QByteArray method = request.method() == "HEAD" ? QByteArray("GET") : request.method();
    const QString path = request.path();
    for (const Route &route : routes) {
        if (method != route.method)
            continue;
        if (std::optional<QString> parameter = match(route, path))
            co_return co_await route.handler(
                std::move(context), std::move(request), std::move(*parameter));
    }
    co_return endpointNotFound();
}

} // namespace tavrolo::http_api
