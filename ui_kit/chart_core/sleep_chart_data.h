#pragma once

#include "common/date_time.h"
#include "ui_kit/chart_core/chart_canvas_data.h"
#include "ui_kit/chart_core/chart_tooltip_data.h"

#include <QString>

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace tavrolo::chart_core {

/// The stages of a hypnogram; a stage's position is its level on the chart.
enum class SleepStage { Awake, Rem, Light, Deep };

/// "SleepStage.awake", …
[[nodiscard]] QString sleepStageName(SleepStage stage);
[[nodiscard]] ArgbColor sleepStageColor(SleepStage stage);

/// The stage names in the reader's language.
struct SleepStageLabels
{
    QString awake{};
    QString rem{};
    QString light{};
    QString deep{};

    [[nodiscard]] const QString &of(SleepStage stage) const;
};

/// The stage of one minute of a night.
struct SleepHypnogramDataPoint
{
    common::DateTime time{};
    SleepStage stage = SleepStage::Awake;

    bool operator==(const SleepHypnogramDataPoint &other) const
    {
        return time.isAtSameMomentAs(other.time) && stage == other.stage;
    }
};

/// One sample of a night's series.
struct SleepSamplePoint
{
    common::DateTime time{};
    double value = 0.0;
};

/// One sample series of a night ("hr", "hrv", "breathing", …).
struct SleepSampleSeries
{
    QString kind{};
    QString label{};
    ArgbColor color{};
    std::vector<SleepSamplePoint> points{};
    double average = 0.0;
};

/// Room above and right of the sleep and activity plots for the labels at their ends.
inline const QMarginsF minuteChartLabelPadding(0, 10, 12, 0);

/// Minute bars of this width overlap on a plot this wide (a long night or a whole day); they
/// are drawn square then, which is much faster and looks the same.
[[nodiscard]] bool minuteBarsOverlap(double plotWidth, std::size_t minutes, double barWidth);

/// A timeline (or a day) longer than this after its first entry is cut here.
inline constexpr std::int64_t minuteTimelineMaxMs = 48LL * 3600 * 1000;

/// One point per minute from the first entry up to the last, each with the stage of the latest
/// entry at or before it. Entries come in any order; past 48 hours the timeline is cut (and a
/// warning logged once).
[[nodiscard]] std::vector<SleepHypnogramDataPoint>
sleepHypnogramPointsFromTimeline(std::vector<std::pair<common::DateTime, SleepStage>> timeline);

/// The room of the hypnogram's level labels and time labels.
struct SleepHypnogramMetrics
{
    static constexpr double leftReserved = 56.0;
    /// Room for the slanted times in the canvas's 11 pt labels.
    static constexpr double bottomReserved = 44.0;
    static constexpr double barWidth = 3.0;
    static constexpr double labelWidth = 48.0;
};

/// Every stride-th minute is labelled: 3 to 8 labels over the width.
[[nodiscard]] int hypnogramLabelStride(double width, int pointCount);

/// The stage text of a level axis value within 0.01 of a level; empty otherwise.
[[nodiscard]] QString hypnogramLevelLabel(double value, const SleepStageLabels &labels);

/// One bar per minute at its stage's level, the level and time labels, x being the minute's
/// index (the chart's hover x is the minute's epoch milliseconds).
[[nodiscard]] ChartCanvasData hypnogramCanvasData(std::span<const SleepHypnogramDataPoint> points,
                                                  const SleepStageLabels &labels,
                                                  double width);

/// The card at the hovered epoch milliseconds: the minute nearest to it with its stage.
[[nodiscard]] std::optional<ChartTooltipData>
hypnogramTooltip(std::span<const SleepHypnogramDataPoint> points,
                 const SleepStageLabels &labels,
                 std::optional<int> nearestIndex);

/// "62 bpm" for "hr", "44 ms" for "hrv", "14.3 /min" for "breathing", else one decimal.
[[nodiscard]] QString sleepSampleValueText(const QString &kind, double value);

/// The room of the sample chart's labels.
struct SleepSampleChartMetrics
{
    static constexpr double leftReserved = 40.0;
    static constexpr double bottomReserved = 52.0;
    static constexpr double labelWidth = 56.0;
    static constexpr double lineWidth = 2.0;
};

/// The time between the sample chart's bottom labels: a clock step of 15 min to 12 h at least
/// the span over the labels that fit; none for an empty span or width.
[[nodiscard]] std::optional<double>
sleepSampleBottomInterval(double width, double minX, double maxX);

/// The lines of the series with samples (x in epoch milliseconds), their distinct x sorted,
/// and the canvas data; no lines without samples.
struct SleepSampleChart
{
    ChartCanvasData canvas{};
    std::vector<double> xValues{};
};

[[nodiscard]] SleepSampleChart sleepSampleChart(std::span<const SleepSampleSeries> series,
                                                double width);

/// The card at the hovered x: each series' sample nearest to it (the earlier on a tie), titled
/// with the first series' sample time.
[[nodiscard]] std::optional<ChartTooltipData>
sleepSampleTooltip(std::span<const SleepSampleSeries> series, std::optional<double> hoveredX);

/// "HH:mm" of epoch milliseconds in local time.
[[nodiscard]] QString clockTextOfMs(double epochMs);

} // namespace tavrolo::chart_core
