#pragma once

#include "common/date_time.h"
#include "ui_kit/chart_core/chart_canvas_data.h"
#include "ui_kit/chart_core/chart_tooltip_data.h"

#include <QString>

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace tavrolo::chart_core {

/// The activity class of one minute of a day: 0 non-wear, 1 resting, 2 sedentary, 3 low,
/// 4 medium, 5 high.
struct ActivityClassDataPoint
{
    common::DateTime time{};
    int activityClass = 0;

    bool operator==(const ActivityClassDataPoint &other) const
    {
        return time.isAtSameMomentAs(other.time) && activityClass == other.activityClass;
    }
};

/// "Non-wear", "Resting", … and "Unknown" for any other code.
[[nodiscard]] QString activityClassLabel(int code);
[[nodiscard]] ArgbColor activityClassColor(int code);

/// One point per minute from the first entry up to the last; the class changes only at an
/// entry that falls on one of these minutes. Entries come in any order; past 48 hours the day
/// is cut (and a warning logged once).
[[nodiscard]] std::vector<ActivityClassDataPoint>
activityClassPointsFromTimeline(std::vector<std::pair<common::DateTime, int>> timeline);

/// Whole hours (not limited to 24), minutes and seconds since start, two digits each.
[[nodiscard]] QString formatActivityClassDuration(const common::DateTime &start,
                                                  const common::DateTime &time);

struct ActivityClassChartMetrics
{
    /// Room for "Sedentary" in the canvas's 11 pt labels.
    static constexpr double leftReserved = 80.0;
    static constexpr double bottomReserved = 28.0;
    static constexpr double barWidth = 3.0;
};

/// About six time labels: the point count / 6, within 1 and the count.
[[nodiscard]] double activityClassLabelInterval(int pointCount);

/// One bar per minute at its class, the class names on the left and times below, x being the
/// minute's index (the chart's hover x is the minute's epoch milliseconds).
[[nodiscard]] ChartCanvasData
activityClassCanvasData(std::span<const ActivityClassDataPoint> points, double width);

/// The card of the nearest minute: its time, class and the time since start.
[[nodiscard]] std::optional<ChartTooltipData>
activityClassTooltip(std::span<const ActivityClassDataPoint> points,
                     const common::DateTime &start,
                     std::optional<int> nearestIndex);

} // namespace tavrolo::chart_core
