#pragma once

#include "common/use_case.h"
#include "data/backups/restore_icloud_backup_use_case.h"

#include <functional>
#include <memory>
#include <optional>

namespace tavrolo::backups {

struct RestoreICloudBackupOnLaunchResult
{
    bool restored = false;
    QString reason; ///< "icloud-unavailable", "no-cloud-backup", "manifest-match", ...
    std::optional<ICloudBackupMetadata> metadata;
};

using RestoreOnLaunchOutcome =
    common::Result<RestoreICloudBackupOnLaunchResult, RestoreICloudBackupFailure>;

/// Restores the latest backup at start-up when it is newer than the local database: cheap
/// checks (manifest, size and time) first, the local checksum only when they do not settle it.
class RestoreICloudBackupOnLaunchUseCase final
    : public common::UseCase<RestoreOnLaunchOutcome, common::NoParams>
{
public:
    using RestoreFunction = std::function<QCoro::Task<bool>(ICloudBackupMetadata)>;

    RestoreICloudBackupOnLaunchUseCase(std::shared_ptr<ICloudBackupRepository> repository,
                                       std::shared_ptr<LocalDatabaseMetadataReader> localReader,
                                       std::shared_ptr<LocalBackupManifestStore> manifestStore,
                                       RestoreFunction restore);

    [[nodiscard]] QCoro::Task<RestoreOnLaunchOutcome> call(common::NoParams params) override;

private:
    QCoro::Task<RestoreICloudBackupOnLaunchResult> decide();
    QCoro::Task<RestoreICloudBackupOnLaunchResult> restoreLatest(ICloudBackupMetadata latest,
                                                                 QString successReason);

    std::shared_ptr<ICloudBackupRepository> m_repository;
    std::shared_ptr<LocalDatabaseMetadataReader> m_localReader;
    std::shared_ptr<LocalBackupManifestStore> m_manifestStore;
    RestoreFunction m_restore;
};

/// Same device, instant (and zone kind), checksums and sizes; schema version and device name
/// are not compared.
[[nodiscard]] bool isSameBackupIdentity(const ICloudBackupMetadata &manifest,
                                        const ICloudBackupMetadata &latest);

} // namespace tavrolo::backups
