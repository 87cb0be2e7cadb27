/*
 * Turns raw samples into chart points and decides how they are labelled, formatted and laid out.
 * Samples are filtered and converted per variable, placed on the time axis, put in ascending order
 * and then averaged down to a limited number of points. The range, mean and availability functions
 * work on those stored points, so they expect values already in display units. The code keeps no
 * changing state, and its results depend on the arguments alone.
 */
#include "screens/home/dashboard_widget/session_samples_series.h"

#include "ui_kit/kit/painting.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavrolo::home {

namespace {

using widget_spec::TrainingSessionSamplesXAxisMode;

// Seconds per kilometre, so the slowest pace shown is 20:00 /km.
constexpr double maxShownPace = 1200.0;
constexpr double metresPerSecondToKmh = 3.6;

struct VariableLabel
{
    const char *variable;
    const char *english;
    const char *finnish;
};

constexpr std::array<VariableLabel, 7> variableLabels{{
    {"hr", "Heart rate", "Syke"},
    {"cadence", "Cadence", "Kadenssi"},
    {"power", "Power", "Teho"},
    {"speed", "Speed", "Nopeus"},
    {"pace", "Pace", "Vauhti"},
    {"altitude", "Altitude", "Korkeus"},
    {"distance", "Distance", "Matka"},
}};

// The date is dropped, so sessions of different days lie over each other on one axis. 07:30:15
// gives 7 * 3600 + 30 * 60 + 15 = 27015; fractions of a second are lost.
double secondsOfDay(std::int64_t micros, bool isUtc)
{
    const common::DateTime time = common::DateTime::fromMicrosecondsSinceEpoch(micros, isUtc);
    return time.hour() * 3600.0 + time.minute() * 60.0 + time.second();
}

QString paceText(double secondsPerKm)
{
    // Rounding to whole seconds before the split lets the minutes carry: 299.6 becomes 300 and
    // reads 5:00, where rounding the seconds alone would give 4:60.
    const auto total = static_cast<long long>(std::llround(secondsPerKm));
    return QStringLiteral("%1:%2").arg(total / 60).arg(total % 60, 2, 10, QLatin1Char('0'));
}

QString rounded(double value)
{
    return QString::number(std::llround(value));
}

} // namespace

// The span views the vector stored in this object, so it is valid only while the series lives and
// its points are unchanged. An unknown variable and one without points both give an empty span.
std::span<const SamplePoint> SessionSamplesSeries::spotsOf(const QString &variable) const
{
    for (const auto &[name, spots] : spotsByVariable) {
        if (name == variable) {
            return spots;
        }
    }
    return {};
}

QString sampleVariableLabel(const QString &variable, bool finnish)
{
    for (const VariableLabel &label : variableLabels) {
        if (variable == QLatin1String(label.variable)) {
            return QString::fromUtf8(finnish ? label.finnish : label.english);
        }
    }
    // A variable outside the table is shown under its own key.
    return variable;
}

namespace {

/// Which values of a variable show, and how; picked once per series rather than per sample.
enum class SampleFilter { Positive, NonNegative, Speed, Pace, Any };

SampleFilter filterOf(const QString &variable)
{
    if (variable == u"hr" || variable == u"cadence") {
        return SampleFilter::Positive;
    }
    if (variable == u"power") {
        return SampleFilter::NonNegative;
    }
    if (variable == u"speed") {
        return SampleFilter::Speed;
    }
    if (variable == u"pace") {
        return SampleFilter::Pace;
    }
    // Altitude, distance and names not listed above keep every finite value, negative ones
    // included.
    return SampleFilter::Any;
}

std::optional<double> filtered(SampleFilter filter, double value)
{
    // Runs before the filters because Any would let NaN and infinity through. A NaN would break
    // the ordering by x and y comparisons rely on, and either would spoil the sums behind means
    // and ranges.
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    switch (filter) {
    case SampleFilter::Positive:
        return value > 0 ? std::optional<double>(value) : std::nullopt;
    case SampleFilter::NonNegative:
        return value >= 0 ? std::optional<double>(value) : std::nullopt;
    case SampleFilter::Speed:
        // The one filter that also changes the unit: 2.5 m/s comes out as 9 km/h. Values that have
        // been through here must not be filtered again, or they would be scaled twice.
        return value >= 0 ? std::optional<double>(value * metresPerSecondToKmh) : std::nullopt;
    case SampleFilter::Pace:
        return value > 0 && value <= maxShownPace ? std::optional<double>(value) : std::nullopt;
    case SampleFilter::Any:
        break;
    }
    return value;
}

} // namespace

