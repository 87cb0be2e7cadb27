/*
 * Asks the backend for a path through the waypoints and falls back to a manual path when that
 * fails. buildPath answers by itself for fewer than two waypoints; otherwise a coroutine posts the
 * request, parses a 2xx body as GeoJSON, and turns any other outcome into the unchanged waypoints
 * plus a warning.
 */
#include "features/routes/backend_route_path_builder.h"

#include "common/json_member.h"
#include "features/routes/route_geojson.h"
#include "http/http_client.h"

namespace tavrolo::routes {
namespace {

std::optional<QString> textMember(const nlohmann::ordered_json &body, const char *name)
{
    // A member of another type counts as missing, since get<std::string>() would throw on it.
    const auto *member = common::jsonMember(body, name);
    if (!member || !member->is_string())
        return std::nullopt;
    return QString::fromStdString(member->get<std::string>());
}

// Takes its arguments by value so the coroutine frame owns them; the shared client stays alive
// even if the builder is destroyed during the request.
QCoro::Task<RoutePathBuildOutcome>
requestBackendDirections(std::shared_ptr<http::HttpClient> client,
                         nlohmann::ordered_json body,
                         std::vector<RoutePointInput> waypoints)
{
    const http::HttpResult answer =
        co_await client->post(QStringLiteral("/api/routing/directions"), std::move(body));
    // A failed result can still carry the server's response, whose body explains the failure. The
    // pointer looks into answer, which must outlive it.
    const http::HttpResponse *response =
        answer ? &answer.value() : (answer.error().response ? &*answer.error().response : nullptr);
    if (response && response->statusCode >= 200 && response->statusCode < 300)
        co_return parseGeoJsonResponse(response->data);
    // Without a response the body is a null JSON value, which ends in the general fallback text.
    const QString warning = BackendRoutePathBuilder::warningForError(
        response ? std::optional(response->statusCode) : std::nullopt,
        response ? response->data : nullptr);
    co_return manualPath(std::move(waypoints), warning);
}

} // namespace

BackendRoutePathBuilder::BackendRoutePathBuilder(std::shared_ptr<http::HttpClient> backendClient)
    : m_client(std::move(backendClient))
{}

QString BackendRoutePathBuilder::warningForError(std::optional<int> status,
                                                 const nlohmann::ordered_json &body)
{
    std::optional<QString> errorCode;
    std::optional<QString> error;
    if (body.is_object()) {
        errorCode = textMember(body, "errorCode");
        error = textMember(body, "error");
    }
    // Known codes are tested before the status, so a 422 carrying one of them gets that code's
    // text. An absent code equals none of them.
    if (errorCode == QLatin1String("routingQuotaExceeded"))
        return QStringLiteral("Daily routing limit reached. Try again tomorrow.");
    if (errorCode == QLatin1String("routingNotConfigured"))
        return QStringLiteral("Routing is currently unavailable.");
    if (errorCode == QLatin1String("unsupportedSportType"))
        return error.value_or(QStringLiteral("This sport type does not support routing."));
    if (status == 422 && error)
        return *error;
    return QString::fromLatin1(manualFallbackWarning);
}

QCoro::Task<RoutePathBuildOutcome>
BackendRoutePathBuilder::buildPath(QString sportType, std::vector<RoutePointInput> waypoints)
{
    if (waypoints.size() < 2)
        return completedPath(
            manualPath(std::move(waypoints), QString::fromLatin1(tooFewWaypointsWarning)));
    // The coordinates are taken from waypoints here, before the call below moves them away.
    nlohmann::ordered_json body = {{"sportType", sportType.toStdString()},
                                   {"coordinates", longitudeLatitudeList(waypoints)}};
    return requestBackendDirections(m_client, std::move(body), std::move(waypoints));
}

} // namespace tavrolo::routes
