#pragma once

#include "features/training/data/athlete_settings.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavrolo::training {

enum class ZoneType { HeartRate, Pace, Power, Cadence };

/// A stored set of zones of one type, as sessions refer to it.
struct ZoneRevision
{
    QString id;
    ZoneType zoneType = ZoneType::HeartRate;
    std::vector<HeartRateZone> heartRateZones;
    std::vector<PaceZone> paceZones;
    std::vector<PowerZone> powerZones;
    std::optional<std::int64_t> ftp;
};

/// The zone revisions, registered in the service registry when zones are stored.
class ZoneRevisionRepository
{
public:
    virtual ~ZoneRevisionRepository() = default;

    virtual QCoro::Task<std::optional<ZoneRevision>> getRevision(QString id) = 0;
};

} // namespace tavrolo::training
