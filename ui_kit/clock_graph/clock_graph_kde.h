#pragma once

#include "core/widget_spec/presentation_enums.h"
#include "ui_kit/clock_graph/clock_graph_data.h"

#include <vector>

namespace tavrolo::clock_graph {

/// Kernel density estimates over the time of day (a circular 24-hour axis, folded onto 12 hours
/// for the 12-hour dial) and average times of day per series. Stateless; the local clock only
/// gives the date of point and range averages.
namespace kde {

/// One curve per label that yields one, in the order labels first occur.
[[nodiscard]] std::vector<ClockGraphKDECurve>
calculateFromPoints(const std::vector<ClockGraphPoint> &points, widget_spec::ClockFormat format);

/// As calculateFromPoints; each range counts with its start, midpoint and end.
[[nodiscard]] std::vector<ClockGraphKDECurve>
calculateFromRanges(const std::vector<ClockGraphRange> &ranges, widget_spec::ClockFormat format);

/// At most one marker per label: at the peak of its density curves, else at the circular mean
/// of its range midpoints, else of its points. Clusters and markers never take part.
[[nodiscard]] std::vector<ClockGraphAverageIndicator>
calculateAverages(const std::vector<ClockGraphItem> &items);

/// The circular mean of minutes of the day, as a minute of the day; 0 for no minutes.
[[nodiscard]] int circularMeanMinute(const std::vector<int> &minutes);

/// Start plus half the span, truncated to the microsecond.
[[nodiscard]] common::DateTime rangeMidpoint(const ClockGraphRange &range);

} // namespace kde

} // namespace tavrolo::clock_graph
