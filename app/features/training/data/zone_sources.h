#pragma once

#include "features/training/data/athlete_settings.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavrolo::training {

enum class ResolvedZoneType { HeartRate, Pace, Power, Cadence };

/// A stored zone revision resolved into athlete-settings zones, as sessions refer to it.
struct ResolvedZoneRevision
{
    QString id;
    ResolvedZoneType zoneType = ResolvedZoneType::HeartRate;
    std::vector<HeartRateZone> heartRateZones;
    std::vector<PaceZone> paceZones;
    std::vector<PowerZone> powerZones;
    std::optional<std::int64_t> ftp;
};

/// Finds the zone revision a session refers to. The zone revisions module depends on this
/// one, so its repository is reached through an adapter registered under this interface;
/// without one the athlete's zones apply.
class ZoneRevisionLookup
{
public:
    virtual ~ZoneRevisionLookup() = default;

    virtual QCoro::Task<std::optional<ResolvedZoneRevision>> getRevision(QString id) = 0;
};

} // namespace tavrolo::training
