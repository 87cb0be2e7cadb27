#pragma once

#include "core/widget_spec/attempt_to_parse_enum.h"

#include <array>
#include <string_view>

namespace tavrolo::widget_spec {

/// Kept for old documents only: stacking is chosen per series by its graph type.
enum class BaseGraphType { Basic, StackedBar, StackedBar100, StackedArea, StackedArea100 };

enum class CoordinatesType { Box, Polar };

enum class GraphLegendStyle { Classic, Compact, CompactPills, Cards };

/// How a chart shows the correlations between its series.
enum class CorrelationMode { None, Heatmap };

template<>
struct EnumInfo<BaseGraphType> : EnumNames<"BaseGraphType",
                                           "basic",
                                           "stackedBar",
                                           "stackedBar100",
                                           "stackedArea",
                                           "stackedArea100">
{};

template<>
struct EnumInfo<CoordinatesType> : EnumNames<"CoordinatesType", "box", "polar">
{};

template<>
struct EnumInfo<GraphLegendStyle>
    : EnumNames<"GraphLegendStyle", "classic", "compact", "compactPills", "cards">
{};

template<>
struct EnumInfo<CorrelationMode> : EnumNames<"CorrelationMode", "none", "heatmap">
{};

} // namespace tavrolo::widget_spec
