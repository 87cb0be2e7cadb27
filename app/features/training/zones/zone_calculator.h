#pragma once

#include "common/date_time.h"
#include "common/result.h"
#include "features/settings/athlete_settings.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace tavrolo::zones {

/// One input sample: {"timestamp": ISO-8601 text or epoch milliseconds as decimal text,
/// "value": number}.
using ZoneInputSample = nlohmann::ordered_json;

/// An ISO-8601 date-time, else epoch milliseconds (a local date-time); otherwise the error
/// "Invalid timestamp format: <text>".
[[nodiscard]] common::Result<common::DateTime, QString> parseZoneTimestamp(const QString &text);

// Whole seconds per zone, in zone order. Samples whose time or value cannot be read are left
// out; each interval counts for the zone of its first sample.

/// Values are integer beats per minute.
[[nodiscard]] std::vector<std::int64_t>
calculateHrZoneDurations(std::span<const ZoneInputSample> samples,
                         std::span<const settings::HeartRateZone> zones);
/// Values are speeds in metres per second; zones are minutes per kilometre, or per mile when
/// `useMiles` is set. A sample without movement counts for no zone.
[[nodiscard]] std::vector<std::int64_t>
calculatePaceZoneDurations(std::span<const ZoneInputSample> samples,
                           std::span<const settings::PaceZone> zones,
                           bool useMiles);
/// Values are watts; zones are percent of `ftp`. An FTP of 0 or less gives zeros.
[[nodiscard]] std::vector<std::int64_t>
calculatePowerZoneDurations(std::span<const ZoneInputSample> samples,
                            std::span<const settings::PowerZone> zones,
                            std::int64_t ftp);

} // namespace tavrolo::zones
