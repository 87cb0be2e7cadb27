/*
 * Hosts one chart tile and links it to the home page. The constructor registers the query
 * controller under the tile's tag, then gives the graph view that tag together with callbacks.
 * Hover positions and the inspect state flow from the chart to the home page controller, keyed by
 * the plain widget id instead of the tag. The home page may be absent or go away first, so each
 * use checks the pointer.
 */
#include "features/home/dashboard_widget/graph_widget_content.h"

#include "common_components/graph/chart_hover_controller_adapter.h"
#include "common_components/graph/graph_with_data_query.h"
#include "common_components/graph/graph_with_data_query_controller.h"
#include "common_components/widget_controllers/widget_controller_registry.h"
#include "features/home/dashboard_widget/widget_content_bindings.h"
#include "features/home/home_dashboard_actions.h"
#include "features/home/home_page_controller.h"
#include "features/home/ui/home_dashboard_scope.h"
#include "tavrolo_ui_library/chart_core/chart_inspect_controller.h"

#include <QTimer>
#include <QVBoxLayout>

namespace tavrolo::home {

GraphWidgetContent::GraphWidgetContent(const widget_spec::TavroloWidgetSpecV2 &spec,
                                       HomePageController *home,
                                       const std::optional<QString> &controllerTag,
                                       runtime::ServiceRegistry &registry,
                                       QWidget *parent)
    : QWidget(parent)
    , m_widgetId(spec.id())
    , m_home(home)
    , m_inspect(new chart_core::ChartInspectController(this))
{
    const QString tag = widgetControllerTag(spec.id(), controllerTag);
    // Comes before the view is created, as the view gets only the tag and no controller.
    widget_controllers::getOrCreateWidgetController<graph::GraphWithDataQueryController>(
        tag,
        [&spec, &registry] {
            return std::make_shared<graph::GraphWithDataQueryController>(spec, registry);
        },
        registry);
    connect(m_inspect, &chart_core::ChartInspectController::changed, this, [this] {
        if (m_home)
            m_home->setChartInspectActiveFor(m_widgetId, m_inspect->isActive());
    });

    graph::GraphWithDataQueryInputs inputs{
        .widgetId = tag,
        .title = spec.layout().hideHeader ? std::nullopt : std::optional(spec.title()),
        .onHoverControllerCreated =
            [home = m_home, id = m_widgetId](chart_core::ChartHoverController &hover) {
                if (home)
                    home->addChartHoverController(
                        id, std::make_shared<graph::ChartHoverControllerAdapter>(&hover));
            },
        .onHover =
            [home = m_home, id = m_widgetId](double x, double y) {
                if (home)
                    home->handleChartHover(id, x, y);
            },
        .inspectController = m_inspect,
    };
    // A preview (it has its own tag) offers no editor of the dashboard's widget.
    if (!controllerTag)
        inputs.onEditWidget = [self = QPointer(this), spec] {
            // The actions are looked up when the edit is requested, so the tile need not sit
            // inside a dashboard scope while it is being constructed.
            const HomeDashboardActions *actions =
                self ? HomeDashboardScope::actionsOf(self) : nullptr;
            if (actions && actions->onEditWidget)
                actions->onEditWidget(spec);
        };
    m_view = new graph::GraphWithDataQuery(std::move(inputs), nullptr, registry, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

GraphWidgetContent::~GraphWidgetContent()
{
    // The handler of changed() reads members of this class, so it must be cut off before the base
    // destructor deletes the child objects.
    m_inspect->disconnect(this);
    if (!m_home)
        return;
    // The flag is cleared once the frame that removed the chart is done.
    QTimer::singleShot(0, m_home.data(), [home = m_home, id = m_widgetId] {
        if (home)
            home->setChartInspectActiveFor(id, false);
    });
}

} // namespace tavrolo::home
