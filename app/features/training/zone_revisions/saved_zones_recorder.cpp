/*
 * Compares the athlete settings before and after a save and records the differences as new zone
 * revisions. Both states are turned into snapshots for each recorded zone type, and a type whose
 * zones and capacities are equal is skipped. A changed type is written once per sport through the
 * service, one creation after the other.
 */
#include "features/training/zone_revisions/saved_zones_recorder.h"

#include "features/training/zone_revisions/zone_revision_service.h"
#include "runtime/clock.h"

#include <QUuid>

#include <array>

namespace tavrolo::zone_revisions {

namespace {

constexpr std::array recordedTypes{ZoneType::HeartRate, ZoneType::Power, ZoneType::Pace};
constexpr std::array everySport{
    SportType::Running, SportType::Cycling, SportType::Swimming, SportType::Other};

} // namespace

SavedZonesRecorder::SavedZonesRecorder(std::shared_ptr<ZoneRevisionService> service)
    : m_service(std::move(service))
{}

QCoro::Task<void> SavedZonesRecorder::recordSavedZones(settings::AthleteSettings before,
                                                       settings::AthleteSettings saved)
{
    // The coroutine frame holds its own reference, so the service survives if the recorder is
    // destroyed during an await.
    const std::shared_ptr<ZoneRevisionService> service = m_service;
    // Read once, so both snapshots get the same time (CapacityValue equality includes the
    // effective date) and all revisions of one save start together.
    const common::DateTime now =
        common::DateTime::fromQDateTime(runtime::Clock::shared()->now().toLocalTime());
    const QString name =
        QStringLiteral("Saved ") + now.toQDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    for (const ZoneType type : recordedTypes) {
        // Compared as the revisions would hold them: zones and threshold, nothing else.
        const ZoneRevision previous =
            service->snapshotFromAthleteSettings({}, {}, before, SportType::Other, now, type);
        const ZoneRevision current =
            service->snapshotFromAthleteSettings({}, {}, saved, SportType::Other, now, type);
        if (previous.zones == current.zones && previous.capacities == current.capacities)
            continue;
        // Each revision needs its own id, hence a fresh snapshot per sport.
        for (const SportType sport : everySport) {
            ZoneRevision revision = service->snapshotFromAthleteSettings(
                QUuid::createUuid().toString(QUuid::WithoutBraces), name, saved, sport, now, type);
            // Made before the await: GCC 12 destroys a temporary of a co_await expression twice.
            auto creating = service->createRevision(std::move(revision));
            co_await std::move(creating);
        }
    }
}

} // namespace tavrolo::zone_revisions
