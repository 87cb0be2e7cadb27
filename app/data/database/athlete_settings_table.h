/*
 * Describes the single row that holds an athlete's settings and how its members map to SQL
 * columns. The row and its definition name each other, and both the table type and the companion
 * used for writing are built from the definition. Values that must exist are plain members, giving
 * NOT NULL columns; those an athlete may not have entered are std::optional, giving nullable ones.
 * The column list is put together from a part written here and a shared tail.
 */
#pragma once

#include "common/date_time.h"
#include "data/database/companion.h"
#include "data/database/planning_columns.h"
#include "data/database/settings_row.h"
#include "data/database/table.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tavrolo::database {

// The row needs this name before the definition can be complete, as the definition takes pointers
// to the row's members.
struct AthleteSettingsEntities;

/// The athlete's settings: zones, thresholds, profile and the load metrics. The JSON texts
/// are written and parsed by the athlete settings; the table keeps them unchanged.
struct AthleteSettingsEntity
{
    using Definition = AthleteSettingsEntities;

    /// Always "default": the table holds at most one row.
    QString id;
    // The three zone texts are not optional, so a row needs a text for each of them; NULL cannot
    // be stored.
    QString heartRateZonesJson;
    QString paceZonesJson;
    QString powerZonesJson;
    // The zeros in this row are starting values in memory, not SQL defaults. Because a save
    // rewrites the whole row, a member left at its starting value replaces what was stored.
    std::int64_t maxHeartRate = 0;
    std::int64_t ftp = 0;
    double weightKg = 0;
    /// "meters" or "miles".
    QString speedUnit;
    /// A JSON object of zone arrays by sport; "{}" when there are none.
    QString sessionSpecificHeartRateZonesJson;
    QString sessionSpecificPaceZonesJson;
    QString sessionSpecificPowerZonesJson;
    bool onboardingCompleted = false;
    std::optional<QString> acuteLoadMetric;
    std::optional<QString> chronicLoadMetric;
    // Unlike maxHeartRate and ftp above, these thresholds can be unknown: std::nullopt is stored
    // as NULL, so no number has to stand for a missing value.
    std::optional<std::int64_t> ftpa;
    std::optional<std::int64_t> lthr;
    std::optional<double> vo2max;
    /// "male", "female" or "other".
    QString gender;
    std::optional<double> heightCm;
    std::optional<std::int64_t> restingHeartRate;
    std::optional<std::int64_t> birthYear;
    // This member and the two after it have no column() entry below; their columns are left to
    // versionStampColumns.
    std::optional<QString> fileVersion;
    std::optional<common::DateTime> updatedAt;
    std::optional<common::DateTime> createdAt;
};

/// The `athlete_settings` table: one row, "default", rewritten whole by each save.
struct AthleteSettingsEntities
{
    using Row = AthleteSettingsEntity;
    static constexpr const char *tableName = "athlete_settings";
    static constexpr const char *rowClassName = "AthleteSettingsEntity";
    // Must match the alias at the end, which is a SettingsCompanion and not the plain Companion
    // other tables use.
    static constexpr const char *companionClassName = "AthleteSettingsEntitiesCompanion";

    // Joins two tuples into one flat list. The 21 columns written here take indexes 0 to 20, so
    // the version stamp columns start at index 21. A column added to the first tuple moves them
    // back by one.
    static constexpr auto columns = std::tuple_cat(
        std::tuple{
            column(&AthleteSettingsEntity::id, "id", "id"),
            column(&AthleteSettingsEntity::heartRateZonesJson,
                   "heart_rate_zones_json",
                   "heartRateZonesJson"),
            column(&AthleteSettingsEntity::paceZonesJson, "pace_zones_json", "paceZonesJson"),
            column(&AthleteSettingsEntity::powerZonesJson, "power_zones_json", "powerZonesJson"),
            column(&AthleteSettingsEntity::maxHeartRate, "max_heart_rate", "maxHeartRate"),
            column(&AthleteSettingsEntity::ftp, "ftp", "ftp"),
            column(&AthleteSettingsEntity::weightKg, "weight_kg", "weightKg"),
            column(&AthleteSettingsEntity::speedUnit, "speed_unit", "speedUnit"),
            column(&AthleteSettingsEntity::sessionSpecificHeartRateZonesJson,
                   "session_specific_heart_rate_zones_json",
                   "sessionSpecificHeartRateZonesJson"),
            column(&AthleteSettingsEntity::sessionSpecificPaceZonesJson,
                   "session_specific_pace_zones_json",
                   "sessionSpecificPaceZonesJson"),
            column(&AthleteSettingsEntity::sessionSpecificPowerZonesJson,
                   "session_specific_power_zones_json",
                   "sessionSpecificPowerZonesJson"),
            column(&AthleteSettingsEntity::onboardingCompleted,
                   "onboarding_completed",
                   "onboardingCompleted"),
            column(&AthleteSettingsEntity::acuteLoadMetric, "acute_load_metric", "acuteLoadMetric"),
            column(&AthleteSettingsEntity::chronicLoadMetric,
                   "chronic_load_metric",
                   "chronicLoadMetric"),
            column(&AthleteSettingsEntity::ftpa, "ftpa", "ftpa"),
            column(&AthleteSettingsEntity::lthr, "lthr", "lthr"),
            column(&AthleteSettingsEntity::vo2max, "vo2max", "vo2max"),
            column(&AthleteSettingsEntity::gender, "gender", "gender"),
            column(&AthleteSettingsEntity::heightCm, "height_cm", "heightCm"),
            column(
                &AthleteSettingsEntity::restingHeartRate, "resting_heart_rate", "restingHeartRate"),
            column(&AthleteSettingsEntity::birthYear, "birth_year", "birthYear"),
        },
        versionStampColumns<AthleteSettingsEntity>());
    // With "default" as the id of every save, this key is what keeps the table to one row: a
    // second row with that id would collide with the first.
    static constexpr Key primaryKey{{"id"}};
};

using AthleteSettingsEntitiesTable = Table<AthleteSettingsEntities>;

using AthleteSettingsEntitiesCompanion = SettingsCompanion<AthleteSettingsEntities>;

} // namespace tavrolo::database
