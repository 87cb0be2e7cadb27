/*
 * Finds the controller under the spec's id and ties each public field to the controller's
 * observable of the same name. progressBarData() then builds the drawing input from these copies
 * and the spec, without asking the controller.
 */
#include "screens/common_components/query_widgets/progress/progress_bar_widget_state_notifier.h"

#include "common_components/widget_controllers/widget_controller_registry.h"
#include "screens/common_components/query_widgets/progress/progress_bar_controller.h"

namespace tavrolo::query_widgets {

ProgressBarWidgetStateNotifier::ProgressBarWidgetStateNotifier(
    widget_spec::TavroloWidgetSpecV2 spec, runtime::ServiceRegistry &registry, QObject *parent)
    : WidgetStateNotifier(spec, parent)
    , m_controller(
          widget_controllers::getWidgetController<ProgressBarController>(spec.id(), registry))
{
    ProgressBarController &controller = *m_controller;
    mirror(isLoading, controller.isLoading);
    mirror(hasError, controller.hasError);
    mirror(errorMessage, controller.errorMessage);
    mirror(currentValue, controller.currentValue);
    mirror(progress, controller.progress);
    mirror(target, controller.target);
    mirror(metric, controller.metric);
    mirror(calculationType, controller.calculationType);
    mirror(widgetType, controller.widgetType);
}

ProgressBarWidgetStateNotifier::~ProgressBarWidgetStateNotifier()
{
    // Called in this destructor because the fields and m_controller still exist here; they are
    // gone by the time the base class destructor runs.
    dispose();
}

std::optional<content_widgets::ProgressBarData>
ProgressBarWidgetStateNotifier::progressBarData() const
{
    // A metric that is set but empty counts as unknown too. A target of 0 passes, since only its
    // presence is tested.
    if (!metric() || metric()->isEmpty() || !target())
        return std::nullopt;
    return content_widgets::ProgressBarData{.currentValue = currentValue(),
                                            .targetValue = *target(),
                                            .label = *metric(),
                                            .title = spec().title(),
                                            .unit = std::nullopt};
}

} // namespace tavrolo::query_widgets
