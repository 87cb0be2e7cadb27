/*
 * Imports a date range of Oura data in 28-day chunks, newest first, and reports progress as it
 * goes. The registered callback calls ouraBaseSync, whose runSync builds one RunState and awaits
 * the chunks one at a time. A chunk saves sleep first, then runs heart rate, activity, tags and
 * sensing interleaved, and ends with stress. Failures of single sleep records, of the four
 * interleaved legs and of stress are logged and the run goes on; what escapes a chunk ends the run
 * and becomes a failed SyncOutcome. The chunk coroutines share the RunState, whose sleep counters
 * grow from chunk to chunk.
 */
#include "features/integrations/oura/oura_base_sync.h"

#include "data/database/tavrolo_database.h"
#include "features/activity/sync/continuous_hr_sync.h"
#include "features/activity/sync/oura_activity_sync.h"
#include "features/integrations/oura/internal/oura_values.h"
#include "features/integrations/oura/oura_daily_sync.h"
#include "features/integrations/oura/oura_fetch.h"
#include "features/integrations/oura/oura_sleep_sync.h"
#include "features/integrations/oura/oura_stores.h"
#include "features/integrations/running_syncs.h"
#include "features/integrations/sync_entry.h"
#include "features/tags/oura/oura_tag_sync.h"
#include "http/http_cancel_token.h"
#include "http/http_client.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <chrono>
#include <stdexcept>

