/*
 * Implements the zone revision repository on the application's database, with coroutine methods
 * that take their arguments by value so a suspended call does not depend on the caller's objects.
 */
#pragma once

#include "data/database/database_fwd.h"
#include "features/training/zone_revisions/zone_revision_repository.h"

#include <memory>

namespace tavrolo::zone_revisions {

/// Zone revisions in "zone_revisions", "zone_definitions" and "capacity_revisions".
class SqliteZoneRevisionRepository final : public ZoneRevisionRepository
{
public:
    explicit SqliteZoneRevisionRepository(std::shared_ptr<database::TavroloDatabase> database);

    QCoro::Task<std::optional<ZoneRevision>> getRevision(QString id) override;
    // Revisions from this list carry no zones or capacities; getRevision loads them.
    QCoro::Task<std::vector<ZoneRevision>> getRevisions(SportType sport,
                                                        ZoneType zoneType) override;
    QCoro::Task<void> saveRevision(ZoneRevision revision) override;
    QCoro::Task<void> saveRevisionClosingOpen(ZoneRevision revision) override;
    QCoro::Task<void> setEndDate(QString id, std::optional<common::DateTime> endDate) override;
    QCoro::Task<void> deleteRevision(QString id) override;

private:
    // Shared ownership keeps the database alive for as long as the repository exists.
    std::shared_ptr<database::TavroloDatabase> m_database;
};

} // namespace tavrolo::zone_revisions
