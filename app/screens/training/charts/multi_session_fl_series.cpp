/*
 * Gives the axis sides their text form and turns computed points into drawable ones.
 */
#include "screens/training/charts/multi_session_fl_series.h"

namespace tavrolo::training_charts {

QString toString(TrainingGraphYAxisSide side)
{
    return side == TrainingGraphYAxisSide::Left ? QStringLiteral("TrainingGraphYAxisSide.left")
                                                : QStringLiteral("TrainingGraphYAxisSide.right");
}

// Keeps the order, so input sorted by x yields the ascending points a series expects. Averages
// arrive without timestamp and session and stay so, which is how the hover lookup tells them
// apart.
std::vector<TrainingMultiSessionFlPoint>
trainingMultiSessionFlPointsFromChartData(const std::vector<MultiSessionPoint> &data)
{
    std::vector<TrainingMultiSessionFlPoint> points;
    points.reserve(data.size());
    for (const auto &each : data)
        points.push_back({.x = static_cast<double>(each.xValue),
                          .y = each.value,
                          .originalTimestamp = each.originalTimestamp,
                          .sessionId = each.sessionId});
    return points;
}

} // namespace tavrolo::training_charts