namespace tavrolo::oura_integration {

namespace {

using integrations::SyncDataType;
using integrations::SyncDataTypeStatus;
using integrations::SyncOutcome;
using integrations::SyncRange;

const QString kName = QStringLiteral("oura");
// ouraSyncChunks steps back by this length, 2,419,200 seconds, so the oldest chunk can begin up to
// 28 days before the requested start.
constexpr std::chrono::seconds kChunkLength{28 * 24 * 3600};

// Unwinds runSync's loop when the token is cancelled. It is caught in runSync itself, so callers
// get a failed SyncOutcome and not this exception.
class OuraSyncCancelled final : public std::runtime_error
{
public:
    OuraSyncCancelled()
        : std::runtime_error("the Oura sync was cancelled")
    {}
};

// A null token means the run cannot be cancelled. Cancellation is noticed only where this is
// called, which is between chunks and after the last one.
void throwIfCancelled(const std::shared_ptr<http::HttpCancelToken> &cancel)
{
    if (cancel && cancel->isCancelled())
        throw OuraSyncCancelled();
}

// Converted to local time first, since the text goes into the status line: 5 March gives "5/3".
QString dayAndMonth(const common::DateTime &time)
{
    const common::DateTime local = time.toLocal();
    return QString::number(local.day()) + u'/' + QString::number(local.month());
}

QString periodText(const SyncRange &chunk)
{
    return chunk.start.toIso8601String() + QStringLiteral(" - ") + chunk.end.toIso8601String();
}

/// Runs one leg of the chunk's group, logging its failure instead of passing it on.
QCoro::Task<void> guarded(std::function<QCoro::Task<void>()> leg, QString failureText)
{
    std::exception_ptr failure;
    try {
        // The call stands inside the try as well as the await, so a leg that throws before it
        // returns a task is caught too. The closure is a parameter of this coroutine and so lives
        // until the leg has finished.
        auto task = leg();
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logging::getLogger().warning(failureText, runtime::errorMessage(failure));
}

/// What one run holds for all its chunks.
struct RunState
{
    // Handed around as a shared_ptr, so each coroutine or save callback that holds a copy keeps
    // the state alive across its awaits.
    std::shared_ptr<integrations::SyncLoadingController> progress;
    OuraStores stores;
    OuraRequests requests;
    integrations::DeviceService devices;
    OuraSyncSteps steps;
    // Sleep records only, totalled over all chunks. syncSleep alone changes both counters, and it
    // is awaited before other legs start, so no two writers interleave.
    int saved = 0;
    int failed = 0;
};

// Built outside the coroutines: g++ 12 mishandles braced lists in their bodies.
std::shared_ptr<RunState>
makeRunState(runtime::ServiceRegistry &registry,
             std::shared_ptr<integrations::SyncLoadingController> progress,
             OuraSyncSteps steps,
             std::shared_ptr<http::HttpCancelToken> cancel)
{
    const OuraStores stores = OuraStores::fromRegistry(registry);
    // The requests take over this copy of the cancel token, so the fetches and runSync's own
    // checks watch the same token.
    return std::make_shared<RunState>(
        RunState{.progress = std::move(progress),
                 .stores = stores,
                 .requests = {registry.find<http::HttpClient>(), std::move(cancel)},
                 .devices = integrations::DeviceService(stores.database),
                 .steps = std::move(steps)});
}

// Fetches one chunk's sleep records and saves them one by one. A fetch that returns a failure ends
// only this step, and the chunk goes on with the other data. An exception thrown by the fetch is
// not caught here and ends the whole run.
QCoro::Task<void> syncSleep(std::shared_ptr<RunState> run, SyncRange chunk, QString part)
{
    run->progress->updateSyncProgress(kName,
                                      SyncDataType::sleep,
                                      run->saved,
                                      SyncDataTypeStatus::inProgress,
                                      QStringLiteral("Fetching sleep data..."));
    auto fetch = fetchOuraSleepForRange(run->requests, chunk.start, chunk.end);
    const OuraFetchResult fetched = co_await std::move(fetch);
    if (fetched.isFailure()) {
        logging::getLogger().error(QStringLiteral("Failed to fetch sleep data"));
        run->progress->updateSyncProgress(kName,
                                          SyncDataType::sleep,
                                          run->saved,
                                          SyncDataTypeStatus::failed,
                                          QStringLiteral("Failed to fetch sleep data: ")
                                              + *fetched.errorOrNull());
        co_return;
    }
    const std::vector<Json> records = *fetched.dataOrNull();
    logging::getLogger().debug(QStringLiteral("Oura sleep data list len: ")
                               + QString::number(records.size()));
    // Counted by index because the log line and the progress interval below both need the
    // position.
    for (std::size_t index = 0; index < records.size(); ++index) {
        std::exception_ptr failure;
        try {
            // Each save has its own try, so one bad record is counted and logged while the records
            // after it are still saved.
            auto save = saveOuraSleepJson(run->stores, records[index], run->devices);
            co_await std::move(save);
            ++run->saved;
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            ++run->failed;
            // Part and index locate the record, for example "2/3 index=7" for the eighth record of
            // the second of three chunks.
            logging::getLogger().error(QStringLiteral("Failed to save Oura sleep record at chunk ")
                                           + part + QStringLiteral(" index=")
                                           + QString::number(index) + QStringLiteral(" payload=")
                                           + internal::_safeJson(records[index]),
                                       runtime::errorMessage(failure));
        }
        // Reports after every fifth record, starting with the first, and after the last. With 12
        // records that is after indexes 0, 5, 10 and 11, and the saved count shown includes the
        // earlier chunks.
        if (index % 5 == 0 || index + 1 == records.size()) {
            run->progress->updateSyncProgress(
                kName,
                SyncDataType::sleep,
                run->saved,
                SyncDataTypeStatus::inProgress,
                _ouraSleepRecordsProgressMessage(run->failed, true, run->saved));
        }
    }
}

/// Saves the fetched records in order. A failed fetch is only logged, as `fetchFailure` and
/// its text; a failed save reaches the caller.
QCoro::Task<void> saveEachFetched(QCoro::Task<OuraFetchResult> fetching,
                                  QString fetchFailure,
                                  std::function<QCoro::Task<void>(Json record)> save)
{
    const OuraFetchResult fetched = co_await std::move(fetching);
    if (fetched.isFailure()) {
        logging::getLogger().error(fetchFailure + *fetched.errorOrNull());
        co_return;
    }
    const std::vector<Json> records = *fetched.dataOrNull();
    // Each save is awaited before the next begins, which keeps the fetched order. The first save
    // that throws leaves the loop, so the records after it are not saved.
    for (const Json &record : records) {
        auto saving = save(record);
        co_await std::move(saving);
    }
}

// A save failure passes through here to guarded, which logs it with the chunk's period.
QCoro::Task<void> syncSensing(std::shared_ptr<RunState> run, SyncRange chunk)
{
    std::function<QCoro::Task<void>(Json)> save = [run](Json record) {
        return saveOuraSensingEntityJson(run->stores.database, std::move(record));
    };
    auto saving = saveEachFetched(_fetchOuraSensingForRange(run->requests, chunk.start, chunk.end),
                                  QStringLiteral("Failed to fetch Oura sensing data "),
                                  std::move(save));
    co_await std::move(saving);
}

// Unlike the sensing leg, this one does not run under guarded. A save failure reaches syncChunk,
// which also shows it in the progress.
QCoro::Task<void> syncStress(std::shared_ptr<RunState> run, SyncRange chunk)
{
    std::function<QCoro::Task<void>(Json)> save = [run](Json record) {
        return saveOuraStressEntityJson(run->stores.database, std::move(record), run->devices);
    };
    auto saving = saveEachFetched(_fetchOuraStressForRange(run->requests, chunk.start, chunk.end),
                                  QStringLiteral("Failed to fetch Oura stress data "),
                                  std::move(save));
    co_await std::move(saving);
}

// Runs the four independent legs of a chunk at the same time. The lambdas capture run and chunk by
// value, so each leg owns what it uses and does not depend on this frame's parameters.
QCoro::Task<void> syncChunkGroup(std::shared_ptr<RunState> run, SyncRange chunk)
{
    const QString period = periodText(chunk);
    std::function<QCoro::Task<void>()> heartRate = [run, chunk] {
        return run->steps.continuousHr(chunk.start, chunk.end);
    };
    std::function<QCoro::Task<void>()> activity = [run, chunk] {
        return run->steps.activity(chunk.start, chunk.end, run->devices);
    };
    std::function<QCoro::Task<void>()> tags = [run, chunk] {
        return run->steps.tags(chunk.start, chunk.end);
    };
    std::function<QCoro::Task<void>()> sensing = [run, chunk] { return syncSensing(run, chunk); };
    // Started together, they interleave at their awaits on the UI loop.
    auto heartRateTask = guarded(
        heartRate, QStringLiteral("Failed to sync continuous HR data for period ") + period);
    auto activityTask =
        guarded(activity, QStringLiteral("Failed to sync activity summaries for period ") + period);
    auto tagsTask = guarded(tags, QStringLiteral("Failed to sync tags for period ") + period);
    auto sensingTask =
        guarded(sensing, QStringLiteral("Failed to sync sensing data for period ") + period);
    // The legs are already running, so awaiting them in turn takes about as long as the slowest
    // one. As guarded absorbs a leg's failure, the awaits after it still happen.
    co_await std::move(heartRateTask);
    co_await std::move(activityTask);
    co_await std::move(tagsTask);
    co_await std::move(sensingTask);
}

// part counts from 1 and serves only the texts, as in "Syncing part 2/3". The three stages run
// strictly one after the other.
QCoro::Task<void> syncChunk(std::shared_ptr<RunState> run, SyncRange chunk, int part, int parts)
{
    const QString partText = QString::number(part) + u'/' + QString::number(parts);
    run->progress->setSyncStatus(kName,
                                 QStringLiteral("Syncing part ") + partText + QStringLiteral(" (")
                                     + dayAndMonth(chunk.start) + QStringLiteral(" - ")
                                     + dayAndMonth(chunk.end) + u')');
    auto sleep = syncSleep(run, chunk, partText);
    co_await std::move(sleep);

    auto group = syncChunkGroup(run, chunk);
    co_await std::move(group);
    // Captures run by reference, which holds because the lambda is used only inside this
    // coroutine, whose frame owns the parameter.
    const auto completed = [&run](SyncDataType type, const char *text) {
        run->progress->updateSyncProgress(
            kName, type, 0, SyncDataTypeStatus::completed, QString::fromLatin1(text));
    };
    completed(SyncDataType::sensing, "Continuous HR sync completed for this period");
    completed(SyncDataType::activity, "Activity summaries sync completed for this period");
    completed(SyncDataType::sensing, "Sensing data sync completed for this period");
    run->progress->updateSyncProgress(kName,
                                      SyncDataType::stress,
                                      0,
                                      SyncDataTypeStatus::inProgress,
                                      QStringLiteral("Starting stress data sync..."));

    std::exception_ptr stressFailure;
    // Caught here so that a stress failure does not reach runSync, where it would end the run and
    // leave the older chunks unsynced.
    try {
        auto stress = syncStress(run, chunk);
        co_await std::move(stress);
    } catch (...) {
        stressFailure = std::current_exception();
    }
    if (stressFailure) {
        const QString error = runtime::errorMessage(stressFailure);
        logging::getLogger().warning(QStringLiteral("Failed to sync stress data"), error);
        run->progress->updateSyncProgress(kName,
                                          SyncDataType::stress,
                                          0,
                                          SyncDataTypeStatus::failed,
                                          QStringLiteral("Failed to sync stress data: ") + error);
    } else {
        completed(SyncDataType::stress, "Stress data sync completed for this period");
    }
}

// Turns an exception from the run into a SyncOutcome, so the caller reads failure from the result.
// Chunks finished before a failure keep what they saved; nothing is rolled back.
QCoro::Task<SyncOutcome> runSync(runtime::ServiceRegistry *registry,
                                 SyncRange range,
                                 OuraSyncSteps steps,
                                 std::shared_ptr<http::HttpCancelToken> cancel)
{
    // Declared outside the try so the failure path below can still report through it.
    std::shared_ptr<integrations::SyncLoadingController> progress;
    std::exception_ptr failure;
    try {
        progress = registry->find<integrations::SyncLoadingController>();
        // steps is moved, but cancel is copied because the loop below keeps checking it.
        auto run = makeRunState(*registry, progress, std::move(steps), cancel);
        progress->setSyncStatus(kName, QStringLiteral("Initializing Oura sync..."));
        const std::vector<SyncRange> chunks = ouraSyncChunks(range.start, range.end);
        const int parts = static_cast<int>(chunks.size());
        for (int index = 0; index < parts; ++index) {
            // Checked before each chunk, so a cancelled run starts no further one.
            throwIfCancelled(cancel);
            auto chunk = syncChunk(run, chunks[static_cast<std::size_t>(index)], index + 1, parts);
            co_await std::move(chunk);
        }
        // Catches a cancellation that arrived during the last chunk, which would otherwise be
        // reported as completed.
        throwIfCancelled(cancel);
        progress->updateSyncProgress(
            kName,
            SyncDataType::sleep,
            run->saved,
            SyncDataTypeStatus::completed,
            _ouraSleepRecordsProgressMessage(run->failed, false, run->saved));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return SyncOutcome::success();
    const QString error = runtime::errorMessage(failure);
    logging::getLogger().error(QStringLiteral("Error syncing Oura data: ") + error, error);
    // Still null when the lookup itself threw, as it is assigned only once find returns.
    if (progress) {
        progress->updateSyncProgress(kName,
                                     SyncDataType::sleep,
                                     0,
                                     SyncDataTypeStatus::failed,
                                     QStringLiteral("Oura sync failed: ") + error);
    }
    co_return SyncOutcome::failure(QStringLiteral("Oura sync failed"), error, false, true);
}

} // namespace

// Splits the range backwards from its end into full 28-day chunks, newest first. A range of 60
// days gives three: days 32 to 60, 4 to 32 and -24 to 4. Neighbours share their boundary instant.
// When end is not after start the list is empty, and runSync then finishes successfully without
// fetching.
std::vector<SyncRange> ouraSyncChunks(common::DateTime start, common::DateTime end)
{
    std::vector<SyncRange> chunks;
    common::DateTime chunkEnd = end;
    while (chunkEnd.isAfter(start)) {
        // Not clamped to start, so the last chunk keeps its full length and may reach back before
        // the range.
        const common::DateTime chunkStart = chunkEnd.subtract(kChunkLength);
        chunks.push_back({chunkStart, chunkEnd});
        chunkEnd = chunkStart;
    }
    return chunks;
}

// With 12 saved and 2 failed, a running sync reads "Saved 12 sleep records (failed: 2)" and a
// finished one "Completed syncing 12 sleep records (failed: 2)". The bracket is left out when
// nothing failed.
QString _ouraSleepRecordsProgressMessage(int failed, bool inProgress, int saved)
{
    QString text = (inProgress ? QStringLiteral("Saved ") : QStringLiteral("Completed syncing "))
                   + QString::number(saved) + QStringLiteral(" sleep records");
    if (failed > 0)
        text += QStringLiteral(" (failed: ") + QString::number(failed) + u')';
    return text;
}

// Binds the steps to the real sync functions. The lambdas keep only the registry's address and use
// it again for every chunk, so the registry must outlive any run that uses them.
OuraSyncSteps defaultOuraSyncSteps(runtime::ServiceRegistry &registry)
{
    runtime::ServiceRegistry *services = &registry;
    OuraSyncSteps steps;
    steps.continuousHr = [services](common::DateTime start, common::DateTime end) {
        return activity_sync::syncOuraContinuousHrForRange(*services, start, end);
    };
    steps.activity = [services](common::DateTime start,
                                common::DateTime end,
                                integrations::DeviceService devices) {
        return activity_sync::syncOuraActivitySummaries(*services, start, end, std::move(devices));
    };
    steps.tags = [services](common::DateTime start, common::DateTime end) {
        return tags::syncOuraTagsForRange(*services, start, end);
    };
    return steps;
}

// Not a coroutine itself: it passes its arguments on and returns runSync's task. Passing other
// steps replaces the heart rate, activity and tag legs; sleep, sensing and stress are fixed.
QCoro::Task<SyncOutcome> ouraBaseSync(SyncRange range,
                                      runtime::ServiceRegistry &registry,
                                      OuraSyncSteps steps,
                                      std::shared_ptr<http::HttpCancelToken> cancel)
{
    return runSync(&registry, range, std::move(steps), std::move(cancel));
}

// The callback outlives this call and holds the registry by address, so the registry must still
// exist whenever a sync starts. It is registered under the same name that the progress updates
// use.
void registerOuraSync(runtime::ServiceRegistry &registry)
{
    runtime::ServiceRegistry *services = &registry;
    integrations::registerGuardedProviderSync(
        registry, kName, [services](SyncRange range, std::shared_ptr<http::HttpCancelToken> token) {
            // The steps are built anew for each sync, so runs share no step objects.
            return ouraBaseSync(
                range, *services, defaultOuraSyncSteps(*services), std::move(token));
        });
}

} // namespace tavrolo::oura_integration
