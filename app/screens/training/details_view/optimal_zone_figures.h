#pragma once

#include "data/database/database_fwd.h"
#include "features/training/optimal_zone/efficiency_zone_analyzer.h"

#include <QRgb>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

// What the card of the heart-rate band where the athlete is most efficient in the session's sport
// shows, read once with the page's figures. No widgets.
namespace tavrolo::training_details_view {

/// The colour of the zone and of a high confidence.
inline constexpr QRgb optimalZoneGreen = qRgb(0x22, 0xC5, 0x5E);

struct OptimalZoneCardData
{
    optimal_zone::OptimalZoneResult zone{};
    std::vector<optimal_zone::ZoneDataPoint> distribution{};
    optimal_zone::ZoneComparisonResult comparison{};
};

/// "High", "Medium" or "Low" and its colour.
struct ConfidenceLevel
{
    QString text;
    QRgb color = 0;
};

[[nodiscard]] ConfidenceLevel confidenceLevel(double confidence);
/// "Recent shift: 140–150 bpm → 150–160 bpm", empty when the zone has not moved or either
/// side is missing.
[[nodiscard]] QString recentShiftText(const optimal_zone::ZoneComparisonResult &comparison);
/// The factor the distribution compares: pace per beat for running sports, else power.
[[nodiscard]] QString zoneValueLabel(const QString &sportType);

/// The zone, the comparison and the distribution marked with the zone; none without a
/// database, without a zone, with an empty distribution or when a read fails.
[[nodiscard]] QCoro::Task<std::optional<OptimalZoneCardData>>
loadOptimalZoneCard(std::shared_ptr<database::TavroloDatabase> database, QString sportType);

} // namespace tavrolo::training_details_view
