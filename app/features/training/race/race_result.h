#pragma once

#include "common/date_time.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tavrolo::race {

/// How a result came in.
enum class RaceResultSource { Manual, AutoDetected };

/// One official race result of the athlete.
struct RaceResult
{
    QString id;
    std::optional<QString> name;
    double distanceMeters = 0.0;
    /// Finishing time; stored as whole seconds.
    common::Microseconds time{};
    common::DateTime date;
    std::optional<std::int64_t> overallRank;
    std::optional<std::int64_t> ageGroupRank;
    /// Number of finishers.
    std::optional<std::int64_t> fieldSize;
    /// The recorded session of the race.
    std::optional<QString> linkedSessionId;
    RaceResultSource source = RaceResultSource::Manual;
    /// When the result was entered.
    common::DateTime createdAt;

    bool operator==(const RaceResult &) const = default;
};

} // namespace tavrolo::race
