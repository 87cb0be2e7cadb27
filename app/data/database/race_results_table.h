#pragma once

#include "common/date_time.h"
#include "data/database/companion.h"
#include "data/database/stored_enums.h"
#include "data/database/table.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>

namespace tavrolo::database {

struct RaceResults;

/// A race result, entered by hand or taken from a race detected in a session.
struct RaceResultEntity
{
    using Definition = RaceResults;

    QString id;
    std::optional<QString> name;
    double distanceMeters = 0;
    /// The finishing time in whole seconds (see RaceResults::timeSecondsOf).
    std::int64_t timeSeconds = 0;
    common::DateTime date;
    std::optional<std::int64_t> overallRank;
    std::optional<std::int64_t> ageGroupRank;
    std::optional<std::int64_t> fieldSize;
    /// The session that recorded the race; a plain value that outlives the session.
    std::optional<QString> linkedSessionId;
    RaceResultSourceEntity source{};
    common::DateTime createdAt;
};

/// The `race_results` table. Saved by insert-or-update on `id`.
struct RaceResults
{
    using Row = RaceResultEntity;
    static constexpr const char *tableName = "race_results";
    static constexpr const char *rowClassName = "RaceResultEntity";
    static constexpr const char *companionClassName = "RaceResultsCompanion";

    static constexpr auto columns = std::tuple{
        column(&RaceResultEntity::id, "id", "id"),
        column(&RaceResultEntity::name, "name", "name"),
        column(&RaceResultEntity::distanceMeters, "distance_meters", "distanceMeters"),
        column(&RaceResultEntity::timeSeconds, "time_seconds", "timeSeconds"),
        column(&RaceResultEntity::date, "date", "date"),
        column(&RaceResultEntity::overallRank, "overall_rank", "overallRank"),
        column(&RaceResultEntity::ageGroupRank, "age_group_rank", "ageGroupRank"),
        column(&RaceResultEntity::fieldSize, "field_size", "fieldSize"),
        column(&RaceResultEntity::linkedSessionId, "linked_session_id", "linkedSessionId"),
        column(&RaceResultEntity::source, "source", "source"),
        column(&RaceResultEntity::createdAt, "created_at", "createdAt"),
    };
    static constexpr Key primaryKey{{"id"}};

    /// The stored finishing time: the whole seconds of the duration, the fraction dropped.
    [[nodiscard]] static constexpr std::int64_t timeSecondsOf(std::chrono::microseconds duration)
    {
        return std::chrono::duration_cast<std::chrono::seconds>(duration).count();
    }
};

using RaceResultsTable = Table<RaceResults>;
using RaceResultsCompanion = Companion<RaceResults>;

} // namespace tavrolo::database
