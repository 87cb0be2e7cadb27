#pragma once

#include "fit/health_files/parsed_daily_activity.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace tavrolo::export_archive {
class GarminFile;
}

namespace tavrolo::garmin_export {

/// The daily-activity record of a FIT monitoring file, or nothing when it does not decode.
[[nodiscard]] std::optional<nlohmann::ordered_json>
parseDailyActivityFromFit(const export_archive::GarminFile &file);

/// The daily-activity record of a decoded day; offsets are seconds from its local midnight.
[[nodiscard]] nlohmann::ordered_json
convertParsedDailyActivityToMap(const health_files::ParsedDailyActivity &p);

/// One day from its JSON-derived and its FIT-derived record (either may be absent): the JSON
/// values win except where they are zero or empty and the FIT side has something.
[[nodiscard]] std::optional<nlohmann::ordered_json>
mergeDailyActivityData(const std::optional<nlohmann::ordered_json> &json,
                       const std::optional<nlohmann::ordered_json> &fit);

/// One night from its JSON-derived and its FIT-derived record, by the same rules; the series
/// are unions with the JSON samples winning on equal offsets.
[[nodiscard]] std::optional<nlohmann::ordered_json>
mergeSleepData(const std::optional<nlohmann::ordered_json> &json,
               const std::optional<nlohmann::ordered_json> &fit);

} // namespace tavrolo::garmin_export
