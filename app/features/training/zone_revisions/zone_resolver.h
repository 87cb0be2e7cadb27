#pragma once

#include "features/training/data/athlete_settings.h"
#include "features/training/zone_revisions/zone_revision.h"

#include <cstdint>
#include <vector>

namespace tavrolo::zone_revisions {

/// Turns a revision into the zone types of the athlete settings. Stateless.
class ZoneResolver final
{
public:
    /// The first `ftp` capacity rounded half away from zero, else `fallbackFtp`.
    [[nodiscard]] std::int64_t ftpFrom(const ZoneRevision &revision,
                                       std::int64_t fallbackFtp) const;
    /// Empty unless the revision holds power zones.
    [[nodiscard]] std::vector<training::PowerZone>
    powerZonesFrom(const ZoneRevision &revision) const;
    /// Empty unless the revision holds pace zones.
    [[nodiscard]] std::vector<training::PaceZone> paceZonesFrom(const ZoneRevision &revision) const;
    /// Empty unless the revision holds heart-rate zones; bounds rounded half away from zero.
    [[nodiscard]] std::vector<training::HeartRateZone>
    heartRateZonesFrom(const ZoneRevision &revision) const;
};

} // namespace tavrolo::zone_revisions
