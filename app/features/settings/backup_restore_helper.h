#pragma once

#include "common/date_time.h"
#include "data/backups/icloud_backup_metadata.h"
#include "data/backups/restore_icloud_backup_use_case.h"
#include "features/settings/settings_model.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::backups {
class ICloudBackupService;
}

namespace tavrolo::settings {

/// One backup as the restore flows show it, whatever location it lies in.
struct UnifiedBackupMetadata
{
    /// The backup's timestamp as ISO-8601 text; names the backup when restoring.
    QString id;
    common::DateTime timestamp;
    /// The database file and the sample-store file together.
    std::int64_t sizeBytes = 0;
    std::optional<QString> deviceName;
    BackupLocation location = BackupLocation::iCloud;
    QString deviceId;

    [[nodiscard]] static UnifiedBackupMetadata
    fromICloud(const backups::ICloudBackupMetadata &record);

    /// "yyyy-MM-dd HH:mm".
    [[nodiscard]] QString formattedTimestamp() const;
    /// "1023 B", "1.0 KB", "1.0 MB".
    [[nodiscard]] QString formattedSize() const;

    bool operator==(const UnifiedBackupMetadata &) const = default;
};

/// The cloud drive's backups as the helper needs them; the backup service serves in the
/// application, a fake in tests.
class CloudBackupSource
{
public:
    virtual ~CloudBackupSource() = default;
    virtual QCoro::Task<std::vector<backups::ICloudBackupMetadata>> listBackups() = 0;
    /// Restores without re-initialising the services; the soft restart that follows does.
    virtual QCoro::Task<backups::RestoreICloudBackupOutcome>
    restoreBackup(backups::ICloudBackupMetadata backup) = 0;
};

/// The backup service as the source.
[[nodiscard]] std::shared_ptr<CloudBackupSource>
cloudBackupSource(std::shared_ptr<backups::ICloudBackupService> service);

/// Lists and restores backups in the location-neutral form. Only the cloud drive has backups.
class BackupRestoreHelper final
{
public:
    explicit BackupRestoreHelper(std::shared_ptr<CloudBackupSource> source);

    /// Newest first; empty for other locations and, logged, when listing fails.
    QCoro::Task<std::vector<UnifiedBackupMetadata>> getBackups(BackupLocation location);
    QCoro::Task<std::optional<UnifiedBackupMetadata>> getLatestBackup(BackupLocation location);
    /// Restores the listed backup of the same timestamp, preferring the same device: whether
    /// the database was replaced, or why the restore was refused. Throws when there is none.
    QCoro::Task<backups::RestoreICloudBackupOutcome> restoreBackup(UnifiedBackupMetadata backup);

private:
    std::shared_ptr<CloudBackupSource> m_source;
};

/// What a user reads of a restore that was refused, in words that say what to do: "The backup of
/// 29 Dec 2026 08:15 is damaged: its sample database does not match its checksum. Choose another
/// backup." The time is the backup's, in local time.
[[nodiscard]] QString restoreRefusalMessage(const backups::RestoreICloudBackupFailure &failure,
                                            const common::DateTime &backupTime);

} // namespace tavrolo::settings
