#pragma once

#include "features/planning/workout_step.h"
#include "features/settings/athlete_settings.h"
#include "ui_kit/chart_core/chart_annotations.h"
#include "ui_kit/chart_core/chart_canvas_data.h"
#include "ui_kit/chart_core/chart_tooltip_data.h"
#include "ui_kit/charts/chart_box_label_overlay.h"

#include <QString>

#include <optional>
#include <vector>

// The template preview's data: the step tree laid out on a time axis in one display unit, its
// y range, bands, labels and tooltip. Pure; the widgets only draw what these give.
namespace tavrolo::planning_ui {

/// The display units of the preview, in the order of their keys.
enum class PreviewUnit { heartRate, pace, power, rpe };

/// "heartRate", "pace", "power", "rpe".
[[nodiscard]] QString previewUnitKey(PreviewUnit unit);
/// "Heart Rate (bpm)", "Pace (min/km)" or "Pace (min/mi)", "Power (W)", "RPE".
[[nodiscard]] QString previewUnitDisplayName(PreviewUnit unit,
                                             const settings::AthleteSettings *athlete);
/// From the top-level steps: heart rate before power before pace; heart rate without targets.
[[nodiscard]] PreviewUnit preferredPreviewUnit(const std::vector<planning::WorkoutStepPtr> &steps);
/// The units the top-level steps' targets offer, in key order; heart rate alone without any.
[[nodiscard]] std::vector<PreviewUnit>
availablePreviewUnits(const std::vector<planning::WorkoutStepPtr> &steps);

/// One sample of the profile.
struct TemplateChartPoint
{
    double timeMinutes = 0.0;
    std::optional<double> intensity{};
    std::optional<double> intensityMin{};
    std::optional<double> intensityMax{};
    QString stepName{};
    planning::IntensityClass intensityClass = planning::IntensityClass::active;

    bool operator==(const TemplateChartPoint &) const = default;
};

/// What the points are laid out for.
struct PreviewContext
{
    PreviewUnit unit = PreviewUnit::heartRate;
    /// None: the built-in zone values stand in.
    const settings::AthleteSettings *athlete = nullptr;
    /// The sport a time or distance repeat condition measures its sub-steps with.
    planning::WorkoutType workoutType = planning::WorkoutType::run;
};

/// A huge template stops here instead of laying out millions of points.
inline constexpr std::size_t maxPreviewPoints = 20'000;

/// The steps one after another from minute 0, a point every half minute within a step and at
/// its end; a repetition's sub-steps for as many rounds as the load estimate counts.
[[nodiscard]] std::vector<TemplateChartPoint>
templatePreviewPoints(const std::vector<planning::WorkoutStepPtr> &steps,
                      const PreviewContext &context);
/// A step's length on the preview: seconds as minutes, 5 for any distance, 1 for repetitions.
[[nodiscard]] double previewStepMinutes(const planning::WorkoutStep &step);

struct PreviewChartAxisRange
{
    double min = 0.0;
    double max = 0.0;

    bool operator==(const PreviewChartAxisRange &) const = default;
};

/// The y range over the values and the shown zones' bounds, with a margin; none for a unit
/// other than heart rate with nothing to show.
[[nodiscard]] std::optional<PreviewChartAxisRange>
computePreviewYAxisRange(const settings::AthleteSettings *athlete,
                         const std::vector<double> &values,
                         PreviewUnit unit,
                         bool showHrZones,
                         bool showPaceZones);

/// A value as the axis and the labels show it: pace as "m:ss", the rest without decimals.
[[nodiscard]] QString formatPreviewValue(PreviewUnit unit, double value);

/// What the chart draws.
struct TemplateChartData
{
    std::vector<TemplateChartPoint> points{};
    std::vector<chart_core::ChartVerticalBand> phaseBands{};
    std::vector<chart_core::ChartHorizontalBand> zoneBands{};
    std::optional<double> minY{};
    std::optional<double> maxY{};
    /// Larger values at the bottom.
    bool paceAxis = false;
    PreviewUnit unit = PreviewUnit::heartRate;
    QString axisTitle{};
    widget_spec::ArgbColor lineColor{};

    /// Whether any point has an intensity to draw.
    [[nodiscard]] bool hasIntensity() const;

    /// The drawn y range: 0 and 100 stand in for missing ends.
    [[nodiscard]] double drawnMinY() const { return minY.value_or(0.0); }

    [[nodiscard]] double drawnMaxY() const { return maxY.value_or(100.0); }
};

struct PreviewDisplay
{
    PreviewUnit unit = PreviewUnit::heartRate;
    bool showHrZones = true;
    bool showPaceZones = true;
};

[[nodiscard]] TemplateChartData
templateChartData(const std::vector<planning::WorkoutStepPtr> &steps,
                  const PreviewDisplay &display,
                  const settings::AthleteSettings *athlete,
                  planning::WorkoutType workoutType = planning::WorkoutType::run);

/// Which value of a point a line follows.
enum class PreviewField { intensity, intensityMin, intensityMax };

/// The corners of the stepped line through the points that have the field: each value held
/// until the next such point.
[[nodiscard]] std::vector<chart_core::ChartSpot>
previewStepSpots(const std::vector<TemplateChartPoint> &points, PreviewField field);

/// The lines, bands, ranges and axis titles of the chart; empty lines when nothing is drawn.
/// The time axis of a chart of the width (360 px when not known) ticks at clock steps from the
/// start and reads as a clock does: "45:00", "1:15:00".
[[nodiscard]] chart_core::ChartCanvasData templateCanvasData(const TemplateChartData &data,
                                                             widget_spec::ArgbColor gridColor,
                                                             double chartWidth = 0.0);

/// The value labels on the line for a chart area of the size: one per other group of points of
/// the same step name and value, centred over the group.
[[nodiscard]] std::vector<charts::ChartBoxLabel>
templateIntensityLabels(const TemplateChartData &data, double width, double height);

/// "Time: 12:30" or "Time: 1:15:00".
[[nodiscard]] QString previewTooltipTime(double minutes);
/// The step at the hovered x (the later one on a boundary) with its target; empty without one.
[[nodiscard]] chart_core::ChartTooltipData templateTooltip(const TemplateChartData &data,
                                                           std::optional<double> hoveredX);

/// One legend entry per step name, depth first.
struct PreviewLegendEntry
{
    QString name{};
    planning::IntensityClass intensityClass = planning::IntensityClass::active;

    bool operator==(const PreviewLegendEntry &) const = default;
};

[[nodiscard]] std::vector<PreviewLegendEntry>
previewLegendEntries(const std::vector<planning::WorkoutStepPtr> &steps);

} // namespace tavrolo::planning_ui
