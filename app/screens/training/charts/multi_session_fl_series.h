#pragma once

#include "common/date_time.h"
#include "screens/training/charts/multi_session_series_data.h"

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

namespace tavrolo::training_charts {

enum class TrainingGraphYAxisSide { Left, Right };

/// "TrainingGraphYAxisSide.left" or "TrainingGraphYAxisSide.right".
[[nodiscard]] QString toString(TrainingGraphYAxisSide side);

struct TrainingMultiSessionFlPoint
{
    double x = 0.0;
    double y = 0.0;
    std::optional<common::DateTime> originalTimestamp{};
    /// The session the point belongs to; none on an average.
    std::optional<QString> sessionId{};
};

/// One drawn line of the multi-session graph: a session's variable or a variable's average.
struct TrainingMultiSessionFlSeries
{
    QString name;
    std::vector<TrainingMultiSessionFlPoint> points; ///< ascending x
    QColor color;
    TrainingGraphYAxisSide yAxisSide = TrainingGraphYAxisSide::Left;
    double lineWidth = 2.0;
    double opacity = 1.0;
    bool isAverage = false;
};

[[nodiscard]] std::vector<TrainingMultiSessionFlPoint>
trainingMultiSessionFlPointsFromChartData(const std::vector<MultiSessionPoint> &data);

} // namespace tavrolo::training_charts
