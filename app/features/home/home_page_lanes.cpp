/*
 * Keeps the placeholder lanes and sections, the order of widgets within a section and in the phone
 * list, and the placing of a widget made in the add-widget editor. Placeholders live in two
 * reactive values of their own, while widgets belong to the selected dashboard and are replaced
 * through updateWidgets. The index and order arithmetic is left to free functions that take the
 * current widgets. openAddWidgetDialog hands the editor a callback that ends in addCreatedWidget,
 * which picks the place and commits through addWidget.
 */
#include "common/navigation_context.h"
#include "common/ui_util.h"
#include "features/home/home_page_controller.h"
#include "features/home/widget_editor_opener.h"
#include "features/home/widget_list_order.h"
#include "logging/log_manager.h"

#include <limits>

namespace tavrolo::home {

using widget_spec::TavroloWidgetSpecV2;

namespace {
// A task that is already finished, for a callback that must return one but has no work. It lets
// the callback stay a plain lambda: as a coroutine it would read its captures from the closure,
// which may be gone by the time it resumes.
QCoro::Task<void> nothingToAdd()
{
    co_return;
}
} // namespace

void HomePageController::addEmptyLane(std::optional<int> atIndex)
{
    // Without a given index, both the widgets' lanes and the placeholders count towards the next
    // one. A given index is used as it is, and one already in the set changes nothing.
    const int index =
        atIndex.value_or(nextLaneIndex(currentDashboardWidgets(), emptyLaneIndices.value()));
    emptyLaneIndices.update([index](auto &lanes) { lanes.insert(index); });
    logging::getLogger().debug(QStringLiteral("Added empty lane: %1, total empty lanes: %2")
                                   .arg(index)
                                   .arg(emptyLaneIndices.value().size()));
}

void HomePageController::removeEmptyLane(int laneIndex)
{
    // The other placeholders keep their numbers: with 2 and 3 in the set, removing 2 leaves 3.
    emptyLaneIndices.update([laneIndex](auto &lanes) { lanes.erase(laneIndex); });
    logging::getLogger().debug(QStringLiteral("Removed empty lane: %1, remaining empty lanes: %2")
                                   .arg(laneIndex)
                                   .arg(emptyLaneIndices.value().size()));
}

void HomePageController::addEmptySection(int laneIndex)
{
    const auto &sections = emptySectionIndices.value();
    const auto lane = sections.find(laneIndex);
    // A lane without placeholders has no entry in the map, so an empty set stands in for it. The
    // index is worked out before the update because lane points into the map that the update
    // changes.
    const int index = nextSectionIndex(currentDashboardWidgets(),
                                       laneIndex,
                                       lane == sections.end() ? std::set<int>{} : lane->second);
    emptySectionIndices.update([&](auto &all) { all[laneIndex].insert(index); });
    logging::getLogger().debug(
        QStringLiteral("Added empty section: lane=%1, section=%2").arg(laneIndex).arg(index));
}

void HomePageController::removeEmptySection(int laneIndex, int sectionIndex)
{
    emptySectionIndices.update([&](auto &all) {
        const auto lane = all.find(laneIndex);
        if (lane == all.end())
            return;
        lane->second.erase(sectionIndex);
        // The entry goes with its last section, so a lane without placeholder sections is absent
        // rather than mapped to an empty set.
        if (lane->second.empty())
            all.erase(lane);
    });
    logging::getLogger().debug(QStringLiteral("Removed empty section: lane=%1, section=%2")
                                   .arg(laneIndex)
                                   .arg(sectionIndex));
}

void HomePageController::shiftWidgetsInSection(int laneIndex, int sectionIndex)
{
    // Starting from the lowest int leaves no widget of the section out, not even one with a
    // negative z.
    updateWidgets(shiftedSection(
        currentDashboardWidgets(), laneIndex, sectionIndex, std::numeric_limits<int>::min()));
}

int HomePageController::findNextZValueForSection(int laneIndex, int sectionIndex) const
{
    return nextZInSection(currentDashboardWidgets(), laneIndex, sectionIndex);
}

int HomePageController::getNextZValueForLane(int laneIndex, int sectionIndex) const
{
    return findNextZValueForSection(laneIndex, sectionIndex);
}

std::vector<TavroloWidgetSpecV2> HomePageController::getMobileListOrderedWidgets() const
{
    return mobileListOrdered(currentDashboardWidgets());
}

void HomePageController::reorderMobileListWidgets(int oldIndex, int newIndex)
{
    // Indices out of range give no result, and the dashboard is then not touched at all.
    if (auto reordered = reorderedMobileList(currentDashboardWidgets(), oldIndex, newIndex))
        updateWidgets(std::move(*reordered));
}

QCoro::Task<void> HomePageController::openAddWidgetDialog(QPointer<QObject> context,
                                                          AddWidgetDialogOptions options)
{
    const auto opener = m_registry.tryFind<WidgetEditorOpener>();
    if (!opener) {
        logging::getLogger().info(
            QStringLiteral("HomePageController.openAddWidgetDialog: no widget editor is "
                           "available"));
        co_return;
    }
    const auto &selected = selectedDashboard.value();
    // The layout is noted before the editor opens; with no dashboard selected this is false.
    // Without a navigation context the width is unknown and the phone form is not used.
    const bool wasGrid = selected && selected->layoutType == dashboard::DashboardLayoutType::Grid;
    const auto navigation = navigationContext();
    const bool phoneForm = navigation && common::isMobileSize(navigation->logicalWidth());
    AddWidgetEditorRequest request{
        .context = std::move(context),
        .phoneForm = phoneForm,
        .laneIndex = options.laneIndex,
        .sectionIndex = options.sectionIndex,
        .onCreated =
            [self = QPointer(this), wasGrid, phoneForm, options](TavroloWidgetSpecV2 widget) {
                // The editor can hold this callback longer than the controller lives.
                if (!self)
                    return nothingToAdd();
                return self->addCreatedWidget(std::move(widget), wasGrid, phoneForm, options);
            },
    };
    co_await opener->openAddWidgetEditor(std::move(request));
}

QCoro::Task<void> HomePageController::addCreatedWidget(TavroloWidgetSpecV2 widget,
                                                       bool wasGrid,
                                                       bool phoneForm,
                                                       AddWidgetDialogOptions options)
{
    // The phone editor is a page: the layout may have changed while it was open.
    const bool isGrid = phoneForm ? !isLaneDashboard() && selectedDashboard.value() : wasGrid;
    // A grid place sets only column and row; z stays as the widget brought it.
    if (isGrid) {
        const GridPosition place =
            findBestPositionForNewWidget(widget, getCurrentGridColumnCount());
        widget = widget.copyWithLayout([&place](widget_spec::WidgetLayout &layout) {
            layout.x = place.column;
            layout.y = place.row;
        });
    } else {
        const int lane = options.laneIndex.value_or(0);
        const int section = options.sectionIndex.value_or(0);
        if (options.addAtTop)
            shiftWidgetsInSection(lane, section);
        // The shift has to come first: widgets at z 0 and 1 move to 1 and 2, which frees 0 for the
        // new one. The shift does not commit by itself; addWidget below stores both changes
        // together.
        const int z = options.addAtTop ? 0 : findNextZValueForSection(lane, section);
        widget = widget.copyWithLayout([&](widget_spec::WidgetLayout &layout) {
            // In a lane layout x is the lane, y the section and z the order within the section.
            layout.x = lane;
            layout.y = section;
            layout.z = z;
        });
    }
    (void)co_await addWidget(std::move(widget));
}

} // namespace tavrolo::home
