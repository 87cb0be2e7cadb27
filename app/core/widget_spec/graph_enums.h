#pragma once

#include "core/widget_spec/attempt_to_parse_enum.h"

#include <array>
#include <string_view>

namespace tavrolo::widget_spec {

/// How a series is drawn; the last five kinds are composite (drawn from their children).
enum class GraphType {
    Line,
    SmoothLine,
    Bar,
    Area,
    Point,
    Range,
    StackedBar,
    StackedBar100,
    StackedArea,
    StackedArea100,
};

/// How the values of one x-axis bucket are combined.
enum class CalculationType { Average, Min, Max, Sum, Cumulative };

/// MoreThan: the limit is a minimum to stay above; LessThan: a maximum to stay below.
enum class LimitType { MoreThan, LessThan };

/// How rows are placed on the x axis.
enum class XAxisType { IntraDay, Minute, Hour, Date, Month, Week, Category, Record };

enum class XAxisSide { Bottom, Top };

enum class YAxisSide { Left, Right };

/// Which points of a series carry value labels.
enum class GraphValueLabelMode { Off, All, Extremes };

[[nodiscard]] constexpr bool isComposite(GraphType type)
{
    return type >= GraphType::Range;
}

[[nodiscard]] constexpr bool supportsParentOnlyOverlays(GraphType type)
{
    return !isComposite(type);
}

template<>
struct EnumInfo<GraphType> : EnumNames<"GraphType",
                                       "line",
                                       "smoothLine",
                                       "bar",
                                       "area",
                                       "point",
                                       "range",
                                       "stackedBar",
                                       "stackedBar100",
                                       "stackedArea",
                                       "stackedArea100">
{};

template<>
struct EnumInfo<CalculationType>
    : EnumNames<"CalculationType", "average", "min", "max", "sum", "cumulative">
{};

template<>
struct EnumInfo<LimitType> : EnumNames<"LimitType", "moreThan", "lessThan">
{};

template<>
struct EnumInfo<XAxisType> : EnumNames<"XAxisType",
                                       "intraDay",
                                       "minute",
                                       "hour",
                                       "date",
                                       "month",
                                       "week",
                                       "category",
                                       "record">
{};

template<>
struct EnumInfo<XAxisSide> : EnumNames<"XAxisSide", "bottom", "top">
{};

template<>
struct EnumInfo<YAxisSide> : EnumNames<"YAxisSide", "left", "right">
{};

template<>
struct EnumInfo<GraphValueLabelMode> : EnumNames<"GraphValueLabelMode", "off", "all", "extremes">
{};

} // namespace tavrolo::widget_spec
