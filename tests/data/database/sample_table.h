/*
 * Ties a plain row struct to a compile-time description of its columns and keys, from which the
 * Table and Companion templates are instantiated. Row and definition name each other, so code that
 * is given a member pointer such as &SampleEntity::id can reach the table's description through
 * the row type.
 */
#pragma once

// A table declared only for tests: one column of every kind, a default of each sort, a
// composite primary key and a unique key.
#include "data/database/companion.h"
#include "data/database/stored_enums.h"
#include "data/database/table.h"

namespace tavrolo::database {

// Declared ahead because the row names its definition, while the definition needs the complete row
// to form member pointers.
struct Samples;

struct SampleEntity
{
    using Definition = Samples;

    QString id;
    std::int64_t position = 0;
    std::optional<double> value;
    bool isDefault = false;
    common::DateTime recordedAt;
    std::optional<common::DateTime> syncedAt;
    ZoneTypeEntity zoneType = ZoneTypeEntity::HeartRate;
    std::optional<QString> note;
    QString label;
};

struct Samples
{
    using Row = SampleEntity;
    static constexpr const char *tableName = "samples";
    static constexpr const char *rowClassName = "SampleEntity";
    static constexpr const char *companionClassName = "SamplesCompanion";

    // Each entry joins a member to its SQL name and its field name. The quote in the default
    // "it's" requires escaping when it is written into SQL.
    static constexpr auto columns = std::tuple{
        column(&SampleEntity::id, "id", "id"),
        column(&SampleEntity::position, "position", "position"),
        column(&SampleEntity::value, "value", "value", {.jsonKey = "sampleValue"}),
        column(&SampleEntity::isDefault,
               "is_default",
               "isDefault",
               {.defaultValue = ColumnDefault::of(false)}),
        column(&SampleEntity::recordedAt, "recorded_at", "recordedAt"),
        column(&SampleEntity::syncedAt,
               "synced_at",
               "syncedAt",
               {.defaultValue = ColumnDefault::currentTime()}),
        column(&SampleEntity::zoneType, "zone_type", "zoneType"),
        column(&SampleEntity::note, "note", "note", {.constraints = "REFERENCES notes (id)"}),
        column(&SampleEntity::label, "label", "label", {.defaultValue = ColumnDefault::of("it's")}),
    };
    static constexpr Key primaryKey{{"id", "position"}};
    // Keys list SQL column names, not member names.
    static constexpr std::array uniqueKeys{Key{{"recorded_at", "zone_type"}}};
};

using SamplesTable = Table<Samples>;
using SamplesCompanion = Companion<Samples>;

} // namespace tavrolo::database
