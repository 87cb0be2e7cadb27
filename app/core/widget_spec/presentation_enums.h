/*
 * Defines option enums for the widget presentations and the text name of each of their values.
 * Every enum has an EnumInfo specialisation whose list starts with the enum's own name and then
 * follows the enumerators by position. Presentations hold the enum and write its name to JSON, so
 * the names belong to the document format, while the C++ spelling does not.
 */
#pragma once

#include "core/widget_spec/attempt_to_parse_enum.h"

#include <array>
#include <string_view>

namespace tavrolo::widget_spec {

/// Progress calendar days coloured by how far they reach the target, or pass/fail.
enum class ProgressEvaluationMode { Gradient, PassFail };

enum class ClockGraphDisplayMode { Circular, Linear };

// SportType is also what a session map falls back to when a document names an unknown mode.
enum class MapColoringMode { SportType, Tag, UniquePerSession, Cluster };

enum class TrainingSessionSamplesXAxisMode { TimeFromStart, TimeOfDay };

// Load is the mode a performance management presentation starts with.
enum class PerformanceWidgetMode { Load, Power };

/// The period a stat card sums up.
enum class CalculationTimeType { Daily, Weekly, Monthly };

enum class OrderType { Ascending, Descending };

/// The span a calendar shows.
enum class CalendarType { Monthly, Yearly };

enum class BasicCalendarViewMode { Month, Week, Day };

enum class ClockFormat { Hour12, Hour24 };

/// What the clock graph shows.
enum class ClockGraphViewMode {
    SleepStartTime,
    SleepEndTime,
    SleepStartAndEnd,
    SleepPhases,
    DeepSleep,
    RemSleep,
    LightSleep,
    SleepDisruptions,
};

// Order matters: Gradient is 0 and takes the first name after the type's, PassFail is 1 and takes
// the second.
template<>
struct EnumInfo<ProgressEvaluationMode>
    : EnumNames<"ProgressEvaluationMode", "gradient", "passFail">
{};

template<>
struct EnumInfo<ClockGraphDisplayMode> : EnumNames<"ClockGraphDisplayMode", "circular", "linear">
{};

// Changing a string here affects stored documents: a mode saved under the old name would read back
// as SportType.
template<>
struct EnumInfo<MapColoringMode>
    : EnumNames<"MapColoringMode", "sportType", "tag", "uniquePerSession", "cluster">
{};

template<>
struct EnumInfo<TrainingSessionSamplesXAxisMode>
    : EnumNames<"TrainingSessionSamplesXAxisMode", "timeFromStart", "timeOfDay">
{};

template<>
struct EnumInfo<PerformanceWidgetMode> : EnumNames<"PerformanceWidgetMode", "load", "power">
{};

template<>
struct EnumInfo<CalculationTimeType>
    : EnumNames<"CalculationTimeType", "daily", "weekly", "monthly">
{};

template<>
struct EnumInfo<OrderType> : EnumNames<"OrderType", "ascending", "descending">
{};

template<>
struct EnumInfo<CalendarType> : EnumNames<"CalendarType", "monthly", "yearly">
{};

template<>
struct EnumInfo<BasicCalendarViewMode> : EnumNames<"BasicCalendarViewMode", "month", "week", "day">
{};

template<>
struct EnumInfo<ClockFormat> : EnumNames<"ClockFormat", "hour12", "hour24">
{};

// A value inserted in the enum needs its name at the same place here; SleepPhases, value 3, has
// the fourth name after the type's.
template<>
struct EnumInfo<ClockGraphViewMode> : EnumNames<"ClockGraphViewMode",
                                                "sleepStartTime",
                                                "sleepEndTime",
                                                "sleepStartAndEnd",
                                                "sleepPhases",
                                                "deepSleep",
                                                "remSleep",
                                                "lightSleep",
                                                "sleepDisruptions">
{};

} // namespace tavrolo::widget_spec
