/*
 * Keeps a local settings folder and its cloud-drive counterpart merged while the cloud drive is
 * the storage location. pullFromICloud and pushToICloud differ in direction but work alike: they
 * resolve both folders, then run one merge under the m_isSyncing flag. scheduleUpload restarts a
 * debounce timer that ends in a push, and markDeleted stores a deletion mark before arming that
 * timer.
 */
#include "data/storage/icloud_config_sync_service.h"

#include "data/storage/icloud_config_tombstones.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

namespace tavrolo::storage {

namespace {
const QString component = QStringLiteral("ICloudConfigSyncService");

// No folder: every merge is skipped.
QCoro::Task<QString> noSettingsDirectory()
{
    co_return QString();
}

std::optional<StorageLocation> unknownStorageLocation()
{
    return std::nullopt;
}

// Runs one merge with the syncing flag set; logs a failure with its own message.
QCoro::Task<std::optional<ConfigMergeResult>>
runMerge(std::shared_ptr<ConfigMergeService> mergeService,
         bool intoLocal,
         QString cloudFolder,
         QString localFolder,
         QString failureMessage)
{
    std::exception_ptr thrown;
    // A merge that returns an error and one that throws both end in a log entry and an empty
    // result, so the caller goes on to the line that clears m_isSyncing.
    try {
        // Both methods take the cloud folder first; the direction lies in the choice of method,
        // not in the order of the arguments.
        auto task = intoLocal ? mergeService->mergeICloudIntoLocal(cloudFolder, localFolder)
                              : mergeService->mergeLocalIntoICloud(cloudFolder, localFolder);
        auto outcome = co_await std::move(task);
        if (outcome) {
            co_return *outcome;
        }
        logging::getLogger().error(failureMessage, outcome.error());
        co_return std::nullopt;
    } catch (...) {
        thrown = std::current_exception();
    }
    logging::getLogger().error(failureMessage, runtime::errorMessage(thrown));
    co_return std::nullopt;
}
} // namespace

// The constructor is private, which makes this the way to get an instance. The methods call
// shared_from_this and weak_from_this, and these need an owning shared_ptr.
std::shared_ptr<ICloudConfigSyncService>
ICloudConfigSyncService::create(ICloudConfigSyncDependencies dependencies)
{
    return std::shared_ptr<ICloudConfigSyncService>(
        new ICloudConfigSyncService(std::move(dependencies)));
}

ICloudConfigSyncService::ICloudConfigSyncService(ICloudConfigSyncDependencies dependencies)
    : m_dependencies(std::move(dependencies))
{
    // Gaps are filled once here, so later code calls the resolvers and the clock without checks.
    // mergeService gets no default and must be given before a merge can run.
    if (!m_dependencies.settingsDirectoryResolver) {
        m_dependencies.settingsDirectoryResolver = &noSettingsDirectory;
    }
    if (!m_dependencies.iCloudSettingsDirectoryResolver) {
        m_dependencies.iCloudSettingsDirectoryResolver = &noSettingsDirectory;
    }
    if (!m_dependencies.storageLocationResolver) {
        m_dependencies.storageLocationResolver = &unknownStorageLocation;
    }
    if (!m_dependencies.clock) {
        m_dependencies.clock = runtime::Clock::shared();
    }
}

ICloudConfigSyncService::~ICloudConfigSyncService()
{
    // The clock may be shared and outlive the service, so a timer still pending is taken back.
    if (m_uploadTimer) {
        m_dependencies.clock->cancelTimer(*m_uploadTimer);
    }
}

bool ICloudConfigSyncService::isICloudDriveActive() const
{
    // An empty optional never equals ICloudDrive, and a resolver that throws counts as a no too,
    // so an unknown location turns merges and deletion marks off.
    try {
        return m_dependencies.storageLocationResolver() == StorageLocation::ICloudDrive;
    } catch (...) {
        logging::getLogger().debug(component
                                       + QStringLiteral(": Could not resolve storage location"),
                                   runtime::errorMessage(std::current_exception()));
        return false;
    }
}

QCoro::Task<std::optional<ConfigMergeResult>> ICloudConfigSyncService::pullFromICloud()
{
    // Keeps the service alive across the co_awaits below, even if its last outside owner lets go
    // in the meantime.
    const auto self = shared_from_this();
    if (!isICloudDriveActive() || m_isSyncing) {
        co_return std::nullopt;
    }
    const QString localFolder = co_await m_dependencies.settingsDirectoryResolver();
    const QString cloudFolder = co_await m_dependencies.iCloudSettingsDirectoryResolver();
    if (localFolder.isEmpty() || cloudFolder.isEmpty()) {
        logging::getLogger().debug(component
                                   + QStringLiteral(": Skipping startup pull (no dirs resolved)"));
        co_return std::nullopt;
    }
    // Set after the last early return, so no way out leaves the flag stuck. While it is set,
    // another pull returns nothing and a push reschedules itself.
    m_isSyncing = true;
    auto mergeTask = runMerge(m_dependencies.mergeService,
                              true,
                              cloudFolder,
                              localFolder,
                              component + QStringLiteral(": Startup pull failed"));
    auto result = co_await std::move(mergeTask);
    m_isSyncing = false;
    if (result) {
        logging::getLogger().info(
            component
            + QStringLiteral(": Startup pull merged iCloud config into local mirror (conflicts=%1)")
                  .arg(result->totalConflictCount));
    }
    co_return result;
}

// Each call replaces the pending timer, so a burst of changes gives one upload. With a debounce of
// 3000 ms, calls at 0, 1000 and 2500 ms lead to a single push at 5500 ms.
void ICloudConfigSyncService::scheduleUpload()
{
    auto &clock = *m_dependencies.clock;
    if (m_uploadTimer) {
        clock.cancelTimer(*m_uploadTimer);
    }
    // The callback holds a weak pointer because a strong one would keep the service alive for as
    // long as the timer is pending, and the destructor could not cancel it.
    m_uploadTimer = clock.startTimer(m_dependencies.uploadDebounce, [weak = weak_from_this()] {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        // This timer has fired, so its id is forgotten before the push; otherwise a later
        // scheduleUpload or the destructor would cancel a spent id.
        self->m_uploadTimer.reset();
        runtime::fireAndForget(self->pushToICloud(), component + QStringLiteral(" upload"));
    });
}

QCoro::Task<std::optional<ConfigMergeResult>> ICloudConfigSyncService::pushToICloud()
{
    const auto self = shared_from_this();
    if (!isICloudDriveActive()) {
        co_return std::nullopt;
    }
    // A change made during a merge must still be uploaded, so the push waits another debounce
    // period, again and again if needed, until the flag is clear. A pull in the same state is
    // simply dropped.
    if (m_isSyncing) {
        scheduleUpload();
        co_return std::nullopt;
    }
    const QString localFolder = co_await m_dependencies.settingsDirectoryResolver();
    const QString cloudFolder = co_await m_dependencies.iCloudSettingsDirectoryResolver();
    // Ends without a new timer; the next scheduleUpload brings the next attempt.
    if (localFolder.isEmpty() || cloudFolder.isEmpty()) {
        co_return std::nullopt;
    }
    m_isSyncing = true;
    auto mergeTask = runMerge(m_dependencies.mergeService,
                              false,
                              cloudFolder,
                              localFolder,
                              component + QStringLiteral(": Debounced upload failed"));
    auto result = co_await std::move(mergeTask);
    m_isSyncing = false;
    if (result) {
        logging::getLogger().debug(
            component
            + QStringLiteral(": Debounced upload pushed local config to iCloud (conflicts=%1)")
                  .arg(result->totalConflictCount));
    }
    co_return result;
}

QCoro::Task<void> ICloudConfigSyncService::markDeleted(QString domain, QString id)
{
    const auto self = shared_from_this();
    std::exception_ptr thrown;
    try {
        if (!isICloudDriveActive()) {
            co_return;
        }
        const QString localFolder = co_await m_dependencies.settingsDirectoryResolver();
        if (localFolder.isEmpty()) {
            co_return;
        }
        // Loads and saves the marks file on the calling thread with no co_await in between, so on
        // the GUI thread two deletions cannot interleave and lose a mark.
        const auto marked = ICloudConfigTombstones::markDeleted(domain, id, localFolder);
        if (!marked) {
            // Thrown so that a failed save is logged in the same place as a resolver that throws.
            // The upload is then not armed.
            throw std::runtime_error(marked.error().toString().toStdString());
        }
        scheduleUpload();
        co_return;
    } catch (...) {
        thrown = std::current_exception();
    }
    logging::getLogger().debug(component + QStringLiteral(": markDeleted failed"),
                               runtime::errorMessage(thrown));
}

} // namespace tavrolo::storage
