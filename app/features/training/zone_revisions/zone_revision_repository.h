#pragma once

#include "common/date_time.h"
#include "features/training/zone_revisions/zone_revision.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace tavrolo::zone_revisions {

/// Storage of zone revisions. Storage failures pass on to the caller.
class ZoneRevisionRepository
{
public:
    virtual ~ZoneRevisionRepository() = default;

    /// The revision with its zones (by zone index) and capacities (by effective date).
    virtual QCoro::Task<std::optional<ZoneRevision>> getRevision(QString id) = 0;
    /// The revisions of one sport and zone type, oldest start first, without zones or
    /// capacities.
    virtual QCoro::Task<std::vector<ZoneRevision>> getRevisions(SportType sport,
                                                                ZoneType zoneType) = 0;
    /// Inserts or overwrites the revision and replaces its zones and capacities.
    virtual QCoro::Task<void> saveRevision(ZoneRevision revision) = 0;
    /// In one transaction: ends every other open revision of the same sport and zone type at
    /// the revision's start date, then saves it as saveRevision does.
    virtual QCoro::Task<void> saveRevisionClosingOpen(ZoneRevision revision) = 0;
    virtual QCoro::Task<void> setEndDate(QString id, std::optional<common::DateTime> endDate) = 0;
    /// Sessions that use the revision let go of it; then it goes with its zones and
    /// capacities, all in one transaction.
    virtual QCoro::Task<void> deleteRevision(QString id) = 0;
};

} // namespace tavrolo::zone_revisions
