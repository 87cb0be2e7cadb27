/*
 * Offers the configuration merge as two awaitable calls that differ only in which folder is the
 * target. Both go through a worker thread to the blocking mergeFolders, which unites the deletion
 * marks of both sides, applies that one set to the entries in table order and saves it to the
 * target last. The conflict counts of the entries are then added up to the single number handed
 * back.
 */
#include "screens/settings/storage_transition/storage_transition_config_merge_service.h"

#include "data/storage/icloud_config_tombstones.h"
#include "runtime/tasks.h"
#include "screens/settings/storage_transition/internal/config_entries.h"

#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <numeric>
#include <stdexcept>

namespace tavrolo::settings::storage_transition {

namespace {

using MergeOutcome = common::Result<storage::ConfigMergeResult, QString>;

QCoro::Task<MergeOutcome> mergeOnWorker(QString cloud, QString local, QString target)
{
    // The lambda has its own copies of the paths, so the worker does not depend on the coroutine's
    // frame. Exceptions are caught on the worker, so the awaiting caller gets a failed result with
    // a message.
    auto work = QtConcurrent::run([cloud, local, target]() -> MergeOutcome {
        try {
            const auto result =
                StorageTransitionConfigMergeService::mergeFolders(cloud, local, target);
            return common::Success{storage::ConfigMergeResult{result.totalConflictCount()}};
        } catch (...) {
            return common::Failure<QString>{runtime::errorMessage()};
        }
    });
    co_return co_await std::move(work);
}

} // namespace

int StorageTransitionConfigMergeResult::totalConflictCount() const
{
    return std::accumulate(summaries.begin(), summaries.end(), 0, [](int sum, const auto &summary) {
        return sum + summary.conflictCount;
    });
}

StorageTransitionConfigMergeResult StorageTransitionConfigMergeService::mergeFolders(
    const QString &cloudFolder, const QString &localFolder, const QString &targetFolder)
{
    // Uniting the marks first lets a deletion recorded on one side also be tested against the
    // other side's copy.
    const storage::DeletionMarks marks =
        storage::ICloudConfigTombstones::merge(storage::ICloudConfigTombstones::load(localFolder),
                                               storage::ICloudConfigTombstones::load(cloudFolder));
    const MergeFolders folders{.local = localFolder, .cloud = cloudFolder, .target = targetFolder};
    StorageTransitionConfigMergeResult result;
    for (const ConfigEntry &entry : configEntries()) {
        result.summaries.push_back({mergeEntry(entry, folders, marks)});
    }
    if (const auto saved = storage::ICloudConfigTombstones::save(targetFolder, marks); !saved) {
        throw std::runtime_error(saved.error().toString().toStdString());
    }
    return result;
}

QCoro::Task<MergeOutcome>
StorageTransitionConfigMergeService::mergeICloudIntoLocal(QString cloudSettingsFolder,
                                                          QString localSettingsFolder)
{
    // Copied before the moves below, which may leave the parameters empty.
    QString target = localSettingsFolder;
    return mergeOnWorker(
        std::move(cloudSettingsFolder), std::move(localSettingsFolder), std::move(target));
}

QCoro::Task<MergeOutcome>
StorageTransitionConfigMergeService::mergeLocalIntoICloud(QString cloudSettingsFolder,
                                                          QString localSettingsFolder)
{
    QString target = cloudSettingsFolder;
    return mergeOnWorker(
        std::move(cloudSettingsFolder), std::move(localSettingsFolder), std::move(target));
}

} // namespace tavrolo::settings::storage_transition
