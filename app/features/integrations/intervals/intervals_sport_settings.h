#pragma once

#include "features/integrations/intervals/intervals_api_client.h"
#include "features/settings/athlete_settings.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace tavrolo::intervals {

/// One element of the service's sport-settings list. A missing key or a null leaves its value
/// absent.
struct IntervalsSportSettings
{
    /// Sport types such as "Ride", "VirtualRide", "Run".
    std::optional<QStringList> types{};
    std::optional<std::vector<std::int64_t>> powerZones{};
    std::optional<QStringList> powerZoneNames{};
    /// Beats per minute.
    std::optional<std::vector<std::int64_t>> hrZones{};
    std::optional<QStringList> hrZoneNames{};
    /// Percent of the threshold pace.
    std::optional<std::vector<double>> paceZones{};
    std::optional<QStringList> paceZoneNames{};
    /// Watts.
    std::optional<std::int64_t> ftp{};
    std::optional<std::int64_t> maxHr{};

    /// Reads the service's keys. A real where a whole number belongs is rounded to the nearest
    /// integer (250.5 is 251). A value of the wrong kind is left out with one line in
    /// `warnings` (when given): a field, a limit of a list, a type or a name (which then reads
    /// as the zone's own number), never the record or the rest of its list.
    [[nodiscard]] static IntervalsSportSettings fromJson(const IntervalsObject &map,
                                                         QStringList *warnings = nullptr);

    bool operator==(const IntervalsSportSettings &) const = default;
};

/// Zone lists from one record's limits: N limits give N - 1 zones, zone i from limit i to
/// limit i + 1, named by the names list or "Zone i+1", all in the kind's colour.
namespace IntervalsZoneMapper {

[[nodiscard]] std::vector<settings::HeartRateZone>
mapHeartRateZones(const IntervalsSportSettings &settings);
/// The limits are percentages of the threshold pace (`thresholdSecondsPerKm`, the athlete's
/// FTPa); the zones are in decimal minutes per kilometre, per mile for `unit` miles, so 80 %
/// of 300 s/km is 6.25. A limit that is not above zero has no pace: it is left out, with a
/// line in `warnings` (when given).
[[nodiscard]] std::vector<settings::PaceZone>
mapPaceZones(const IntervalsSportSettings &settings,
             std::int64_t thresholdSecondsPerKm,
             settings::SpeedUnit unit = settings::SpeedUnit::meters,
             QStringList *warnings = nullptr);
/// Percent of FTP, as the service sends them.
[[nodiscard]] std::vector<settings::PowerZone>
mapPowerZones(const IntervalsSportSettings &settings);

} // namespace IntervalsZoneMapper

/// The loaded settings with the list merged in, in the list's order: power zones and FTP from
/// the last cycling record that has them, pace zones from the last running one (converted with
/// the loaded FTPa; without one they stay as loaded, with a line in `warnings`), heart-rate
/// zones from the first record that has any and the maximum heart rate from the last record
/// up to that one. Everything else stays as loaded.
[[nodiscard]] settings::AthleteSettings
mergeIntervalsSportSettings(const settings::AthleteSettings &loaded,
                            const std::vector<IntervalsSportSettings> &list,
                            QStringList *warnings = nullptr);

} // namespace tavrolo::intervals
