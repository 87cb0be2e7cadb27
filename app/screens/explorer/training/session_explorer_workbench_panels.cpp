/*
 * Builds the body of the workbench from its current flags and width, and feeds the map and graph
 * inside it. One key string sums up the flags and the layout choice, and the body is thrown away
 * and built again when that key changes. Changes of sessions, colours or hover reach the existing
 * map through updateMap, and the graph through its provider and the hover link. The floating
 * toggles sit inside the body they cause to be replaced, so their handlers post the change to the
 * event loop and let the button's own call finish first.
 */
#include "core/metric_query/value_json.h"
#include "features/settings/athlete_settings_notifier.h"
#include "features/training/race/race_results_repository.h"
#include "features/training/race/race_session_indicators.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "navigation/tavrolo_navigator.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "runtime/turn_queue.h"
#include "screens/common_components/filter_editor/filter_input.h"
#include "screens/common_components/filter_editor/filter_suggestion_list.h"
#include "screens/common_components/graph/simple_graph/simple_graph_with_query.h"
#include "screens/common_components/metric_picker/metric_popover.h"
#include "screens/common_components/metric_picker/querable_metrics_dropdown.h"
#include "screens/common_components/query_widgets/data_table/column_chip.h"
#include "screens/common_components/query_widgets/data_table/tavrolo_data_table_with_column_selector.h"
#include "screens/explorer/training/internal/session_explorer_workbench_parts.h"
#include "screens/explorer/training/session_explorer_state.h"
#include "screens/explorer/training/session_explorer_workbench_widget.h"
#include "screens/explorer/training/session_ids.h"
#include "screens/explorer/training/training_session_context_menu.h"
#include "screens/explorer/training/workbench_hover_link.h"
#include "screens/training/charts/training_multi_session_graph.h"
#include "screens/training/charts/training_multi_session_graph_provider.h"
#include "screens/training/details_view/session_map_header.h"
#include "screens/training/map/multi_session_map.h"
#include "screens/training/race/ui/show_race_results_dialog.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/notice/snackbar_rules.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/time_range/tavrolo_widget_time_range_picker_with_settings.h"
#include "ui_kit/kit/wrap_row.h"
#include "ui_kit/kit_core/color_utils.h"

#include <QEasingCurve>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <variant>

// The workbench's map and graph panels: their frames, collapse and fullscreen toggles and
// the views in them.

