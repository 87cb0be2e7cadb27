/*
 * Looks up the text query controller under the spec's id and copies its observables into the
 * fields of the same names, so a view can follow this one object instead of several observables.
 */
#include "screens/common_components/query_widgets/query/query_value_widget_state_notifier.h"

#include "common_components/widget_controllers/widget_controller_registry.h"
#include "screens/common_components/query_widgets/query/text_query_widget_controller.h"

namespace tavrolo::query_widgets {

QueryValueWidgetStateNotifier::QueryValueWidgetStateNotifier(widget_spec::TavroloWidgetSpecV2 spec,
                                                             runtime::ServiceRegistry &registry,
                                                             QObject *parent)
    : WidgetStateNotifier(spec, parent)
    , m_controller(
          widget_controllers::getWidgetController<TextQueryWidgetController>(spec.id(), registry))
{
    TextQueryWidgetController &controller = *m_controller;
    mirror(isLoading, controller.isLoading);
    mirror(hasError, controller.hasError);
    mirror(errorMessage, controller.errorMessage);
    mirror(queryValueMetric, controller.queryValueMetric);
    mirror(result, controller.result);
    mirror(dateRange, controller.dateRange);
}

QueryValueWidgetStateNotifier::~QueryValueWidgetStateNotifier()
{
    // Has to run before the mirrored fields and m_controller are destroyed, which happens right
    // after this body and before the base class destructor.
    dispose();
}

} // namespace tavrolo::query_widgets
