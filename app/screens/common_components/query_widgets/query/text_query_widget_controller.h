#pragma once

#include "common_components/state_mixins/filter/filterable_controller_mixin.h"
#include "common_components/widget_controllers/abstract_tavrolo_widget_controller.h"

#ifndef Q_MOC_RUN
#include "core/widget_spec/tavrolo_time_range.h"
#include "screens/common_components/graph/simple_graph/simple_graph_data.h"
#include "screens/common_components/query_widgets/internal/widget_metric_query.h"
#include "ui_kit/content_widgets/recent_cards_data.h"
#endif

#include <optional>

namespace tavrolo::query_widgets {

/// The controller of a single-value widget: one metric over the widget's time range, summed
/// per day, week or month and reduced to one number. A failed fetch leaves no result and the
/// error flag; only the newest fetch publishes.
class TextQueryWidgetController final : public widget_controllers::AbstractTavroloWidgetController,
                                        public state_mixins::FilterableControllerMixin
{
    Q_OBJECT

public:
    explicit TextQueryWidgetController(widget_spec::TavroloWidgetSpecV2 initialSpec,
                                       runtime::ServiceRegistry &registry,
                                       internal::WidgetMetricQuery query = {});

    runtime::Rx<content_widgets::QueryValueMetric> queryValueMetric;
    runtime::Rx<std::optional<graph::TextQueryVariableResult>> result;
    runtime::Rx<widget_spec::DateTimeRange> dateRange;
    runtime::Rx<bool> isLoading{false};
    runtime::Rx<bool> hasError{false};
    runtime::Rx<QString> errorMessage;

    void onInit() override;

protected:
    void applyDefinition(const widget_spec::TavroloWidgetSpecV2 &newSpec) override;
    QCoro::Task<void> runFetch(widget_controllers::FetchOptions options) override;

private:
    internal::WidgetMetricQuery m_query;
    internal::ScopeDates m_scopeDates;
};

} // namespace tavrolo::query_widgets
