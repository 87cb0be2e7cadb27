#pragma once

#include "features/settings/athlete_zone_history.h"

#include <memory>

namespace tavrolo::zone_revisions {

class ZoneRevisionService;

/// A save's changed zones as zone revisions: for each zone type whose zones or threshold the
/// save changed, a revision of the saved values starting now in the timeline of every sport
/// (the athlete's zones hold for all of them), closing the revision that was open there.
class SavedZonesRecorder final : public settings::AthleteZoneHistory
{
public:
    explicit SavedZonesRecorder(std::shared_ptr<ZoneRevisionService> service);

    QCoro::Task<void> recordSavedZones(settings::AthleteSettings before,
                                       settings::AthleteSettings saved) override;

private:
    std::shared_ptr<ZoneRevisionService> m_service;
};

} // namespace tavrolo::zone_revisions
