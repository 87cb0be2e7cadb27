#pragma once

#include <QStringView>

namespace tavrolo::kit_core::internal {

/// How a metric's values are shown, chosen by the metric name.
enum class MetricFormat {
    Distance,
    TimeOfDay,
    HoursAfterMidnight,
    MinutesAfterMidnight,
    SecondsAfterMidnight,
    DurationOfSeconds,
    HoursAndMinutesOfSeconds,
    HoursAndMinutesOfMinutes,
    Speed,
    Plain,
};

/// The metric name inside a metric variable key: the 2nd part of two, the 3rd of three, the
/// 3rd of four parts ending in ".average", ".sum", ".max" or ".min" and of five ending in
/// ".average"; otherwise the whole key.
[[nodiscard]] QStringView metricNameOfKey(QStringView key);

[[nodiscard]] MetricFormat formatOfMetric(QStringView metricName);

} // namespace tavrolo::kit_core::internal
