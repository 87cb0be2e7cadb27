#pragma once

#include "common/date_time.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tavrolo::database {
struct TrainingSessionEntity;
}

namespace tavrolo::training {
class TrainingSession;
}

namespace tavrolo::training_details_view {

/// One training-session hit of the generic search.
struct TrainingSessionSearchResult
{
    QString id{};
    QString type{};
    double distanceMeters = 0.0;
    std::int64_t durationSeconds = 0;
    std::optional<std::int64_t> avgHeartRate{};
    QString integration{};
    std::optional<common::DateTime> startTime{};
    nlohmann::ordered_json tags = nlohmann::ordered_json::array();
    std::vector<std::pair<common::DateTime, std::pair<double, double>>> positionSamples{};

    /// Reads the hit's map form; a missing or unreadable key takes its default.
    [[nodiscard]] static TrainingSessionSearchResult fromMap(const nlohmann::ordered_json &map);
};

/// "RUNNING - 2025-03-05 07:30 (10.2km)"; "Unknown time" for a hit without a start.
[[nodiscard]] QString searchResultDisplayText(const TrainingSessionSearchResult &result);

/// The same label for a session.
[[nodiscard]] QString sessionDisplayText(const training::TrainingSession &session);

/// "Duration: 45min | garmin"; empty for a hit without a start.
[[nodiscard]] QString searchResultDetailLine(const TrainingSessionSearchResult &result);

/// The summary session of a stored row: its summary values, no parts, laps or samples. A row
/// without a start starts `now`; one without an end ends its duration after the start.
[[nodiscard]] training::TrainingSession
summarySessionFromRow(const database::TrainingSessionEntity &row, const common::DateTime &now);

} // namespace tavrolo::training_details_view
