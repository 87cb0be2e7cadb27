#pragma once

#include "common/result.h"
#include "core/widget_spec/brightness.h"
#include "core/widget_spec/graph_enums.h"
#include "core/widget_spec/model_read_error.h"
#include "core/widget_spec/tavrolo_variable.h"
#include "ui_kit/chart_core/chart_axis_scale.h"
#include "ui_kit/chart_core/chart_series_bundle.h"
#include "ui_kit/chart_core/chart_value_labels.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace tavrolo::chart_core {

/// What the series builders ask of the screen they draw on.
struct ChartSeriesBuildContext
{
    widget_spec::Brightness brightness = widget_spec::Brightness::Light;
    /// The series colour held within the lightness band of the brightness; the colour itself
    /// when absent.
    std::function<ArgbColor(ArgbColor, widget_spec::Brightness)> adaptColor{};
    /// The user theme's colour of a metric; absent without a user theme.
    std::function<std::optional<ArgbColor>(QStringView metric)> themeColorForMetric{};
    ChartValueLabelColors labelColors{};
    /// Makes the painters of labelled dots; without it labelled spots show no dots.
    ChartValueLabelPainterFactory valueLabelPainter{};
};

/// One series to build: its definition, its processed rows in x order and how to read their x.
struct ChartSeriesInput
{
    const widget_spec::TavroloVariable &series;
    std::span<const widget_spec::Json> rows;
    const ChartXValueMapper &xValueMapper;
    widget_spec::XAxisType axisType = widget_spec::XAxisType::Date;
    /// Every graph type but areas shows dots.
    bool showDots = true;
};

struct ChartSeriesBuildError
{
    QString message;
};

/// The series' own colour adapted to the brightness, or the user theme's colour of its metric
/// unless the series overrides it; blue when either lookup throws.
[[nodiscard]] ArgbColor resolveChartSeriesColor(const widget_spec::TavroloVariable &series,
                                                const ChartSeriesBuildContext &context);

/// The series' name, else "metric.calculation".
[[nodiscard]] QString chartSeriesName(const widget_spec::TavroloVariable &series);

[[nodiscard]] ChartSeriesBundle buildLineSeriesBundle(const ChartSeriesInput &input,
                                                      const ChartSeriesBuildContext &context,
                                                      bool smooth);
[[nodiscard]] ChartSeriesBundle buildAreaSeriesBundle(const ChartSeriesInput &input,
                                                      const ChartSeriesBuildContext &context);
[[nodiscard]] ChartSeriesBundle buildScatterSeriesBundle(const ChartSeriesInput &input,
                                                         const ChartSeriesBuildContext &context);
/// One group per row with a value: at the row's day on a date, week or month axis, else at
/// the row's index (so a bar stays under its own category), or the count of bars before it on
/// the time-of-day axes.
[[nodiscard]] ChartSeriesBundle buildBarSeriesBundle(const ChartSeriesInput &input,
                                                     const ChartSeriesBuildContext &context);
/// Two lines, the bounds given by the two children, with the area between; the empty line
/// bundle unless there are exactly two children.
[[nodiscard]] ChartSeriesBundle buildRangeSeriesBundle(const ChartSeriesInput &input,
                                                       const ChartSeriesBuildContext &context);
/// Stacked rods or stacked areas of the children, in percent for the 100 % types; the empty
/// line bundle without children.
[[nodiscard]] ChartSeriesBundle buildStackedSeriesBundle(const ChartSeriesInput &input,
                                                         const ChartSeriesBuildContext &context);

/// The bundle of a series that is not stacked; fails for the stacked types.
[[nodiscard]] common::Result<ChartSeriesBundle, ChartSeriesBuildError>
createChartSeriesBundle(const ChartSeriesInput &input, const ChartSeriesBuildContext &context);

/// The bundles of any series.
[[nodiscard]] std::vector<ChartSeriesBundle>
createChartSeriesBundles(const ChartSeriesInput &input, const ChartSeriesBuildContext &context);

} // namespace tavrolo::chart_core
