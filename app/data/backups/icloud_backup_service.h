#pragma once

#include "data/backups/icloud_backup_metadata.h"
#include "data/backups/restore_on_launch_use_case.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::platform {
class PreferencesStore;
}

namespace tavrolo::storage {
class CloudDrive;
}

namespace tavrolo::backups {

/// The backups of the two database files in the cloud drive's "Backups" folder: listing,
/// resolving their files, the local database in the same terms, the manifest of the backup
/// last applied here, and the restore entries. Backups are read, never written.
class ICloudBackupService final
{
public:
    static constexpr const char *migratedKey = "icloud_backup_dir_migrated_v1";
    static constexpr const char *manifestKey = "icloud_last_applied_backup_metadata_v1";

    ICloudBackupService(std::shared_ptr<storage::CloudDrive> drive,
                        std::shared_ptr<platform::PreferencesStore> preferences,
                        runtime::ServiceRegistry &registry);

    [[nodiscard]] QCoro::Task<bool> isICloudAvailable();
    /// Every readable metadata file, newest first; a broken one is skipped with a warning.
    [[nodiscard]] QCoro::Task<std::vector<ICloudBackupMetadata>> listBackups();
    [[nodiscard]] QCoro::Task<std::optional<ICloudBackupMetadata>> getLatestBackupMetadata();
    [[nodiscard]] QCoro::Task<std::optional<LocalFileMetadata>> getLocalFileMetadata();
    [[nodiscard]] QCoro::Task<std::optional<ICloudBackupMetadata>> getLocalDatabaseMetadata();
    [[nodiscard]] QCoro::Task<QString> getDeviceId();
    [[nodiscard]] QCoro::Task<std::optional<QString>> getDeviceName();

    /// Throws RestoreError "Failed to get iCloud path" or "Backup file not found at ...".
    [[nodiscard]] QCoro::Task<ResolvedICloudBackupFiles>
    resolveBackupFiles(ICloudBackupMetadata metadata);
    [[nodiscard]] QCoro::Task<std::optional<ICloudBackupMetadata>> loadLastAppliedBackupMetadata();
    QCoro::Task<void> saveLastAppliedBackupMetadata(ICloudBackupMetadata metadata);
    /// Logs "Error calculating checksum" and rethrows on failure.
    [[nodiscard]] QCoro::Task<QString> calculateChecksum(QString path);
    /// Moves the backups of the older "Tavrolo/Backups" folder to "Backups", once.
    QCoro::Task<void> ensureMigrationComplete();

    /// Whether the relational database file was replaced, or why the restore was refused.
    [[nodiscard]] QCoro::Task<RestoreICloudBackupOutcome>
    restoreBackup(ICloudBackupMetadata metadata, bool reinitializeAfterRestore = true);
    /// Finishes or rolls back a restore a crash interrupted, then restores the latest backup
    /// when it is newer. Nothing when the check failed.
    [[nodiscard]] QCoro::Task<std::optional<RestoreICloudBackupOnLaunchResult>>
    restoreFromiCloudIfNewerWithResult();
    [[nodiscard]] QCoro::Task<bool> restoreFromiCloudIfNewer();

private:
    [[nodiscard]] QString localDatabaseFile() const;
    void readMetadataFolder(const QString &folder, std::vector<ICloudBackupMetadata> &backups);
    [[nodiscard]] bool isMigrated() const;

    std::shared_ptr<storage::CloudDrive> m_drive;
    std::shared_ptr<platform::PreferencesStore> m_preferences;
    runtime::ServiceRegistry &m_registry;
    std::optional<bool> m_available;
    bool m_migrationDone = false;
};

} // namespace tavrolo::backups
