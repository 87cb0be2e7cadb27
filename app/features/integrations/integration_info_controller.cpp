/*
 * Keeps the state of an integration's page and runs its actions against services looked up in the
 * registry when they are needed. The constructor sets the manual sync range; onInit starts a
 * connection check that fills isConnected, and a disconnect the backend accepts clears it again.
 * The actions are coroutines, so a controller can be destroyed while one waits; code that writes
 * to the controller after a wait goes through a QPointer taken before it.
 */
#include "features/integrations/integration_info_controller.h"

#include "authentication/auth_notifier.h"
#include "common/navigation_context.h"
#include "http/http_client.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <algorithm>
#include <stdexcept>

namespace tavrolo::integrations {

namespace {
// The LL suffix makes the whole product 64-bit: it comes to 31,536,000,000,000, far beyond a
// 32-bit int.
constexpr std::int64_t yearMicroseconds = 365LL * 86400 * 1'000'000;

common::DateTime clockNow()
{
    return common::DateTime::now();
}

// Goes back exactly 365 days, not one calendar year: from 1 March 2024 it reaches 2 March 2023,
// because 29 February lies between. The start keeps the UTC or local kind of the end.
SyncRange yearBefore(const common::DateTime &now)
{
    return {common::DateTime::fromMicrosecondsSinceEpoch(
                now.microsecondsSinceEpoch() - yearMicroseconds, now.isUtc()),
            now};
}

bool hasShownWindow(runtime::ServiceRegistry &registry)
{
    const auto context = registry.tryFind<common::NavigationContext>();
    return context && context->isMounted();
}

/// An answer of the backend: a response, or a refused status below 500, which the shared client
/// reports as an error but is an answer all the same.
std::optional<int> answeredStatus(const http::HttpResult &result)
{
    if (result)
        return result.value().statusCode;
    const std::optional<int> status = result.error().statusCode();
    // A 404 is returned as 404, while a 503, or an error that carries no status, gives nullopt and
    // is treated as a failed request.
    if (status && *status < 500)
        return status;
    return std::nullopt;
}
} // namespace

IntegrationInfoController::IntegrationInfoController(runtime::ServiceRegistry &registry)
    : IntegrationInfoController(registry, Options{})
{}

IntegrationInfoController::IntegrationInfoController(runtime::ServiceRegistry &registry,
                                                     Options options)
    : m_registry(registry)
    , m_options(std::move(options))
{
    // Reads m_options through now(), so the options must be set by then. integration() is still
    // pure virtual at this point and must not be called from here.
    manualSyncRange.set(yearBefore(now()));
}

IntegrationInfoController::~IntegrationInfoController() = default;

common::DateTime IntegrationInfoController::now() const
{
    return m_options.now ? m_options.now() : clockNow();
}

void IntegrationInfoController::onInit()
{
    runtime::fireAndForget(checkWebIntegrationStatus(), QStringLiteral("Integration status"));
}

QCoro::Task<void> IntegrationInfoController::checkWebIntegrationStatus(bool shown)
{
    runtime::ServiceRegistry *registry = &m_registry;
    if (!shown && !hasShownWindow(*registry))
        co_return;
    // Held across the wait: a soft restart may replace the registered one.
    const auto auth = registry->tryFind<authentication::AuthNotifier>();
    if (!auth)
        co_return;
    // The key is copied before the wait so that the comparison below does not have to ask a
    // controller that may be gone by then.
    const QString key = integration().name;
    const QPointer self(this);
    const auto connected = co_await auth->getActiveIntegrations();
    if (!self)
        co_return;
    // An empty list sets false, so a connection that has ended on the backend is cleared here as
    // well.
    self->isConnected.set(
        std::ranges::any_of(connected, [&](const authentication::IntegrationWithMethod &each) {
            return each.name == key;
        }));
}

// Uses its members only before the wait, so it needs no QPointer. An exception from the sync entry
// is not caught here and reaches whoever awaits this task.
QCoro::Task<void> IntegrationInfoController::startSync(SyncRange range)
{
    const auto entry = m_registry.tryFind<SyncFunction>(QString::fromLatin1(SyncFunction::tag));
    if (!entry) {
        logging::getLogger().info(QStringLiteral("No integration sync is registered"));
        co_return;
    }
    const Integration target{integration().name};
    // Made before the wait: g++ 12 destroys temporaries of a co_await expression twice.
    auto running = entry->run(target, range);
    co_await std::move(running);
}

QCoro::Task<void> IntegrationInfoController::disconnectOauth()
{
    // For Oura this gives "/api/oura/connection-status". It is built before the try block because
    // the catch block logs it too.
    const QString path =
        QStringLiteral("/api/") + integration().name + QStringLiteral("/connection-status");
    const QPointer self(this);
    try {
        const auto client = m_registry.find<http::HttpClient>();
        auto request = client->del(path);
        const http::HttpResult result = co_await std::move(request);
        const std::optional<int> status = answeredStatus(result);
        // Thrown only to reach the catch block below, so that a failed request is logged in the
        // same place as a failed client lookup.
        if (!status)
            throw std::runtime_error(result.error().message.toStdString());
        if ((*status == 200 || *status == 204) && self)
            self->isConnected.set(false);
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Error disconnecting from ") + path,
                                   runtime::errorMessage());
    }
}

FrameIntegrationInfoController::FrameIntegrationInfoController(AvailableIntegration integration,
                                                               runtime::ServiceRegistry &registry)
    : FrameIntegrationInfoController(std::move(integration), registry, Options{})
{}

// The base constructor runs before m_integration is filled, so it must do without integration().
FrameIntegrationInfoController::FrameIntegrationInfoController(AvailableIntegration integration,
                                                               runtime::ServiceRegistry &registry,
                                                               Options options)
    : IntegrationInfoController(registry, std::move(options))
    , m_integration(std::move(integration))
{}

AvailableIntegration AppleHealthIntegrationInfoController::integration() const
{
    return catalogueEntry(QStringLiteral("apple_health"))
        .value_or(
            AvailableIntegration{QStringLiteral("apple_health"), QStringLiteral("Apple Health")});
}

QCoro::Task<void> AppleHealthIntegrationInfoController::startImport()
{
    throw std::runtime_error(unavailableMessage);
    // Not reached, but it makes the function a coroutine: the exception is kept in the task and
    // comes out at the caller's co_await, not at the call itself.
    co_return;
}

QCoro::Task<void> AppleHealthIntegrationInfoController::requestPermissionsAndCheck()
{
    throw std::runtime_error(unavailableMessage);
    co_return;
}

std::shared_ptr<IntegrationInfoController>
integrationInfoControllerFor(const AvailableIntegration &integration,
                             runtime::ServiceRegistry &registry)
{
    if (auto registered = registry.tryFind<IntegrationInfoController>(integration.name))
        return registered;
    auto frame = std::make_shared<FrameIntegrationInfoController>(integration, registry);
    // Registered under the base type, the one the lookup above asks for; under the frame's own
    // type each call would make a new controller and lose the chosen range.
    registry.put<IntegrationInfoController>(frame, integration.name);
    return frame;
}

} // namespace tavrolo::integrations
