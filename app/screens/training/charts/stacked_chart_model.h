#pragma once

#include "screens/training/charts/plot_bands.h"
#include "screens/training/charts/single_chart_model.h"

#include <optional>

// One row of the stacked charts as data: its y range, canvas and layout numbers.
namespace tavrolo::training_charts {

/// Reserved room beside a stacked row's plot, in logical pixels.
inline constexpr double stackedLeftAxisSize = 40.0;
inline constexpr double stackedBottomAxisSize = 28.0;

/// A stacked row's y range and its label step.
struct StackedYRange
{
    double bottom = 0.0;
    double top = 100.0;
    std::optional<double> labelInterval{};

    bool operator==(const StackedYRange &) const = default;
};

/// Pace from its lowest value to 20 above its highest; any other variable 5 beyond its values
/// (never below 0), widened around the middle to a span of at least 12.
[[nodiscard]] StackedYRange stackedYRange(QStringView variable,
                                          const std::vector<chart_core::ChartSpot> &spots);

/// The gap under a row's header and the free strip under the row.
struct StackedRowSpacing
{
    int headerGap = 12;
    int bottomStrip = 10;
};

[[nodiscard]] StackedRowSpacing stackedRowSpacing(bool isMobile);

/// A row's id on the hover bus: the stacked chart's id, "_" and the variable; none without one.
[[nodiscard]] std::optional<QString> stackedRowChartId(const std::optional<QString> &chartId,
                                                       const QString &variable);

/// What one row's canvas needs besides its series.
struct StackedRowInputs
{
    double width = 0.0;
    double minX = 0.0;
    double maxX = 1.0;
    common::DateTime startTime{};
    /// The row's zone bands merged with the shared plot bands, before clamping.
    std::optional<BandSet> bands{};
    std::vector<chart_core::ChartHorizontalLine> extraLines{};
    std::optional<ArgbColor> gridColor{};
};

/// The canvas data of a row: one curved 2 px line, clamped bands, threshold lines, dashed grid,
/// the left axis and the elapsed minutes and seconds below.
[[nodiscard]] chart_core::ChartCanvasData stackedRowCanvasData(const SeriesConfig &config,
                                                               const StackedRowInputs &inputs);

} // namespace tavrolo::training_charts
