#pragma once

#include "common/date_time.h"
#include "core/widget_spec/presentation_enums.h"

#include <QColor>
#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// The pure part of the dashboard's session-samples widget: sample values to chart points, the
// reduction to at most 240 points, texts, the layout by height and the chart ranges.
namespace tavrolo::home {

/// One chart point: x in seconds, y in display units.
struct SamplePoint
{
    double x = 0.0;
    double y = 0.0;

    bool operator==(const SamplePoint &) const = default;
};

/// The points of one session, per presentation variable (empty when it has none).
struct SessionSamplesSeries
{
    common::DateTime startTime{};
    std::vector<std::pair<QString, std::vector<SamplePoint>>> spotsByVariable{};

    /// The points of the variable; empty when it has none.
    [[nodiscard]] std::span<const SamplePoint> spotsOf(const QString &variable) const;

    bool operator==(const SessionSamplesSeries &) const = default;
};

/// One load: the sessions oldest first, or failed.
struct SessionSamplesLoad
{
    std::vector<SessionSamplesSeries> series{};
    bool failed = false;

    bool operator==(const SessionSamplesLoad &) const = default;
};

/// The most points a session's line keeps per variable.
inline constexpr std::size_t maxSamplePoints = 240;

/// "Heart rate" / "Syke" and the others; an unknown variable is its own label.
[[nodiscard]] QString sampleVariableLabel(const QString &variable, bool finnish);

/// The value a sample shows as, or none when the variable's filter drops it (speed in km/h,
/// pace 0 < v ≤ 1200 s/km, heart rate and cadence above 0, power and speed from 0). Values
/// that are not finite are dropped.
[[nodiscard]] std::optional<double> displaySampleValue(const QString &variable, double value);

/// One session's samples of a variable as chart points: filtered, x from the session start (or
/// the time of day), negative x dropped, sorted by x, reduced to at most 240 points.
[[nodiscard]] std::vector<SamplePoint>
samplesToSpots(std::span<const std::int64_t> micros,
               std::span<const double> values,
               bool isUtc,
               const common::DateTime &sessionStart,
               widget_spec::TrainingSessionSamplesXAxisMode mode,
               const QString &variable);

/// More than maxPoints points become exactly maxPoints bucket means (x and y); fewer stay.
[[nodiscard]] std::vector<SamplePoint> reduceSamplePoints(std::vector<SamplePoint> points,
                                                          std::size_t maxPoints = maxSamplePoints);

/// The tooltip text of a value: "6:00 /km", "12.3 km/h", "250 W", "142 bpm", "35 m".
[[nodiscard]] QString formatSampleValue(const QString &variable, double value);
/// The left label of a value: pace as "6:00", speed without decimals, the rest rounded.
[[nodiscard]] QString formatSampleAxisValue(const QString &variable, double value);
/// Seconds as hours and two-digit minutes: 3900 → "1:05".
[[nodiscard]] QString formatSampleClock(double seconds);

/// The presentation's variables, in order, that at least one session has points of.
[[nodiscard]] std::vector<QString>
availableSampleVariables(const std::vector<SessionSamplesSeries> &series,
                         const std::vector<QString> &variables);

/// What the widget shows at a height for n available variables.
struct SamplesLayout
{
    bool multipleCharts = false;
    bool chips = false;
    bool legend = false;
    /// The single chart's title; only without chips.
    bool singleChartTitle = false;

    bool operator==(const SamplesLayout &) const = default;
};

[[nodiscard]] SamplesLayout
samplesLayout(double height, std::size_t availableCount, bool showMultipleGraphs);

/// The drawn extent of one variable's chart.
struct SampleChartRange
{
    double minX = 0.0;
    double maxX = 0.0;
    double minY = 0.0;
    double maxY = 0.0;

    bool operator==(const SampleChartRange &) const = default;
};

/// x from the smallest to the largest drawn x; y padded by max(8 % of its span, 1), with power
/// and speed kept from 0 downwards. None when no session has points of the variable.
[[nodiscard]] std::optional<SampleChartRange>
sampleChartRange(const std::vector<SessionSamplesSeries> &series, const QString &variable);

/// The mean of the points' y.
[[nodiscard]] double meanSampleValue(std::span<const SamplePoint> points);

/// The colour of the session at an index: primary, #E8772E, #2EA37A, #9B59D0 and on-surface at
/// 60 %, then round again.
[[nodiscard]] QColor sessionSampleColor(std::size_t index, QColor primary, QColor onSurface);

} // namespace tavrolo::home
