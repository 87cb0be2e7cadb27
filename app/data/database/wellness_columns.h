#pragma once

#include "data/database/column.h"
#include "data/database/companion.h"

#include <tuple>

namespace tavrolo::database {

// The columns that every Intervals wellness table shares: the record's id (a date text naming
// the day) and its day first, the time of the first store last. A table splices them around
// its own columns with std::tuple_cat.

template<typename Row>
constexpr auto wellnessDayColumns()
{
    return std::tuple{
        column(&Row::id, "id", "id"),
        column(&Row::date, "date", "date"),
    };
}

/// `synced_at`: filled by the database when an insert leaves it out.
template<typename Row>
constexpr auto syncedAtColumns()
{
    return std::tuple{
        column(&Row::syncedAt,
               "synced_at",
               "syncedAt",
               {.defaultValue = ColumnDefault::currentTime()}),
    };
}

/// The upsert of one wellness record: every column present, NULLs included, except
/// `synced_at`, so a stored row keeps the time of its first store while every value follows
/// the latest record.
template<TableRow Row>
Companion<typename Row::Definition> wellnessRecordCompanion(const Row &row)
{
    auto companion = Companion<typename Row::Definition>::wholeRow(row);
    companion.unset(&Row::syncedAt);
    return companion;
}

} // namespace tavrolo::database
