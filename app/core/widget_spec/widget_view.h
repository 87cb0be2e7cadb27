/*
 * Defines the views, ties each to its name in JSON and finds a view by that name. The enumerators,
 * the names in EnumInfo and the alternatives of WidgetPresentation::Variant are matched by
 * position alone, so an added view needs the same place in all three.
 */
#pragma once

#include "core/widget_spec/attempt_to_parse_enum.h"

#include <array>
#include <optional>
#include <string_view>

namespace tavrolo::widget_spec {

/// The view that draws a widget; a presentation exists per view.
enum class WidgetView {
    // Numbering starts at 0 without gaps, because the values serve as variant and array indexes.
    Chart,
    StatCard,
    ProgressBar,
    ProgressCalendar,
    Table,
    BasicCalendar,
    ClockGraph,
    SessionMap,
    TrainingSessionSamples,
    TrainingSessionTemplate,
    RecentTraining,
    RecentSleep,
    Note,
    Markdown,
    PerformanceManagement,
    Readiness,
};

// Names belong to enumerators by position: the second, "statCard", is StatCard. Swapping two would
// still compile and silently change what is read.
template<>
struct EnumInfo<WidgetView> : EnumNames<"WidgetView",
                                        "chart",
                                        "statCard",
                                        "progressBar",
                                        "progressCalendar",
                                        "table",
                                        "basicCalendar",
                                        "clockGraph",
                                        "sessionMap",
                                        "trainingSessionSamples",
                                        "trainingSessionTemplate",
                                        "recentTraining",
                                        "recentSleep",
                                        "note",
                                        "markdown",
                                        "performanceManagement",
                                        "readiness">
{};

/// The value whose name equals name exactly (case-sensitive, no type prefix), or none.
template<typename E>
[[nodiscard]] constexpr std::optional<E> enumFromExactName(std::string_view name)
{
    // Goes through the values one by one; "chart" gives Chart, while "Chart" and
    // "WidgetView.chart" give none.
    for (const E value : enumValues<E>()) {
        if (enumName(value) == name)
            return value;
    }
    return std::nullopt;
}

} // namespace tavrolo::widget_spec
