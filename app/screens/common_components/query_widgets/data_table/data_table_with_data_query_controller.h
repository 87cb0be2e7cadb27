#pragma once

#include "common_components/state_mixins/filter/filterable_controller_mixin.h"
#include "common_components/widget_controllers/abstract_tavrolo_widget_controller.h"

#ifndef Q_MOC_RUN
#include "core/metric_query/metric_query_parameters.h"
#include "core/metric_query/metric_value.h"
#include "core/metric_query/tavrolo_querable_metric.h"
#include "core/widget_spec/presentation_enums.h"
#include "core/widget_spec/tavrolo_time_range.h"
#include "features/training/session_routes/tag_model.h"
#endif

#include <functional>
#include <optional>
#include <vector>

namespace tavrolo::query_widgets {

/// Answers a metric query; the default runs the metric query engine over the registry.
using TableQuery =
    std::function<QCoro::Task<metric_query::Rows>(metric_query::MetricQueryParameters)>;

/// The controller of one table widget: its settings from the definition as observables, the
/// columns resolved to metric variables, the query, the rows ordered and cut, and the tags the
/// rows carry. A failed fetch shows as an empty table; only the newest fetch publishes.
class DataTableWithDataQueryController final
    : public widget_controllers::AbstractTavroloWidgetController,
      public state_mixins::FilterableControllerMixin
{
    Q_OBJECT

public:
    DataTableWithDataQueryController(metric_query::DomainType domainType,
                                     widget_spec::TavroloWidgetSpecV2 initialSpec,
                                     runtime::ServiceRegistry &registry,
                                     TableQuery query = {});

    const metric_query::DomainType domainType;

    runtime::Rx<std::vector<QString>> columns;
    runtime::Rx<widget_spec::DateTimeRange> timeRange;
    runtime::Rx<std::optional<int>> maxItems;
    runtime::Rx<std::optional<QString>> orderBy;
    runtime::Rx<std::optional<widget_spec::OrderType>> orderType;
    runtime::Rx<bool> showTags{true};
    runtime::Rx<metric_query::Rows> data;
    runtime::Rx<std::vector<session_routes::TagModel>> tags;
    runtime::Rx<bool> isLoading{false};

    void onInit() override;

protected:
    void applyDefinition(const widget_spec::TavroloWidgetSpecV2 &newSpec) override;
    QCoro::Task<void> runFetch(widget_controllers::FetchOptions options) override;

private:
    TableQuery m_query;
    /// The definition's range and what it last resolved to: a relative range is resolved again
    /// at each fetch unless the range was written directly since.
    std::optional<widget_spec::TavroloTimeRange> m_scopeRange;
    bool m_scopeRangeIsDynamic = false;
    widget_spec::DateTimeRange m_lastResolvedRange;
};

} // namespace tavrolo::query_widgets
