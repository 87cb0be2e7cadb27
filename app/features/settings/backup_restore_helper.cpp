/*
 * Lists cloud backups in a form that does not depend on where they lie, restores the one picked,
 * and words a refused restore for the user. The helper works through an abstract source,
 * implemented here by forwarding to the backup service. Listing converts the records and sorts
 * them; restoring lists afresh and finds the full record again by the timestamp text in the
 * entry's id. An error while listing ends as an empty list, one while restoring is logged and
 * thrown on, and a refusal comes back inside the outcome.
 */
#include "features/settings/backup_restore_helper.h"

#include "data/backups/icloud_backup_service.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QLocale>

#include <algorithm>
#include <stdexcept>

namespace tavrolo::settings {

namespace {
class ServiceBackupSource final : public CloudBackupSource
{
public:
    explicit ServiceBackupSource(std::shared_ptr<backups::ICloudBackupService> service)
        : m_service(std::move(service))
    {}

    QCoro::Task<std::vector<backups::ICloudBackupMetadata>> listBackups() override
    {
        // The copy in the coroutine's frame keeps the service alive through the await, even if
        // this source is destroyed meanwhile.
        auto service = m_service;
        co_return co_await service->listBackups();
    }

    QCoro::Task<backups::RestoreICloudBackupOutcome>
    restoreBackup(backups::ICloudBackupMetadata backup) override
    {
        auto service = m_service;
        co_return co_await service->restoreBackup(std::move(backup), false);
    }

private:
    std::shared_ptr<backups::ICloudBackupService> m_service;
};

QString oneDecimal(double value)
{
    // QString::number formats in the C locale, so the separator is a point whatever the system's
    // language.
    return QString::number(value, 'f', 1);
}

using backups::BackupFile;
using backups::RestoreRefusal;

QString databaseOf(BackupFile file)
{
    // Every value other than the sample store reads as the training database, and so would a value
    // added to the enum later.
    return file == BackupFile::sampleStore ? QStringLiteral("its sample database")
                                           : QStringLiteral("its training database");
}
} // namespace

QString restoreRefusalMessage(const backups::RestoreICloudBackupFailure &failure,
                              const common::DateTime &backupTime)
{
    // The C locale gives English month names, to match the English text. A backup made at 07:15
    // UTC reads 08:15 on a device one hour ahead.
    const QString backup = QStringLiteral("The backup of ")
                           + QLocale::c().toString(backupTime.toLocal().toQDateTime(),
                                                   QStringLiteral("d MMM yyyy HH:mm"));
    const QString another = QStringLiteral(" Choose another backup.");
    // Enters only the four texts that blame a single file: missing, cut short, not matching its
    // checksum, or unreadable.
    const QString database = databaseOf(failure.file);
    switch (failure.refusal) {
    case RestoreRefusal::missing:
        return backup + QStringLiteral(" is incomplete: ") + database
               + QStringLiteral(" is missing.") + another;
    case RestoreRefusal::incomplete:
        return backup + QStringLiteral(" is incomplete: ") + database
               + QStringLiteral(" was cut short.") + another;
    case RestoreRefusal::checksumMismatch:
        return backup + QStringLiteral(" is damaged: ") + database
               + QStringLiteral(" does not match its checksum.") + another;
    case RestoreRefusal::unreadable:
        return backup + QStringLiteral(" is damaged: ") + database
               + QStringLiteral(" cannot be read.") + another;
    case RestoreRefusal::damagedDescription:
        return backup
               + QStringLiteral(" is damaged: its description names no checksum to check "
                                "it against.")
               + another;
    case RestoreRefusal::newerVersion:
        return backup
               + QStringLiteral(" was made by a newer version of Tavrolo. Update Tavrolo "
                                "to restore it, or choose another backup.");
    case RestoreRefusal::noCloudDrive:
        return backup
               + QStringLiteral(" cannot be reached: the cloud drive is not available. "
                                "Connect it and try again.");
    // The one text without the backup's date, as the obstacle is an earlier restore rather than
    // this backup.
    case RestoreRefusal::interrupted:
        return QStringLiteral("An earlier restore was cut short and is not settled yet. Restart "
                              "Tavrolo, then try again.");
    case RestoreRefusal::copyFailed:
        return backup
               + QStringLiteral(" could not be copied to this device. Make room on its "
                                "disk and try again.");
    // Leaves the switch for the general text below. With no default label, a compiler can warn
    // when a new refusal has no case here.
    case RestoreRefusal::failed:
        break;
    }
    return backup
           + QStringLiteral(" could not be restored; your data is as it was. Try again, "
                            "or choose another backup.");
}

std::shared_ptr<CloudBackupSource>
cloudBackupSource(std::shared_ptr<backups::ICloudBackupService> service)
{
    return std::make_shared<ServiceBackupSource>(std::move(service));
}

UnifiedBackupMetadata UnifiedBackupMetadata::fromICloud(const backups::ICloudBackupMetadata &record)
{
    // The id must be made by the same conversion that restoreBackup applies to each listed record,
    // or no entry would be found again. A record without a sample-store size counts 0 for it, so
    // the total is then the database size alone.
    return UnifiedBackupMetadata{
        .id = record.timestamp.toIso8601String(),
        .timestamp = record.timestamp,
        .sizeBytes = record.dbSizeBytes + record.duckDbSizeBytes.value_or(0),
        .deviceName = record.deviceName,
        .location = BackupLocation::iCloud,
        .deviceId = record.deviceId,
    };
}

QString UnifiedBackupMetadata::formattedTimestamp() const
{
    return timestamp.toQDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString UnifiedBackupMetadata::formattedSize() const
{
    // Units step by 1024: 1536 bytes read "1.5 KB" and 5242880 read "5.0 MB". MB is the largest
    // unit, so 2147483648 bytes read "2048.0 MB".
    if (sizeBytes < 1024)
        return QString::number(sizeBytes) + QStringLiteral(" B");
    if (sizeBytes < 1048576)
        return oneDecimal(static_cast<double>(sizeBytes) / 1024.0) + QStringLiteral(" KB");
    return oneDecimal(static_cast<double>(sizeBytes) / 1048576.0) + QStringLiteral(" MB");
}

BackupRestoreHelper::BackupRestoreHelper(std::shared_ptr<CloudBackupSource> source)
    : m_source(std::move(source))
{}

QCoro::Task<std::vector<UnifiedBackupMetadata>>
BackupRestoreHelper::getBackups(BackupLocation location)
{
    std::vector<UnifiedBackupMetadata> backups;
    // A null source counts as having no backups here, whereas restoreBackup throws for it.
    if (location != BackupLocation::iCloud || !m_source)
        co_return backups;
    auto source = m_source;
    try {
        for (const auto &record : co_await source->listBackups())
            backups.push_back(UnifiedBackupMetadata::fromICloud(record));
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Error getting backups list"),
                                   runtime::errorMessage());
        // An error part way through the conversion would leave some entries behind; clearing makes
        // the list all or nothing.
        backups.clear();
    }
    // The sort is stable, so backups with equal timestamps keep the order in which the source
    // listed them.
    std::stable_sort(backups.begin(), backups.end(), [](const auto &a, const auto &b) {
        return a.timestamp > b.timestamp;
    });
    co_return backups;
}

QCoro::Task<std::optional<UnifiedBackupMetadata>>
BackupRestoreHelper::getLatestBackup(BackupLocation location)
{
    const auto backups = co_await getBackups(location);
    // A failed listing ends here too, since getBackups logs the error and returns an empty list.
    if (backups.empty())
        co_return std::nullopt;
    // Relies on getBackups sorting newest first.
    co_return backups.front();
}

QCoro::Task<backups::RestoreICloudBackupOutcome>
BackupRestoreHelper::restoreBackup(UnifiedBackupMetadata backup)
{
    auto source = m_source;
    try {
        // Thrown inside the try, so that this error, like those below, is logged with the backup's
        // id before it leaves.
        if (!source)
            throw std::runtime_error("No iCloud backups available");
        // The source needs the full record, which the neutral entry cannot supply: it holds the
        // two file sizes only as a sum, for one. The fresh list also shows whether the backup is
        // still there.
        const auto listed = co_await source->listBackups();
        if (listed.empty()) {
            logging::getLogger().error(
                QStringLiteral("No iCloud backups found when attempting restore"));
            throw std::runtime_error("No iCloud backups available");
        }
        // These pointers refer to elements of `listed`, which is const and stays in the frame, so
        // they remain valid to the end of the try block.
        std::vector<const backups::ICloudBackupMetadata *> sameTime;
        const backups::ICloudBackupMetadata *chosen = nullptr;
        for (const auto &record : listed) {
            if (record.timestamp.toIso8601String() != backup.id)
                continue;
            sameTime.push_back(&record);
            // Devices can share a timestamp, so the device decides. With A and B listed for the
            // same time and B asked for, B is chosen though A comes first.
            if (!chosen && record.deviceId == backup.deviceId)
                chosen = &record;
        }
        // No record matches both time and device. A single one of the same time is then taken
        // whatever its device; among several the first listed wins, with a warning.
        if (!chosen) {
            if (sameTime.empty())
                throw std::runtime_error(
                    QString(QStringLiteral("Backup not found: timestamp ") + backup.id
                            + QStringLiteral(" not found in available backups"))
                        .toStdString());
            if (sameTime.size() > 1)
                logging::getLogger().warning(
                    QStringLiteral("Multiple backups found with same timestamp ") + backup.id
                    + QStringLiteral(", using first match"));
            chosen = sameTime.front();
        }
        logging::getLogger().info(QStringLiteral("Restoring iCloud backup: ") + backup.id
                                  + QStringLiteral(" from device ") + chosen->deviceId);
        // A refusal is returned as a value and so does not pass through the handler below, which
        // logs only exceptions.
        co_return co_await source->restoreBackup(*chosen);
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Error restoring backup ") + backup.id
                                       + QStringLiteral(" from ") + toString(backup.location),
                                   runtime::errorMessage());
        throw;
    }
}

} // namespace tavrolo::settings
