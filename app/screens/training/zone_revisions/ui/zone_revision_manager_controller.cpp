/*
 * Holds the state of the zone revision page and runs its repository and service calls as
 * coroutines. A change of sport or zone type starts load(), which replaces the timeline; create,
 * clone and delete write first and then await load(), so the list follows what was stored. The
 * controller may be destroyed while a call is pending, so each of these coroutines keeps a
 * QPointer to it and checks that before touching members again. Failures are caught and passed to
 * reportFailure().
 */
#include "screens/training/zone_revisions/ui/zone_revision_manager_controller.h"

#include "common/uuid.h"
#include "features/settings/athlete_settings_repository.h"
#include "features/training/zone_revisions/zone_revision_repository.h"
#include "features/training/zone_revisions/zone_revision_service.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <QPointer>

namespace tavrolo::zone_revisions {
namespace {

QCoro::Task<settings::AthleteSettings> loadSettings(runtime::ServiceRegistry &registry)
{
    // Without a registered settings repository the snapshot is taken from the default settings.
    if (const auto repository = registry.tryFind<settings::AbstractAthleteSettingsRepository>())
        co_return co_await repository->loadAthleteSettings();
    co_return settings::AthleteSettings::defaultSettings();
}

} // namespace

// The registry is kept by reference and must outlive the controller, since
// createFromCurrentSettings() looks up the settings in it later.
ZoneRevisionManagerController::ZoneRevisionManagerController(runtime::ServiceRegistry &registry)
    : m_registry(registry)
    , m_repository(registry.find<ZoneRevisionRepository>())
    , m_service(registry.find<ZoneRevisionService>())
{}

void ZoneRevisionManagerController::onInit()
{
    const auto reload = [this] {
        runtime::fireAndForget(load(), QStringLiteral("zone revisions"));
    };
    connect(&selectedSport, &runtime::RxNotifier::changed, this, reload);
    connect(&selectedZoneType, &runtime::RxNotifier::changed, this, reload);
    reload();
}

void ZoneRevisionManagerController::reportFailure(const QString &action)
{
    // Reads the exception in flight, so this must be called from inside a catch block. With the
    // action "delete the zone revision" and the error text "disk full", the message is "Failed to
    // delete the zone revision: disk full".
    const runtime::ErrorDescription error = runtime::describeError(std::current_exception());
    const QString message =
        QStringLiteral("Failed to ") + action + QStringLiteral(": ") + error.message;
    logging::LogManager::instance().logger().error(
        QStringLiteral("[ZoneRevisionManager] ") + message,
        error.type + QStringLiteral(": ") + error.message);
    if (onFailure)
        onFailure(message);
}

QCoro::Task<bool> ZoneRevisionManagerController::load()
{
    const QPointer<ZoneRevisionManagerController> self(this);
    // The copied pointer keeps the repository alive through the read even if the controller goes
    // away.
    const auto repository = m_repository;
    // Numbers the loads so that a late answer can be told apart. If load 1 answers after load 2
    // has started, 1 no longer equals m_loadGeneration and its list is dropped.
    const int generation = ++m_loadGeneration;
    isLoading.set(true);
    std::vector<ZoneRevision> loaded;
    try {
        loaded = co_await repository->getRevisions(selectedSport(), selectedZoneType());
    } catch (...) {
        // The failure of an overtaken load is not reported, and isLoading is left for the newer
        // load to clear.
        if (self && generation == self->m_loadGeneration) {
            self->isLoading.set(false);
            self->reportFailure(QStringLiteral("load zone revisions"));
        }
        co_return false;
    }
    // A load started later answers for the timeline now selected.
    if (!self || generation != self->m_loadGeneration)
        co_return true;
    // The list is set before the flag is cleared; the other way round, listeners would be told
    // that loading is over while the old list is still in place.
    self->revisions.set(std::move(loaded));
    self->isLoading.set(false);
    co_return true;
}

QCoro::Task<bool>
ZoneRevisionManagerController::createFromCurrentSettings(QString name, common::DateTime startDate)
{
    const QPointer<ZoneRevisionManagerController> self(this);
    const auto service = m_service;
    try {
        const settings::AthleteSettings settings = co_await loadSettings(m_registry);
        if (!self)
            co_return false;
        // Sport and zone type are read from the controller after the settings have arrived, which
        // is why self is checked first.
        ZoneRevision revision = service->snapshotFromAthleteSettings(common::generateUuidV4(),
                                                                     std::move(name),
                                                                     settings,
                                                                     self->selectedSport(),
                                                                     startDate,
                                                                     self->selectedZoneType());
        co_await service->createRevision(std::move(revision));
    } catch (...) {
        if (self)
            self->reportFailure(QStringLiteral("create the zone revision"));
        co_return false;
    }
    // The revision is stored by now, so a failing reload does not change the result to false;
    // load() reports that failure itself.
    if (self)
        co_await self->load();
    co_return true;
}

QCoro::Task<bool> ZoneRevisionManagerController::cloneRevision(QString revisionId,
                                                               QString name,
                                                               common::DateTime startDate)
{
    const QPointer<ZoneRevisionManagerController> self(this);
    const auto service = m_service;
    try {
        QString newId = common::generateUuidV4();
        co_await service->cloneRevision(
            std::move(revisionId), std::move(name), std::move(newId), startDate);
    } catch (...) {
        if (self)
            self->reportFailure(QStringLiteral("clone the zone revision"));
        co_return false;
    }
    if (self)
        co_await self->load();
    co_return true;
}

QCoro::Task<bool> ZoneRevisionManagerController::deleteRevision(QString revisionId)
{
    const QPointer<ZoneRevisionManagerController> self(this);
    const auto repository = m_repository;
    try {
        co_await repository->deleteRevision(std::move(revisionId));
    } catch (...) {
        if (self)
            self->reportFailure(QStringLiteral("delete the zone revision"));
        co_return false;
    }
    if (self)
        co_await self->load();
    co_return true;
}

void ZoneRevisionManagerController::toggleExpanded(const QString &revisionId)
{
    // A second tap on the open revision clears the id, and an empty id means that none is open.
    if (expandedRevisionId() == revisionId) {
        expandedRevisionId.set(QString());
        return;
    }
    expandedRevisionId.set(revisionId);
    // Revisions that already have their zones are not read again.
    for (const ZoneRevision &revision : revisions()) {
        if (revision.id == revisionId && revision.zones.empty())
            runtime::fireAndForget(loadZonesOf(revisionId), QStringLiteral("zone definitions"));
    }
}

// The id is taken by value because it is compared again after the await, when the caller's string
// may be gone.
QCoro::Task<void> ZoneRevisionManagerController::loadZonesOf(QString revisionId)
{
    const QPointer<ZoneRevisionManagerController> self(this);
    const auto repository = m_repository;
    std::optional<ZoneRevision> full;
    try {
        full = co_await repository->getRevision(revisionId);
    } catch (...) {
        if (self)
            self->reportFailure(QStringLiteral("load the zone definitions"));
        co_return;
    }
    // A revision that was not found, or has no zones, leaves the list untouched.
    if (!self || !full || full->zones.empty())
        co_return;
    // Only the zones are taken: the timeline may have been reloaded meanwhile.
    self->revisions.update([&](std::vector<ZoneRevision> &list) {
        // If the timeline was switched meanwhile, no id matches and no zones are changed.
        for (ZoneRevision &revision : list) {
            if (revision.id == revisionId)
                revision.zones = full->zones;
        }
    });
}

} // namespace tavrolo::zone_revisions
