#pragma once

#include "features/custom_metrics/custom_metric_repository.h"

#include <memory>

namespace tavrolo::platform {
class PreferencesStore;
}

namespace tavrolo::custom_metrics {

/// The custom metrics as one JSON text under the preference "custom_metrics", bare names in
/// the file: the store of a start-up that failed before the relational store was registered.
/// It never fails (unreadable preferences read as no metrics, failed writes are ignored),
/// checks no names and assigns no ids; metrics are matched by name.
class PreferencesCustomMetricRepository final : public AbstractCustomMetricRepository
{
public:
    explicit PreferencesCustomMetricRepository(
        std::shared_ptr<platform::PreferencesStore> preferences);
    ~PreferencesCustomMetricRepository() override;

    /// Publishes the stored list to the stream once.
    void start();

    [[nodiscard]] QCoro::Task<std::vector<CustomMetric>> getCustomMetrics() override;
    [[nodiscard]] std::shared_ptr<void> customMetricsStream(MetricsListener onMetrics,
                                                            ErrorListener onError) override;
    [[nodiscard]] QCoro::Task<void> saveCustomMetric(CustomMetric metric) override;
    /// Removes every metric of the old name and appends the new one.
    [[nodiscard]] QCoro::Task<void> updateCustomMetric(CustomMetric oldMetric,
                                                       CustomMetric newMetric) override;
    /// Removes every metric of the name.
    [[nodiscard]] QCoro::Task<void> deleteCustomMetric(CustomMetric metric) override;
    /// Ends the stream: no listener hears of later changes.
    void dispose() override;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace tavrolo::custom_metrics
