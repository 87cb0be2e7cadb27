/*
 * Holds a short list of metric keys in memory, newest first, and writes the whole list back on
 * each recorded choice. The stored list is loaded on first use, and recording goes through that
 * same load.
 */
#include "screens/common_components/metric_picker/recent_metrics_repository.h"

#include "config/tavrolo_config.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "screens/common_components/metric_picker/metric_picker_rows.h"

namespace tavrolo::metric_picker {
namespace {

QString recentMetricsKey()
{
    return config::namespacedStorageName(QStringLiteral("recent_metrics_v1"));
}

} // namespace

// The store must not be null: loading and saving call it unchecked.
RecentMetricsRepository::RecentMetricsRepository(
    std::shared_ptr<platform::PreferencesStore> preferences)
    : m_preferences(std::move(preferences))
{}

std::shared_ptr<RecentMetricsRepository>
RecentMetricsRepository::instance(runtime::ServiceRegistry &registry)
{
    if (auto existing = registry.tryFind<RecentMetricsRepository>())
        return existing;
    auto preferences = registry.tryFind<platform::PreferencesStore>();
    if (!preferences) {
        // Each call that gets here makes a separate repository, so its callers share no recents.
        return std::make_shared<RecentMetricsRepository>(
            std::make_shared<platform::InMemoryPreferencesStore>());
    }
    auto created = std::make_shared<RecentMetricsRepository>(std::move(preferences));
    registry.put<RecentMetricsRepository>(created);
    return created;
}

QStringList RecentMetricsRepository::getRecentMetrics()
{
    if (!m_loaded) {
        // Set even when nothing is stored, so the lookup is not repeated.
        m_loaded = true;
        if (const auto stored = m_preferences->value(recentMetricsKey()))
            m_keys = stored->toStringList();
    }
    return m_keys;
}

void RecentMetricsRepository::recordMetric(const QString &metricKey)
{
    if (metricKey.isEmpty())
        return;
    // Without this load, the first recorded key would overwrite the stored list.
    static_cast<void>(getRecentMetrics());
    // With a limit of four, recording c in a, b, c, d gives c, a, b, d; recording e instead drops
    // d.
    m_keys.removeAll(metricKey);
    m_keys.prepend(metricKey);
    while (m_keys.size() > kMaxRecentMetrics)
        m_keys.removeLast();
    m_preferences->setValue(recentMetricsKey(), m_keys);
}

} // namespace tavrolo::metric_picker
