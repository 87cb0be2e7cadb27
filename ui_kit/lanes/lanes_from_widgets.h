#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "ui_kit/lanes/lane_model.h"

#include <map>
#include <set>
#include <vector>

namespace tavrolo::lanes {

/// Lanes shown without widgets, and per lane the sections shown without widgets; the owner
/// keeps both while the dashboard is edited.
using EmptyLaneIndices = std::set<int>;
using EmptySectionsByLane = std::map<int, std::set<int>>;

/// The lanes of a lane dashboard, derived from the widgets' layouts: x the lane, y the section,
/// z the order, a width above 2 a full slot. Lanes and sections ascending; equal orders keep the
/// stored order. Empty sections show only in a lane that exists. Every slot gets a fresh id.
[[nodiscard]] std::vector<DashboardLaneRenderable>
buildLanes(const std::vector<widget_spec::TavroloWidgetSpecV2> &widgets,
           const EmptyLaneIndices &emptyLaneIndices,
           const EmptySectionsByLane &emptySectionsByLane);

} // namespace tavrolo::lanes
