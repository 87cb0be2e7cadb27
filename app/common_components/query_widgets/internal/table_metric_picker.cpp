/*
 * Creates the metric dropdown for tables, connected to the recent metrics and the metrics provider
 * found in the global service registry.
 */
#include "common_components/query_widgets/internal/table_metric_picker.h"

#include "common_components/metric_picker/metric_popover.h"
#include "common_components/metric_picker/querable_metrics_dropdown.h"
#include "common_components/metric_picker/recent_metrics_repository.h"
#include "core/metric_query_engine/queryable_metrics_provider.h"
#include "platform/preferences_store.h"

namespace tavrolo::query_widgets::internal {

QWidget *makeTableMetricPicker(metric_picker::MetricDropdownOptions options, QWidget *parent)
{
    runtime::ServiceRegistry &registry = runtime::ServiceRegistry::instance();
    // Without a registered preferences store, the picker gets its own in-memory one. Its recent
    // metrics are then shared with no other picker and are not kept between runs.
    auto recents = registry.tryFind<platform::PreferencesStore>()
                       ? metric_picker::RecentMetricsRepository::instance(registry)
                       : std::make_shared<metric_picker::RecentMetricsRepository>(
                           std::make_shared<platform::InMemoryPreferencesStore>());
    // The provider goes in as a raw pointer, which does not keep it alive; it is null when none is
    // registered.
    return new metric_picker::QuerableMetricsDropdown2(
        std::move(options),
        std::move(recents),
        registry.tryFind<metric_query_engine::QueryableMetricsProvider>().get(),
        parent);
}

} // namespace tavrolo::query_widgets::internal
