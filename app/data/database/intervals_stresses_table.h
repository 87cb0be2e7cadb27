#pragma once

#include "common/date_time.h"
#include "data/database/companion.h"
#include "data/database/table.h"
#include "data/database/wellness_columns.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tavrolo::database {

struct IntervalsStresses;

/// The stress level and the self-reported fatigue, soreness and mood of one Intervals
/// wellness record (one day).
struct IntervalsStressEntity
{
    using Definition = IntervalsStresses;

    QString id;
    common::DateTime date;
    std::optional<std::int64_t> stress;
    std::optional<std::int64_t> fatigue;
    std::optional<std::int64_t> soreness;
    /// The record's integer mood written as decimal digits.
    std::optional<QString> mood;
    common::DateTime syncedAt;
};

/// The `intervals_stresses` table, keyed by the wellness record's id.
struct IntervalsStresses
{
    using Row = IntervalsStressEntity;
    static constexpr const char *tableName = "intervals_stresses";
    static constexpr const char *rowClassName = "IntervalsStressEntity";
    static constexpr const char *companionClassName = "IntervalsStressesCompanion";

    static constexpr auto columns =
        std::tuple_cat(wellnessDayColumns<IntervalsStressEntity>(),
                       std::tuple{
                           column(&IntervalsStressEntity::stress, "stress", "stress"),
                           column(&IntervalsStressEntity::fatigue, "fatigue", "fatigue"),
                           column(&IntervalsStressEntity::soreness, "soreness", "soreness"),
                           column(&IntervalsStressEntity::mood, "mood", "mood"),
                       },
                       syncedAtColumns<IntervalsStressEntity>());
    static constexpr Key primaryKey{{"id"}};
};

using IntervalsStressesTable = Table<IntervalsStresses>;
using IntervalsStressesCompanion = Companion<IntervalsStresses>;

} // namespace tavrolo::database
