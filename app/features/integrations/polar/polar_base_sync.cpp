/*
 * Runs one Polar sync as a chain of injected steps, part by part from the newest to the oldest.
 * For each part the steps are awaited one after another, with the cancel token checked between
 * them and progress reported before each. An exception from a step leaves the loop and is turned,
 * in one place, into a log entry, a failed progress entry and a failure outcome. The default steps
 * and the registered sync keep the registry's address, so the registry must outlive them and a run
 * in progress.
 */
#include "features/integrations/polar/polar_base_sync.h"

#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "features/activity/sync/continuous_hr_sync.h"
#include "features/activity/sync/polar_activity_sync.h"
#include "features/integrations/polar/polar_errors.h"
#include "features/integrations/running_syncs.h"
#include "features/integrations/sync_entry.h"
#include "features/training/data/save_session.h"
#include "features/training/model/training_session.h"
#include "features/training/polar_import/polar_json_sync.h"
#include "http/http_cancel_token.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <algorithm>
#include <chrono>

namespace tavrolo::polar_integration {

namespace {

using common::DateTime;
using integrations::SyncDataType;
using integrations::SyncDataTypeStatus;
using integrations::SyncOutcome;

const QString kName = QStringLiteral("polar");
constexpr int kLongestPart = 28;

QString dayMonth(const DateTime &day)
{
    return QString::number(day.day()) + u'/' + QString::number(day.month());
}

// The index counts from 0 and the text from 1: index 0 of 3 for 10 February to 10 March reads
// "Syncing part 1/3 (10/2 - 10/3)".
QString partLine(int index, int count, const PolarSyncPart &part)
{
    return QStringLiteral("Syncing part %1/%2 (%3 - %4)")
        .arg(index + 1)
        .arg(count)
        .arg(dayMonth(part.start), dayMonth(part.end));
}

// The switch has no default, so a compiler can warn when a new type is added; the empty text is
// for a value outside the cases.
QString domainName(SyncDataType type)
{
    switch (type) {
    case SyncDataType::training:
        return QStringLiteral("training");
    case SyncDataType::sleep:
        return QStringLiteral("sleep");
    case SyncDataType::activity:
        return QStringLiteral("activity");
    case SyncDataType::sensing:
        return QStringLiteral("sensing");
    case SyncDataType::stress:
        return QStringLiteral("stress");
    case SyncDataType::body:
        return QStringLiteral("body");
    }
    return {};
}

// Takes the range, steps and backend by value and the registry as a pointer, because a coroutine
// keeps its own copies of values but not of what a reference names.
QCoro::Task<SyncOutcome> runSync(integrations::SyncRange range,
                                 runtime::ServiceRegistry *registry,
                                 PolarSyncSteps steps,
                                 PolarBackend backend)
{
    const auto progress = registry->find<integrations::SyncLoadingController>();
    std::exception_ptr failure;
    try {
        const integrations::DeviceService devices(registry->find<database::TavroloDatabase>());
        progress->setSyncStatus(kName, QStringLiteral("Initializing Polar sync..."));
        const std::vector<PolarSyncPart> parts = polarSyncParts(range);
        const int count = static_cast<int>(parts.size());
        // The index sent is the number of parts already finished, so the first of three parts
        // starts at 0 of 3.
        const auto before = [&](SyncDataType type, int index, const char *message) {
            progress->updateSyncProgress(kName,
                                         type,
                                         index,
                                         SyncDataTypeStatus::inProgress,
                                         QString::fromLatin1(message),
                                         count);
        };
        for (int index = 0; index < count; ++index) {
            const PolarSyncPart part = parts[static_cast<std::size_t>(index)];
            // Checked before the part is announced. The later checks follow each step, because a
            // step such as the 24/7 heart rate can return normally although the run was cancelled.
            backend.throwIfCancelled();
            progress->setSyncStatus(kName, partLine(index, count, part));

            before(SyncDataType::sleep, index, "Syncing sleep data...");
            auto sleep = steps.sleep(part.start, part.end, devices);
            (void)co_await std::move(sleep);
            backend.throwIfCancelled();

            before(SyncDataType::sensing, index, "Syncing cardio load data...");
            auto cardio = steps.cardioLoad(part.start, part.end, devices);
            (void)co_await std::move(cardio);
            backend.throwIfCancelled();

            before(SyncDataType::training, index, "Syncing training data...");
            // The part's start alone decides: with a cutoff of 10 February, a part from 10
            // February gets the training step and one from 13 January to 10 February does not. The
            // step takes no dates, so it is not bound to the part.
            const DateTime cutoff = backend.cutoffDay();
            if (!part.start.isBefore(cutoff)) {
                auto training = steps.training();
                co_await std::move(training);
                backend.throwIfCancelled();
            } else {
                logging::getLogger().info(QStringLiteral(
                    "Polar training data can be fetched only from the past 28 days..."));
            }

            before(SyncDataType::sensing, index, "Syncing sensing data...");
            auto sensing = steps.sensing(part.start, part.end);
            (void)co_await std::move(sensing);
            backend.throwIfCancelled();

            before(SyncDataType::activity, index, "Syncing activity summaries...");
            auto activity = steps.activity(part.start, part.end, devices);
            co_await std::move(activity);
            backend.throwIfCancelled();

            before(SyncDataType::sensing, index, "Syncing continuous HR data...");
            auto heartRate = steps.heartRate(part.start, part.end);
            co_await std::move(heartRate);
            backend.throwIfCancelled();

            // The entries move on together, only after the part's last step has returned, so an
            // error midway leaves this part uncounted. Stress has no step of its own here and
            // follows the others.
            const bool last = index + 1 == count;
            for (const SyncDataType type : {SyncDataType::sleep,
                                            SyncDataType::training,
                                            SyncDataType::sensing,
                                            SyncDataType::activity,
                                            SyncDataType::stress}) {
                const QString message =
                    last ? QStringLiteral("All %1 data synced successfully").arg(domainName(type))
                         : QStringLiteral("Part %1/%2 completed for %3")
                               .arg(index + 1)
                               .arg(count)
                               .arg(domainName(type));
                progress->updateSyncProgress(kName,
                                             type,
                                             index + 1,
                                             last ? SyncDataTypeStatus::completed
                                                  : SyncDataTypeStatus::inProgress,
                                             message,
                                             count);
            }
        }
    } catch (...) {
        // Kept for after the handler, where the text for the user and the text for the log are
        // both derived from it. A cancel arrives here as well and gets the general failure text.
        failure = std::current_exception();
    }
    if (!failure)
        co_return SyncOutcome::success();
    const QString userText = polarUserFriendlyErrorMessage(failure);
    const QString details = runtime::errorMessage(failure);
    logging::getLogger().error(QStringLiteral("Error syncing Polar data: ") + details, details);
    progress->updateSyncProgress(
        kName, SyncDataType::sleep, 0, SyncDataTypeStatus::failed, userText);
    co_return SyncOutcome::failure(userText, details, false, true);
}

} // namespace

// Walks back from the end, so a shorter remainder becomes the oldest part. From 1 January to 10
// March 2025 there are 68 days: the parts are 10 February to 10 March, 13 January to 10 February,
// and 1 to 13 January with the 12 days left. Times of day are dropped first, so both bounds count
// as local midnights.
std::vector<PolarSyncPart> polarSyncParts(const integrations::SyncRange &range)
{
    std::vector<PolarSyncPart> parts;
    const DateTime first = range.start.toLocal().startOfDay();
    DateTime end = range.end.toLocal().startOfDay();
    while (end.isAfter(first)) {
        // Whole calendar days, so a part across a clock change is still whole days.
        const qint64 days = first.date().daysTo(end.date());
        // The loop runs only while the end is on a later day, so the floor of 1 is a guard that
        // keeps every pass moving back.
        const int step = static_cast<int>(std::clamp<qint64>(days, 1, kLongestPart));
        const DateTime start = end.addCalendarDays(-step);
        parts.push_back({start, end});
        end = start;
    }
    return parts;
}

PolarSyncSteps defaultPolarSyncSteps(runtime::ServiceRegistry &registry, PolarBackend backend)
{
    runtime::ServiceRegistry *services = &registry;
    const auto database = registry.find<database::TavroloDatabase>();
    PolarSyncSteps steps;
    steps.sleep =
        syncPolarSleepForRange(backend, savePolarSleepJson(PolarStores::fromRegistry(registry)));
    steps.cardioLoad =
        syncPolarCardioLoadForRange(backend, savePolarCardioLoadEntityJson(database));
    steps.sensing = syncPolarSensingForRange(backend, savePolarSensingJson(database));
    steps.training = [services, database]() -> QCoro::Task<void> {
        // Holds its own shared pointer to the database, so the database lives at least as long as
        // the save function.
        polar_import::SaveSession save = [database, services](training::TrainingSession session) {
            return training::saveTrainingSession(*database, *services, std::move(session));
        };
        auto sync = polar_import::syncRecentPolarJson(*services, *database, std::move(save));
        (void)co_await std::move(sync);
    };
    const activity_sync::PolarActivityChunkSync activity = activity_sync::syncPolarActivityForRange(
        registry, activity_sync::savePolarActivitySummaryJson(database));
    steps.activity = activity;
    const activity_sync::PolarHr247ChunkSync heartRate = activity_sync::syncPolarHr247ForRange(
        registry,
        activity_sync::saveContinuousHrData(registry.tryFind<samplestore::AbstractDuckDbService>()),
        database);
    // The 24/7 heart rate never ends the run: its leg raises a failed fetch, logged here.
    steps.heartRate = [heartRate](DateTime start, DateTime end) -> QCoro::Task<void> {
        // A copy in the coroutine's own frame: the captures belong to the lambda object, not to
        // the coroutine that is suspended.
        const activity_sync::PolarHr247ChunkSync leg = heartRate;
        std::exception_ptr failure;
        try {
            auto sync = leg(start, end);
            co_await std::move(sync);
        } catch (...) {
            // Catches a cancel too; the run's token check after this step is what then stops it.
            failure = std::current_exception();
        }
        if (failure)
            logging::getLogger().error(QStringLiteral("Error syncing polar hr247"),
                                       runtime::errorMessage(failure));
    };
    return steps;
}

// Not a coroutine itself; it starts the run with the registry's address, so the registry must
// outlive the returned task.
QCoro::Task<SyncOutcome> polarBaseSync(integrations::SyncRange range,
                                       runtime::ServiceRegistry &registry,
                                       PolarSyncSteps steps,
                                       PolarBackend backend)
{
    return runSync(range, &registry, std::move(steps), std::move(backend));
}

void registerPolarSync(runtime::ServiceRegistry &registry)
{
    runtime::ServiceRegistry *services = &registry;
    integrations::registerGuardedProviderSync(
        registry,
        kName,
        [services](integrations::SyncRange range, std::shared_ptr<http::HttpCancelToken> token) {
            // The same backend goes to the steps and to the run, so both watch the one token of
            // this run.
            const PolarBackend backend = PolarBackend::fromRegistry(*services, std::move(token));
            return polarBaseSync(
                range, *services, defaultPolarSyncSteps(*services, backend), backend);
        });
}

} // namespace tavrolo::polar_integration
