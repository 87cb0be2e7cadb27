#pragma once

#include "common/date_time.h"
#include "data/database/capacity_revisions_table.h"
#include "data/database/zone_definitions_table.h"
#include "data/database/zone_revisions_table.h"

#include <QString>

#include <vector>

namespace tavrolo::database {

class Session;

/// Transaction body: writes the revision by insert-or-update on its id, then replaces its
/// zones and its capacity values with the given ones (plain inserts).
struct SaveZoneRevision
{
    ZoneRevisionsCompanion revision;
    std::vector<ZoneDefinitionsCompanion> zones;
    std::vector<CapacityRevisionsCompanion> capacities;

    void operator()(Session &session) const;
};

/// Transaction body: sets `endDate` on every open revision of the sport and zone type other
/// than `exceptId`, the one about to be saved. Returns the number of revisions closed.
struct CloseOpenZoneRevisions
{
    SportTypeEntity sport{};
    ZoneTypeEntity zoneType{};
    common::DateTime endDate;
    QString exceptId;

    int operator()(Session &session) const;
};

/// Transaction body: sessions let go of the revision, then its zones, its capacity values and
/// the revision itself are deleted. No foreign key cascades, so this order keeps every
/// reference valid.
struct DeleteZoneRevision
{
    QString revisionId;

    void operator()(Session &session) const;
};

} // namespace tavrolo::database
