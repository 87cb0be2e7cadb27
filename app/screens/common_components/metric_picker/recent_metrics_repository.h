#pragma once

#include "runtime/runtime_fwd.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace tavrolo::platform {
class PreferencesStore;
}

namespace tavrolo::metric_picker {

/// The metric keys chosen last in any metric picker, most recent first, kept in the
/// preferences under "recent_metrics_v1".
class RecentMetricsRepository final
{
public:
    explicit RecentMetricsRepository(std::shared_ptr<platform::PreferencesStore> preferences);

    /// The one repository of the registry, made over its preferences on first use. Without
    /// preferences (a window shown before they are registered) it keeps the keys in memory only
    /// and is not registered, so the stored list is used once the preferences are there.
    [[nodiscard]] static std::shared_ptr<RecentMetricsRepository>
    instance(runtime::ServiceRegistry &registry);

    /// Reads the stored keys on the first call; the keys in memory after that.
    [[nodiscard]] QStringList getRecentMetrics();
    /// Puts the key first (dropping its older place), keeps at most four and saves them; an
    /// empty key changes nothing.
    void recordMetric(const QString &metricKey);

    [[nodiscard]] QStringList cachedRecents() const { return m_keys; }

private:
    std::shared_ptr<platform::PreferencesStore> m_preferences;
    QStringList m_keys;
    bool m_loaded = false;
};

} // namespace tavrolo::metric_picker