namespace tavrolo::explorer {

using namespace workbench_parts;

namespace {

// The map's hover goes to the link, which shows it on the chart too.
void reportMapHover(training_map::MultiSessionMap::Options &options, WorkbenchHoverLink *link)
{
    // The map keeps this callback and may call it later, so it holds a guarded pointer to the link
    // instead of relying on the link's lifetime.
    options.onHover = [link = QPointer(link)](const training_map::MapHoverEvent &event) {
        if (link)
            link->handleMapHover(MapHoverEvent{event.sessionId, event.position});
    };
    // An empty optional stands for the end of the hover, so start and end pass through the same
    // link method.
    options.onHoverEnd = [link = QPointer(link)] {
        if (link)
            link->handleMapHover(std::nullopt);
    };
}

} // namespace

void SessionExplorerWorkbenchWidget::rebuildWorkbenchBody()
{
    // The body depends on the flags and the side-by-side decision only; the map and the graph
    // follow their data without a rebuild.
    const bool mapCollapsed = m_controller->isMapCollapsed.value();
    const bool graphCollapsed = m_controller->isGraphCollapsed.value();
    const bool wide = workbenchWidth() > workbenchSideBySideWidth;
    const QString key = QStringLiteral("%1-%2-%3-%4-%5")
                            .arg(m_mapFullscreen)
                            .arg(m_graphFullscreen)
                            .arg(mapCollapsed)
                            .arg(graphCollapsed)
                            .arg(wide);
    // Resizes and controller notifications come here often. With no fullscreen, a collapsed map,
    // an open graph and a wide section the key is "0-0-1-0-1"; while it stays so, the existing map
    // and graph widgets are kept.
    if (m_workbenchBody && key == m_bodyKey)
        return;
    m_bodyKey = key;
    // Deleting the body destroys the panels, views and toggles in it at once, so this must not run
    // inside a click handler of one of those toggles.
    delete m_workbenchBody;
    m_workbenchBody = new QWidget;
    m_workbenchBody->setObjectName(QStringLiteral("explorer-workbench-body"));
    // In fullscreen a single panel is built, the map if its flag is set and the graph otherwise.
    // It is passed as not collapsed, so the view shows even while the controller's collapse flag
    // is on.
    if (m_mapFullscreen || m_graphFullscreen) {
        auto *single = new QVBoxLayout(m_workbenchBody);
        single->setContentsMargins(0, 0, 0, 0);
        single->addWidget(buildPanel(m_mapFullscreen, false, false));
    } else {
        // The casts give both branches one common type, which the conditional operator needs.
        QBoxLayout *layout = wide ? static_cast<QBoxLayout *>(new QHBoxLayout(m_workbenchBody))
                                  : static_cast<QBoxLayout *>(new QVBoxLayout(m_workbenchBody));
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        const bool stacked = !wide;
        auto *map = buildPanel(true, mapCollapsed, stacked);
        auto *graph = buildPanel(false, graphCollapsed, stacked);
        // Stacked, a collapsed panel gets stretch 0 and its open neighbour takes the remaining
        // height. Side by side both keep stretch 1, so collapsing one does not widen the other.
        const auto stretchOf = [&](bool collapsed) { return stacked && collapsed ? 0 : 1; };
        layout->addWidget(map, stretchOf(mapCollapsed));
        layout->addWidget(graph, stretchOf(graphCollapsed));
    }
    // The body was created without a parent; adding it to the holder puts it in the section's
    // widget tree, which then owns it.
    m_workbenchBodyHolder->addWidget(m_workbenchBody);
}

// Returns a panel without a parent; the caller's layout adopts it. A collapsed panel holds no view
// at all, so a map or graph is created when its panel is built open, not merely shown again.
QWidget *SessionExplorerWorkbenchWidget::buildPanel(bool isMap, bool collapsed, bool stacked)
{
    auto *panel = new QWidget;
    panel->setObjectName(isMap ? QStringLiteral("explorer-map-panel")
                               : QStringLiteral("explorer-graph-panel"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    const bool fullscreen = isMap ? m_mapFullscreen : m_graphFullscreen;
    // Fullscreen wins over collapse. The fixed strip height applies to the stacked layout alone;
    // side by side an empty panel keeps the height of the row.
    if (collapsed && !fullscreen) {
        if (stacked)
            panel->setFixedHeight(collapsedStripHeight);
        layout->addStretch(1);
    } else {
        layout->addWidget(isMap ? mapView() : graphView());
    }
    // The toggle receives the state as drawn, so in fullscreen it is told the panel is not
    // collapsed, whatever the controller's flag says.
    auto *toggle = buildViewToggle(panel, isMap, collapsed && !fullscreen, fullscreen);
    // The toggle floats over the view, 8 px from the top and right edges.
    panel->installEventFilter(toggle);
    // The toggle is outside the panel's layout and overlaps the view, so it has to be on top to be
    // seen and clicked.
    toggle->raise();
    return panel;
}

namespace {

// Keeps the floating toggle in the top-right corner of its panel.
class CornerPin final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // Watches the parent, not itself: no layout places this widget, so it has to follow the
    // panel's size on its own.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget()
            && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
            // The size must be settled first, because the position is worked out from the width.
            // In a panel 600 px wide a toggle of 60 px lands at x = 600 - 60 - 8 = 532.
            adjustSize();
            move(parentWidget()->width() - width() - 8, 8);
            raise();
        }
        // The event is only observed; the panel still has to handle its own resize and show.
        return false;
    }
};

} // namespace

