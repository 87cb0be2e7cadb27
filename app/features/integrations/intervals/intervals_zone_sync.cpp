/*
 * Fetches the athlete's sport settings from the Intervals service and merges them into the stored
 * athlete settings. The sync's zone step looks up the repository and runs the use case, which
 * reads the fetched records, then loads, merges and saves. Failures travel as values: saveMerged
 * turns exceptions into a text, runZoneSync sorts them into network and save failures, and the
 * zone step reduces them to a message, with none meaning success.
 */
#include "features/integrations/intervals/intervals_zone_sync.h"

#include "features/integrations/intervals/intervals_api_client.h"
#include "features/integrations/intervals/intervals_sport_settings.h"
#include "features/settings/athlete_settings_repository.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

namespace tavrolo::intervals {

namespace {

using ZonesResult = common::Result<void, SyncZonesFailure>;

ZonesResult networkFailure(const QString &message)
{
    return common::Failure{SyncZonesFailure{NetworkFailure{message}}};
}

ZonesResult saveFailure(const QString &message)
{
    return common::Failure{SyncZonesFailure{SaveFailure{message}}};
}

// Makes one record per fetched object, in the same order. What a record could not take over is
// only logged; warnings do not change the outcome of the sync.
std::vector<IntervalsSportSettings> readSportSettingsList(const IntervalsList &list)
{
    auto &logger = logging::getLogger();
    std::vector<IntervalsSportSettings> records;
    records.reserve(list.size());
    for (const IntervalsObject &object : list) {
        QStringList warnings;
        records.push_back(IntervalsSportSettings::fromJson(object, &warnings));
        for (const QString &warning : warnings)
            logger.warning(warning);
    }
    return records;
}

// Returns none on success and otherwise the error text. Loading, merging and saving share one try
// block, so a failed load ends the run before anything is written. The parameters are taken by
// value because the coroutine still needs them after it has been suspended.
QCoro::Task<std::optional<QString>>
saveMerged(std::shared_ptr<settings::AbstractAthleteSettingsRepository> repository,
           std::vector<IntervalsSportSettings> records)
{
    std::exception_ptr failure;
    try {
        auto loading = repository->loadAthleteSettings();
        const settings::AthleteSettings loaded = co_await std::move(loading);
        QStringList warnings;
        // Works on the settings loaded just before, so the save writes the merged whole and not
        // the fetched records alone.
        settings::AthleteSettings merged = mergeIntervalsSportSettings(loaded, records, &warnings);
        for (const QString &warning : warnings)
            logging::getLogger().warning(warning);
        auto saving = repository->saveSettings(std::move(merged));
        (void)co_await std::move(saving);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        co_return runtime::errorMessage(failure);
    co_return std::nullopt;
}

QCoro::Task<ZonesResult>
runZoneSync(std::shared_ptr<IntervalsApiClient> client,
            std::shared_ptr<settings::AbstractAthleteSettingsRepository> repository)
{
    std::exception_ptr failure;
    try {
        auto fetching = client->getSportSettings();
        const IntervalsResult<IntervalsList> fetched = co_await std::move(fetching);
        if (!fetched)
            co_return networkFailure(QStringLiteral("Failed to fetch sport settings: ")
                                     + fetched.error());
        // An empty list is a success and leaves the repository untouched: nothing is loaded or
        // saved.
        if (fetched.value().empty())
            co_return ZonesResult{};
        auto saving = saveMerged(repository, readSportSettingsList(fetched.value()));
        const std::optional<QString> error = co_await std::move(saving);
        // saveMerged reports its errors as text instead of throwing, which is what lets them be
        // told apart here from the exceptions caught below.
        if (error)
            co_return saveFailure(QStringLiteral("Failed to save athlete settings: ") + *error);
        co_return ZonesResult{};
    } catch (...) {
        failure = std::current_exception();
    }
    // Reached only after an exception, which can come from the fetch or from reading the records.
    co_return networkFailure(QStringLiteral("Unexpected network error: ")
                             + runtime::errorMessage(failure));
}

// Looks up the repository on each run, not when the step is registered, so the two may be
// registered in either order as long as both are there before the sync.
QCoro::Task<std::optional<QString>> runZonePhase(runtime::ServiceRegistry *registry,
                                                 std::shared_ptr<IntervalsApiClient> client)
{
    SyncIntervalsZonesUseCase useCase(
        std::move(client), registry->find<settings::AbstractAthleteSettingsRepository>());
    auto syncing = useCase.call();
    const ZonesResult result = co_await std::move(syncing);
    if (result)
        co_return std::nullopt;
    co_return result.error().message();
}

} // namespace

SyncIntervalsZonesUseCase::SyncIntervalsZonesUseCase(
    std::shared_ptr<IntervalsApiClient> client,
    std::shared_ptr<settings::AbstractAthleteSettingsRepository> repository)
    : m_client(std::move(client))
    , m_repository(std::move(repository))
{}

QCoro::Task<common::Result<void, SyncZonesFailure>>
SyncIntervalsZonesUseCase::call(SyncIntervalsZonesParams)
{
    // Copies: the use case may be gone before the run ends.
    return runZoneSync(m_client, m_repository);
}

// Keeps a plain pointer and does not own the registry, which must outlive this object and its
// running syncs.
IntervalsZoneSync::IntervalsZoneSync(runtime::ServiceRegistry &registry)
    : m_registry(&registry)
{}

QCoro::Task<std::optional<QString>>
IntervalsZoneSync::syncZones(std::shared_ptr<IntervalsApiClient> client)
{
    return runZonePhase(m_registry, std::move(client));
}

// Stored under the phase interface, the type by which the step has to be looked up.
void registerIntervalsZoneSync(runtime::ServiceRegistry &registry)
{
    registry.put<IntervalsZoneSyncPhase>(std::make_shared<IntervalsZoneSync>(registry));
}

} // namespace tavrolo::intervals
