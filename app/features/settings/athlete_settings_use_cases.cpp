/*
 * Runs the save, the load and the Garmin zone updates of an athlete's profile against the local
 * store. Sync and update catch what the store throws while they await it, log it and return it as
 * a failure value; the save step lets the error pass and supplies the mapping that words it. Sync
 * imports the legacy file before it loads. Both zone updates obtain the store's task themselves
 * and hand it to one shared coroutine, which awaits it and reports the outcome.
 */
#include "features/settings/athlete_settings_use_cases.h"

#include "logging/log_manager.h"
#include "runtime/tasks.h"

namespace tavrolo::settings {

QCoro::Task<void> SaveAthleteSettingsUseCase::writeLocal(const SaveAthleteSettingsParams &params)
{
    const auto repository = localRepository();
    // An error from the store leaves through the await, so the log line below is written only
    // after a save that succeeded.
    auto task = repository->saveSettings(params.settings);
    (void)co_await std::move(task);
    logging::getLogger().debug(
        QStringLiteral("SaveAthleteSettingsUseCase: Saved athlete settings to local"));
}

SaveAthleteSettingsFailure
SaveAthleteSettingsUseCase::mapFailure(const std::exception_ptr &error) const
{
    // An error whose message reads "disk full" becomes "Failed to save athlete settings: disk
    // full".
    return {QStringLiteral("Failed to save athlete settings: ") + runtime::errorMessage(error)};
}

SyncAthleteSettingsUseCase::SyncAthleteSettingsUseCase(
    std::shared_ptr<AbstractAthleteSettingsRepository> localRepository,
    std::shared_ptr<AbstractAthleteSettingsRepository> cloudRepository)
    : m_localRepository(std::move(localRepository))
    , m_cloudRepository(std::move(cloudRepository))
{}

QCoro::Task<common::Result<SyncAthleteSettingsResult, SyncAthleteSettingsFailure>>
SyncAthleteSettingsUseCase::call(common::NoParams)
{
    // The copy lives in the coroutine's frame, so the repository outlasts both awaits even if the
    // use case is destroyed meanwhile; nothing below touches a member.
    const auto repository = m_localRepository;
    std::exception_ptr failure;
    try {
        // A legacy file that cannot be imported fails the sync, though the store goes on
        // without it.
        auto importTask = repository->importLegacySettings();
        // The import has finished before the load begins, and an error here skips the load
        // altogether.
        co_await std::move(importTask);
        // The loaded profile is discarded: the caller learns only that loading it succeeded.
        auto load = repository->loadAthleteSettings();
        (void)co_await std::move(load);
        logging::getLogger().debug(
            QStringLiteral("SyncAthleteSettingsUseCase: Loaded athlete settings from local"));
        logging::getLogger().debug(QStringLiteral(
            "SyncAthleteSettingsUseCase: Cloud sync disabled, using local data only"));
        co_return SyncAthleteSettingsResult{false};
    } catch (...) {
        // Keeps the error past the end of the handler. The success path has returned by then, so
        // the lines after the catch run only with an exception in hand.
        failure = std::current_exception();
    }
    const QString message = runtime::errorMessage(failure);
    logging::getLogger().error(QStringLiteral("SyncAthleteSettingsUseCase: Sync failed"), message);
    co_return common::Failure{
        SyncAthleteSettingsFailure{QStringLiteral("Sync failed: ") + message}};
}

UpdateAthleteSettingsUseCase::UpdateAthleteSettingsUseCase(
    std::shared_ptr<AbstractAthleteSettingsRepository> localRepository,
    std::shared_ptr<AbstractAthleteSettingsRepository> cloudRepository)
    : m_localRepository(std::move(localRepository))
    , m_cloudRepository(std::move(cloudRepository))
{}

namespace {

// Awaits one update of zones from Garmin in the local store, which it keeps alive meanwhile:
// logged when done, else logged and turned into a failure that names what was updated.
QCoro::Task<common::Result<void, UpdateAthleteSettingsFailure>>
awaitLocalZoneUpdate([[maybe_unused]] std::shared_ptr<AbstractAthleteSettingsRepository> repository,
                     QCoro::Task<void> update,
                     QString what)
{
    std::exception_ptr failure;
    try {
        // The task and the label are parameters by value and so stay in this coroutine's frame
        // during the wait; the plain function that called it may have returned long before.
        co_await std::move(update);
        logging::getLogger().debug(QStringLiteral("UpdateAthleteSettingsUseCase: Updated ") + what
                                   + QStringLiteral(" in local storage"));
        logging::getLogger().debug(
            QStringLiteral("UpdateAthleteSettingsUseCase: Cloud sync disabled, local update only"));
        co_return common::noValueSuccess;
    } catch (...) {
        failure = std::current_exception();
    }
    // With `what` as "HR zones" and an error reading "locked", the log says "Failed to update HR
    // zones from Garmin" and the failure "Failed to update HR zones: locked".
    const QString message = runtime::errorMessage(failure);
    logging::getLogger().error(QStringLiteral("UpdateAthleteSettingsUseCase: Failed to update ")
                                   + what + QStringLiteral(" from Garmin"),
                               message);
    co_return common::Failure{UpdateAthleteSettingsFailure{
        QStringLiteral("Failed to update ") + what + QStringLiteral(": ") + message}};
}

} // namespace

QCoro::Task<common::Result<void, UpdateAthleteSettingsFailure>>
UpdateAthleteSettingsUseCase::updatePowerZones(UpdatePowerZonesParams params)
{
    // The zones are moved out because `params` ends with this function, while the update may still
    // be pending.
    QCoro::Task<void> update =
        m_localRepository->updatePowerZonesFromGarmin(std::move(params.zonesBySport), params.ftp);
    return awaitLocalZoneUpdate(
        m_localRepository, std::move(update), QStringLiteral("power zones"));
}

QCoro::Task<common::Result<void, UpdateAthleteSettingsFailure>>
UpdateAthleteSettingsUseCase::updateHeartRateZones(UpdateHeartRateZonesParams params)
{
    // Takes the same path as the power zones, with one flat list of zones instead of one per
    // sport.
    QCoro::Task<void> update = m_localRepository->updateHeartRateZonesFromGarmin(
        std::move(params.zones), params.maxHeartRate);
    return awaitLocalZoneUpdate(m_localRepository, std::move(update), QStringLiteral("HR zones"));
}

} // namespace tavrolo::settings
