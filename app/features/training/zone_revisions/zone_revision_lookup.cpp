/*
 * Looks up a stored revision by id and resolves it into the form the training code uses. The
 * repository supplies the complete revision, and ZoneResolver converts the zones of its type. The
 * result carries the id, the type and the one matching zone list, plus the FTP for power revisions
 * that hold one.
 */
#include "features/training/zone_revisions/zone_revision_lookup.h"

#include "features/training/zone_revisions/zone_resolver.h"
#include "features/training/zone_revisions/zone_revision_repository.h"

#include <algorithm>

namespace tavrolo::zone_revisions {

namespace {

using training::ResolvedZoneRevision;
using training::ResolvedZoneType;

bool holdsFtp(const ZoneRevision &revision)
{
    return std::ranges::any_of(revision.capacities, [](const CapacityValue &capacity) {
        return capacity.capacityType == CapacityType::Ftp;
    });
}

ResolvedZoneRevision resolved(const ZoneRevision &revision)
{
    const ZoneResolver resolver;
    ResolvedZoneRevision result;
    result.id = revision.id;
    switch (revision.zoneType) {
    case ZoneType::HeartRate:
        result.zoneType = ResolvedZoneType::HeartRate;
        result.heartRateZones = resolver.heartRateZonesFrom(revision);
        break;
    case ZoneType::Pace:
        result.zoneType = ResolvedZoneType::Pace;
        result.paceZones = resolver.paceZonesFrom(revision);
        break;
    case ZoneType::Power:
        result.zoneType = ResolvedZoneType::Power;
        result.powerZones = resolver.powerZonesFrom(revision);
        // Checked beforehand so the fallback of 0 is never used: without an Ftp capacity the field
        // stays as constructed and does not pass for an FTP of 0.
        if (holdsFtp(revision))
            result.ftp = resolver.ftpFrom(revision, 0);
        break;
    case ZoneType::Cadence:
        // Cadence zones are not carried over; the result has just its id and type.
        result.zoneType = ResolvedZoneType::Cadence;
        break;
    }
    return result;
}

} // namespace

RepositoryZoneRevisionLookup::RepositoryZoneRevisionLookup(
    std::shared_ptr<ZoneRevisionRepository> repository)
    : m_repository(std::move(repository))
{}

QCoro::Task<std::optional<training::ResolvedZoneRevision>>
RepositoryZoneRevisionLookup::getRevision(QString id)
{
    // The repository is owned by the frame: the lookup may be dropped while this waits.
    const std::shared_ptr<ZoneRevisionRepository> repository = m_repository;
    const std::optional<ZoneRevision> revision = co_await repository->getRevision(std::move(id));
    // An unknown id is an ordinary outcome and is passed on as an empty optional.
    if (!revision)
        co_return std::nullopt;
    co_return resolved(*revision);
}

} // namespace tavrolo::zone_revisions
