#pragma once

#include "common_components/state_mixins/filter/filterable_controller_mixin.h"
#include "common_components/widget_controllers/abstract_tavrolo_widget_controller.h"

#ifndef Q_MOC_RUN
#include "core/widget_spec/graph_enums.h"
#include "screens/common_components/query_widgets/internal/widget_metric_query.h"
#include "ui_kit/content_widgets/progress_data.h"
#endif

#include <optional>

namespace tavrolo::query_widgets {

/// The controller of a progress bar widget: one metric over the widget's time range (resolved
/// at each fetch, so "this month" moves with the calendar) against the presentation's target.
/// It queries nothing before a definition with a progress bar presentation gave it a target.
class ProgressBarController final : public widget_controllers::AbstractTavroloWidgetController,
                                    public state_mixins::FilterableControllerMixin
{
    Q_OBJECT

public:
    explicit ProgressBarController(widget_spec::TavroloWidgetSpecV2 initialSpec,
                                   runtime::ServiceRegistry &registry,
                                   internal::WidgetMetricQuery query = {});

    runtime::Rx<std::optional<widget_spec::CalculationType>> calculationType{
        widget_spec::CalculationType::Sum};
    runtime::Rx<std::optional<QString>> metric;
    runtime::Rx<std::optional<double>> target;
    runtime::Rx<double> currentValue{0.0};
    runtime::Rx<double> progress{0.0};
    runtime::Rx<metric_query::Rows> rows;
    runtime::Rx<std::optional<content_widgets::ProgressWidgetType>> widgetType;
    runtime::Rx<bool> isLoading{false};
    runtime::Rx<bool> hasError{false};
    runtime::Rx<QString> errorMessage;

    void onInit() override;

    /// The value and progress of the rows for the current metric, type and target.
    void handleDataResult(const metric_query::Rows &rows);

protected:
    void applyDefinition(const widget_spec::TavroloWidgetSpecV2 &newSpec) override;
    QCoro::Task<void> runFetch(widget_controllers::FetchOptions options) override;

private:
    internal::WidgetMetricQuery m_query;
};

} // namespace tavrolo::query_widgets
