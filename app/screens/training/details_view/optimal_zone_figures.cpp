/*
 * Reads the card's figures through an analyzer and turns them into the texts and colours it shows.
 * The load runs three reads in turn and gives either a complete set or none, while the text
 * helpers are plain functions of their arguments.
 */
#include "screens/training/details_view/optimal_zone_figures.h"

#include "data/database/tavrolo_database.h"
#include "logging/log_manager.h"

#include <exception>

namespace tavrolo::training_details_view {

ConfidenceLevel confidenceLevel(double confidence)
{
    // Both limits are inclusive and tested from the top: 0.67 is High, 0.5 is Medium, 0.33 is Low.
    if (confidence >= 0.67) {
        return {QStringLiteral("High"), optimalZoneGreen};
    }
    if (confidence >= 0.34) {
        return {QStringLiteral("Medium"), qRgb(0xF5, 0x9E, 0x0B)};
    }
    return {QStringLiteral("Low"), qRgb(0x6B, 0x72, 0x80)};
}

QString recentShiftText(const optimal_zone::ZoneComparisonResult &comparison)
{
    // Only the lower bounds are compared, once both sides are known to exist.
    if (!comparison.allTime || !comparison.recent
        || comparison.allTime->zoneMinBpm == comparison.recent->zoneMinBpm) {
        return {};
    }
    return QStringLiteral("Recent shift: ") + comparison.allTime->zoneLabel()
           + QStringLiteral(" → ") + comparison.recent->zoneLabel();
}

QString zoneValueLabel(const QString &sportType)
{
    // Lower-casing first lets "Trail Running" match "run".
    return sportType.toLower().contains(QStringLiteral("run")) ? QStringLiteral("HR-Pace Factor")
                                                               : QStringLiteral("HR-Power Factor");
}

QCoro::Task<std::optional<OptimalZoneCardData>>
loadOptimalZoneCard(std::shared_ptr<database::TavroloDatabase> database, QString sportType)
{
    if (!database) {
        co_return std::nullopt;
    }
    try {
        // The database stays held across the reads.
        optimal_zone::EfficiencyZoneAnalyzer analyzer(*database);
        const auto zone = co_await analyzer.getOptimalZone(sportType);
        if (!zone) {
            co_return std::nullopt;
        }
        OptimalZoneCardData data{.zone = *zone};
        data.comparison = co_await analyzer.compareRecentVsAllTime(sportType);
        // The lower bound from the first read picks the zone to mark, so this read can't come
        // before it.
        data.distribution = co_await analyzer.getZoneDistribution(zone->zoneMinBpm, sportType);
        if (data.distribution.empty()) {
            co_return std::nullopt;
        }
        co_return data;
    } catch (const std::exception &error) {
        // A failed read is logged and falls through to the empty result.
        logging::getLogger().warning(QStringLiteral("optimal zone read failed"),
                                     QString::fromUtf8(error.what()));
    }
    co_return std::nullopt;
}

} // namespace tavrolo::training_details_view
