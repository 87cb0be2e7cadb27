/*
 * Holds a day's stress figures and its resilience result in one flat row, so a reader needs no
 * join at query time. The definition maps the fields to columns, with the device id column taken
 * from health_columns.h, and Table and Companion are built from it.
 */
#pragma once

#include "common/date_time.h"
#include "data/database/companion.h"
#include "data/database/health_columns.h"
#include "data/database/table.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tavrolo::database {

struct OuraStressEntities;

/// A day's Oura stress record joined with the same day's resilience level and contributors.
struct OuraStressEntity
{
    using Definition = OuraStressEntities;

    QString id;
    common::DateTime date;
    // The numeric figures are required and start at 0, so an unset one cannot be told from a
    // measured zero.
    double stressHigh = 0;
    double recoveryHigh = 0;
    QString daySummary;
    double contributorSleepRecovery = 0;
    double contributorDaytimeRecovery = 0;
    double stress = 0;
    // Not optional either: a row whose day has no resilience level still carries a string here.
    QString level;
    std::optional<std::int64_t> deviceId;
};

/// The `oura_stress_entities` table, keyed by the provider's record id, not by the day.
struct OuraStressEntities
{
    using Row = OuraStressEntity;
    static constexpr const char *tableName = "oura_stress_entities";
    // Plain text that does not follow a rename of the struct.
    static constexpr const char *rowClassName = "OuraStressEntity";
    static constexpr const char *companionClassName = "OuraStressEntitiesCompanion";

    static constexpr auto columns = std::tuple{
        column(&OuraStressEntity::id, "id", "id"),
        column(&OuraStressEntity::date, "date", "date"),
        column(&OuraStressEntity::stressHigh, "stress_high", "stressHigh"),
        column(&OuraStressEntity::recoveryHigh, "recovery_high", "recoveryHigh"),
        column(&OuraStressEntity::daySummary, "day_summary", "daySummary"),
        column(&OuraStressEntity::contributorSleepRecovery,
               "contributor_sleep_recovery",
               "contributorSleepRecovery"),
        column(&OuraStressEntity::contributorDaytimeRecovery,
               "contributor_daytime_recovery",
               "contributorDaytimeRecovery"),
        column(&OuraStressEntity::stress, "stress", "stress"),
        column(&OuraStressEntity::level, "level", "level"),
        deviceIdColumn<OuraStressEntity>(),
    };
    // Two records with different ids may carry the same date, so a lookup by date can give several
    // rows.
    static constexpr Key primaryKey{{"id"}};
};

using OuraStressEntitiesTable = Table<OuraStressEntities>;
using OuraStressEntitiesCompanion = Companion<OuraStressEntities>;

} // namespace tavrolo::database
