/*
 * Connects the agent configuration service to the backend's HTTP client and runs one delayed
 * background fetch of the configuration. The accessor turns each GET into a JSON value or an
 * exception. The scheduled refresh waits on a clock timer, starts the fetch as a detached task and
 * logs its outcome, so a failed fetch ends as a debug line.
 */
#include "shell/internal/agent_config_access.h"

#include "http/http_client.h"
#include "logging/log_manager.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

namespace tavrolo::shell::internal {

using agent_core::AgentConfigService;
using nlohmann::ordered_json;

namespace {

// Path and headers are taken by value so that they live in the coroutine's frame while the request
// is pending.
QCoro::Task<ordered_json>
getFromBackend(runtime::ServiceRegistry *registry, QString path, QMap<QString, QString> headers)
{
    const auto client = registry->find<http::HttpClient>();
    http::HttpRequest request;
    request.method = "GET";
    request.path = std::move(path);
    for (auto header = headers.cbegin(); header != headers.cend(); ++header)
        request.headers.set(header.key().toUtf8(), header.value().toUtf8());
    auto result = co_await client->send(std::move(request));
    if (!result)
        throw std::move(result).error();
    const http::HttpResponse &response = result.value();
    // These statuses replace the body: a 404 becomes {"__statusCode": 404}, while a 200 goes on to
    // the body below.
    if (response.statusCode == 304 || response.statusCode >= 400)
        co_return ordered_json{{"__statusCode", response.statusCode}};
    // A null body becomes an empty object, so the caller gets an object here too.
    if (response.data.is_null())
        co_return ordered_json::object();
    co_return response.data;
}

// Call it only inside a catch block: the bare throw rethrows the exception being handled to sort
// it by type, and without one the program would terminate.
QString failureText()
{
    try {
        throw;
    } catch (const http::HttpError &error) {
        return error.message;
    } catch (...) {
        return runtime::errorMessage();
    }
}

QCoro::Task<void> refreshAgentConfig(std::shared_ptr<AgentConfigService> service)
{
    try {
        const agent_core::AgentConfigFetchResult result = co_await service->fetchConfig();
        logAgentConfigLine(QStringLiteral("Background refresh: ") + agent_core::toString(result));
    } catch (...) {
        logAgentConfigLine(QStringLiteral("Background refresh failed: ") + failureText());
    }
}

} // namespace

AgentConfigService::HttpAccessor backendAgentConfigAccessor(runtime::ServiceRegistry &registry)
{
    return [registry = &registry](QString path, QMap<QString, QString> headers) {
        return getFromBackend(registry, std::move(path), std::move(headers));
    };
}

void logAgentConfigLine(const QString &line)
{
    logging::getLogger().debug(QStringLiteral("[AgentConfig] ") + line);
}

ScheduledAgentConfigRefresh::ScheduledAgentConfigRefresh(
    std::shared_ptr<runtime::Clock> clock, std::shared_ptr<AgentConfigService> service)
    : m_clock(std::move(clock))
{
    // The callback holds the service and not this object, so a fetch that has begun is not stopped
    // by onClose.
    m_timer = m_clock->startTimer(delay, [service = std::move(service)] {
        runtime::fireAndForget(refreshAgentConfig(service),
                               QStringLiteral("Agent configuration refresh"));
    });
}

ScheduledAgentConfigRefresh::~ScheduledAgentConfigRefresh()
{
    onClose();
}

void ScheduledAgentConfigRefresh::onClose()
{
    // Zero means that no timer is to be cancelled; the reset below makes the destructor's second
    // call harmless after an earlier onClose.
    if (m_timer != 0)
        m_clock->cancelTimer(m_timer);
    m_timer = 0;
}

} // namespace tavrolo::shell::internal
