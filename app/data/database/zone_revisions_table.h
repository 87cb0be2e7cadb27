#pragma once

#include "common/date_time.h"
#include "data/database/companion.h"
#include "data/database/stored_enums.h"
#include "data/database/table.h"

#include <QString>

#include <optional>

namespace tavrolo::database {

struct ZoneRevisions;

/// One dated revision of the zone set of a sport and zone type; `endDate` stays null while it
/// is the current one.
struct ZoneRevisionEntity
{
    using Definition = ZoneRevisions;

    QString id;
    QString name;
    SportTypeEntity sport{};
    ZoneTypeEntity zoneType{};
    common::DateTime startDate;
    std::optional<common::DateTime> endDate;
    common::DateTime createdAt;
    bool isDefault = false;
};

/// The `zone_revisions` table. Sessions, zones and capacities name a revision by its id.
struct ZoneRevisions
{
    using Row = ZoneRevisionEntity;
    static constexpr const char *tableName = "zone_revisions";
    static constexpr const char *rowClassName = "ZoneRevisionEntity";
    static constexpr const char *companionClassName = "ZoneRevisionsCompanion";

    static constexpr auto columns = std::tuple{
        column(&ZoneRevisionEntity::id, "id", "id"),
        column(&ZoneRevisionEntity::name, "name", "name"),
        column(&ZoneRevisionEntity::sport, "sport", "sport"),
        column(&ZoneRevisionEntity::zoneType, "zone_type", "zoneType"),
        column(&ZoneRevisionEntity::startDate, "start_date", "startDate"),
        column(&ZoneRevisionEntity::endDate, "end_date", "endDate"),
        column(&ZoneRevisionEntity::createdAt, "created_at", "createdAt"),
        column(&ZoneRevisionEntity::isDefault,
               "is_default",
               "isDefault",
               {.defaultValue = ColumnDefault::of(false)}),
    };
    static constexpr Key primaryKey{{"id"}};
};

using ZoneRevisionsTable = Table<ZoneRevisions>;
using ZoneRevisionsCompanion = Companion<ZoneRevisions>;

} // namespace tavrolo::database
