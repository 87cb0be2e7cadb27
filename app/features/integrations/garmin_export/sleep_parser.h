#pragma once

#include "fit/health_files/parsed_sleep.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>
#include <vector>

namespace tavrolo::export_archive {
class GarminFile;
}

namespace tavrolo::garmin_export {

/// "EXCELLENT" from 80, "GOOD" from 60, "FAIR" from 40, else "POOR".
[[nodiscard]] QString sleepScoreQualifier(std::int64_t score);

/// The sleep records of a sleep-data JSON file, in file order; nothing when none is read.
[[nodiscard]] std::optional<std::vector<nlohmann::ordered_json>>
parseGarminSleepData(const export_archive::GarminFile &file);
[[nodiscard]] std::optional<std::vector<nlohmann::ordered_json>>
parseGarminSleepDataText(std::string_view text, const QString &path);

/// The record of a FIT sleep file, or nothing when it does not decode as one.
[[nodiscard]] std::optional<nlohmann::ordered_json>
parseSleepDataFromFit(const export_archive::GarminFile &file);

/// The sleep record of a decoded night; sample offsets are seconds from its start.
[[nodiscard]] nlohmann::ordered_json convertParsedSleepToMap(const health_files::ParsedSleep &p);

} // namespace tavrolo::garmin_export
