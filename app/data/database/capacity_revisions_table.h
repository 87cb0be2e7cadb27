/*
 * Stores dated capacity values that belong to a zone revision, using the plain Companion for
 * writes. No column is nullable or has a default, so an insert must supply all five.
 */
#pragma once

#include "common/date_time.h"
#include "data/database/companion.h"
#include "data/database/stored_enums.h"
#include "data/database/table.h"

#include <QString>

namespace tavrolo::database {

struct CapacityRevisions;

/// A capacity value (maximum heart rate, FTP or FTPa) of a zone revision, from a date on.
struct CapacityRevisionEntity
{
    using Definition = CapacityRevisions;

    QString id;
    QString zoneRevisionId;
    // The braces set the enum to its zero value, so a new row never holds an indeterminate type.
    CapacityTypeEntity capacityType{};
    double value = 0;
    common::DateTime effectiveDate;
};

/// The `capacity_revisions` table.
struct CapacityRevisions
{
    using Row = CapacityRevisionEntity;
    static constexpr const char *tableName = "capacity_revisions";
    static constexpr const char *rowClassName = "CapacityRevisionEntity";
    static constexpr const char *companionClassName = "CapacityRevisionsCompanion";

    // The reference names no ON DELETE action, so with foreign keys enforced SQLite refuses to
    // delete a zone revision that still has rows here.
    static constexpr auto columns = std::tuple{
        column(&CapacityRevisionEntity::id, "id", "id"),
        column(&CapacityRevisionEntity::zoneRevisionId,
               "zone_revision_id",
               "zoneRevisionId",
               {.constraints = "REFERENCES zone_revisions (id)"}),
        column(&CapacityRevisionEntity::capacityType, "capacity_type", "capacityType"),
        column(&CapacityRevisionEntity::value, "value", "value"),
        column(&CapacityRevisionEntity::effectiveDate, "effective_date", "effectiveDate"),
    };
    // Only id is unique: the table accepts two rows with the same revision, type and date.
    static constexpr Key primaryKey{{"id"}};
};

using CapacityRevisionsTable = Table<CapacityRevisions>;
using CapacityRevisionsCompanion = Companion<CapacityRevisions>;

} // namespace tavrolo::database
