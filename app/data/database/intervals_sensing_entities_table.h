/*
 * Describes a day's body measurements as a row struct and a matching table definition, which the
 * generic Table and Companion templates take as their parameter. Shared helpers supply the columns
 * around the five measurements listed here.
 */
#pragma once

#include "common/date_time.h"
#include "data/database/companion.h"
#include "data/database/table.h"
#include "data/database/wellness_columns.h"

#include <QString>

#include <optional>

namespace tavrolo::database {

struct IntervalsSensingEntities;

/// The body measurements of one Intervals wellness record (one day), stored as reported.
struct IntervalsSensingEntity
{
    using Definition = IntervalsSensingEntities;

    QString id;
    common::DateTime date;
    // Each measurement is optional by itself, so a record holding only some of them keeps the
    // others empty instead of zero.
    std::optional<double> hrv;
    std::optional<double> rhr;
    std::optional<double> vo2max;
    std::optional<double> hrvSdnn;
    std::optional<double> spO2;
    common::DateTime syncedAt;
};

/// The `intervals_sensing_entities` table, keyed by the wellness record's id.
struct IntervalsSensingEntities
{
    using Row = IntervalsSensingEntity;
    static constexpr const char *tableName = "intervals_sensing_entities";
    static constexpr const char *rowClassName = "IntervalsSensingEntity";
    static constexpr const char *companionClassName = "IntervalsSensingEntitiesCompanion";

    // Each entry gives the member, then its SQL name, then its field name. The two names can
    // differ: `spO2` is stored as sp_o2 and `hrvSdnn` as hrv_sdnn, so raw SQL must use the second
    // argument.
    static constexpr auto columns =
        std::tuple_cat(wellnessDayColumns<IntervalsSensingEntity>(),
                       std::tuple{
                           column(&IntervalsSensingEntity::hrv, "hrv", "hrv"),
                           column(&IntervalsSensingEntity::rhr, "rhr", "rhr"),
                           column(&IntervalsSensingEntity::vo2max, "vo2max", "vo2max"),
                           column(&IntervalsSensingEntity::hrvSdnn, "hrv_sdnn", "hrvSdnn"),
                           column(&IntervalsSensingEntity::spO2, "sp_o2", "spO2"),
                       },
                       syncedAtColumns<IntervalsSensingEntity>());
    // One row per id: a second plain insert with the same id breaks the key.
    static constexpr Key primaryKey{{"id"}};
};

using IntervalsSensingEntitiesTable = Table<IntervalsSensingEntities>;
using IntervalsSensingEntitiesCompanion = Companion<IntervalsSensingEntities>;

} // namespace tavrolo::database
