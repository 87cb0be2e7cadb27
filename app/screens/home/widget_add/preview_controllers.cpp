/*
 * Registers, updates and removes the controllers behind the editor's preview, using the widget
 * definition's id as the tag. The object holds no controller itself: each lookup goes to the
 * service registry, so other users of that registry and tag meet the same ones. registerFor()
 * belongs before sync(), which does nothing while no widget controller is there. The graph-buttons
 * controller is handled apart and stays until it is removed by its own call.
 */
#include "screens/home/widget_add/preview_controllers.h"

#include "common_components/widget_controllers/abstract_tavrolo_widget_controller.h"
#include "common_components/widget_controllers/widget_controller_registry.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/common_components/filter_editor/note_widget_controller.h"
#include "screens/common_components/graph/multidata/graph_with_control_buttons_controller.h"
#include "screens/home/dashboard_widget/tile_controllers.h"
#include "screens/home/widget_add/widget_editor_rules.h"

namespace tavrolo::home_widget_add {

using widget_controllers::AbstractTavroloWidgetController;

PreviewControllerFactory dashboardControllerFactory()
{
    // Notes and Markdown share one controller class; every other view goes to the dashboard's own
    // choice, which may be null.
    return
        [](const widget_spec::TavroloWidgetSpecV2 &spec,
           const QString &tag,
           runtime::ServiceRegistry &registry) -> std::shared_ptr<AbstractTavroloWidgetController> {
            // The tiles draw notes without a controller; the editor keeps their text in one.
            if (spec.view() == widget_spec::WidgetView::Note
                || spec.view() == widget_spec::WidgetView::Markdown)
                return widget_controllers::getOrCreateWidgetController<
                    filter_editor::NoteWidgetController>(
                    tag,
                    [&spec] { return std::make_shared<filter_editor::NoteWidgetController>(spec); },
                    registry);
            return home::tileController(spec, tag, registry);
        };
}

// An empty factory is replaced by the dashboards' one, so m_factory can be called without a check.
PreviewControllers::PreviewControllers(runtime::ServiceRegistry &registry,
                                       PreviewControllerFactory factory)
    : m_registry(registry)
    , m_factory(factory ? std::move(factory) : dashboardControllerFactory())
{}

void PreviewControllers::registerFor(const widget_spec::TavroloWidgetSpecV2 &spec)
{
    const QString &tag = spec.id();
    // The old controller must go first: a factory that looks for an existing one under the tag
    // would otherwise return it, still made for the previous view.
    removeWidgetController(tag);
    (void)m_factory(spec, tag, m_registry);
    // A change from one graph view to another keeps the graph-buttons controller already there. A
    // new one starts with no filters.
    if (isGraphView(spec.view()) && !hasGraphButtons(tag))
        m_registry.put(std::make_shared<graph::GraphWithControlButtonsController>(
                           std::vector<widget_spec::TavroloFilter>{},
                           m_registry.tryFind<platform::PreferencesStore>()),
                       tag);
}

void PreviewControllers::sync(const widget_spec::TavroloWidgetSpecV2 &spec)
{
    // Views without a controller end here with nothing to update.
    if (const auto controller = widgetController(spec.id()))
        // Without a fetch the update completes before it returns.
        runtime::fireAndForget(controller->updateWidget(spec, {.refetch = false}),
                               QStringLiteral("Widget preview sync"));
}

std::shared_ptr<AbstractTavroloWidgetController>
PreviewControllers::widgetController(const QString &tag) const
{
    return m_registry.tryFind<AbstractTavroloWidgetController>(tag);
}

bool PreviewControllers::hasGraphButtons(const QString &tag) const
{
    return m_registry.isRegistered<graph::GraphWithControlButtonsController>(tag);
}

// Does nothing when none is registered, so it can run before the first registration. It leaves the
// graph-buttons controller under the same tag alone.
void PreviewControllers::removeWidgetController(const QString &tag)
{
    if (m_registry.isRegistered<AbstractTavroloWidgetController>(tag))
        m_registry.remove<AbstractTavroloWidgetController>(tag);
}

void PreviewControllers::removeGraphButtons(const QString &tag)
{
    if (hasGraphButtons(tag))
        m_registry.remove<graph::GraphWithControlButtonsController>(tag);
}

} // namespace tavrolo::home_widget_add
