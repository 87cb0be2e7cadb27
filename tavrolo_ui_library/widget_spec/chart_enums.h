/*
 * Declares the choices a chart's settings can take and pairs each enum with its text names through
 * an EnumInfo specialisation, where position is the only link between an enumerator and its text,
 * so both lists must change together.
 */
#pragma once

#include "tavrolo_ui_library/widget_spec/attempt_to_parse_enum.h"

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
struct EnumInfo<BaseGraphType>
{
    static constexpr std::string_view typeName = "BaseGraphType";
    // Enumerators count from 0, so StackedBar100 has value 2 and pairs with names[2],
    // "stackedBar100".
    static constexpr std::array<std::string_view, 5> names = {
        "basic", "stackedBar", "stackedBar100", "stackedArea", "stackedArea100"};
};

template<>
struct EnumInfo<CoordinatesType>
{
    static constexpr std::string_view typeName = "CoordinatesType";
    static constexpr std::array<std::string_view, 2> names = {"box", "polar"};
};

template<>
struct EnumInfo<GraphLegendStyle>
{
    static constexpr std::string_view typeName = "GraphLegendStyle";
    // The size is written by hand: with a text too few this still compiles and leaves an empty
    // name at the end.
    static constexpr std::array<std::string_view, 4> names = {
        "classic", "compact", "compactPills", "cards"};
};

template<>
struct EnumInfo<CorrelationMode>
{
    static constexpr std::string_view typeName = "CorrelationMode";
    static constexpr std::array<std::string_view, 2> names = {"none", "heatmap"};
};

} // namespace tavrolo::widget_spec
