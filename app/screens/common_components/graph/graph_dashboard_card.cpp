/*
 * Puts a graph view into a dashboard card and ties it to its surroundings. The constructor first
 * makes sure a controller exists under the tag, then builds the adapter on that same tag, then the
 * view on that adapter, so the order of these steps matters. Hovers leave through the hooks that
 * cardInputs() chooses, while the pointer state of the card frame comes in through the nearest
 * CardHoverScope and is passed on to the chart and its correlation overlay. That state is applied
 * again when the scope reports a change, when the adapter does, and when the card moves to another
 * parent.
 */
#include "screens/common_components/graph/graph_dashboard_card.h"

#include "common_components/widget_controllers/widget_controller_registry.h"
#include "features/training/providers/chart_hover_bus.h"
#include "screens/common_components/graph/chart_hover_controller_adapter.h"
#include "screens/common_components/graph/graph_widget_state_notifier.h"
#include "screens/common_components/graph/graph_with_data_query.h"
#include "ui_kit/charts/chart_inspect_scope.h"
#include "ui_kit/charts/correlation_overlay.h"
#include "ui_kit/charts/multi_type_graph_widget.h"
#include "ui_kit/dashboard_cards/card_hover_scope.h"

#include <QEvent>
#include <QVBoxLayout>

#include <cmath>

namespace tavrolo::graph {

namespace {

using training_providers::ChartAxisType;

/// The view's inputs; hovers go to the card's own hooks when it has them, else to the bus when
/// there is one. The touch callbacks do nothing,
/// so a dashboard chart never becomes the bus's active chart and only follows others.
GraphWithDataQueryInputs cardInputs(const widget_spec::TavroloWidgetSpecV2 &spec,
                                    const GraphDashboardCardOptions &options,
                                    chart_core::ChartInspectController *inspect,
                                    const std::shared_ptr<training_providers::ChartHoverBus> &bus)
{
    GraphWithDataQueryInputs inputs{
        .widgetId = spec.id(),
        .title = spec.layout().hideHeader ? std::nullopt : std::optional(spec.title()),
        .onChartTouchDown = [] {},
        .onChartTouchUp = [] {},
        .inspectController = inspect,
        .useMobileInspect = false,
        .onEditWidget = options.controllerTag ? std::function<void()>() : options.onEditWidget,
    };
    // One hook is enough to shut out the bus. With onHover set and onHoverControllerCreated empty,
    // the empty one is passed on as it is and the chart is not subscribed to the bus.
    if (options.onHoverControllerCreated || options.onHover) {
        inputs.onHoverControllerCreated = options.onHoverControllerCreated;
        inputs.onHover = options.onHover;
        return inputs;
    }
    if (!bus)
        return inputs;
    const QString chartId = spec.id();
    // Both callbacks hold the bus and the id by value, as they can run long after the spec and
    // options passed here are gone.
    inputs.onHoverControllerCreated = [bus, chartId](chart_core::ChartHoverController &hover) {
        bus->subscribe({.chartId = chartId,
                        .axisType = ChartAxisType::DateTime,
                        .hoverController = std::make_shared<ChartHoverControllerAdapter>(&hover),
                        .startTime = std::nullopt,
                        .endTime = std::nullopt});
    };
    inputs.onHover = [bus, chartId](double x, double y) {
        // The x value is a double in epoch milliseconds and is rounded to a whole one: 1500.5
        // becomes 1501.
        bus->publishHover({.sourceChartId = chartId,
                           .axisType = ChartAxisType::DateTime,
                           .x = common::DateTime::fromMillisecondsSinceEpoch(std::llround(x)),
                           .y = y});
    };
    return inputs;
}

} // namespace

GraphDashboardCard::GraphDashboardCard(widget_spec::TavroloWidgetSpecV2 spec,
                                       GraphDashboardCardOptions options,
                                       runtime::ServiceRegistry &registry,
                                       QWidget *parent)
    : QWidget(parent)
    , m_chartId(spec.id())
    , m_inspect(new chart_core::ChartInspectController(this))
{
    setObjectName(QStringLiteral("graphDashboardCard"));
    const QString tag = options.controllerTag.value_or(spec.id());
    // The factory refers to the constructor's own spec parameter, so it may run during this call
    // but must not be kept for later.
    widget_controllers::getOrCreateWidgetController<GraphWithDataQueryController>(
        tag,
        [&spec, &registry] {
            return std::make_shared<GraphWithDataQueryController>(spec, registry);
        },
        registry);
    m_adapter = std::make_unique<GraphWidgetStateNotifier>(spec, tag, registry);
    new charts::ChartInspectScope(m_inspect, this);
    // Without followHoverBus the pointer stays null, and cardInputs() then leaves the hover
    // callbacks empty unless the options bring their own.
    if (options.followHoverBus)
        m_hoverBus = registry.tryFind<training_providers::ChartHoverBus>();
    m_view = new GraphWithDataQuery(
        cardInputs(spec, options, m_inspect, m_hoverBus), m_adapter.get(), registry, this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_view);
    // After the view's own update, so a chart built for the new state is included.
    connect(m_adapter.get(),
            &GraphWidgetStateNotifier::changed,
            this,
            &GraphDashboardCard::applyCardHovered);
    // Covers a parent given at construction; later moves arrive in event(). It comes last because
    // it ends in applyCardHovered(), which reads m_view.
    followCardHover();
}

// The view works on a bare pointer to the adapter. Members are destroyed before QWidget deletes
// its children, so without this delete the view would outlive the adapter it reads.
GraphDashboardCard::~GraphDashboardCard()
{
    delete m_view;
}

bool GraphDashboardCard::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange)
        followCardHover();
    return QWidget::event(event);
}

// The card frame that holds this content is known only once it has taken it.
void GraphDashboardCard::followCardHover()
{
    dashboard_cards::CardHoverScope *scope = dashboard_cards::CardHoverScope::nearest(this);
    // Stopping here for an unchanged scope keeps its signal from being connected a second time.
    if (scope == m_hoverScope)
        return;
    // Drops every connection from the old scope, else a card frame that no longer holds this
    // content would go on driving the chart.
    if (m_hoverScope)
        disconnect(m_hoverScope, nullptr, this, nullptr);
    m_hoverScope = scope;
    if (scope) {
        connect(scope,
                &dashboard_cards::CardHoverScope::changed,
                this,
                &GraphDashboardCard::applyCardHovered);
    }
    // The new scope may already be hovered, and its next signal would come only at the next
    // change.
    applyCardHovered();
}

void GraphDashboardCard::applyCardHovered()
{
    // The view may have no chart at the moment. Nothing is remembered here, as the state is read
    // from the scope again at the next call.
    charts::MultiTypeGraphWidget *chart = m_view ? m_view->chart() : nullptr;
    if (!chart)
        return;
    // A card outside any scope counts as not hovered.
    const bool hovered = m_hoverScope && m_hoverScope->hovered();
    chart->setCardHovered(hovered);
    if (charts::CorrelationOverlay *overlay = chart->chart().correlationOverlay())
        overlay->setCardHovered(hovered);
}

} // namespace tavrolo::graph
