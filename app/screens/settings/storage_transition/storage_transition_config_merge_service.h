#pragma once

#include "data/storage/config_merge_service.h"

#include <QString>

#include <vector>

namespace tavrolo::settings::storage_transition {

/// The kinds of configuration whose names are their deletion-mark domains.
enum class StorageTransitionConfigType {
    dashboards,
    customMetrics,
    filters,
    customScripts,
    trainingTemplates,
    plannedSessions,
};

struct StorageTransitionConfigConflictSummary
{
    int conflictCount = 0;
};

/// The ten entries' summaries in merge order: dashboards, custom metrics, saved filters, user
/// scripts, workout templates, planned sessions, saved views, athlete settings, planning
/// settings and chats.
struct StorageTransitionConfigMergeResult
{
    std::vector<StorageTransitionConfigConflictSummary> summaries;

    [[nodiscard]] int totalConflictCount() const;
};

/// Merges the configuration files of the local and the cloud-drive settings folders into one of
/// them, file by file, honouring the deletion marks of both; the local copy is the first side of
/// every comparison, so ties keep it. The file work runs on a worker thread, one file at a
/// time; a failure ends the merge (entries already merged stay written, the merged marks are
/// written only after all ten). Stateless.
class StorageTransitionConfigMergeService final : public storage::ConfigMergeService
{
public:
    [[nodiscard]] QCoro::Task<common::Result<storage::ConfigMergeResult, QString>>
    mergeICloudIntoLocal(QString cloudSettingsFolder, QString localSettingsFolder) override;
    [[nodiscard]] QCoro::Task<common::Result<storage::ConfigMergeResult, QString>>
    mergeLocalIntoICloud(QString cloudSettingsFolder, QString localSettingsFolder) override;

    /// The whole merge into `targetFolder` (one of the two), on the calling thread; throws on
    /// the first failure.
    [[nodiscard]] static StorageTransitionConfigMergeResult mergeFolders(
        const QString &cloudFolder, const QString &localFolder, const QString &targetFolder);
};

} // namespace tavrolo::settings::storage_transition
