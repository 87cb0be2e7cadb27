/*
 * Connects each mirrored field to its counterpart on a graph controller, so the view can read the
 * state from here. The first constructor only finds the controller by tag and hands over to the
 * second, which does the wiring.
 */
#include "screens/common_components/graph/graph_widget_state_notifier.h"

#include "common_components/widget_controllers/widget_controller_registry.h"

namespace tavrolo::graph {

GraphWidgetStateNotifier::GraphWidgetStateNotifier(widget_spec::TavroloWidgetSpecV2 spec,
                                                   const QString &controllerTag,
                                                   runtime::ServiceRegistry &registry,
                                                   QObject *parent)
    : GraphWidgetStateNotifier(
        std::move(spec),
        widget_controllers::getWidgetController<GraphWithDataQueryController>(controllerTag,
                                                                              registry),
        parent)
{}

GraphWidgetStateNotifier::GraphWidgetStateNotifier(
    widget_spec::TavroloWidgetSpecV2 spec,
    std::shared_ptr<GraphWithDataQueryController> controller,
    QObject *parent)
    : WidgetStateNotifier(std::move(spec), parent)
    , m_controller(std::move(controller))
{
    // The controller is already stored when the body runs, and it is dereferenced at once, so it
    // must not be null. A new field needs its own line here or it won't follow the controller.
    mirror(isLoading, m_controller->isLoading);
    mirror(hasData, m_controller->hasData);
    mirror(hasError, m_controller->hasError);
    mirror(errorMessage, m_controller->errorMessage);
    mirror(graphConfig, m_controller->graphConfig);
    mirror(seriesData, m_controller->seriesData);
    mirror(dateRange, m_controller->dateRange);
    mirror(correlationData, m_controller->correlationData);
}

GraphWidgetStateNotifier::~GraphWidgetStateNotifier()
{
    // Called here because the fields and the controller pointer still exist; by the time the base
    // destructor runs they are gone.
    dispose();
}

} // namespace tavrolo::graph
