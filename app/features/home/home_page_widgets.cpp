/*
 * Applies widget edits to the selected dashboard: adding, changing, removing, copying and placing.
 * An edit takes the current widget list, changes its own copy and hands it to updateWidgets, which
 * replaces the selectedDashboard value as a whole. Most edits then end in commit, which marks
 * unsaved changes in edit mode and saves at once outside it. Widgets are matched by id throughout,
 * and new ones also start a scroll that runs on its own while the edit continues.
 */
#include "common/navigation_context.h"
#include "common/ui_util.h"
#include "common/uuid.h"
#include "common_components/widget_controllers/abstract_tavrolo_widget_controller.h"
#include "features/home/home_page_controller.h"
#include "features/home/widget_editor_opener.h"
#include "features/home/widget_list_order.h"
#include "features/training/providers/chart_hover_bus.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <algorithm>

namespace tavrolo::home {

namespace {

using widget_spec::TavroloWidgetSpecV2;
using widget_spec::WidgetLayout;

// The id is captured by value, so the predicate stays valid after the string it was made from is
// gone.
auto sameId(const QString &id)
{
    return [id](const TavroloWidgetSpecV2 &each) { return each.id() == id; };
}

TavroloWidgetSpecV2 placedAt(const TavroloWidgetSpecV2 &widget, int x, int y, int z)
{
    return widget.copyWithLayout([&](WidgetLayout &layout) {
        layout.x = x;
        layout.y = y;
        layout.z = z;
    });
}

} // namespace

// Without a selected dashboard the new list is dropped silently, so callers need no check of their
// own. The changed dashboard is built completely before set replaces the value that selected
// refers to.
void HomePageController::updateWidgets(std::vector<TavroloWidgetSpecV2> widgets)
{
    const auto &selected = selectedDashboard.value();
    if (!selected)
        return;
    selectedDashboard.set(selected->copyWith(std::nullopt, std::move(widgets)));
}

// Call this after updateWidgets, since a save started here should find the new list in place. In
// edit mode nothing is stored; the change waits for a later saveDashboard.
QCoro::Task<void> HomePageController::commit()
{
    if (isEditing.value()) {
        hasUnsavedChanges.set(true);
        co_return;
    }
    co_await saveDashboard();
}

// False without a navigation context, because the width is then unknown; the widget then keeps its
// normal grid position instead of being normalized for the mobile list.
bool HomePageController::isPhoneGridList() const
{
    const auto context = navigationContext();
    const auto &selected = selectedDashboard.value();
    return context && common::isMobileSize(context->logicalWidth()) && selected
           && selected->layoutType == dashboard::DashboardLayoutType::Grid;
}

bool HomePageController::isLaneDashboard() const
{
    const auto &selected = selectedDashboard.value();
    return selected && selected->layoutType == dashboard::DashboardLayoutType::Lane;
}

// Removes the empty-lane and empty-section marks for the place the widget now fills. If lane 2 has
// empty sections 0 and 1, a widget at x 2, y 1 leaves only section 0; filling that too removes the
// lane's entry, so no lane is kept with an empty set.
void HomePageController::clearPlaceholderOf(const WidgetLayout &layout)
{
    emptyLaneIndices.update([&layout](auto &lanes) { lanes.erase(layout.x); });
    emptySectionIndices.update([&layout](auto &sections) {
        const auto lane = sections.find(layout.x);
        if (lane == sections.end())
            return;
        lane->second.erase(layout.y);
        if (lane->second.empty())
            sections.erase(lane);
    });
}

// Returns without waiting for the scroll. The operation name labels both the warning and the
// background task, so a failure can be traced to the edit that caused it.
void HomePageController::startScrollTo(const TavroloWidgetSpecV2 &widget, const QString &operation)
{
    const auto context = navigationContext();
    if (!context) {
        logging::getLogger().warning(operation
                                     + QStringLiteral(": cannot scroll to the widget without a "
                                                      "navigation context"));
        return;
    }
    runtime::fireAndForget(scrollToWidget(widget, common::isMobileSize(context->logicalWidth())),
                           operation + QStringLiteral(" scroll"));
}

QCoro::Task<TavroloWidgetSpecV2> HomePageController::addWidget(TavroloWidgetSpecV2 widget)
{
    const auto widgets = currentDashboardWidgets();
    // Ids must stay unique in the list, since the other edits look widgets up by id. A duplicate
    // becomes an update of the existing widget and skips the mobile normalization, the placeholder
    // clearing and the scroll.
    if (std::any_of(widgets.begin(), widgets.end(), sameId(widget.id()))) {
        logging::getLogger().warning(QStringLiteral("addWidget: Widget ID ") + widget.id()
                                     + QStringLiteral(" already exists. Updating instead of "
                                                      "creating. Widget name: ")
                                     + widget.title());
        co_await modifyWidget(widget);
        co_return widget;
    }
    // The order index is taken from the list before the widget joins it. Normalizing comes first
    // so that the stored widget, the cleared placeholder, the scroll target and the returned value
    // all use the same layout.
    if (isPhoneGridList())
        widget = normalizedForMobileList(widget, nextMobileOrderIndex(widgets));
    auto updated = widgets;
    updated.push_back(widget);
    updateWidgets(std::move(updated));
    clearPlaceholderOf(widget.layout());
    // Testing the context here makes an add without one skip the scroll quietly, where
    // startScrollTo would log a warning.
    if (navigationContext())
        startScrollTo(widget, QStringLiteral("addWidget"));
    co_await commit();
    co_return widget;
}

// Replaces the widget with the same id or appends it when there is none, unlike updateWidget,
// which drops an unknown id. The dashboard is changed before the widget's controller is told, and
// the commit comes last.
QCoro::Task<void> HomePageController::modifyWidget(TavroloWidgetSpecV2 widget)
{
    if (const auto *query = widget.data().as<widget_spec::MetricsQueryData>();
        query && widget.view() == widget_spec::WidgetView::Chart) {
        // Null when the presentation holds another alternative than a chart; the log then shows 0
        // series.
        const auto *chart =
            std::get_if<widget_spec::ChartPresentation>(&widget.presentation().presentation());
        logging::getLogger().debug(
            QStringLiteral("HomePageController.modifyWidget: ") + widget.id()
            + QStringLiteral(" series=") + QString::number(chart ? chart->series.size() : 0)
            + QStringLiteral(", metrics=") + QString::number(query->metrics.size()));
    }
    auto widgets = currentDashboardWidgets();
    const auto found = std::find_if(widgets.begin(), widgets.end(), sameId(widget.id()));
    if (found == widgets.end())
        widgets.push_back(widget);
    else
        *found = widget;
    updateWidgets(std::move(widgets));
    const QPointer self(this);
    if (const auto controller =
            m_registry.tryFind<widget_controllers::AbstractTavroloWidgetController>(widget.id())) {
        co_await controller->updateWidget(widget);
        // The controller's update may suspend, and commit reads members, so the edit ends here if
        // this object has gone meanwhile.
        if (!self)
            co_return;
    }
    co_await commit();
}

// Synchronous update for a widget that must still exist: a late update for a removed widget must
// not bring it back. Outside edit mode the change stays in selectedDashboard and no save is
// started here.
void HomePageController::updateWidget(const TavroloWidgetSpecV2 &widget, const QString &itemId)
{
    auto widgets = currentDashboardWidgets();
    const auto found = std::find_if(widgets.begin(), widgets.end(), sameId(widget.id()));
    if (found == widgets.end()) {
        logging::getLogger().debug(QStringLiteral("Skipping stale widget update for missing "
                                                  "widget id=")
                                   + widget.id() + QStringLiteral(" (columnId=") + itemId
                                   + QLatin1Char(')'));
        return;
    }
    *found = widget;
    updateWidgets(std::move(widgets));
    if (isEditing.value())
        hasUnsavedChanges.set(true);
}

QCoro::Task<void> HomePageController::removeWidget(TavroloWidgetSpecV2 widget)
{
    if (widget.view() == widget_spec::WidgetView::Chart) {
        // The hover subscription is dropped while the widget is still listed. An exception is
        // logged and goes no further, so a failed cleanup cannot prevent the removal.
        try {
            if (const auto bus = m_registry.tryFind<training_providers::ChartHoverBus>())
                bus->unsubscribe(widget.id());
        } catch (...) {
            logging::getLogger().error(QStringLiteral("Error cleaning up widget ") + widget.id()
                                           + QStringLiteral(" before removal"),
                                       runtime::errorMessage());
        }
    }
    auto widgets = currentDashboardWidgets();
    // An id that is not in the list erases nothing, but the commit below still runs.
    std::erase_if(widgets, sameId(widget.id()));
    updateWidgets(std::move(widgets));
    co_await commit();
}

QCoro::Task<void> HomePageController::copyWidget(TavroloWidgetSpecV2 widget)
{
    const auto &source = widget.layout();
    // Only a lane dashboard has a section to copy into; without one placeInLayout searches for a
    // free grid position.
    const std::optional<std::pair<int, int>> section =
        isLaneDashboard() ? std::optional(std::pair(source.x, source.y)) : std::nullopt;
    // In a lane the copy goes directly after its source: a source at z 3 gives a copy at z 4. In a
    // grid the z value is kept.
    const int z = section ? source.z + 1 : source.z;
    auto copy = widget
                    .copyWith({.id = common::generateUuidV4(),
                               .title = QStringLiteral("Copy of ") + widget.title()})
                    .copyWithLayout([z](WidgetLayout &layout) { layout.z = z; });
    co_await placeInLayout(std::move(copy), section, QStringLiteral("copyWidget: Widget copied"));
}

// Lane and section count only on a lane dashboard; on a grid they are ignored and a position is
// searched for.
QCoro::Task<void>
HomePageController::addWidgetToLayout(TavroloWidgetSpecV2 widget, int lane, int section)
{
    const std::optional<std::pair<int, int>> place =
        isLaneDashboard() ? std::optional(std::pair(lane, section)) : std::nullopt;
    co_await placeInLayout(
        std::move(widget), place, QStringLiteral("addWidgetToLayout: AI widget created"));
}

// Both placements follow the commit rule: a copy made outside edit mode is stored at once
// rather than waiting for a save that may never come.
QCoro::Task<void> HomePageController::placeInLayout(TavroloWidgetSpecV2 widget,
                                                    std::optional<std::pair<int, int>> section,
                                                    QString operation)
{
    auto widgets = currentDashboardWidgets();
    if (section) {
        const auto [lane, sectionIndex] = *section;
        const int z = widget.layout().z;
        // The section is shifted for the slot at z before the new widget joins the list, so the
        // shift cannot move the new widget itself.
        widgets = shiftedSection(widgets, lane, sectionIndex, z);
        widget = placedAt(widget, lane, sectionIndex, z);
    } else {
        const GridPosition place =
            findBestPositionForNewWidget(widget, getCurrentGridColumnCount());
        widget = placedAt(widget, place.column, place.row, widget.layout().z);
    }
    // Holds only for a grid dashboard, so the lane placement above is not overwritten by the
    // mobile order.
    if (isPhoneGridList())
        widget = normalizedForMobileList(widget, nextMobileOrderIndex(widgets));
    widgets.push_back(widget);
    updateWidgets(std::move(widgets));
    logging::getLogger().debug(operation + QStringLiteral(", triggering auto-scroll to ")
                               + widget.title() + QStringLiteral(" at (")
                               + QString::number(widget.layout().x) + QStringLiteral(", ")
                               + QString::number(widget.layout().y) + QLatin1Char(')'));
    // The part before the colon names the operation: "copyWidget: Widget copied" gives
    // "copyWidget", and the background task becomes "copyWidget scroll".
    startScrollTo(widget, operation.section(QLatin1Char(':'), 0, 0));
    co_await commit();
}

// Saves even in edit mode, where the commit inside addWidgetToLayout only marks the change as
// unsaved.
QCoro::Task<void>
HomePageController::addAiGeneratedWidgetToLayout(TavroloWidgetSpecV2 widget, int lane, int section)
{
    const QPointer self(this);
    co_await addWidgetToLayout(std::move(widget), lane, section);
    if (self)
        co_await saveDashboard();
}

QCoro::Task<TavroloWidgetSpecV2>
HomePageController::addAiGeneratedWidget(TavroloWidgetSpecV2 widget)
{
    const QPointer self(this);
    auto added = co_await addWidget(std::move(widget));
    // The save needs the controller, but the added widget is a local value and is returned even
    // when the controller has gone.
    if (self)
        co_await saveDashboard();
    co_return added;
}

QCoro::Task<common::Result<TavroloWidgetSpecV2, AddWidgetFailure>>
HomePageController::addWidgetToDashboardFromJson(nlohmann::ordered_json payload,
                                                 QString dashboardName)
{
    // Calls through a local copy, so the coroutine does not depend on the controller's member
    // while it is suspended.
    const auto useCase = m_addWidgetToDashboard;
    co_return co_await useCase->call(std::move(payload), std::move(dashboardName));
}

} // namespace tavrolo::home
