/*
 * Builds a route path by sending the waypoints to the OpenRouteService directions endpoint and
 * reading its GeoJSON answer. buildPath checks waypoints, settings and address in that order and
 * returns a finished outcome when one of them rules out a request; otherwise requestDirections
 * does the network part. Too few waypoints or missing configuration lead to a manual path with a
 * warning, while an unsuitable address or a failed request is an error.
 */
#include "features/routes/open_route_service_route_path_builder.h"

#include "features/routes/route_geojson.h"
#include "http/http_client.h"
#include "http/secret_transport.h"

#include <array>
#include <chrono>
#include <utility>

namespace tavrolo::routes {
namespace {

constexpr std::chrono::seconds routingTimeout{30};

// Keys must be lower case, because profileForSportType lower-cases its input before comparing.
// Several sports share a profile; running, for example, is routed as walking.
constexpr std::array<std::pair<const char *, const char *>, 8> profileOfSport{{
    {"hiking", "foot-hiking"},
    {"walking", "foot-walking"},
    {"walk", "foot-walking"},
    {"running", "foot-walking"},
    {"run", "foot-walking"},
    {"cycling", "cycling-regular"},
    {"bike", "cycling-regular"},
    {"biking", "cycling-regular"},
}};

http::HttpClientOptions clientOptions(const QString &baseUrl, std::shared_ptr<runtime::Clock> clock)
{
    http::HttpClientOptions options;
    // Strict mode turns a malformed address into an invalid URL instead of letting QUrl repair it
    // into a different one.
    options.baseUrl = QUrl(baseUrl, QUrl::StrictMode);
    options.connectTimeout = routingTimeout;
    options.sendTimeout = routingTimeout;
    options.receiveTimeout = routingTimeout;
    options.clock = std::move(clock);
    return options;
}

/// The answer as JSON also when the server did not label it so.
nlohmann::ordered_json answerJson(const http::HttpResponse &response)
{
    // An object or array means the client has already parsed the body. Anything else, such as a
    // plain string, is parsed again from the raw bytes.
    if (response.data.is_object() || response.data.is_array())
        return response.data;
    return http::bodyAsJson(response.rawBody);
}

/// Owns the client and every value it needs; the builder may be gone when it resumes.
QCoro::Task<RoutePathBuildOutcome> requestDirections(std::shared_ptr<http::HttpClient> client,
                                                     QByteArray apiKey,
                                                     QString profile,
                                                     nlohmann::ordered_json body)
{
    http::HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/v2/directions/") + profile + QStringLiteral("/geojson");
    request.headers.set("Authorization", apiKey);
    request.headers.set("Content-Type", "application/json");
    request.body = std::move(body);
    const http::HttpResult answer = co_await client->send(std::move(request));
    if (!answer) {
        // A status is present when the server did answer; without one the error's own message is
        // the only explanation left.
        const auto status = answer.error().statusCode();
        co_return common::Failure{RoutePathBuildError{
            status ? QStringLiteral("OpenRouteService answered with status %1").arg(*status)
                   : QStringLiteral("OpenRouteService request failed: %1")
                         .arg(answer.error().message)}};
    }
    co_return parseGeoJsonResponse(answerJson(answer.value()));
}

} // namespace

// The client is built from m_settings, not from the parameter, which has been moved from by then.
// This relies on m_settings being declared before m_client in the class.
OpenRouteServiceRoutePathBuilder::OpenRouteServiceRoutePathBuilder(
    OpenRouteServiceSettings settings, std::shared_ptr<runtime::Clock> clock)
    : m_settings(std::move(settings))
    , m_client(std::make_shared<http::HttpClient>(
          clientOptions(m_settings.normalizedBaseUrl(), std::move(clock))))
{}

std::optional<QString>
OpenRouteServiceRoutePathBuilder::profileForSportType(const QString &sportType)
{
    const QString key = sportType.trimmed().toLower();
    for (const auto &[sport, profile] : profileOfSport) {
        if (key == QLatin1String(sport))
            return QString::fromLatin1(profile);
    }
    return std::nullopt;
}

QCoro::Task<RoutePathBuildOutcome>
OpenRouteServiceRoutePathBuilder::buildPath(QString sportType,
                                            std::vector<RoutePointInput> waypoints)
{
    // Comes before the settings check, so a single waypoint gives the warning about too few points
    // even when routing is switched off.
    if (waypoints.size() < 2)
        return completedPath(
            manualPath(std::move(waypoints), QString::fromLatin1(tooFewWaypointsWarning)));
    // A key of nothing but spaces becomes empty here and counts as not configured.
    const QString apiKey = m_settings.apiKey.trimmed();
    const auto profile = profileForSportType(sportType);
    if (!m_settings.enabled || apiKey.isEmpty() || !profile)
        return completedPath(
            manualPath(std::move(waypoints), QString::fromLatin1(routingNotConfiguredWarning)));
    // Tests the address the client itself will use, and must stay ahead of the request, which
    // carries the key in a header.
    if (!http::maySendSecretTo(m_client->options().baseUrl))
        return completedPath(common::Failure{
            RoutePathBuildError{QStringLiteral("The OpenRouteService address must use https")}});
    // The service expects longitude before latitude, the reverse of the order in RoutePointInput.
    // The waypoints are still intact here, since the moves above happen only in branches that
    // return.
    nlohmann::ordered_json body = {{"coordinates", longitudeLatitudeList(waypoints)},
                                   {"elevation", true}};
    // The task is handed on without being awaited, so this method is no coroutine and nothing
    // touches the builder after it returns.
    return requestDirections(m_client, apiKey.toUtf8(), *profile, std::move(body));
}

} // namespace tavrolo::routes
