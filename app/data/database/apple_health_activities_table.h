/*
 * Describes the `apple_health_activities` table at compile time: a row struct, and a definition
 * struct that ties each member to its column. The two refer to each other through Definition and
 * Row, and Table is instantiated from the definition.
 */
#pragma once

#include "common/date_time.h"
#include "data/database/health_columns.h"
#include "data/database/table.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tavrolo::database {

// Declared ahead because the row names its definition, while the definition needs the complete row
// for its member pointers.
struct AppleHealthActivities;

/// The activity totals of one day taken from Apple Health.
struct AppleHealthActivity
{
    using Definition = AppleHealthActivities;

    QString id;
    QString day;
    common::DateTime date;
    // Null means that no count is stored, which is not the same as a stored 0.
    std::optional<std::int64_t> steps;
    /// Kilocalories.
    std::optional<double> activeEnergyBurned;
    std::optional<double> basalEnergyBurned;
    /// Metres.
    std::optional<double> distanceWalkingRunning;
    std::optional<std::int64_t> flightsClimbed;
    /// Minutes.
    std::optional<std::int64_t> exerciseTime;
    QString sourceDevices;
    std::optional<QString> sourceName;
    std::optional<std::int64_t> deviceId;
};

/// The `apple_health_activities` table. This system only reads it: there is no companion.
struct AppleHealthActivities
{
    using Row = AppleHealthActivity;
    static constexpr const char *tableName = "apple_health_activities";
    static constexpr const char *rowClassName = "AppleHealthActivity";
    // Code that uses this name has to allow for null.
    static constexpr const char *companionClassName = nullptr;

    // Each entry gives the member, its snake-case name and its camel-case name. A new member needs
    // its own entry here; the device id gets its entry from a shared helper.
    static constexpr auto columns = std::tuple{
        column(&AppleHealthActivity::id, "id", "id"),
        column(&AppleHealthActivity::day, "day", "day"),
        column(&AppleHealthActivity::date, "date", "date"),
        column(&AppleHealthActivity::steps, "steps", "steps"),
        column(
            &AppleHealthActivity::activeEnergyBurned, "active_energy_burned", "activeEnergyBurned"),
        column(&AppleHealthActivity::basalEnergyBurned, "basal_energy_burned", "basalEnergyBurned"),
        column(&AppleHealthActivity::distanceWalkingRunning,
               "distance_walking_running",
               "distanceWalkingRunning"),
        column(&AppleHealthActivity::flightsClimbed, "flights_climbed", "flightsClimbed"),
        column(&AppleHealthActivity::exerciseTime, "exercise_time", "exerciseTime"),
        column(&AppleHealthActivity::sourceDevices, "source_devices", "sourceDevices"),
        column(&AppleHealthActivity::sourceName, "source_name", "sourceName"),
        deviceIdColumn<AppleHealthActivity>(),
    };
    // The day is not part of the key, so the key alone does not prevent two rows for one day.
    static constexpr Key primaryKey{{"id"}};
};

using AppleHealthActivitiesTable = Table<AppleHealthActivities>;

} // namespace tavrolo::database
