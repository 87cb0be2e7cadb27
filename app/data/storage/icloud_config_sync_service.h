#pragma once

#include "data/storage/config_merge_service.h"
#include "data/storage/storage_location.h"
#include "runtime/clock.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavrolo::storage {

struct ICloudConfigSyncDependencies
{
    std::shared_ptr<ConfigMergeService> mergeService;
    /// The local settings folder (the settings feature's getTavroloSettingsDirectory); none
    /// when not given, and then nothing is merged.
    std::function<QCoro::Task<QString>()> settingsDirectoryResolver;
    /// The cloud-drive settings folder, empty when there is none; none when not given.
    std::function<QCoro::Task<QString>()> iCloudSettingsDirectoryResolver;
    /// The current storage location; unknown (never the cloud drive) when not given.
    std::function<std::optional<StorageLocation>()> storageLocationResolver;
    /// Clock::shared() when null.
    std::shared_ptr<runtime::Clock> clock;
    runtime::Milliseconds uploadDebounce{3000};
};

/// Mirrors the configuration between the local settings folder and the cloud-drive one while
/// the storage location is the cloud drive: one merge into the local folder after start-up, an
/// upload 3 s after the last local change, and deletion marks for deleted items. Never fails
/// to its callers; problems are logged. GUI thread only.
class ICloudConfigSyncService final : public std::enable_shared_from_this<ICloudConfigSyncService>
{
public:
    [[nodiscard]] static std::shared_ptr<ICloudConfigSyncService>
    create(ICloudConfigSyncDependencies dependencies);
    ~ICloudConfigSyncService();
    ICloudConfigSyncService(const ICloudConfigSyncService &) = delete;
    ICloudConfigSyncService &operator=(const ICloudConfigSyncService &) = delete;

    /// Merges the cloud folder into the local one; nothing when the cloud drive is not the
    /// storage location, a merge is running, a folder is missing or the merge failed.
    [[nodiscard]] QCoro::Task<std::optional<ConfigMergeResult>> pullFromICloud();
    /// Moves the upload to `uploadDebounce` after this call.
    void scheduleUpload();
    /// Merges the local folder into the cloud one; while a merge runs it reschedules instead.
    [[nodiscard]] QCoro::Task<std::optional<ConfigMergeResult>> pushToICloud();

    /// Records a deletion mark in the local settings folder and arms the upload, when the cloud
    /// drive is the storage location. A failure is logged, not passed on.
    [[nodiscard]] QCoro::Task<void> markDeleted(QString domain, QString id);

    [[nodiscard]] bool isICloudDriveActive() const;

private:
    explicit ICloudConfigSyncService(ICloudConfigSyncDependencies dependencies);

    ICloudConfigSyncDependencies m_dependencies;
    std::optional<int> m_uploadTimer;
    bool m_isSyncing = false;
};

} // namespace tavrolo::storage
