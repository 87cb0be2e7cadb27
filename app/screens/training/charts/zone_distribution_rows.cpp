/*
 * Converts heart-rate buckets into bar rows in two passes. The first settles which factor applies
 * to the whole set and finds its best value; the second builds a row per bucket and measures it
 * against that value. Both passes read the factor through the same helper, so the best value and
 * the bars cannot mix pace with power.
 */
#include "screens/training/charts/zone_distribution_rows.h"

#include "ui_kit/kit/painting.h"

#include <algorithm>
#include <optional>

namespace tavrolo::training_charts {

namespace {

std::optional<double> chosenFactor(const optimal_zone::ZoneDataPoint &point, bool usePace)
{
    return usePace ? point.avgPaceFactor : point.avgPowerFactor;
}

} // namespace

QColor zoneDistributionBarColor(const QColor &primary, bool dark)
{
    return kit::withOpacity(primary, dark ? 0.7 : 0.55);
}

std::vector<query_widgets::TavroloBarRow>
zoneDistributionRows(std::span<const optimal_zone::ZoneDataPoint> points,
                     const QString &metricLabel,
                     const QColor &barColor)
{
    // One bucket with a pace factor switches the whole set to pace. Buckets that have only a power
    // factor then count as having none and show a dash, since the two scales can't be compared.
    const bool usePace = std::ranges::any_of(
        points, [](const auto &point) { return point.avgPaceFactor.has_value(); });
    std::optional<double> best;
    for (const auto &point : points) {
        const auto factor = chosenFactor(point, usePace);
        if (!factor) {
            continue;
        }
        // Pace looks for the smallest factor and power for the largest. On a tie the earlier one
        // stays, which makes no difference because only the value is kept.
        if (!best || (usePace ? *factor < *best : *factor > *best)) {
            best = factor;
        }
    }
    if (!best) {
        return {};
    }
    std::vector<query_widgets::TavroloBarRow> rows;
    rows.reserve(points.size());
    for (const auto &point : points) {
        const QString label =
            QString::number(point.zoneMinBpm) + u'-' + QString::number(point.zoneMaxBpm);
        const auto factor = chosenFactor(point, usePace);
        // The row starts in its no-data form with a dash, and the block below fills it in when a
        // factor exists. Colour and highlight come from the bucket's own isOptimal flag, not from
        // the best factor found above, so the marked bucket need not be the one with the fullest
        // bar.
        query_widgets::TavroloBarRow row{
            .label = label,
            .value = QStringLiteral("\u2013"),
            .color = point.isOptimal ? QColor::fromRgba(optimalZoneBarColor) : barColor,
            .hoverTitle = label + QStringLiteral(" bpm \u00b7 ") + metricLabel,
            .highlight = point.isOptimal};
        if (factor) {
            const QString factorText = QString::number(*factor, 'f', 2);
            row.value = point.isOptimal ? QStringLiteral("\u2605 ") + factorText : factorText;
            // A best value of zero can't serve as a reference, so the fraction keeps its default.
            // Otherwise the ratio is turned so that the best bucket gets 1: for pace, best 4.0
            // against 5.0 gives 0.8; for power, 1.5 against best 2.0 gives 0.75.
            if (*best != 0.0) {
                row.fraction = std::clamp(usePace ? *best / *factor : *factor / *best, 0.0, 1.0);
            }
            QString detail = factorText + u' ' + metricLabel + u'\n'
                             + QString::number(point.dataPointCount) + QStringLiteral(" sessions");
            if (point.isOptimal) {
                detail += QStringLiteral("\noptimal zone");
            }
            row.hoverDetail = detail;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace tavrolo::training_charts
