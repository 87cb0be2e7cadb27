/*
 * Answers the small read-only routes: an integration's metric variables, the sport types, a health
 * check and an index of the API. The metrics route filters the metric catalogue, the sport types
 * come from an agent tool, and health, index and the 404 answer are built from fixed text. The
 * handlers share one coroutine signature and keep no state between calls.
 */
#include "http_api/read_routes.h"

#include "core/metric_query/queryable_metric_catalogue.h"
#include "features/agent/tools/list_sport_types_tool.h"
#include "http_api/api_error.h"
#include "runtime/tasks.h"

#include <nlohmann/json.hpp>

#include <array>

namespace tavrolo::http_api {

namespace {

// Lower case, because handleMetrics lowers the client's text before comparing.
constexpr std::array<const char *, 5> knownIntegrations{
    "oura", "polar", "garmin", "intervals", "apple_health"};

// ordered_json keeps the keys in the order written here. The templates path appears twice because
// creating is a POST and listing a GET.
QByteArray indexDocument()
{
    nlohmann::ordered_json document = {
        {"name", "Tavrolo HTTP API"},
        {"version", "2025.8.0"},
        {"status", "running"},
        {"endpoints",
         {{"query", "/api/v1/query"},
          {"metrics", "/api/v1/metrics/{integration}"},
          {"sport_types", "/api/v1/sport-types"},
          {"create_template", "/api/v1/training/templates"},
          {"list_templates", "/api/v1/training/templates"},
          {"schedule_session", "/api/v1/training/sessions/schedule"},
          {"list_sessions", "/api/v1/training/sessions"}}},
        {"documentation",
         "GET /api/v1/query with query parameters: variables, start, end, and optional "
         "filters/rollup. GET /api/v1/metrics/{integration} to list available metrics for "
         "integration (oura, polar, garmin). GET /api/v1/sport-types to list sport types grouped "
         "by integration. POST /api/v1/training/templates to create training templates. GET "
         "/api/v1/training/templates to list templates. POST /api/v1/training/sessions/schedule "
         "to schedule sessions. GET /api/v1/training/sessions to list sessions."}};
    return QByteArray::fromStdString(document.dump(2)) + "\n      ";
}

} // namespace

// An empty name is a 400, an unknown one a 404. "Garmin" is lowered to "garmin", which serves both
// the check and the catalogue lookup, while the refusal repeats the client's spelling. A known
// integration for which the catalogue has no metric answers [].
QCoro::Task<http::HttpServerResponse> handleMetrics(ApiContextPtr, ApiRequest, QString integration)
{
    if (integration.isEmpty())
        throw ApiException(
            ApiError::badRequest(QStringLiteral("Integration parameter is required")));
    const QString lower = integration.toLower();
    if (std::ranges::none_of(knownIntegrations,
                             [&lower](const char *known) { return lower == QLatin1String(known); }))
        throw ApiException(
            ApiError::notFound(QStringLiteral("Unknown integration: ") + integration));
    nlohmann::ordered_json variables = nlohmann::ordered_json::array();
    for (const auto &metric : metric_query::kQueryableMetrics().entries()) {
        if (metric.supportedIntegrations.contains(lower))
            variables.push_back(metric.variable.toStdString());
    }
    co_return jsonResponse(200, QByteArray::fromStdString(variables.dump()));
}

// The tool gets an empty object as its arguments. Whatever it throws, an ApiException included,
// becomes this route's 500 with the error's text.
QCoro::Task<http::HttpServerResponse> handleSportTypes(ApiContextPtr context, ApiRequest, QString)
{
    std::exception_ptr failure;
    try {
        const agent_tools::ToolMap types = co_await agent_tools::listSportTypesTool(
            *context->registry, agent_tools::ToolMap::object());
        co_return jsonResponse(200, QByteArray::fromStdString(types.dump()));
    } catch (...) {
        failure = std::current_exception();
    }
    throw ApiException(ApiError::internalServerError(
        QStringLiteral("Failed to retrieve sport types"), runtime::errorMessage(failure)));
}

// Asks no service: the answer tells that HTTP requests are being handled and nothing about the
// database.
QCoro::Task<http::HttpServerResponse> handleHealth(ApiContextPtr, ApiRequest, QString)
{
    co_return jsonResponse(200, R"({"status": "ok"})");
}

QCoro::Task<http::HttpServerResponse> handleIndex(ApiContextPtr, ApiRequest, QString)
{
    co_return jsonResponse(200, indexDocument());
}

http::HttpServerResponse endpointNotFound()
{
    return jsonResponse(404, R"({"error": "Endpoint not found"})");
}

} // namespace tavrolo::http_api
