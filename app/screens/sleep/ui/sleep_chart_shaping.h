#pragma once

#include "features/sleep/sleep.h"
#include "features/sleep/sleep_multi_session_graph.h"
#include "ui_kit/chart_core/chart_canvas_data.h"
#include "ui_kit/chart_core/chart_tooltip_data.h"
#include "ui_kit/chart_core/sleep_chart_data.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <vector>

// The data of a night's charts shaped from the night, and the pure parts of the multi-night
// graph. Everything here reads its arguments only.
namespace tavrolo::sleep_ui {

// --- one night -------------------------------------------------------------------------------

/// "Awake", "REM", "Light", "Deep" (or the Finnish names).
[[nodiscard]] chart_core::SleepStageLabels sleepStageLabels(bool finnish);

/// One point per minute of the night's hypnogram, each with the stage of the latest phase at or
/// before it; none for an empty hypnogram.
[[nodiscard]] std::vector<chart_core::SleepHypnogramDataPoint>
sleepHypnogramPoints(const sleep::Sleep &night);

/// One line of the statistics table, every cell already text.
struct SleepStatisticRow
{
    QString metric{};
    QString minimum{};
    QString maximum{};
    QString average{};
    QString unit{};

    bool operator==(const SleepStatisticRow &) const = default;
};

/// The heart-rate, HRV and breathing rows the night has values for, in that order: the sample
/// maps' values above 0 when there are any, else the stored minimum, maximum and average.
[[nodiscard]] std::vector<SleepStatisticRow> sleepStatisticRows(const sleep::Sleep &night,
                                                                bool finnish);

/// The digits of a value above 0, else "-".
[[nodiscard]] QString formatStatisticInt(std::int64_t value);
/// One decimal for a value above 0, else "-".
[[nodiscard]] QString formatStatisticReal(double value);

/// The variable keys of the multi-type chart, in their order.
inline const QStringList sleepChartVariables{
    QStringLiteral("hr"), QStringLiteral("hrv"), QStringLiteral("breathing")};

/// The value as the variable keeps it: heart rate and HRV above 0, breathing 0 or more; none
/// for a dropped value or an unknown key.
[[nodiscard]] std::optional<double> normalizeSleepSampleValue(double value, const QString &key);

/// The night's kept samples of a variable, ascending by time.
[[nodiscard]] std::vector<chart_core::SleepSamplePoint>
sleepVariablePoints(const sleep::Sleep &night, const QString &key);

/// The requested keys, in the chart's order, whose sample map in the night is not empty.
[[nodiscard]] QStringList availableSleepChartVariables(const sleep::Sleep &night,
                                                       const QStringList &requested);

/// "Heart rate", "HRV", "Breathing" (or the Finnish names).
[[nodiscard]] QString sleepVariableLabel(const QString &key, bool finnish);
/// The material red, green or blue: shade 500 in the dark theme, 700 in the light one.
[[nodiscard]] widget_spec::ArgbColor sleepVariableColor(const QString &key, bool dark);
/// "72 bpm", "45 ms", "14.3 breath/min" (halves rounded away from zero).
[[nodiscard]] QString formatSleepVariableValue(const QString &key, double value, bool finnish);

/// The series of the shown variables that have points, each with the mean of its values.
[[nodiscard]] std::vector<chart_core::SleepSampleSeries>
sleepChartSeries(const sleep::Sleep &night,
                 const QStringList &available,
                 const QStringList &hidden,
                 bool finnish,
                 bool dark);

/// The summary line of one series: its colour and label and the three pills' texts.
struct SleepSeriesSummary
{
    QString label{};
    widget_spec::ArgbColor color{};
    /// "Max 60 bpm", "Avg 55 bpm", "Min 50 bpm".
    QStringList pills{};

    bool operator==(const SleepSeriesSummary &) const = default;
};

[[nodiscard]] SleepSeriesSummary sleepSeriesSummary(const chart_core::SleepSampleSeries &series,
                                                    bool finnish);

// --- several nights --------------------------------------------------------------------------

/// A y or x range.
struct SleepGraphRange
{
    double min = 0.0;
    double max = 0.0;

    bool operator==(const SleepGraphRange &) const = default;
};

/// The smallest and largest x of all points; none without points.
[[nodiscard]] std::optional<SleepGraphRange>
multiNightXRange(std::span<const sleep::SleepMultiSessionSeries> series);

/// The y range of a layer: 0 to 5 with the hypnogram selected and a point between 0 and 5;
/// else the points' range widened by a tenth of it plus 1 (not below 0 for values of 0 or
/// more); 0 to 100 without points.
[[nodiscard]] SleepGraphRange
multiNightYRange(std::span<const sleep::SleepMultiSessionSeries> series, bool hypnogramSelected);

/// About six labels over the range: the first of 1, 5, 15, 30, 60, 120 and 240 minutes that
/// covers a sixth of it, or that sixth in whole minutes beyond; in seconds. None for an empty
/// range.
[[nodiscard]] std::optional<double> multiNightTimeInterval(double minX, double maxX);

/// Seconds as "HH:mm:ss", the hours not wrapped at 24 ("26:03:04").
[[nodiscard]] QString elapsedTimeLabel(double seconds);

/// "Deep", "Light", "REM", "Awake" for the levels 1 to 4; "Unknown" otherwise.
[[nodiscard]] QString multiNightStageName(int level);

/// The index of the point nearest to x (the first of equally near ones), points ascending by x;
/// none without points.
[[nodiscard]] std::optional<std::size_t>
nearestPointIndex(std::span<const sleep::SleepMultiSessionPoint> points, double x);

/// The distinct x of all points, ascending.
[[nodiscard]] std::vector<double>
multiNightXValues(std::span<const sleep::SleepMultiSessionSeries> series);

/// The card at the hovered x: the elapsed time (with the first series' sample time), and for
/// each series its nearest point, a hypnogram's as its stage. None without a hovered x.
[[nodiscard]] std::optional<chart_core::ChartTooltipData>
multiNightTooltip(std::span<const sleep::SleepMultiSessionSeries> series,
                  std::optional<double> hoveredX);

/// The room of the multi-night graph's axes.
struct MultiNightGraphMetrics
{
    static constexpr double leftReserved = 48.0;
    static constexpr double rightReserved = 40.0;
    static constexpr double bottomReserved = 32.0;
    /// Above the plot, for half of its highest label.
    static constexpr double topRoom = 8.0;
};

/// One layer of the multi-night graph: its series and which of its sides it labels. With two
/// layers both keep the room of all three axes, so their plots lie on each other.
struct MultiNightLayerInput
{
    std::span<const sleep::SleepMultiSessionSeries> series{};
    SleepGraphRange xRange{};
    bool hypnogramSelected = false;
    /// The left and the bottom axis; otherwise the right one.
    bool leftAndBottom = true;
    bool twoLayers = false;
};

/// The lines of a layer (steps for the hypnogram, curves otherwise, in the series' colour at
/// its opacity) with its ranges and axes: the stage names or whole values on the left, the
/// values on the right, elapsed time at the time interval below.
[[nodiscard]] chart_core::ChartCanvasData multiNightLayer(const MultiNightLayerInput &input);

/// "Hr" for "hr": the first letter upper case, the rest lower case.
[[nodiscard]] QString multiNightChipLabel(const QString &key);

} // namespace tavrolo::sleep_ui
