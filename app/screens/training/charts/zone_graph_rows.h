#pragma once

#include "common/date_time.h"
#include "features/settings/athlete_settings.h"
#include "features/training/model/zone_map.h"
#include "screens/common_components/query_widgets/bar_list/bar_row_list_layout.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace tavrolo::training_charts {

enum class ZoneGraphKind { Power, Pace, HeartRate };

/// A training zone as the zone graph reads it: its name and its two bounds as stored
/// (beats per minute, minutes per kilometre or mile in either order, percent of FTP).
struct ZoneGraphZone
{
    ZoneGraphKind kind = ZoneGraphKind::HeartRate;
    QString name;
    double lowerBound = 0.0;
    double upperBound = 0.0;

    bool operator==(const ZoneGraphZone &) const = default;
};

/// What one zone graph shows: the session's time per zone name against its whole duration.
struct ZoneGraphData
{
    training::ZoneMap<common::Microseconds> zoneDurations{};
    common::Microseconds totalDuration{};
    std::vector<ZoneGraphZone> zones{};
    bool useMiles = false;

    [[nodiscard]] static ZoneGraphData power(common::Microseconds totalDuration,
                                             std::span<const settings::PowerZone> zones,
                                             training::ZoneMap<common::Microseconds> timeMap);
    [[nodiscard]] static ZoneGraphData pace(common::Microseconds totalDuration,
                                            bool useMiles,
                                            training::ZoneMap<common::Microseconds> timeMap,
                                            std::span<const settings::PaceZone> zones);
    [[nodiscard]] static ZoneGraphData heartRate(common::Microseconds totalDuration,
                                                 training::ZoneMap<common::Microseconds> timeMap,
                                                 std::span<const settings::HeartRateZone> zones);
};

/// The time the zones were measured over, the 100 % of their shares: the sum of their times (a
/// multisport session's transitions or a strap's pause have none), the session's duration when
/// they hold none.
[[nodiscard]] common::Microseconds
measuredZoneTime(const training::ZoneMap<common::Microseconds> &timeMap,
                 common::Microseconds sessionDuration);

/// The time map of power zones from whole seconds per zone in zone order (as the zone time
/// calculators give them).
[[nodiscard]] training::ZoneMap<common::Microseconds>
powerZoneTimeMap(std::span<const settings::PowerZone> zones, std::span<const std::int64_t> seconds);

/// The hover title of a zone: "Zone 2 (118-135)", "Zone 2 (6.1-5.0)", "Z2 (56-75%)".
[[nodiscard]] QString zoneFullLabel(const ZoneGraphZone &zone);

/// The trimmed name, cut to 15 characters and "…" when longer than 16.
[[nodiscard]] QString truncateZoneAxisName(const QString &name);

/// The range line of a zone: "118-135", "56-75", "4:11–5:02 /km" or "< 3:27 /km" for the
/// fastest pace zone. Pace zones stored with a gap of at most 0.1 min to a neighbour print as
/// touching it.
[[nodiscard]] QString zoneRangeLine(const ZoneGraphZone &zone,
                                    std::size_t zoneIndex,
                                    std::span<const ZoneGraphZone> zones,
                                    bool useMiles);

/// One bar row per zone in zone order: the zone's share of the session, its time and share.
[[nodiscard]] std::vector<query_widgets::TavroloBarRow> zoneGraphRows(const ZoneGraphData &data,
                                                                      bool dark);

} // namespace tavrolo::training_charts
