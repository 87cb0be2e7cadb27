#pragma once

#include "screens/training/charts/multi_session_fl_series.h"
#include "ui_kit/chart_core/chart_canvas_data.h"
#include "ui_kit/chart_core/chart_tooltip_data.h"

#include <QHash>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// One chart of the multi-session graph as data: ranges, layers, labels and tooltip.
namespace tavrolo::training_charts {

inline constexpr double multiSessionLeftAxis = 48.0;
inline constexpr double multiSessionRightAxis = 40.0;
inline constexpr double multiSessionBottomAxis = 32.0;

/// The distinct x values of every point, ascending: where the hover may snap to.
[[nodiscard]] std::vector<double>
multiSessionXValues(const std::vector<TrainingMultiSessionFlSeries> &series);

/// Smallest and largest x; none without points.
[[nodiscard]] std::optional<std::pair<double, double>>
multiSessionXExtents(const std::vector<TrainingMultiSessionFlSeries> &series);

/// The points' y span padded by a tenth plus one, never below 0 when no value is; 0 to 100
/// without points.
[[nodiscard]] std::pair<double, double>
multiSessionYExtents(const std::vector<const TrainingMultiSessionFlSeries *> &series);

/// Some selected variable is on the right axis (a variable without a side is on the left).
[[nodiscard]] bool multiSessionHasRightAxis(const QStringList &selected,
                                            const QHash<QString, TrainingGraphYAxisSide> &sides);

/// One chart layer: its series and the axes it labels.
struct MultiSessionLayer
{
    std::vector<const TrainingMultiSessionFlSeries *> series{};
    bool showLeft = true;
    bool showRight = false;
};

/// Left then right layer when the right axis is in use and has series; else one layer of the
/// left series (or the right ones when there are no left ones) labelled on the left.
[[nodiscard]] std::vector<MultiSessionLayer>
multiSessionLayers(const std::vector<TrainingMultiSessionFlSeries> &series, bool hasRightAxis);

/// Bottom labels: whole seconds from the start ("58:14", "1:02:05"), or local "HH:mm" of
/// epoch ms.
[[nodiscard]] QString multiSessionAxisTime(double x, TrainingGraphXAxisDisplayMode mode);

struct MultiSessionLayerInputs
{
    double width = 0.0;
    double minX = 0.0;
    double maxX = 1.0;
    TrainingGraphXAxisDisplayMode mode = TrainingGraphXAxisDisplayMode::TimeFromStart;
    std::optional<widget_spec::ArgbColor> gridColor{};
    /// Two layers: both keep room for the right axis.
    bool twoAxis = false;
};

/// A layer's canvas: curved lines (dashed averages), and the labels of the sides it shows;
/// the left layer carries the grid and the time labels.
[[nodiscard]] chart_core::ChartCanvasData
multiSessionLayerData(const MultiSessionLayer &layer, const MultiSessionLayerInputs &inputs);

/// The card at the hovered x: the time (with the clock time of the first session sample in
/// time-from-start mode), then each series' nearest value; empty without a hovered x.
[[nodiscard]] chart_core::ChartTooltipData
multiSessionTooltip(const std::vector<TrainingMultiSessionFlSeries> &series,
                    std::optional<double> hoveredX,
                    TrainingGraphXAxisDisplayMode mode);

/// The session and clock time of the session point nearest to x (the earlier series on a tie);
/// averages do not count. None without such a point.
[[nodiscard]] std::optional<std::pair<QString, common::DateTime>>
multiSessionHoveredSample(const std::vector<TrainingMultiSessionFlSeries> &series, double x);

/// The point nearest to x (the earlier on a tie); null without points.
[[nodiscard]] const TrainingMultiSessionFlPoint *
multiSessionNearestPoint(const TrainingMultiSessionFlSeries &series, double x);

} // namespace tavrolo::training_charts
