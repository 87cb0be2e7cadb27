/*
 * Declares the choices that presentation settings can take and gives each enum its text names
 * through an EnumInfo specialisation. No enumerator has an explicit value, so they count from 0,
 * and names lists the texts in the same order. Position is the only link between a value and its
 * text, so adding, removing or moving an enumerator calls for the same change in names and, where
 * the count changes, in the array size.
 */
#pragma once

#include "tavrolo_ui_library/widget_spec/attempt_to_parse_enum.h"

#include <array>
#include <string_view>

namespace tavrolo::widget_spec {

/// Progress calendar days coloured by how far they reach the target, or pass/fail.
enum class ProgressEvaluationMode { Gradient, PassFail };

enum class ClockGraphDisplayMode { Circular, Linear };

// SportType is also what mapColoringModeFromName falls back to for a name it does not find.
enum class MapColoringMode { SportType, Tag, UniquePerSession, Cluster };

enum class TrainingSessionSamplesXAxisMode { TimeFromStart, TimeOfDay };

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

template<>
struct EnumInfo<ProgressEvaluationMode>
{
    static constexpr std::string_view typeName = "ProgressEvaluationMode";
    // PassFail has value 1 and so pairs with names[1], "passFail".
    static constexpr std::array<std::string_view, 2> names = {"gradient", "passFail"};
};

template<>
struct EnumInfo<ClockGraphDisplayMode>
{
    static constexpr std::string_view typeName = "ClockGraphDisplayMode";
    static constexpr std::array<std::string_view, 2> names = {"circular", "linear"};
};

template<>
struct EnumInfo<MapColoringMode>
{
    static constexpr std::string_view typeName = "MapColoringMode";
    // Changing a text here would make mapColoringModeFromName miss it in documents that hold the
    // old one, and those would come out as SportType.
    static constexpr std::array<std::string_view, 4> names = {
        "sportType", "tag", "uniquePerSession", "cluster"};
};

template<>
struct EnumInfo<TrainingSessionSamplesXAxisMode>
{
    static constexpr std::string_view typeName = "TrainingSessionSamplesXAxisMode";
    static constexpr std::array<std::string_view, 2> names = {"timeFromStart", "timeOfDay"};
};

template<>
struct EnumInfo<PerformanceWidgetMode>
{
    static constexpr std::string_view typeName = "PerformanceWidgetMode";
    static constexpr std::array<std::string_view, 2> names = {"load", "power"};
};

template<>
struct EnumInfo<CalculationTimeType>
{
    static constexpr std::string_view typeName = "CalculationTimeType";
    // Swapping two of these texts would still compile, but Weekly would then carry the name of
    // another period.
    static constexpr std::array<std::string_view, 3> names = {"daily", "weekly", "monthly"};
};

template<>
struct EnumInfo<OrderType>
{
    static constexpr std::string_view typeName = "OrderType";
    static constexpr std::array<std::string_view, 2> names = {"ascending", "descending"};
};

template<>
struct EnumInfo<CalendarType>
{
    static constexpr std::string_view typeName = "CalendarType";
    static constexpr std::array<std::string_view, 2> names = {"monthly", "yearly"};
};

template<>
struct EnumInfo<BasicCalendarViewMode>
{
    static constexpr std::string_view typeName = "BasicCalendarViewMode";
    // These are not interchangeable with the texts of CalendarType: "month" belongs here and
    // "monthly" there.
    static constexpr std::array<std::string_view, 3> names = {"month", "week", "day"};
};

template<>
struct EnumInfo<ClockFormat>
{
    static constexpr std::string_view typeName = "ClockFormat";
    static constexpr std::array<std::string_view, 2> names = {"hour12", "hour24"};
};

template<>
struct EnumInfo<ClockGraphViewMode>
{
    static constexpr std::string_view typeName = "ClockGraphViewMode";
    // Eight texts for eight enumerators. One too many would not compile, but one too few would,
    // leaving an empty name for SleepDisruptions. DeepSleep, the fifth enumerator, has value 4 and
    // pairs with names[4], "deepSleep".
    static constexpr std::array<std::string_view, 8> names = {"sleepStartTime",
                                                              "sleepEndTime",
                                                              "sleepStartAndEnd",
                                                              "sleepPhases",
                                                              "deepSleep",
                                                              "remSleep",
                                                              "lightSleep",
                                                              "sleepDisruptions"};
};

} // namespace tavrolo::widget_spec
