#pragma once

#include "common/date_time.h"
#include "ui_kit/chart_core/chart_axis_config.h"
#include "ui_kit/chart_core/chart_axis_label_adapter.h"
#include "ui_kit/chart_core/chart_canvas_data.h"
#include "ui_kit/chart_core/chart_series_builders.h"
#include "ui_kit/chart_core/graph_configuration.h"
#include "ui_kit/chart_core/series_data_processor.h"
#include "ui_kit/chart_core/tavrolo_variable_with_data.h"

#include <QSizeF>
#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace tavrolo::chart_core {

class ChartHoverController;

/// What a chart without series says.
inline constexpr const char *basicGraphNoSeriesMessage = "try to select a metric to display";
/// What a chart whose series have no points says.
inline constexpr const char *basicGraphNoPointsMessage = "try to modify the selected metrics";

/// The processor's input of each series of a chart that has rows, in order; series without
/// rows are left out (see processedWithoutRows).
[[nodiscard]] SeriesDataInput
basicGraphProcessingInput(const GraphConfiguration &configuration,
                          const chart_core::TavroloVariableWithData &series);

/// A series without rows as the chart keeps it: its definition and statistics, no points.
[[nodiscard]] chart_core::TavroloVariableWithData
processedWithoutRows(const chart_core::TavroloVariableWithData &series);

/// A processed series as the chart keeps it: one the processor refused stays without points
/// (reported on the debug output).
[[nodiscard]] chart_core::TavroloVariableWithData
keptProcessedSeries(const chart_core::TavroloVariableWithData &raw,
                    common::Result<chart_core::TavroloVariableWithData, SeriesDataError> result);

/// Every series of the chart through the series data processor, on the calling thread. A
/// series the processor refuses is kept without points (and reported on the debug output).
[[nodiscard]] std::vector<chart_core::TavroloVariableWithData>
processBasicGraphSeries(const GraphConfiguration &configuration,
                        std::span<const chart_core::TavroloVariableWithData> series);

/// What the preparation reads besides the processed series.
struct BasicGraphOptions
{
    GraphConfiguration configuration{};
    std::optional<common::DateTime> rangeStart{};
    std::optional<common::DateTime> rangeEnd{};
    ChartSeriesBuildContext buildContext{};
};

/// Everything a chart draws that depends only on its data and configuration: made once per
/// change of either and kept while the pointer moves.
struct BasicGraphPreparation
{
    /// The text shown instead of a chart; none when there is something to draw.
    std::optional<QString> emptyMessage{};
    /// Kept in every state, so a theme change prepares again without processing.
    std::vector<chart_core::TavroloVariableWithData> processedSeries{};
    ChartXValueMapper xValueMapper{};
    widget_spec::XAxisType xAxisType = widget_spec::XAxisType::Date;
    /// The data lines (one meta each) with their overlays after them; its fills include the
    /// shaded gap of a period-over-period pair.
    ChartSeriesBundle lines{};
    /// Per overlay line: it belongs to a series of the right-hand axis.
    std::vector<bool> overlaysOnSecondaryAxis{};
    ChartSeriesBundle bars{.kind = ChartChartKind::Bar};
    /// Bars on a date, week or month axis share evenly spaced slots with the lines.
    bool barsReindexed = false;
    /// The x each slot stands for; empty without re-indexing.
    std::vector<double> slotValues{};
    /// The x positions the hover snaps to: the slots when re-indexed, else every row's x.
    std::vector<double> hoverXValues{};
    ChartAxisConfig axis{};
    /// The metrics whose formatting the left and the right labels use.
    QString primaryMetric{};
    QString secondaryMetric{};
    bool showXLabels = true;
    bool showYLabels = true;
};

/// Bundles, overlays, merging, slots and axis ranges of processed series. No series gives the
/// "select a metric" state; series without points or drawable bundles the "modify" state.
[[nodiscard]] BasicGraphPreparation
prepareBasicGraph(std::vector<chart_core::TavroloVariableWithData> processedSeries,
                  const BasicGraphOptions &options);

/// How the axis labels are measured and written.
struct BasicGraphLabelStyle
{
    ChartTextMeasure measureText{};
    /// The user theme's date pattern; none uses each axis's own.
    std::optional<QString> dateFormat{};
};

/// What depends on the chart's size: the side titles and the bars fitted to the plot width.
struct BasicGraphLayout
{
    ChartAxisTitles titles{};
    /// Room kept so that the labels at the plot's ends are not cut off.
    QMarginsF padding{};
    std::vector<ChartBarGroup> bars{};
    /// The lines with secondary-axis series moved into primary units.
    std::vector<ChartLineSeries> lines{};
};

[[nodiscard]] BasicGraphLayout layoutBasicGraph(const BasicGraphPreparation &preparation,
                                                QSizeF size,
                                                const BasicGraphLabelStyle &style);

/// The canvas data at the controller's hover: indicators on the lines, the hovered bar group
/// lit up.
[[nodiscard]] ChartCanvasData basicGraphCanvasData(const BasicGraphPreparation &preparation,
                                                   const BasicGraphLayout &layout,
                                                   const ChartHoverController &hover);

} // namespace tavrolo::chart_core