// Creates the two buttons as a child of the panel. Icons and tooltips name the action a press will
// take, so a collapsed panel offers "Expand" and a fullscreen one "Minimize".
QWidget *SessionExplorerWorkbenchWidget::buildViewToggle(QWidget *parent,
                                                         bool isMap,
                                                         bool isCollapsed,
                                                         bool isFullscreen)
{
    auto *toggle = new CornerPin(parent);
    toggle->setObjectName(isMap ? QStringLiteral("explorer-map-toggle")
                                : QStringLiteral("explorer-graph-toggle"));
    auto *row = new QHBoxLayout(toggle);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    const auto button = [&](kit::Icon icon, const QString &tooltip, const char *name, auto action) {
        auto *backdrop = new ToggleBackdrop;
        auto *inner = new QHBoxLayout(backdrop);
        inner->setContentsMargins(2, 2, 2, 2);
        auto *made = new kit::TavroloIconButton(
            icon,
            kit::IconButtonFrame::Borderless,
            {.onPressed = std::move(action), .tooltip = tooltip, .color = QColor(Qt::white)});
        made->setObjectName(QString::fromLatin1(name));
        inner->addWidget(made);
        row->addWidget(backdrop);
    };
    // Both buttons hand the view's state as it was drawn to their handler.
    const auto handledBy = [guard = QPointer(this), isMap, isCollapsed, isFullscreen](
                               void (SessionExplorerWorkbenchWidget::*handler)(bool, bool, bool)) {
        // The same three values go to either handler through a member pointer, and the guard turns
        // a press after the widget's end into nothing.
        return [guard, isMap, isCollapsed, isFullscreen, handler] {
            if (guard)
                (guard.data()->*handler)(isMap, isCollapsed, isFullscreen);
        };
    };
    button(isCollapsed ? panelExpandIcon : panelCollapseIcon,
           isCollapsed ? text(u"Expand", u"Laajenna") : text(u"Collapse", u"Tiivistä"),
           "explorer-view-collapse",
           handledBy(&SessionExplorerWorkbenchWidget::onToggleCollapse));
    button(isFullscreen ? minimizeIcon : maximizeIcon,
           isFullscreen ? text(u"Minimize", u"Pienennä") : text(u"Maximize", u"Suurenna"),
           "explorer-view-fullscreen",
           handledBy(&SessionExplorerWorkbenchWidget::onToggleFullscreen));
    // This is a first placement from the width the panel has now, before it is laid out; the event
    // filter corrects it on the panel's next resize or show.
    toggle->adjustSize();
    toggle->move(parent->width() - toggle->width() - 8, 8);
    return toggle;
}

void SessionExplorerWorkbenchWidget::onToggleCollapse(bool isMap, bool, bool isFullscreen)
{
    if (!m_controller)
        return;
    // Reads the live flag because the unnamed argument is the drawn state, which is false in
    // fullscreen even when the controller holds the panel as collapsed.
    const bool wasCollapsed =
        isMap ? m_controller->isMapCollapsed.value() : m_controller->isGraphCollapsed.value();
    if (isFullscreen && wasCollapsed)
        (isMap ? m_mapFullscreen : m_graphFullscreen) = false;
    // The toggle is rebuilt by the notification: leave its handler before the body goes.
    QMetaObject::invokeMethod(
        this,
        [this, isMap] {
            if (!m_controller)
                return;
            // The flag is flipped in the queued call, and the controller is checked again there
            // since it may have gone in between.
            isMap ? m_controller->toggleMapCollapsed() : m_controller->toggleGraphCollapsed();
            refresh();
        },
        Qt::QueuedConnection);
}