std::optional<double> displaySampleValue(const QString &variable, double value)
{
    return filtered(filterOf(variable), value);
}

std::vector<SamplePoint> samplesToSpots(std::span<const std::int64_t> micros,
                                        std::span<const double> values,
                                        bool isUtc,
                                        const common::DateTime &sessionStart,
                                        TrainingSessionSamplesXAxisMode mode,
                                        const QString &variable)
{
    const SampleFilter filter = filterOf(variable);
    std::vector<SamplePoint> points;
    points.reserve(values.size());
    const std::int64_t start = sessionStart.microsecondsSinceEpoch();
    // Stops at the end of the shorter span, so a value without a time, or a time without a value,
    // is ignored.
    for (std::size_t i = 0; i < values.size() && i < micros.size(); ++i) {
        const std::optional<double> y = filtered(filter, values[i]);
        if (!y) {
            continue;
        }
        // Whole milliseconds, as the elapsed time is counted.
        const double x = mode == TrainingSessionSamplesXAxisMode::TimeOfDay
                             ? secondsOfDay(micros[i], isUtc)
                             : static_cast<double>((micros[i] - start) / 1000) / 1000.0;
        // Drops samples from before the session start in elapsed mode; a time of day is not
        // negative. The division above rounds towards zero, so a sample less than 1 ms early lands
        // on 0 and is kept.
        if (x < 0) {
            continue;
        }
        points.push_back({x, *y});
    }
    const auto byX = [](const SamplePoint &a, const SamplePoint &b) { return a.x < b.x; };
    // In time-of-day mode a session that passes midnight jumps from about 86399 back to 0, so the
    // points can be out of order even when the samples are not. The buckets below and the ends of
    // the mean line need ascending x. The check spares a sort when the order already holds, and
    // the stable sort keeps the recorded order at equal x.
    if (!std::is_sorted(points.begin(), points.end(), byX)) {
        std::stable_sort(points.begin(), points.end(), byX);
    }
    return reduceSamplePoints(std::move(points));
}

// Splits the points by index into maxPoints buckets and replaces each bucket with its average x
// and y. Short peaks are flattened, and the first and last x move slightly inwards. A limit of 0
// returns the points unreduced and keeps the divisions below from dividing by zero.
std::vector<SamplePoint> reduceSamplePoints(std::vector<SamplePoint> points, std::size_t maxPoints)
{
    const std::size_t count = points.size();
    if (count <= maxPoints || maxPoints == 0) {
        return points;
    }
    std::vector<SamplePoint> reduced;
    reduced.reserve(maxPoints);
    // floor(b * count / maxPoints) in whole numbers: a real bucket width can fall a hair short
    // of the last index and drop the final point.
    for (std::size_t bucket = 0; bucket < maxPoints; ++bucket) {
        // Ten points in 4 buckets give the bounds 0, 2, 5, 7 and 10, so each point falls in
        // exactly one bucket. As count is above maxPoints here, every bucket holds at least one
        // point.
        const std::size_t from = bucket * count / maxPoints;
        const std::size_t to = std::min(count, (bucket + 1) * count / maxPoints);
        double sumX = 0.0;
        double sumY = 0.0;
        for (std::size_t i = from; i < to; ++i) {
            sumX += points[i].x;
            sumY += points[i].y;
        }
        const double divisor = static_cast<double>(std::max<std::size_t>(to - from, 1));
        reduced.push_back({sumX / divisor, sumY / divisor});
    }
    return reduced;
}

// Expects display units, so speed is already in km/h. Cadence, distance and unknown variables get
// a plain rounded number without a unit.
QString formatSampleValue(const QString &variable, double value)
{
    if (variable == u"pace") {
        return paceText(value) + QStringLiteral(" /km");
    }
    if (variable == u"speed") {
        return QString::number(value, 'f', 1) + QStringLiteral(" km/h");
    }
    if (variable == u"power") {
        return rounded(value) + QStringLiteral(" W");
    }
    if (variable == u"hr") {
        return rounded(value) + QStringLiteral(" bpm");
    }
    if (variable == u"altitude") {
        return rounded(value) + QStringLiteral(" m");
    }
    return rounded(value);
}

