/*
 * Wraps a dashboard graph card and ties it to the home page by widget id: hovers and inspect
 * changes are reported to the home controller, while the edit action goes to the surrounding
 * dashboard. For a graph of training sessions only, each turn to empty starts an asynchronous
 * store check that sets the empty text. The destructor withdraws the inspect flag.
 */
#include "screens/home/dashboard_widget/graph_widget_content.h"

#include "data/database/tavrolo_database.h"
#include "features/home/home_dashboard_actions.h"
#include "features/home/home_page_controller.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/common_components/graph/chart_hover_controller_adapter.h"
#include "screens/common_components/graph/graph_dashboard_card.h"
#include "screens/common_components/graph/graph_with_data_query.h"
#include "screens/home/dashboard_widget/stored_sessions.h"
#include "screens/home/dashboard_widget/widget_content_bindings.h"
#include "screens/home/ui/home_dashboard_scope.h"
#include "ui_kit/chart_core/chart_inspect_controller.h"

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
{
    // The hover callbacks hold copies of the id and of the weak home pointer, not this object, so
    // they need neither to be alive when they run.
    graph::GraphDashboardCardOptions options{
        .controllerTag = controllerTag
                             ? std::optional(widgetControllerTag(spec.id(), controllerTag))
                             : std::nullopt,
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
    };
    // A preview (it has its own tag) offers no editor of the dashboard's widget.
    if (!controllerTag)
        options.onEditWidget = [self = QPointer(this), spec] {
            // The actions are looked up at the click, from wherever the widget sits by then, and
            // may be missing.
            const HomeDashboardActions *actions =
                self ? HomeDashboardScope::actionsOf(self) : nullptr;
            if (actions && actions->onEditWidget)
                actions->onEditWidget(spec);
        };
    m_card = new graph::GraphDashboardCard(spec, std::move(options), registry, this);
    m_inspect = &m_card->inspectController();
    connect(m_inspect, &chart_core::ChartInspectController::changed, this, [this] {
        if (m_home)
            m_home->setChartInspectActiveFor(m_widgetId, m_inspect->isActive());
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
    if (readsTrainingSessionsOnly(spec)) {
        // For other graphs this pointer stays null, and followEmptyState() starts no check without
        // it.
        m_database = registry.tryFind<database::TavroloDatabase>();
        connect(&m_card->view(),
                &graph::GraphWithDataQuery::synced,
                this,
                &GraphWidgetContent::followEmptyState);
        // Called once directly, for a view that is already empty before its first synced signal.
        followEmptyState();
    }
}

void GraphWidgetContent::followEmptyState()
{
    const bool empty = view().showsNoData();
    // Only the change to empty counts. For syncs giving data, empty, empty, data, empty, the
    // second and the fifth start a check. A graph empty from the start counts as a change too,
    // since m_wasEmpty begins as false.
    const bool turnedEmpty = empty && !m_wasEmpty;
    m_wasEmpty = empty;
    if (turnedEmpty && m_database)
        runtime::fireAndForget(sayWhetherSessionsAreStored(QPointer(this), m_database),
                               QStringLiteral("stored sessions check"));
}

QCoro::Task<>
GraphWidgetContent::sayWhetherSessionsAreStored(QPointer<GraphWidgetContent> self,
                                                std::shared_ptr<database::TavroloDatabase> database)
{
    const bool noneStored = co_await noTrainingSessionStored(std::move(database));
    // The graph may have gone while the store was read.
    if (!self)
        co_return;
    // Set on both outcomes, so that the text of an earlier check does not stay once a session is
    // stored.
    self->view().setEmptyText(noneStored ? std::optional(noTrainingSessionsStoredText())
                                         : std::nullopt);
}

graph::GraphWithDataQuery &GraphWidgetContent::view() const
{
    return m_card->view();
}

GraphWidgetContent::~GraphWidgetContent()
{
    // The child card is destroyed after this body and after the members, so a late changed signal
    // would reach a lambda reading an m_home and m_widgetId that no longer exist.
    m_inspect->disconnect(this);
    if (!m_home)
        return;
    // The flag is cleared once the frame that removed the chart is done.
    QTimer::singleShot(0, m_home.data(), [home = m_home, id = m_widgetId] {
        // Works on captured copies, as this object is gone when the timer fires. With the home
        // controller as context, the call is dropped if that goes first.
        if (home)
            home->setChartInspectActiveFor(id, false);
    });
}

} // namespace tavrolo::home
