#include "features/integrations/garmin/garmin_base_sync.h"

#include "data/database/tavrolo_database.h"
#include "features/activity/sync/garmin_daily_activity_sync.h"
#include "features/integrations/garmin/garmin_sleep_sync.h"
#include "features/integrations/garmin/garmin_stress_sync.h"
#include "features/integrations/running_syncs.h"
#include "features/integrations/sync_entry.h"
#include "features/training/data/save_session.h"
#include "features/training/garmin_sync/garmin_fit_sync.h"
#include "features/training/model/training_session.h"
#include "http/http_cancel_token.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

namespace tavrolo::garmin_integration {

namespace {

using integrations::SyncDataType;
using integrations::SyncDataTypeStatus;
using integrations::SyncOutcome;

const QString kName = QStringLiteral("garmin");

std::vector<GarminTavroloFileInfo> filesOfType(const std::vector<GarminTavroloFileInfo> &files,
                                               GarminFileType type)
{
    std::vector<GarminTavroloFileInfo> chosen;
    for (const auto &file : files) {
        if (file.fileType == type)
            chosen.push_back(file);
    }
    return chosen;
}

// Tested on the name, not the type: "…-sleep-stress.json" is a night and a stress day.
std::vector<GarminTavroloFileInfo> stressFilesOf(const std::vector<GarminTavroloFileInfo> &files)
{
    std::vector<GarminTavroloFileInfo> chosen;
    for (const auto &file : files) {
        if (file.fileName.contains(QLatin1StringView("stress")))
            chosen.push_back(file);
    }
    return chosen;
}

QCoro::Task<SyncOutcome> runSync(runtime::ServiceRegistry *registry,
                                 GarminSyncSteps steps,
                                 std::shared_ptr<http::HttpCancelToken> cancel)
{
    const auto progress = registry->find<integrations::SyncLoadingController>();
    try {
        logging::getLogger().debug(QStringLiteral("Starting Garmin sync"));
        progress->setSyncStatus(kName, QStringLiteral("Fetching file list..."));
        auto list = listGarminFiles(*registry, cancel);
        const std::vector<GarminTavroloFileInfo> files = co_await std::move(list);
        throwIfCancelled(cancel);

        progress->updateSyncProgress(kName,
                                     SyncDataType::sleep,
                                     0,
                                     SyncDataTypeStatus::inProgress,
                                     QStringLiteral("Syncing sleep data..."));
        auto sleep = syncGarminSleepData(*registry,
                                         filesOfType(files, GarminFileType::Sleep),
                                         filesOfType(files, GarminFileType::Hrv),
                                         cancel);
        (void)co_await std::move(sleep);
        throwIfCancelled(cancel);

        progress->updateSyncProgress(kName,
                                     SyncDataType::stress,
                                     0,
                                     SyncDataTypeStatus::inProgress,
                                     QStringLiteral("Syncing stress data..."));
        auto stress = syncGarminStressData(*registry, stressFilesOf(files), cancel);
        co_await std::move(stress);
        throwIfCancelled(cancel);

        progress->updateSyncProgress(kName,
                                     SyncDataType::activity,
                                     0,
                                     SyncDataTypeStatus::inProgress,
                                     QStringLiteral("Syncing activity data..."));
        auto dailies = steps.syncDailies(filesOfType(files, GarminFileType::Dailies));
        co_await std::move(dailies);
        throwIfCancelled(cancel);

        const std::vector<GarminTavroloFileInfo> fitFiles =
            filesOfType(files, GarminFileType::ActivityFit);
        if (fitFiles.empty()) {
            progress->setSyncStatus(kName, QStringLiteral("No new FIT files to process"));
        } else {
            const int total = static_cast<int>(fitFiles.size());
            progress->updateSyncProgress(kName,
                                         SyncDataType::training,
                                         0,
                                         SyncDataTypeStatus::inProgress,
                                         QStringLiteral("Syncing training data..."),
                                         total);
            auto import = steps.syncFitFiles(fitFiles);
            const std::vector<GarminTavroloFileInfo> processed = co_await std::move(import);
            throwIfCancelled(cancel);
            progress->setSyncStatus(kName, QStringLiteral("Cleaning up processed files..."));
            for (const auto &file : processed) {
                throwIfCancelled(cancel);
                auto removal = deleteGarminFile(*registry, file.fileName, cancel);
                co_await std::move(removal);
            }
            progress->updateSyncProgress(kName,
                                         SyncDataType::training,
                                         static_cast<int>(processed.size()),
                                         SyncDataTypeStatus::completed,
                                         {},
                                         total);
        }
        co_return SyncOutcome::success();
    } catch (...) {
        const QString error = runtime::errorMessage();
        logging::getLogger().error(QStringLiteral("Garmin sync failed"), error);
        progress->updateSyncProgress(kName,
                                     SyncDataType::training,
                                     0,
                                     SyncDataTypeStatus::failed,
                                     QStringLiteral("Sync failed: ") + error);
        co_return SyncOutcome::failure(QStringLiteral("Garmin sync failed"), error, false, true);
    }
}

} // namespace

GarminSyncSteps defaultGarminSyncSteps(runtime::ServiceRegistry &registry)
{
    runtime::ServiceRegistry *services = &registry;
    GarminSyncSteps steps;
    steps.syncDailies = [services](std::vector<GarminTavroloFileInfo> files) -> QCoro::Task<void> {
        auto sync = activity_sync::syncGarminDailyActivities(*services, std::move(files));
        (void)co_await std::move(sync);
    };
    steps.syncFitFiles = [services](std::vector<GarminTavroloFileInfo> files) {
        const auto database = services->find<database::TavroloDatabase>();
        garmin_sync::SaveSession save = [database, services](training::TrainingSession session) {
            return training::saveTrainingSession(*database, *services, std::move(session));
        };
        return garmin_sync::syncGarminFitFiles(*services, std::move(files), std::move(save));
    };
    return steps;
}

QCoro::Task<SyncOutcome> garminBaseSync(integrations::SyncRange range,
                                        runtime::ServiceRegistry &registry,
                                        GarminSyncSteps steps,
                                        std::shared_ptr<http::HttpCancelToken> cancel)
{
    // Everything the backend lists is synced, whatever the range.
    (void)range;
    return runSync(&registry, std::move(steps), std::move(cancel));
}

void registerGarminSync(runtime::ServiceRegistry &registry)
{
    runtime::ServiceRegistry *services = &registry;
    integrations::registerGuardedProviderSync(
        registry,
        kName,
        [services](integrations::SyncRange range, std::shared_ptr<http::HttpCancelToken> token) {
            return garminBaseSync(
                range, *services, defaultGarminSyncSteps(*services), std::move(token));
        });
}

} // namespace tavrolo::garmin_integration
