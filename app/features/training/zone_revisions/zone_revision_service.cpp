/*
 * Builds zone revisions from athlete settings or from a stored revision, and hands new ones to the
 * repository. A snapshot is only returned, so the caller stores it through createRevision, while a
 * clone is stored before it is returned. Both creating and cloning end in saveRevisionClosingOpen,
 * which keeps one open revision per sport and zone type. The service holds no state besides the
 * repository.
 */
#include "features/training/zone_revisions/zone_revision_service.h"

#include "features/training/zone_revisions/zone_revision_repository.h"

#include <array>

namespace tavrolo::zone_revisions {

namespace {

// One step of the intensity scale; the bound itself still belongs to the step.
struct IntensityStep
{
    double upToShare;
    IntensityLevel level;
};

// Must stay in ascending order, because intensityForPosition takes the first step that fits. Max
// has no entry: it is what remains above 0.9.
constexpr std::array<IntensityStep, 3> intensitySteps{{
    {0.34, IntensityLevel::Low},
    {0.67, IntensityLevel::Moderate},
    {0.9, IntensityLevel::High},
}};

// Copies settings zones of one kind in list order. The stored index starts at 1, unlike
// ZoneBoundary::zoneIndex, which starts at 0, so the two must not be mixed. An empty list gives no
// definitions.
template<typename Zone>
std::vector<ZoneDefinition> definitionsFrom(const std::vector<Zone> &zones)
{
    std::vector<ZoneDefinition> definitions;
    definitions.reserve(zones.size());
    for (std::size_t i = 0; i < zones.size(); ++i) {
        definitions.push_back({.zoneIndex = static_cast<int>(i) + 1,
                               .name = zones[i].name,
                               .intensityLevel = intensityForPosition(i, zones.size()),
                               .lowerBound = static_cast<double>(zones[i].lowerBound),
                               .upperBound = static_cast<double>(zones[i].upperBound)});
    }
    return definitions;
}

// Fills zones and capacities from the settings that match the revision's zone type. It reads
// zoneType and startDate from the revision, so both must be set before the call.
void takeFromSettings(ZoneRevision &revision, const training::AthleteSettings &settings)
{
    const auto capacity = [&revision](CapacityType type, double value) {
        return CapacityValue{
            .capacityType = type, .value = value, .effectiveDate = revision.startDate};
    };
    switch (revision.zoneType) {
    case ZoneType::HeartRate:
        revision.zones = definitionsFrom(settings.heartRateZones);
        revision.capacities = {
            capacity(CapacityType::HrMax, static_cast<double>(settings.maxHeartRate))};
        return;
    case ZoneType::Power:
        revision.zones = definitionsFrom(settings.powerZones);
        revision.capacities = {capacity(CapacityType::Ftp, static_cast<double>(settings.ftp))};
        return;
    case ZoneType::Pace:
        revision.zones = definitionsFrom(settings.paceZones);
        // The pace threshold is optional in the settings; without it the revision has pace zones
        // but no capacity.
        if (settings.ftpa) {
            revision.capacities = {
                capacity(CapacityType::Ftpa, static_cast<double>(*settings.ftpa))};
        }
        return;
    // Nothing is taken from the settings for cadence, so such a snapshot keeps empty zones and
    // capacities.
    case ZoneType::Cadence:
        return;
    }
}

} // namespace

ZoneRevisionNotFound::ZoneRevisionNotFound(const QString &id)
    : std::invalid_argument(
        QString(QStringLiteral("Zone revision \"") + id + QStringLiteral("\" not found"))
            .toStdString())
{}

// The share is that of the zone's upper end in the list, so it runs from 1/count to 1. Five zones
// give 0.2 low, 0.4 and 0.6 moderate, 0.8 high and 1.0 max; three give 0.333 low, 0.667 moderate
// and 1.0 max. The last zone is always max, even when it is the only one. `position` must be below
// `count`.
IntensityLevel intensityForPosition(std::size_t position, std::size_t count)
{
    const double share = static_cast<double>(position + 1) / static_cast<double>(count);
    for (const IntensityStep &step : intensitySteps) {
        if (share <= step.upToShare) {
            return step.level;
        }
    }
    return IntensityLevel::Max;
}

ZoneRevisionService::ZoneRevisionService(std::shared_ptr<ZoneRevisionRepository> repository)
    : m_repository(std::move(repository))
{}

QCoro::Task<void> ZoneRevisionService::createRevision(ZoneRevision revision)
{
    co_await m_repository->saveRevisionClosingOpen(std::move(revision));
}

ZoneRevision
ZoneRevisionService::snapshotFromAthleteSettings(QString id,
                                                 QString name,
                                                 const training::AthleteSettings &settings,
                                                 SportType sport,
                                                 common::DateTime startDate,
                                                 ZoneType zoneType) const
{
    ZoneRevision revision;
    revision.id = std::move(id);
    revision.name = std::move(name);
    revision.sport = sport;
    revision.zoneType = zoneType;
    revision.startDate = startDate;
    revision.createdAt = common::DateTime::now();
    // Runs after the type and start date are set, since the first picks the zones and the second
    // dates the capacity.
    takeFromSettings(revision, settings);
    return revision;
}

QCoro::Task<ZoneRevision> ZoneRevisionService::cloneRevision(QString sourceId,
                                                             QString name,
                                                             QString newId,
                                                             common::DateTime startDate)
{
    // The id is passed as a copy, not moved, because the error below still needs it.
    const std::optional<ZoneRevision> source = co_await m_repository->getRevision(sourceId);
    if (!source) {
        throw ZoneRevisionNotFound(sourceId);
    }
    ZoneRevision clone;
    clone.id = std::move(newId);
    clone.name = std::move(name);
    clone.sport = source->sport;
    clone.zoneType = source->zoneType;
    clone.startDate = startDate;
    clone.createdAt = common::DateTime::now();
    clone.zones = source->zones;
    // The copied zones still carry the ids of the source's zones; clearing them keeps the clone
    // from claiming those as its own.
    for (ZoneDefinition &zone : clone.zones) {
        zone.id.reset();
    }
    // Capacities are rebuilt rather than copied, so that they take effect from the clone's start
    // date and not from the source's dates.
    for (const CapacityValue &capacity : source->capacities) {
        clone.capacities.push_back({.capacityType = capacity.capacityType,
                                    .value = capacity.value,
                                    .effectiveDate = startDate});
    }
    // Passes a copy, so the clone can still be returned. If storing fails, the exception leaves
    // here and the caller gets no clone. When the source is itself still open, this also ends it
    // at the clone's start date, as it shares sport and zone type.
    co_await createRevision(clone);
    co_return clone;
}

} // namespace tavrolo::zone_revisions
