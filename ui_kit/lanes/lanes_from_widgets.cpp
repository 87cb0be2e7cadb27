/*
 * Turns a flat list of widgets into ordered lanes, sections and slots. buildLanes groups pointers
 * to the widgets in nested ordered maps, adds the requested empty lanes, then walks the maps once,
 * sorting each section and emitting its slots through slotOf. The map keys give the ascending
 * order of lanes and sections. The pointers refer into the caller's vector and are used only
 * during the call.
 */
#include "ui_kit/lanes/lanes_from_widgets.h"

#include <QUuid>

#include <algorithm>

namespace tavrolo::lanes {

using widget_spec::TavroloWidgetSpecV2;

namespace {

DashboardSectionWidget slotOf(const TavroloWidgetSpecV2 &widget)
{
    const widget_spec::WidgetLayout &layout = widget.layout();
    return {QUuid::createUuid().toString(QUuid::WithoutBraces),
            widget.id(),
            layout.width > 2 ? LaneWidgetSize::Full : LaneWidgetSize::Half,
            layout.z};
}

} // namespace

std::vector<DashboardLaneRenderable> buildLanes(const std::vector<TavroloWidgetSpecV2> &widgets,
                                                const EmptyLaneIndices &emptyLaneIndices,
                                                const EmptySectionsByLane &emptySectionsByLane)
{
    // emptySectionsByLane is not tested here, because on its own it never creates a lane.
    if (widgets.empty() && emptyLaneIndices.empty())
        return {};
    // lane → section → the section's widgets in stored order
    std::map<int, std::map<int, std::vector<const TavroloWidgetSpecV2 *>>> placed;
    for (const TavroloWidgetSpecV2 &widget : widgets)
        placed[widget.layout().x][widget.layout().y].push_back(&widget);
    // try_emplace leaves a lane that already holds widgets untouched, so listing it as empty loses
    // nothing.
    for (const int lane : emptyLaneIndices)
        placed.try_emplace(lane);

    std::vector<DashboardLaneRenderable> lanes;
    lanes.reserve(placed.size());
    for (auto &[laneIndex, sections] : placed) {
        if (const auto empty = emptySectionsByLane.find(laneIndex);
            empty != emptySectionsByLane.end()) {
            for (const int section : empty->second)
                sections.try_emplace(section);
        }
        DashboardLaneRenderable lane{laneIndex, {}};
        lane.sections.reserve(sections.size());
        for (auto &[sectionIndex, members] : sections) {
            // Widgets A, B, C with orders 1, 0, 1 come out as B, A, C.
            std::stable_sort(members.begin(), members.end(), [](const auto *a, const auto *b) {
                return a->layout().z < b->layout().z;
            });
            DashboardSection section{laneIndex, sectionIndex, QString(), {}};
            section.widgets.reserve(members.size());
            for (const TavroloWidgetSpecV2 *widget : members)
                section.widgets.push_back(slotOf(*widget));
            lane.sections.push_back(std::move(section));
        }
        lanes.push_back(std::move(lane));
    }
    return lanes;
}

} // namespace tavrolo::lanes
