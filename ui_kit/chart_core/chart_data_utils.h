#pragma once

#include "core/widget_spec/graph_enums.h"
#include "core/widget_spec/model_read_error.h"
#include "core/widget_spec/tavrolo_variable.h"
#include "ui_kit/chart_core/chart_axis_scale.h"
#include "ui_kit/chart_core/chart_canvas_types.h"

#include <QString>

#include <map>
#include <optional>
#include <span>
#include <vector>

namespace tavrolo::chart_core {

struct ChartSpotOptions
{
    /// None coerces x without an axis (the series builders); the chart passes its own.
    std::optional<widget_spec::XAxisType> axisType{};
    /// The chart's categories by index: on a category axis a row's x is the index of its
    /// category here (the row index when it is not listed).
    const std::map<int, QString> *categoryLabels = nullptr;
};

/// One spot per row whose value under the key is a finite number, in row order; the mapper
/// sees each row's index in the full list.
[[nodiscard]] std::vector<ChartSpot> buildChartSpots(std::span<const widget_spec::Json> rows,
                                                     const ChartXValueMapper &xValueMapper,
                                                     const QString &valueKey,
                                                     const ChartSpotOptions &options = {});

/// The bar colour of a row: the colour of the last of the series' limits (in ascending value
/// order) that the row's value passes strictly; the base colour without a match or a value.
[[nodiscard]] ArgbColor resolveChartPointColor(const widget_spec::Json &row,
                                               const widget_spec::TavroloVariable &series,
                                               ArgbColor baseColor);

/// The date, week and month axes.
[[nodiscard]] bool isDateLikeChartAxis(widget_spec::XAxisType axisType);

/// The runs of spots between gaps, as views into the spots; empty runs are dropped.
[[nodiscard]] std::vector<std::span<const ChartSpot>> gapFreeRuns(std::span<const ChartSpot> spots);

/// The same runs copied.
[[nodiscard]] std::vector<std::vector<ChartSpot>>
splitSpotsByGaps(std::span<const ChartSpot> spots);

/// Both lines have spots and break into as many runs.
[[nodiscard]] bool canDrawBetweenLines(std::span<const ChartSpot> a, std::span<const ChartSpot> b);

/// The fills whose two lines exist, have spots and break into as many runs, in order.
[[nodiscard]] std::vector<ChartFillBetween>
filterDrawableFills(std::span<const ChartFillBetween> fills,
                    std::span<const ChartLineSeries> lines);

/// A horizontal gradient over the x extent of two lines: stops are fractions of that extent.
struct ChartLinearGradient
{
    std::vector<ArgbColor> colors{};
    std::vector<double> stops{};

    bool operator==(const ChartLinearGradient &) const = default;
};

/// The area between lines A and B in A's colour where A lies above, in B's elsewhere (30 %
/// opaque), switching hard at the crossings and clear outside the x range both cover. None
/// for lines without spots, without a shared range or without a comparison at its start.
[[nodiscard]] std::optional<ChartLinearGradient> directionalFillGradient(
    ArgbColor colorA, ArgbColor colorB, std::span<const ChartSpot> a, std::span<const ChartSpot> b);

} // namespace tavrolo::chart_core
