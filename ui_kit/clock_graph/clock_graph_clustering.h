#pragma once

#include "ui_kit/clock_graph/clock_graph_data.h"

#include <vector>

namespace tavrolo::clock_graph::clustering {

/// Half-hour buckets of the points' times of day, in the order buckets first occur; labels play
/// no part in the grouping.
[[nodiscard]] std::vector<ClockGraphCluster>
clusterTimePoints(const std::vector<ClockGraphPoint> &points);

/// The same over the ranges, each placed by its start alone.
[[nodiscard]] std::vector<ClockGraphCluster>
clusterTimeRanges(const std::vector<ClockGraphRange> &ranges);

} // namespace tavrolo::clock_graph::clustering
