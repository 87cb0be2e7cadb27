#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tavrolo::export_archive {
class GarminFile;
}

namespace tavrolo::garmin_export {

/// The daily-activity records of a daily-summary ("UDS") file, one per day in file order;
/// nothing when the file cannot be read or holds no day.
[[nodiscard]] std::optional<std::vector<nlohmann::ordered_json>>
parseGarminUdsJsonData(const export_archive::GarminFile &file);

/// The same over the file's text; `path` names it in the log.
[[nodiscard]] std::optional<std::vector<nlohmann::ordered_json>>
parseGarminUdsJsonText(std::string_view text, const QString &path);

/// The record of one day, or nothing without a calendar date.
[[nodiscard]] std::optional<nlohmann::ordered_json>
parseUdsRecord(const nlohmann::ordered_json &day);

/// 0 unless both are positive, else their mean rounded half away from zero.
[[nodiscard]] std::int64_t calculateAverageHeartRate(std::int64_t min, std::int64_t max);

} // namespace tavrolo::garmin_export
