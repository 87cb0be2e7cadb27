#pragma once

#include "common_components/state_mixins/filter/filterable_controller_mixin.h"
#include "common_components/widget_controllers/abstract_tavrolo_widget_controller.h"

#ifndef Q_MOC_RUN
#include "common/result.h"
#include "core/metric_query/metric_query_parameters.h"
#include "core/metric_query/metric_value.h"
#include "core/widget_spec/inline_dataset_data.h"
#include "runtime/runtime_fwd.h"
#include "screens/common_components/graph/graph_run_scope.h"
#include "ui_kit/chart_core/graph_configuration.h"
#include "ui_kit/chart_core/series_data_processor.h"
#include "ui_kit/chart_core/tavrolo_variable_with_data.h"
#endif

#include <functional>
#include <memory>

namespace tavrolo::graph {

using SeriesProcessingResult =
    common::Result<chart_core::TavroloVariableWithData, chart_core::SeriesDataError>;

/// The services a graph run uses; the defaults are the metric query engine over the registry
/// and the series processor (on a worker when offload is set and a pool is given).
struct GraphQueryServices
{
    std::function<QCoro::Task<metric_query::Rows>(metric_query::MetricQueryParameters)> query;
    std::function<QCoro::Task<SeriesProcessingResult>(
        runtime::WorkerPool *pool, QString label, chart_core::SeriesDataInput input, bool offload)>
        processSeries;
};

/// The controller of one dashboard graph widget: the configuration of its definition, the
/// metric queries of its series (one shared query for the series that use the graph's filters
/// and range), the processed series, published one by one, and the correlations between them.
/// Overlapping fetches collapse into one re-run; only the newest run publishes.
class GraphWithDataQueryController final
    : public widget_controllers::AbstractTavroloWidgetController,
      public state_mixins::FilterableControllerMixin
{
    Q_OBJECT

public:
    static constexpr auto fetchErrorMessage = "Failed to load graph data. Please try again.";
    static constexpr auto inlineErrorMessage = "Failed to load inline data.";

    explicit GraphWithDataQueryController(widget_spec::TavroloWidgetSpecV2 initialSpec,
                                          runtime::ServiceRegistry &registry,
                                          GraphQueryServices services = {});

    runtime::Rx<chart_core::GraphConfiguration> graphConfig;
    runtime::Rx<widget_spec::DateTimeRange> dateRange;
    runtime::Rx<bool> isLoading{false};
    runtime::Rx<bool> hasError{false};
    runtime::Rx<QString> errorMessage;
    runtime::Rx<bool> hasData{false};
    runtime::Rx<std::vector<chart_core::TavroloVariableWithData>> seriesData;
    /// "correlationMatrix", "selectedMetrics", "mode", "variableColors", "allVariableNames",
    /// "variableDataPoints"; empty while correlations are off.
    runtime::Rx<widget_spec::Json> correlationData{widget_spec::Json::object()};

    void onInit() override;

    /// Ignores definitions that are no chart. An inline dataset is loaded at once whatever
    /// options.refetch says.
    QCoro::Task<void> updateWidget(widget_spec::TavroloWidgetSpecV2 newSpec,
                                   widget_controllers::UpdateOptions options = {}) override;

    [[nodiscard]] std::vector<widget_spec::TavroloFilter> getEffectiveFilters() const;
    [[nodiscard]] std::vector<widget_spec::TavroloFilter>
    getEffectiveFiltersForVariable(const QString &key) const;
    [[nodiscard]] widget_spec::TavroloTimeRange
    getEffectiveTimeRangeForVariable(const QString &key) const;

protected:
    QCoro::Task<void> runFetch(widget_controllers::FetchOptions options) override;

private:
    [[nodiscard]] GraphRunScope currentScope() const;
    QCoro::Task<void> runOnce(bool bypassCache);
    void publishFailure(const std::exception_ptr &error);
    void calculateCorrelationData(const chart_core::GraphConfiguration &config);
    void loadInlineData(const widget_spec::InlineDatasetData &data,
                        const chart_core::GraphConfiguration &config);

    runtime::ServiceRegistry *m_registry;
    GraphQueryServices m_services;
    bool m_isFetching = false;
    bool m_rerunRequested = false;
    bool m_rerunBypassesCache = false;
};

} // namespace tavrolo::graph
