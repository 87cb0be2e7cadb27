#pragma once

#include "common_components/state_mixins/filter/filterable_controller_mixin.h"
#include "common_components/widget_controllers/abstract_tavrolo_widget_controller.h"

#ifndef Q_MOC_RUN
#include "core/widget_spec/tavrolo_time_range.h"
#include "screens/common_components/query_widgets/internal/widget_metric_query.h"
#include "ui_kit/clock_graph/clock_graph_configuration.h"
#include "ui_kit/clock_graph/clock_graph_data.h"
#include "ui_kit/clock_graph/clock_graph_legend_item.h"
#endif

#include <vector>

namespace tavrolo::query_widgets {

/// The controller of a clock graph widget: the nights of the widget's time range queried for
/// the view mode's variables, turned into clock items with their density curves, clusters and
/// legend on the worker pool. Without a view mode it queries nothing.
class ClockGraphWithQueryController final
    : public widget_controllers::AbstractTavroloWidgetController,
      public state_mixins::FilterableControllerMixin
{
    Q_OBJECT

public:
    explicit ClockGraphWithQueryController(widget_spec::TavroloWidgetSpecV2 initialSpec,
                                           runtime::ServiceRegistry &registry,
                                           internal::WidgetMetricQuery query = {});

    runtime::Rx<clock_graph::ClockGraphConfiguration> config;
    runtime::Rx<widget_spec::DateTimeRange> dateRange;
    runtime::Rx<bool> isLoading{false};
    runtime::Rx<bool> hasError{false};
    runtime::Rx<QString> errorMessage;
    runtime::Rx<std::vector<clock_graph::ClockGraphLegendItem>> legendItems;
    runtime::Rx<std::vector<clock_graph::ClockGraphItem>> data;

    void onInit() override;

protected:
    void applyDefinition(const widget_spec::TavroloWidgetSpecV2 &newSpec) override;
    QCoro::Task<void> runFetch(widget_controllers::FetchOptions options) override;

private:
    runtime::ServiceRegistry &m_registry;
    internal::WidgetMetricQuery m_query;
    internal::ScopeDates m_scopeDates;
};

} // namespace tavrolo::query_widgets