void SessionExplorerWorkbenchWidget::onToggleFullscreen(bool isMap,
                                                        bool isCollapsed,
                                                        bool isFullscreen)
{
    // With this widget as the context object, Qt drops the queued call if the widget is destroyed
    // before it runs.
    QMetaObject::invokeMethod(
        this,
        [this, isMap, isCollapsed, isFullscreen] {
            if (!m_controller)
                return;
            auto &flag = isMap ? m_mapFullscreen : m_graphFullscreen;
            // The new value comes from the drawn state: a button drawn inline passes false and
            // sets the flag to true. It is set before the collapse toggle below, so a refresh
            // started by that toggle already sees it.
            flag = !isFullscreen;
            // A strip sent to fullscreen is also expanded in the controller, so it comes back open
            // when minimized. The drawn state is never collapsed in fullscreen, so this does not
            // run on the way out.
            if (isCollapsed)
                isMap ? m_controller->toggleMapCollapsed() : m_controller->toggleGraphCollapsed();
            // The fullscreen flags are plain members that notify no one, so the rebuild has to be
            // asked for here.
            refresh();
        },
        Qt::QueuedConnection);
}

QWidget *SessionExplorerWorkbenchWidget::mapView()
{
    training_map::MultiSessionMap::Options options;
    options.darkTheme = isDarkTheme();
    options.turns = m_registry.tryFind<runtime::TurnQueue>();
    reportMapHover(options, m_hoverLink);
    auto *map = new training_map::MultiSessionMap(
        std::move(options), training_details_view::sessionMapTileProvider(m_registry));
    map->setObjectName(QStringLiteral("explorer-workbench-map"));
    // Must be set before updateMap, which returns early without a map. The options above carry no
    // sessions; that call supplies them.
    m_map = map;
    updateMap();
    return map;
}

// Pushes sessions, colours and the hover position into the existing map. It also runs for each
// change of the link's map hover position, and does nothing while there is no map or controller.
void SessionExplorerWorkbenchWidget::updateMap()
{
    if (!m_map || !m_controller)
        return;
    // Sessions are converted afresh on each call and paired with an empty tag list.
    auto sessions = std::make_shared<std::vector<session_routes::TrainingSessionWithTags>>();
    for (const auto &session : m_controller->workbenchSessions())
        sessions->emplace_back(session.toTrainingSession(),
                               std::vector<session_routes::TagModel>{});
    training_map::MultiSessionMap::Options options;
    options.sessions = std::move(sessions);
    options.darkTheme = isDarkTheme();
    for (auto it = m_controller->sessionColors().begin(); it != m_controller->sessionColors().end();
         ++it)
        options.sessionColors.insert(it.key(), colorOf(it.value()));
    // The position is an optional: without a hover the new options simply leave it unset.
    if (const auto &hover = m_hoverLink->mapHoverPosition.value())
        options.hoverPosition = training_map::MapHoverEvent{hover->sessionId, hover->position};
    // These options are a new object, so the callbacks have to be attached again or the set handed
    // over would carry none.
    reportMapHover(options, m_hoverLink);
    m_map->setOptions(std::move(options));
}

QWidget *SessionExplorerWorkbenchWidget::graphView()
{
    training_charts::MultiSessionGraphHooks hooks;
    hooks.hover.onHover = [link = QPointer(m_hoverLink)](const QString &sessionId,
                                                         const common::DateTime &time) {
        if (link)
            link->handleGraphHover(sessionId, time);
    };
    hooks.hover.onHoverEnd = [link = QPointer(m_hoverLink)] {
        if (link)
            link->handleGraphHoverEnd();
    };
    // The graph gets the address of the link's observable, not a copy, so the link must exist for
    // as long as the graph reads it.
    hooks.hoverPosition = &m_hoverLink->graphHoverPosition;
    // No sessions are passed here. The data comes from the shared provider, which refresh() fills
    // before it builds the body.
    auto *graph = new training_charts::TrainingMultiSessionGraph(*m_graphProvider, hooks);
    graph->setObjectName(QStringLiteral("explorer-workbench-graph"));
    m_graph = graph;
    return graph;
}

} // namespace tavrolo::explorer
