#include "features/integrations/integrations_page_controller.h"

#include "authentication/auth_notifier.h"
#include "common/navigation_context.h"
#include "features/integrations/integration_connections.h"
#include "runtime/tasks.h"

#include <QPointer>
#include <QTimer>

namespace tavrolo::integrations {

namespace {
/// The registered checks (a test may give its own), else the frame's.
QCoro::Task<bool> checkOne(QString key, runtime::ServiceRegistry *registry)
{
    if (const auto checks = registry->tryFind<IntegrationConnections>()) {
        auto check = checks->isIntegrationActive({key});
        co_return co_await std::move(check);
    }
    auto check = isIntegrationActive({key}, registry);
    co_return co_await std::move(check);
}
} // namespace

IntegrationsPageController::IntegrationsPageController(runtime::ServiceRegistry &registry)
    : m_registry(&registry)
{}

IntegrationsPageController::~IntegrationsPageController() = default;

void IntegrationsPageController::onInit()
{
    QTimer::singleShot(0, this, [this] {
        const QPointer self(this);
        auto load = [self]() -> QCoro::Task<void> {
            if (!self)
                co_return;
            auto refresh = self->refreshConnectedIntegrations();
            co_await std::move(refresh);
            if (!self)
                co_return;
            auto statuses = self->loadIntegrationStatuses();
            co_await std::move(statuses);
        };
        runtime::fireAndForget(load(), QStringLiteral("Integration statuses"));
    });
}

QCoro::Task<void> IntegrationsPageController::refreshConnectedIntegrations()
{
    runtime::ServiceRegistry *registry = m_registry;
    const auto context = registry->tryFind<common::NavigationContext>();
    if (!context || !context->isMounted())
        co_return;
    const auto auth = registry->tryFind<authentication::AuthNotifier>();
    if (!auth)
        co_return;
    const QPointer self(this);
    auto connected = co_await auth->getActiveIntegrations();
    if (self)
        self->activeIntegrations.set(std::move(connected));
}

QCoro::Task<void> IntegrationsPageController::loadIntegrationStatuses()
{
    runtime::ServiceRegistry *registry = m_registry;
    const QPointer self(this);
    std::vector<QString> keys;
    for (const AvailableIntegration &integration : getAvailableIntegrations()) {
        if (integration.name != QLatin1String("tavrolo"))
            keys.push_back(integration.name);
    }
    // All started before the first is awaited; joined before the one assignment.
    std::vector<QCoro::Task<bool>> checks;
    for (const QString &key : keys)
        checks.push_back(checkOne(key, registry));
    std::map<QString, bool> statuses;
    for (std::size_t i = 0; i < keys.size(); ++i)
        statuses[keys[i]] = co_await std::move(checks[i]);
    if (self)
        self->integrationStatuses.set(std::move(statuses));
}

void IntegrationsPageController::setSelectedIntegration(
    std::optional<AvailableIntegration> integration)
{
    selectedIntegration.set(std::move(integration));
}

bool IntegrationsPageController::isIntegrationActiveInList(const QString &key) const
{
    const auto &statuses = integrationStatuses.value();
    const auto found = statuses.find(key);
    return found != statuses.end() && found->second;
}

} // namespace tavrolo::integrations
