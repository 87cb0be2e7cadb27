#pragma once

#include "common/date_time.h"
#include "ui_kit/chart_core/chart_canvas_data.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace tavrolo::chart_core::internal {

/// The first and last minute of a timeline in epoch milliseconds.
struct MinuteSpan
{
    std::int64_t first = 0;
    std::int64_t last = 0;
};

/// The span from first to last, cut at 48 hours after first (with one warning naming what).
[[nodiscard]] MinuteSpan cappedMinuteSpan(std::int64_t first, std::int64_t last, const char *what);

/// Sorts the entries by time (equal times keep their order) and gives their capped span; the
/// timeline must not be empty.
template<typename Value>
[[nodiscard]] MinuteSpan
sortMinuteTimeline(std::vector<std::pair<common::DateTime, Value>> &timeline, const char *what)
{
    std::stable_sort(timeline.begin(), timeline.end(), [](const auto &a, const auto &b) {
        return a.first.isBefore(b.first);
    });
    return cappedMinuteSpan(timeline.front().first.millisecondsSinceEpoch(),
                            timeline.back().first.millisecondsSinceEpoch(),
                            what);
}

/// How minute bars look: their width, the corner radius while they stand apart, the room of
/// the labels on the left.
struct MinuteBarStyle
{
    double barWidth = 3.0;
    double roundRadius = 1.5;
    double leftReserved = 56.0;
};

/// One bar per minute at x = index, 0.4 around its level, over an x range half a minute beyond
/// the first and last bars (so the hover's milliseconds fall on them) and with the labels'
/// padding; no titles.
[[nodiscard]] ChartCanvasData
minuteBarCanvas(std::size_t count,
                const std::function<std::pair<double, ArgbColor>(std::size_t index)> &levelAndColor,
                double width,
                const MinuteBarStyle &style);

/// How the clock labels under minute bars stand: their room, the bars between two labels, how
/// many bars a label names (one under every `stride`-th), their angle.
struct MinuteClockLabels
{
    double reservedSize = 0.0;
    double interval = 1.0;
    int stride = 1;
    double angle = 0.0;
};

/// The bottom titles of minute bars: under a bar at a multiple of the stride, the clock time of
/// its entry (`timesMs` in epoch milliseconds, one a bar).
[[nodiscard]] ChartSideTitles minuteClockTitles(std::vector<double> timesMs,
                                                const MinuteClockLabels &labels);

/// The bottom titles of minute bars, one a point, from the points' times.
template<typename Point>
[[nodiscard]] ChartSideTitles minuteClockTitles(std::span<const Point> points,
                                                const MinuteClockLabels &labels)
{
    std::vector<double> times;
    times.reserve(points.size());
    for (const Point &point : points)
        times.push_back(static_cast<double>(point.time.millisecondsSinceEpoch()));
    return minuteClockTitles(std::move(times), labels);
}

} // namespace tavrolo::chart_core::internal
