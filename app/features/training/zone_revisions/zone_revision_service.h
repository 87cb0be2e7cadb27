#pragma once

#include "common/date_time.h"
#include "features/training/data/athlete_settings.h"
#include "features/training/zone_revisions/zone_revision.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <stdexcept>

namespace tavrolo::zone_revisions {

class ZoneRevisionRepository;

/// Cloning from an id that is not stored: `Zone revision "<id>" not found`.
class ZoneRevisionNotFound final : public std::invalid_argument
{
public:
    explicit ZoneRevisionNotFound(const QString &id);
};

/// Creates, snapshots and clones zone revisions. Catches nothing: storage failures reach the
/// caller.
class ZoneRevisionService final
{
public:
    explicit ZoneRevisionService(std::shared_ptr<ZoneRevisionRepository> repository);

    /// Stores the revision; every other open revision of its sport and zone type ends at its
    /// start date, in the same transaction.
    QCoro::Task<void> createRevision(ZoneRevision revision);
    /// A new, unsaved, open revision holding the settings' zones and threshold of the type.
    [[nodiscard]] ZoneRevision
    snapshotFromAthleteSettings(QString id,
                                QString name,
                                const training::AthleteSettings &settings,
                                SportType sport,
                                common::DateTime startDate,
                                ZoneType zoneType) const;
    /// A stored copy of the source under a new id and start date; throws ZoneRevisionNotFound.
    QCoro::Task<ZoneRevision>
    cloneRevision(QString sourceId, QString name, QString newId, common::DateTime startDate);

private:
    std::shared_ptr<ZoneRevisionRepository> m_repository;
};

/// The intensity of the zone at `position` (from 0) of `count` zones, from its share of the
/// list: up to 0.34 low, 0.67 moderate, 0.9 high, above that max.
[[nodiscard]] IntensityLevel intensityForPosition(std::size_t position, std::size_t count);

} // namespace tavrolo::zone_revisions
