/*
 * Builds a JSON request, sends it through the HTTP client found in the registry and turns a failed
 * result into an exception, so callers handle one error path.
 */
#include "features/planning/garmin/internal/backend_request.h"

#include "http/http_client.h"
#include "runtime/service_registry.h"

#include <stdexcept>

namespace tavrolo::planning::garmin_backend {

// The arguments are taken by value so that they live in the coroutine across the suspension. The
// registry is a plain pointer, read only before the co_await.
QCoro::Task<http::HttpResponse> send(runtime::ServiceRegistry *registry,
                                     QByteArray method,
                                     QString path,
                                     nlohmann::ordered_json body)
{
    const auto client = registry->find<http::HttpClient>();
    if (!client)
        throw std::runtime_error("the backend client is not registered");
    http::HttpRequest request;
    request.method = std::move(method);
    request.path = std::move(path);
    request.headers.set("Content-Type", "application/json");
    if (!body.is_null())
        request.body = std::move(body);
    const auto result = co_await client->send(std::move(request));
    if (!result)
        throw std::runtime_error(result.error().message.toStdString());
    co_return result.value();
}

QString errorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

} // namespace tavrolo::planning::garmin_backend