QString formatSampleAxisValue(const QString &variable, double value)
{
    if (variable == u"pace") {
        return paceText(value);
    }
    if (variable == u"speed") {
        return QString::number(value, 'f', 0);
    }
    return rounded(value);
}

// Serves both axis modes: 27015 reads 7:30 as a time of day, and 5400 elapsed seconds read 1:30.
// Leftover seconds are cut off rather than rounded into the minute, so 27059 is still 7:30.
QString formatSampleClock(double seconds)
{
    const auto total = static_cast<long long>(std::llround(seconds));
    return QStringLiteral("%1:%2").arg(total / 3600).arg(total / 60 % 60, 2, 10, QLatin1Char('0'));
}

std::vector<QString> availableSampleVariables(const std::vector<SessionSamplesSeries> &series,
                                              const std::vector<QString> &variables)
{
    std::vector<QString> available;
    for (const QString &variable : variables) {
        // One session with a single point is enough to keep a variable, and the result follows the
        // order of the given list.
        const bool hasPoints = std::any_of(series.begin(), series.end(), [&](const auto &s) {
            return !s.spotsOf(variable).empty();
        });
        if (hasPoints) {
            available.push_back(variable);
        }
    }
    return available;
}

SamplesLayout samplesLayout(double height, std::size_t availableCount, bool showMultipleGraphs)
{
    constexpr double chartHeightEach = 110.0;
    constexpr double chipsFrom = 140.0;
    constexpr double legendFrom = 150.0;
    SamplesLayout layout;
    // Separate charts need at least two variables and 110 px for each: three variables need 330
    // px, and at 329 px the layout falls back to one chart with chips.
    layout.multipleCharts = showMultipleGraphs && availableCount >= 2
                            && height >= static_cast<double>(availableCount) * chartHeightEach;
    layout.chips = !layout.multipleCharts && availableCount >= 2 && height >= chipsFrom;
    layout.legend = height >= legendFrom;
    // The title names the variable only where neither separate charts nor chips appear, for
    // example with two variables at a height of 130 px.
    layout.singleChartTitle = !layout.multipleCharts && !layout.chips;
    return layout;
}

std::optional<SampleChartRange> sampleChartRange(const std::vector<SessionSamplesSeries> &series,
                                                 const QString &variable)
{
    std::optional<SampleChartRange> range;
    for (const SessionSamplesSeries &session : series) {
        for (const SamplePoint &point : session.spotsOf(variable)) {
            if (!range) {
                range = SampleChartRange{point.x, point.x, point.y, point.y};
                continue;
            }
            range->minX = std::min(range->minX, point.x);
            range->maxX = std::max(range->maxX, point.x);
            range->minY = std::min(range->minY, point.y);
            range->maxY = std::max(range->maxY, point.y);
        }
    }
    if (!range) {
        return std::nullopt;
    }
    // Pads by 8 % of the span but by at least 1, so a flat line still gets an axis with some
    // height: a constant 150 gives 149 to 151, and 100 to 200 gives 92 to 208.
    const double pad = std::max(0.08 * (range->maxY - range->minY), 1.0);
    range->minY -= pad;
    range->maxY += pad;
    // Shown power and speed are not negative, so the padding must not open an empty strip below
    // zero. Power from 0 to 250 is padded by 20 to a minimum of -20, which is set back to 0.
    if ((variable == u"power" || variable == u"speed") && range->minY < 0) {
        range->minY = 0;
    }
    return range;
}

// Each point weighs the same, whatever the time between points. The early return for no points
// avoids a division by zero.
double meanSampleValue(std::span<const SamplePoint> points)
{
    if (points.empty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (const SamplePoint &point : points) {
        sum += point.y;
    }
    return sum / static_cast<double>(points.size());
}

QColor sessionSampleColor(std::size_t index, QColor primary, QColor onSurface)
{
    // The five colours repeat, so index 5 gets the primary colour again, like index 0.
    switch (index % 5) {
    case 0:
        return primary;
    case 1:
        return QColor(0xE8, 0x77, 0x2E);
    case 2:
        return QColor(0x2E, 0xA3, 0x7A);
    case 3:
        return QColor(0x9B, 0x59, 0xD0);
    default:
        return kit::withOpacityScaled(onSurface, 0.6);
    }
}

} // namespace tavrolo::home
