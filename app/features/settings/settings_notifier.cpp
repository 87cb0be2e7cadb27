#include "features/settings/settings_notifier.h"

#include "features/settings/settings_repository.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

namespace tavrolo::settings {

SettingsNotifier::SettingsNotifier(SettingsModel settings,
                                   std::shared_ptr<AbstractSettingsRepository> repository)
    : m_settings(std::move(settings))
    , m_repository(std::move(repository))
{}

void SettingsNotifier::updateSettings(SettingsModel settings)
{
    if (settings == m_settings)
        return;
    m_settings = std::move(settings);
    emit changed();
}

void SettingsNotifier::setAuthNotifier(std::shared_ptr<authentication::AuthNotifier> authNotifier)
{
    m_authNotifier = std::move(authNotifier);
}

void SettingsNotifier::dispose()
{
    m_authNotifier.reset();
    disconnect();
}

QCoro::Task<std::shared_ptr<SettingsNotifier>>
loadSettingsNotifier(runtime::ServiceRegistry &registry)
{
    std::shared_ptr<AbstractSettingsRepository> repository;
    SettingsModel settings = SettingsModel::defaults();
    try {
        repository = registry.find<AbstractSettingsRepository>();
        settings = co_await repository->loadSettings();
    } catch (...) {
        const runtime::ErrorDescription error = runtime::describeError(std::current_exception());
        logging::getLogger().error(QStringLiteral("Failed to load settings"), error.message);
    }
    auto notifier = std::make_shared<SettingsNotifier>(std::move(settings), repository);
    registry.remove<SettingsNotifier>();
    registry.put<SettingsNotifier>(notifier);
    co_return notifier;
}

} // namespace tavrolo::settings
