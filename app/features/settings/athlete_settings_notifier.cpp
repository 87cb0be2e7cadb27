#include "features/settings/athlete_settings_notifier.h"

#include "features/settings/athlete_settings_repository.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <QPointer>

namespace tavrolo::settings {

AthleteSettingsNotifier::AthleteSettingsNotifier(
    std::shared_ptr<AbstractAthleteSettingsRepository> repository, AthleteSettings settings)
    : m_repository(std::move(repository))
    , m_settings(settings)
{}

std::shared_ptr<AthleteSettingsNotifier>
AthleteSettingsNotifier::withDefaults(std::shared_ptr<AbstractAthleteSettingsRepository> repository)
{
    return std::make_shared<AthleteSettingsNotifier>(std::move(repository));
}

std::shared_ptr<AbstractAthleteSettingsRepository> AthleteSettingsNotifier::repository() const
{
    if (!m_repository)
        throw runtime::ServiceNotFound("No athlete settings repository");
    return m_repository;
}

QCoro::Task<void> AthleteSettingsNotifier::initialize()
{
    if (m_loaded || m_loading)
        co_return;
    m_loading = true;
    const QPointer<AthleteSettingsNotifier> self(this);
    std::optional<AthleteSettings> stored;
    try {
        stored = co_await repository()->getSettings();
    } catch (...) {
        const runtime::ErrorDescription error = runtime::describeError(std::current_exception());
        logging::getLogger().warning(
            QStringLiteral("Failed to load athlete settings, using defaults"), error.message);
    }
    if (!self)
        co_return;
    if (stored)
        m_settings = *stored;
    m_loading = false;
    m_loaded = true;
    if (!m_disposed)
        emit changed();
}

const AthleteSettings &AthleteSettingsNotifier::settings()
{
    if (!m_loaded && !m_loading)
        runtime::fireAndForget(initialize(), QStringLiteral("Athlete settings load"));
    return m_settings;
}

QCoro::Task<void> AthleteSettingsNotifier::updateSettings(AthleteSettings settings)
{
    const QPointer<AthleteSettingsNotifier> self(this);
    const AthleteSettings saved = co_await repository()->saveSettings(settings);
    if (!self)
        co_return;
    m_settings = saved;
    m_loaded = true;
    if (!m_disposed)
        emit changed();
}

void AthleteSettingsNotifier::dispose()
{
    m_disposed = true;
    disconnect();
}

} // namespace tavrolo::settings
