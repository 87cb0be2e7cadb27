#pragma once

#include "features/settings/athlete_settings.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace tavrolo::export_archive {
class GarminFile;
}

namespace tavrolo::garmin_export {

struct GarminHeartRateZonesResult
{
    std::vector<settings::HeartRateZone> zones;
    std::int64_t maxHeartRate = 0;
};

/// Power zones by sport (its text in lower case), their bounds in % of that entry's FTP as
/// the settings hold them, and the chosen FTP in watts.
struct GarminPowerZonesResult
{
    std::map<QString, std::vector<settings::PowerZone>> zonesBySport;
    std::int64_t ftp = 0;
};

[[nodiscard]] std::optional<GarminHeartRateZonesResult>
parseGarminHeartRateZones(const export_archive::GarminFile &file);
[[nodiscard]] std::optional<GarminHeartRateZonesResult>
parseGarminHeartRateZonesText(std::string_view text, const QString &path);

[[nodiscard]] std::optional<GarminPowerZonesResult>
parseGarminPowerZones(const export_archive::GarminFile &file);
[[nodiscard]] std::optional<GarminPowerZonesResult> parseGarminPowerZonesText(std::string_view text,
                                                                              const QString &path);

} // namespace tavrolo::garmin_export
