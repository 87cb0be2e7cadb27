/*
 * Works out where axis labels go and what they say, as static routines that keep no state between
 * calls beyond constant patterns. Intervals start from the room or span available and are then
 * rounded up, to nice numbers or to the clock steps of two tables searched by firstStepAtLeast.
 * Whether a y axis uses clock steps is found by formatting sample values through formatY and
 * matching the text. alignSecondaryRange builds on the same intervals to fit a second y axis to
 * the grid of the first.
 */
#include "ui_kit/chart_core/chart_axis_label_adapter.h"

#include "ui_kit/chart_core/internal/nice_number.h"
#include "ui_kit/kit_core/format_utils.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>

namespace tavrolo::chart_core {

namespace {

// Must stay ascending, as the search takes the first step that is large enough. The same holds for
// the table below.
constexpr std::array<double, 17> clockStepsSeconds{
    1, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600, 7200, 10800, 21600, 43200, 86400};

// Steps a clock is read in, so that elapsed-time ticks fall on whole minutes and hours.
constexpr std::array<double, 20> elapsedStepsSeconds{1,    2,     5,     10,    15,    30,   60,
                                                     120,  300,   600,   900,   1200,  1800, 3600,
                                                     7200, 10800, 14400, 21600, 43200, 86400};

constexpr int defaultChartWidth = 360;
constexpr int maxAlignAttempts = 6;

// The first of the steps that is at least the seconds; whole days beyond the last.
template<std::size_t N>
double firstStepAtLeast(const std::array<double, N> &steps, double seconds)
{
    // With the clock steps, 200 gives 300; 100000 is beyond the last step and becomes two days,
    // 172800. Zero or less gives the first step.
    const auto found = std::find_if(
        steps.begin(), steps.end(), [seconds](double step) { return step >= seconds; });
    if (found != steps.end())
        return *found;
    return std::ceil(seconds / 86400) * 86400;
}

bool isWholeNumber(double value)
{
    return std::isfinite(value) && value == std::trunc(value);
}

// floor(room / labelWidth) within [2, 7], also for a width of zero or NaN.
int fittingLabelCount(double room, double labelWidth)
{
    // A width of zero gives infinity for a positive room, which the clamp turns into 7. NaN would
    // pass through the clamp, and converting it to int is undefined, so it is caught first.
    const double count = std::floor(room / labelWidth);
    if (std::isnan(count))
        return 2;
    return static_cast<int>(std::clamp(count, 2.0, 7.0));
}

QString shortNumberText(double value)
{
    // Fractions are handled first and never shortened: 12500.5 stays "12500.5", while 12000
    // becomes "12.0k" and 9999 stays "9999".
    if (!isWholeNumber(value))
        return QString::number(value, 'f', 1);
    const double magnitude = std::abs(value);
    if (magnitude >= 1'000'000)
        return QString::number(value / 1'000'000, 'f', 1) + u'M';
    if (magnitude >= 10'000)
        return QString::number(value / 1'000, 'f', 1) + u'k';
    return QString::number(value, 'f', 0);
}

} // namespace

std::optional<double> ChartAxisLabelAdapter::yAxisLabelInterval(std::optional<double> maxY,
                                                                std::optional<double> minY,
                                                                QStringView metric)
{
    if (!maxY || !minY)
        return std::nullopt;
    const double span = *maxY - *minY;
    if (!std::isfinite(span) || !(span > 0))
        return std::nullopt;
    // Four intervals are the upper aim, since rounding up can only widen them: a duration span of
    // 4000 gives 1000, which becomes 1800.
    const double raw = span / 4;
    return isSecondsDuration(metric) ? niceTimeInterval(raw) : niceInterval(raw);
}

double ChartAxisLabelAdapter::niceInterval(double x)
{
    return internal::niceMultiple(x, {1.0, 2.0, 5.0});
}

double ChartAxisLabelAdapter::niceTimeInterval(double seconds)
{
    return firstStepAtLeast(clockStepsSeconds, seconds);
}

bool ChartAxisLabelAdapter::isSecondsDuration(QStringView metric)
{
    if (metric.isEmpty())
        return false;
    static const QRegularExpression oneHour(QStringLiteral(R"(^0?1(:00){1,2}$|^1h( 0m)?$|^60m$)"));
    static const QRegularExpression hourAndHalf(QStringLiteral(R"(^0?1:30(:00)?$|^1h 30m$|^90m$)"));
    // Judges the metric by its formatter's output, for example "1:00:00" or "1h" and then
    // "1:30:00" or "1h 30m". Both samples must match. A change in how durations are written must
    // be followed in these patterns, or the axis falls back to decimal intervals.
    return oneHour.match(formatY(metric, 3600)).hasMatch()
           && hourAndHalf.match(formatY(metric, 5400)).hasMatch();
}

QString ChartAxisLabelAdapter::formatY(QStringView metric, double value)
{
    // Zero is shown without a unit for every metric.
    if (value == 0)
        return QStringLiteral("0");
    if (!metric.isEmpty()) {
        QString text = kit_core::attemptToFormatVariableData(metric, value);
        bool isNumber = false;
        (void)text.toDouble(&isNumber);
        // A text that is a bare number carries no unit, so it is dropped and the value is
        // shortened below instead.
        if (!isNumber) {
            // Drops the first ".0" that ends the text or stands before a space: "5.0 km" becomes
            // "5 km", while "5.05 km" and "5.0k" stay as they are.
            static const QRegularExpression pointZero(QStringLiteral(R"(\.0(?=\s|$))"));
            const QRegularExpressionMatch match = pointZero.match(text);
            if (match.hasMatch())
                text.remove(match.capturedStart(), match.capturedLength());
            return text;
        }
    }
    return shortNumberText(value);
}

std::optional<double> ChartAxisLabelAdapter::bottomLabelInterval(
    double labelWidth, double chartWidth, double maxX, double minX, double yAxisGutter)
{
    const double span = maxX - minX;
    if (!(span > 0) || !std::isfinite(chartWidth) || !(chartWidth > 0))
        return std::nullopt;
    // A width of 360 less a gutter of 44 leaves 316; labels 60 wide then fit 5 times, and 5 labels
    // have 4 gaps, so the result is a quarter of the span. It is not rounded to a nice number.
    const double usable = std::max(chartWidth - yAxisGutter, 1.0);
    const int count = fittingLabelCount(usable, labelWidth);
    return span / std::max(count - 1, 1);
}

double ChartAxisLabelAdapter::elapsedTimeStep(double seconds)
{
    return firstStepAtLeast(elapsedStepsSeconds, seconds);
}

std::optional<double> ChartAxisLabelAdapter::elapsedLabelInterval(double labelWidth,
                                                                  double chartWidth,
                                                                  double maxX,
                                                                  double minX,
                                                                  double yAxisGutter,
                                                                  double unitsPerSecond)
{
    if (!(unitsPerSecond > 0))
        return std::nullopt;
    const auto fitting = bottomLabelInterval(labelWidth, chartWidth, maxX, minX, yAxisGutter);
    if (!fitting)
        return std::nullopt;
    // The steps are in seconds, so the interval is converted there and back. At 1000 units per
    // second, a fitting interval of 1250000 is 1250 s, rounds up to 1800 s and returns as 1800000.
    // Rounding up keeps the labels from moving closer than they fit.
    return elapsedTimeStep(*fitting / unitsPerSecond) * unitsPerSecond;
}

QString ChartAxisLabelAdapter::elapsedTimeText(double seconds)
{
    // Converting infinity or NaN to an integer is undefined, so these give an empty text.
    if (!std::isfinite(seconds))
        return {};
    const auto total = static_cast<long long>(std::trunc(seconds));
    const long long magnitude = total < 0 ? -total : total;
    const auto twoDigits = [](long long value) -> QString {
        return QString::number(value).rightJustified(2, QLatin1Char('0'));
    };
    // Past an hour the hours stand apart: 1:16:40 reads at a glance, 76:40 does not.
    QString text = total < 0 ? QStringLiteral("-") : QString();
    if (magnitude >= 3600)
        text +=
            QString::number(magnitude / 3600) + QLatin1Char(':') + twoDigits(magnitude / 60 % 60);
    else
        text += QString::number(magnitude / 60);
    text += QLatin1Char(':') + twoDigits(magnitude % 60);
    return text;
}

int ChartAxisLabelAdapter::bottomLabelMaxCount(std::optional<double> chartWidth, double labelWidth)
{
    const double width = chartWidth.value_or(defaultChartWidth);
    return fittingLabelCount(std::max(width - 48, 1.0), labelWidth);
}

int ChartAxisLabelAdapter::bottomLabelStride(int count, int maxCount)
{
    // Also keeps the clamp below valid, whose upper limit must not be under 1.
    if (count <= 1)
        return 1;
    if (maxCount <= 0)
        return count;
    // Division rounded up: 12 items with room for 5 give a stride of 3, which labels items 0, 3, 6
    // and 9.
    const int stride = (count + maxCount - 1) / maxCount;
    return std::clamp(stride, 1, count);
}

std::optional<std::pair<double, double>> ChartAxisLabelAdapter::alignSecondaryRange(
    double primaryMax, double primaryMin, double secondaryMax, double secondaryMin)
{
    const std::optional<double> primaryInterval = yAxisLabelInterval(primaryMax, primaryMin);
    if (!primaryInterval)
        return std::nullopt;
    const double primarySpan = primaryMax - primaryMin;
    const double secondarySpan = secondaryMax - secondaryMin;
    if (!(primarySpan > 0) || !(secondarySpan > 0))
        return std::nullopt;
    // As many label intervals as the primary axis, on a nice secondary interval.
    double interval = niceInterval(secondarySpan / (primarySpan / *primaryInterval));
    for (int attempt = 0; attempt < maxAlignAttempts; ++attempt) {
        // A primary value p lands on p * ratio plus whole secondary intervals, so primary grid
        // lines meet multiples of the secondary interval. With primary 0 to 80 in steps of 20 and
        // secondary 3 to 9, the interval is 2, the ratio 0.1 and the range 2 to 10.
        const double ratio = interval / *primaryInterval;
        const double base = primaryMin * ratio;
        const double steps = std::floor((secondaryMin - base) / interval);
        const double lower = base + steps * interval;
        const double upper = lower + ratio * primarySpan;
        // Lowering the start to a grid line can leave the top uncovered; the small allowance
        // absorbs rounding errors.
        if (upper >= secondaryMax - interval * 1e-9)
            return std::pair{lower, upper};
        // The factor pushes past the current nice number to the next one. For secondary 3 to 11 in
        // the case above, 2 only reaches 10, so 5 is tried and gives 0 to 20.
        interval = niceInterval(interval * 1.01);
    }
    return std::nullopt;
}

} // namespace tavrolo::chart_core
