#pragma once

#include "common/date_time.h"
#include "data/database/companion.h"
#include "data/database/table.h"
#include "data/database/wellness_columns.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tavrolo::database {

struct IntervalsSleeps;

/// The sleep figures of one Intervals wellness record (one day), as the service reports them.
struct IntervalsSleepEntity
{
    using Definition = IntervalsSleeps;

    QString id;
    common::DateTime date;
    std::optional<std::int64_t> sleepSecs;
    std::optional<double> sleepScore;
    std::optional<std::int64_t> sleepQuality;
    std::optional<double> avgSleepingHR;
    std::optional<double> readiness;
    common::DateTime syncedAt;
};

/// The `intervals_sleeps` table, keyed by the wellness record's id.
struct IntervalsSleeps
{
    using Row = IntervalsSleepEntity;
    static constexpr const char *tableName = "intervals_sleeps";
    static constexpr const char *rowClassName = "IntervalsSleepEntity";
    static constexpr const char *companionClassName = "IntervalsSleepsCompanion";

    static constexpr auto columns = std::tuple_cat(
        wellnessDayColumns<IntervalsSleepEntity>(),
        std::tuple{
            column(&IntervalsSleepEntity::sleepSecs, "sleep_secs", "sleepSecs"),
            column(&IntervalsSleepEntity::sleepScore, "sleep_score", "sleepScore"),
            column(&IntervalsSleepEntity::sleepQuality, "sleep_quality", "sleepQuality"),
            // Every capital of the field name becomes "_" and its small letter, so the
            // stored name is not the record's "avg_sleeping_hr".
            column(&IntervalsSleepEntity::avgSleepingHR, "avg_sleeping_h_r", "avgSleepingHR"),
            column(&IntervalsSleepEntity::readiness, "readiness", "readiness"),
        },
        syncedAtColumns<IntervalsSleepEntity>());
    static constexpr Key primaryKey{{"id"}};
};

using IntervalsSleepsTable = Table<IntervalsSleeps>;
using IntervalsSleepsCompanion = Companion<IntervalsSleeps>;

} // namespace tavrolo::database
