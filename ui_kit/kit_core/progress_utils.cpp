/*
 * Gives a progress display its colour and its texts. The colour comes from walking a band table
 * chosen by the limit type, with the ratio worked out by the caller. The texts take their format
 * from the metric's name, and the target alone decides the unit so that both numbers stay
 * comparable.
 */
#include "ui_kit/kit_core/progress_utils.h"

#include "core/metric_query/tavrolo_querable_metric.h"
#include "ui_kit/kit_core/data_formatters.h"
#include "ui_kit/kit_core/internal/metric_formats.h"
#include "ui_kit/kit_core/internal/number_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace tavrolo::kit_core {

namespace {

using widget_spec::ArgbColor;
using widget_spec::Brightness;
using widget_spec::LimitType;

struct ProgressBand
{
    // Inclusive: a ratio equal to the bound belongs to this band.
    double lowerBound;
    ArgbColor light;
    ArgbColor dark;
};

// The last word of each name is the brightness it serves, so lightGreenLight is the light green
// band's colour under Brightness::Light.
constexpr ArgbColor redLight{0xFFDC2626U}, redDark{0xFFF87171U};
constexpr ArgbColor orangeLight{0xFFC2410CU}, orangeDark{0xFFFB923CU};
constexpr ArgbColor amberLight{0xFFB45309U}, amberDark{0xFFFACC15U};
constexpr ArgbColor greenLight{0xFF15803DU}, greenDark{0xFF4ADE80U};
constexpr ArgbColor lightGreenLight{0xFF16A34AU}, lightGreenDark{0xFF86EFACU};

constexpr double lowestRatio = -std::numeric_limits<double>::infinity();

// Tested from the top; the last band takes every ratio below the others and NaN.
constexpr std::array<ProgressBand, 4> maximumBands{{
    {1.0, redLight, redDark},
    {0.75, orangeLight, orangeDark},
    {0.5, amberLight, amberDark},
    {lowestRatio, greenLight, greenDark},
}};

constexpr std::array<ProgressBand, 5> minimumBands{{
    {1.0, greenLight, greenDark},
    {0.75, lightGreenLight, lightGreenDark},
    {0.5, amberLight, amberDark},
    {0.25, orangeLight, orangeDark},
    {lowestRatio, redLight, redDark},
}};

// The first band whose bound is reached wins, so the bounds must descend. With maximumBands a
// ratio of 0.8 fails 1.0, reaches 0.75 and is orange.
template<std::size_t N>
ArgbColor bandColor(const std::array<ProgressBand, N> &bands, double ratio, Brightness brightness)
{
    // Preset to the last band because NaN fails every comparison in the loop.
    const ProgressBand *band = &bands.back();
    for (const ProgressBand &candidate : bands) {
        if (ratio >= candidate.lowerBound) {
            band = &candidate;
            break;
        }
    }
    return brightness == Brightness::Dark ? band->dark : band->light;
}

} // namespace

ArgbColor getProgressColor(std::optional<LimitType> limitType, double ratio, Brightness brightness)
{
    // An empty limit type compares unequal to LessThan and so uses the minimum bands.
    if (limitType == LimitType::LessThan)
        return bandColor(maximumBands, ratio, brightness);
    return bandColor(minimumBands, ratio, brightness);
}

QString formatProgressValue(double value)
{
    // Tested first, as infinity would otherwise pass the next test and gain a "k".
    if (!std::isfinite(value))
        return internal::fixedDecimals(value, 1);
    // Compares the signed value, so negative numbers are not shortened: -1500 reads "-1500".
    if (value >= 1000.0)
        return internal::fixedDecimals(value / 1000.0, 1) + u'k';
    if (value != std::trunc(value))
        return internal::fixedDecimals(value, 1);
    return internal::roundedWhole(value);
}

QString formatProgressPair(double current, double target)
{
    return formatProgressValue(current) + QStringLiteral(" / ") + formatProgressValue(target);
}

ProgressTexts
formatProgressTexts(QStringView metric, double current, double target, bool useImperialUnits)
{
    const internal::MetricFormat format =
        internal::formatOfMetric(internal::metricNameOfKey(metric));
    if (format == internal::MetricFormat::Distance) {
        const double metresPerUnit = useImperialUnits ? 1609.344 : 1000.0;
        // The target's magnitude picks the unit for both texts. In metric units 500 of 5000 reads
        // "0.5" and "5.0 km", but 500 of 800 reads "500" and "800 m".
        if (std::fabs(target) >= metresPerUnit) {
            const QString unit = useImperialUnits ? QStringLiteral(" mi") : QStringLiteral(" km");
            return {internal::fixedDecimals(current / metresPerUnit, 1),
                    internal::fixedDecimals(target / metresPerUnit, 1) + unit};
        }
        const double perMetre = useImperialUnits ? 3.28084 : 1.0;
        const QString unit = useImperialUnits ? QStringLiteral(" ft") : QStringLiteral(" m");
        return {internal::roundedWhole(current * perMetre),
                internal::roundedWhole(target * perMetre) + unit};
    }
    // Both formats hold seconds, which the lambda expects. A metric counted in minutes, such as
    // "stress_high", goes on to the general case below.
    if (format == internal::MetricFormat::DurationOfSeconds
        || format == internal::MetricFormat::HoursAndMinutesOfSeconds) {
        // NaN and infinity become zero. The clamp keeps the microseconds within 1e18, which fits a
        // 64-bit integer; converting a larger real would be undefined.
        const auto duration = [](double seconds) {
            // Clamped: a duration holds about 292 000 years.
            const double bounded = std::isfinite(seconds) ? std::clamp(seconds, -1e12, 1e12) : 0.0;
            return formatDuration(
                common::Microseconds(static_cast<std::int64_t>(std::round(bounded * 1e6))));
        };
        return {duration(current), duration(target)};
    }
    const QString unit = metric_query::metricUnitSymbol(
        metric_query::metricUnitFor(metric.toString(), metric_query::MetricKind::Measure));
    return {formatProgressValue(current),
            formatProgressValue(target) + (unit.isEmpty() ? QString() : u' ' + unit)};
}

QString formatPercentage(double fraction)
{
    // The fraction is not clamped: 1.2 reads "120%".
    return internal::roundedWhole(fraction * 100.0) + u'%';
}

} // namespace tavrolo::kit_core
