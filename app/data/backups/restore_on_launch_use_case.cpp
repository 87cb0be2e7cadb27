/*
 * Decides at start-up whether the latest cloud backup should replace the local database, and
 * passes it to the restore function given at construction. decide returns at the first check that
 * settles the matter, and reaches restoreLatest in two cases: there is no local file, or the
 * backup is later and its checksum differs. A decision not to restore, and even a restore that
 * failed, is a Success whose reason tells what happened. Only an exception makes call return a
 * Failure.
 */
#include "data/backups/restore_on_launch_use_case.h"

#include "logging/log_manager.h"
#include "runtime/tasks.h"

namespace tavrolo::backups {

namespace {

RestoreICloudBackupOnLaunchResult notRestored(const char *reason,
                                              std::optional<ICloudBackupMetadata> metadata)
{
    // The metadata is empty only for the two answers given before a latest backup is known.
    return {false, QString::fromLatin1(reason), std::move(metadata)};
}

void info(const char *message)
{
    logging::getLogger().info(QString::fromLatin1(message));
}

} // namespace

bool isSameBackupIdentity(const ICloudBackupMetadata &manifest, const ICloudBackupMetadata &latest)
{
    // A backup that differs only in its sample store is a different backup: equal dbChecksum and
    // dbSizeBytes with another duckDbChecksum give false.
    return manifest.deviceId == latest.deviceId && manifest.timestamp == latest.timestamp
           && isSameChecksum(manifest.dbChecksum, latest.dbChecksum)
           && manifest.dbSizeBytes == latest.dbSizeBytes && manifest.hasDuckDB == latest.hasDuckDB
           && isSameChecksum(manifest.duckDbChecksum, latest.duckDbChecksum)
           && manifest.duckDbSizeBytes == latest.duckDbSizeBytes;
}

RestoreICloudBackupOnLaunchUseCase::RestoreICloudBackupOnLaunchUseCase(
    std::shared_ptr<ICloudBackupRepository> repository,
    std::shared_ptr<LocalDatabaseMetadataReader> localReader,
    std::shared_ptr<LocalBackupManifestStore> manifestStore,
    RestoreFunction restore)
    : m_repository(std::move(repository))
    , m_localReader(std::move(localReader))
    , m_manifestStore(std::move(manifestStore))
    , m_restore(std::move(restore))
{}

QCoro::Task<RestoreOnLaunchOutcome> RestoreICloudBackupOnLaunchUseCase::call(common::NoParams)
{
    std::optional<RestoreICloudBackupOnLaunchResult> value;
    try {
        value = co_await decide();
    } catch (...) {
        const auto error = runtime::describeError(std::current_exception());
        logging::getLogger().error(QStringLiteral("Error checking for newer backup"),
                                   error.message);
    }
    // value is still empty only when decide threw. The failure returned has its default fields;
    // the cause goes to the log alone.
    if (!value) {
        co_return common::Failure{RestoreICloudBackupFailure{}};
    }
    co_return common::Success{std::move(*value)};
}

QCoro::Task<RestoreICloudBackupOnLaunchResult>
RestoreICloudBackupOnLaunchUseCase::restoreLatest(ICloudBackupMetadata latest,
                                                  QString successReason)
{
    // A false from the restore function becomes "restore-failed", still with the backup's
    // metadata, so the caller can tell which backup was tried.
    const bool restored = co_await m_restore(latest);
    co_return RestoreICloudBackupOnLaunchResult{
        restored, restored ? successReason : QStringLiteral("restore-failed"), latest};
}

QCoro::Task<RestoreICloudBackupOnLaunchResult> RestoreICloudBackupOnLaunchUseCase::decide()
{
    info("Checking for newer iCloud backup...");
    if (!co_await m_repository->isICloudAvailable()) {
        info("iCloud not available, using local database");
        co_return notRestored("icloud-unavailable", std::nullopt);
    }
    const auto localFile = co_await m_localReader->getLocalFileMetadata();
    const auto latestBackup = co_await m_repository->getLatestBackupMetadata();
    if (!latestBackup) {
        info("No iCloud backup found");
        co_return notRestored("no-cloud-backup", std::nullopt);
    }
    const ICloudBackupMetadata latest = *latestBackup;
    // With no local file there is nothing to lose, so neither the manifest nor any time is
    // consulted.
    if (!localFile) {
        info("No local database, restoring from iCloud");
        const QString reason = QStringLiteral("restored-no-local-database");
        auto restored = co_await restoreLatest(latest, reason);
        co_return restored;
    }
    const auto manifest = co_await m_manifestStore->loadLastAppliedBackupMetadata();
    // The manifest tells what was applied, not what the file holds now. The size is a cheap sign
    // that the file has changed since, and both shortcuts below depend on it.
    const bool sameSize = localFile->sizeBytes == latest.dbSizeBytes;
    if (manifest && sameSize && isSameBackupIdentity(*manifest, latest)) {
        info("Local database already matches latest applied iCloud backup (manifest check)");
        co_return notRestored("manifest-match", latest);
    }
    // Needs a manifest: without one, equal size and a later local time are not enough, and the
    // checksum check below decides. With one, a backup of 10:00 and a local file of 10:05 of the
    // same size end here.
    if (manifest && !latest.timestamp.isAfter(localFile->timestamp) && sameSize) {
        info("Local database is up to date (quick check)");
        co_return notRestored("quick-check-up-to-date", latest);
    }
    info("Cloud backup may be newer, computing checksum for verification...");
    const auto local = co_await m_localReader->getLocalDatabaseMetadata();
    // The file was there at the first look but may have gone during the awaits since. This start
    // then restores nothing.
    if (!local) {
        info("Local database disappeared during check");
        co_return notRestored("local-database-disappeared", latest);
    }
    // A local file changed after the backup was made holds work the backup lacks: it is never
    // replaced, whether or not a backup was ever applied here.
    if (isSameChecksum(latest.dbChecksum, local->dbChecksum)
        || !latest.timestamp.isAfter(local->timestamp)) {
        info("Local database is up to date (verified with checksum)");
        co_return notRestored("checksum-up-to-date", latest);
    }
    // Both conditions hold here: the contents differ and the backup is later. A backup of 12:00
    // replaces a differing local database of 09:00, while one changed at 12:30 was kept above.
    logging::getLogger().info(
        QStringLiteral("Cloud backup is newer (cloud=%1, local=%2, cloudDevice=%3, "
                       "localDevice=%4), restoring...")
            .arg(latest.timestamp.toIso8601String(),
                 local->timestamp.toIso8601String(),
                 latest.deviceId,
                 local->deviceId));
    const QString reason = QStringLiteral("restored-newer-cloud-backup");
    auto restored = co_await restoreLatest(latest, reason);
    co_return restored;
}

} // namespace tavrolo::backups
