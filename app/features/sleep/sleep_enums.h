#pragma once

#include <QString>

namespace tavrolo::sleep {

/// How a sleep metric definition's column is read.
enum class SleepMetricValueType { StringType, IntType, DoubleType, DateTimeType, BoolType };

/// The x-axis of the multi-night graph: time since each night's earliest sample.
enum class SleepXAxisDisplayMode { TimeFromStart };

/// The y-axis a multi-night series is drawn against.
enum class SleepGraphYAxisSide { Left, Right };

/// "SleepMetricValueType.stringType", "SleepXAxisDisplayMode.timeFromStart",
/// "SleepGraphYAxisSide.left", ...
[[nodiscard]] QString toString(SleepMetricValueType type);
[[nodiscard]] QString toString(SleepXAxisDisplayMode mode);
[[nodiscard]] QString toString(SleepGraphYAxisSide side);

} // namespace tavrolo::sleep
