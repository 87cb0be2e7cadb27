/*
 * Finds backups in the cloud drive, describes the local database in the same terms and starts
 * restores. Listing and file resolution both run the folder migration first, then look in
 * "Backups" and, while the migrated preference is unset, in "Tavrolo/Backups" too. The restore
 * entries build use cases that call back into this service through small adapters: a launch
 * restore goes from its use case to restoreThrough, then to restoreBackup and the second use case.
 * The cached availability answer and the migration flag carry over between calls. Lookups tend to
 * log an error and return nothing, while resolveBackupFiles and calculateChecksum throw.
 */
#include "data/backups/icloud_backup_service.h"

#include "config/app_directory.h"
#include "data/backups/backup_files.h"
#include "data/backups/local_database_file_restore_operator.h"
#include "data/backups/registry_database_connection_coordinator.h"
#include "data/backups/restore_candidates.h"
#include "data/backups/restore_icloud_backup_use_case.h"
#include "data/backups/restore_journal.h"
#include "data/database/tavrolo_database.h"
#include "data/storage/cloud_drive.h"
#include "logging/log_manager.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace tavrolo::backups {

namespace {

// 1,048,576 bytes. A file of exactly this size is still read; one byte more is refused.
constexpr qint64 maxMetadataBytes = 1024 * 1024;
const QString backupsFolder = QStringLiteral("Backups");
// Consulted only while the migrated preference is unset.
const QString oldBackupsFolder = QStringLiteral("Tavrolo/Backups");
const QString metadataSuffix = QStringLiteral(".meta.json");

// Each failure here, whether size, opening or parsing, is an exception that readMetadataFolder
// catches per file, so one bad file costs one entry and not the whole listing.
ICloudBackupMetadata readMetadataFile(const QString &path)
{
    QFile file(path);
    // The size is checked before opening, so an oversized file is refused without loading it. The
    // read below has the same bound in case the file grows in between.
    if (file.size() > maxMetadataBytes) {
        throw BackupMetadataFormatError("Metadata file is too large");
    }
    if (!file.open(QIODevice::ReadOnly)) {
        // An unreadable file is reported with the same type as a malformed one, with the system's
        // reason as its text.
        throw BackupMetadataFormatError(file.errorString().toStdString());
    }
    return ICloudBackupMetadata::fromJsonString(file.read(maxMetadataBytes).toStdString());
}

/// The backup file in a folder, refused when a link takes it outside that folder.
std::optional<QString> existingFileIn(const QString &folder, const QString &name)
{
    // The test for a regular file follows links, so a link to a file elsewhere passes it; the
    // folder check is what rejects that. Callers see a refused file and an absent one alike, as no
    // value.
    const QString path = QDir(folder).filePath(name);
    if (!QFileInfo(path).isFile() || !isInsideFolder(path, folder)) {
        return std::nullopt;
    }
    return path;
}

// Lets the restore use cases reach cloud lookups through their own interface. It holds a plain
// reference, so the service must outlive every use case built on it; both restore entries await
// their use case inside a service method.
class ServiceRepository final : public ICloudBackupRepository
{
public:
    explicit ServiceRepository(ICloudBackupService &service)
        : m_service(service)
    {}

    QCoro::Task<bool> isICloudAvailable() override { return m_service.isICloudAvailable(); }

    QCoro::Task<std::optional<ICloudBackupMetadata>> getLatestBackupMetadata() override
    {
        return m_service.getLatestBackupMetadata();
    }

    QCoro::Task<ResolvedICloudBackupFiles>
    resolveBackupFiles(ICloudBackupMetadata metadata) override
    {
        return m_service.resolveBackupFiles(std::move(metadata));
    }

private:
    ICloudBackupService &m_service;
};

// Gives the launch use case its view of the local database, under the same lifetime rule as
// ServiceRepository.
class ServiceLocalReader final : public LocalDatabaseMetadataReader
{
public:
    explicit ServiceLocalReader(ICloudBackupService &service)
        : m_service(service)
    {}

    QCoro::Task<std::optional<LocalFileMetadata>> getLocalFileMetadata() override
    {
        return m_service.getLocalFileMetadata();
    }

    QCoro::Task<std::optional<ICloudBackupMetadata>> getLocalDatabaseMetadata() override
    {
        return m_service.getLocalDatabaseMetadata();
    }

private:
    ICloudBackupService &m_service;
};

// Both use cases get one of these, so the manifest a restore saves is the one the next launch
// check loads.
class ServiceManifestStore final : public LocalBackupManifestStore
{
public:
    explicit ServiceManifestStore(ICloudBackupService &service)
        : m_service(service)
    {}

    QCoro::Task<std::optional<ICloudBackupMetadata>> loadLastAppliedBackupMetadata() override
    {
        return m_service.loadLastAppliedBackupMetadata();
    }

    QCoro::Task<void> saveLastAppliedBackupMetadata(ICloudBackupMetadata metadata) override
    {
        return m_service.saveLastAppliedBackupMetadata(std::move(metadata));
    }

private:
    ICloudBackupService &m_service;
};

// Reduces a restore outcome to one yes or no for the launch use case: a refused restore and a
// successful outcome without a replaced relational file both give false. It leaves
// reinitializeAfterRestore at its default of true. As a free coroutine it keeps the pointer and
// metadata in its own frame.
QCoro::Task<bool> restoreThrough(ICloudBackupService *service, ICloudBackupMetadata metadata)
{
    const auto outcome = co_await service->restoreBackup(std::move(metadata));
    co_return outcome.isSuccess() && outcome.value().sqliteRestored;
}

} // namespace

ICloudBackupService::ICloudBackupService(std::shared_ptr<storage::CloudDrive> drive,
                                         std::shared_ptr<platform::PreferencesStore> preferences,
                                         runtime::ServiceRegistry &registry)
    : m_drive(std::move(drive))
    , m_preferences(std::move(preferences))
    , m_registry(registry)
{}

QString ICloudBackupService::localDatabaseFile() const
{
    return QDir(config::tavroloAppDirectory())
        .filePath(database::TavroloDatabase::databaseFileName());
}

bool ICloudBackupService::isMigrated() const
{
    // A preference that was not set counts as not migrated, which keeps the old folder in use.
    return m_preferences->getBool(QString::fromLatin1(migratedKey)).value_or(false);
}

QCoro::Task<bool> ICloudBackupService::isICloudAvailable()
{
    // Tests whether an answer is stored, not what it is: a cached false is returned too, so a
    // drive found unavailable stays so for this object's lifetime. A check that throws stores
    // nothing, and the next call asks again.
    if (m_available) {
        co_return *m_available;
    }
    try {
        m_available = co_await m_drive->isICloudAvailable();
        co_return *m_available;
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Error checking iCloud availability"),
                                   runtime::errorMessage());
        co_return false;
    }
}

void ICloudBackupService::readMetadataFolder(const QString &folder,
                                             std::vector<ICloudBackupMetadata> &backups)
{
    const QDir directory(folder);
    if (!directory.exists()) {
        return;
    }
    // Hidden files are included, so a metadata file whose name starts with a dot is found as well.
    // Sorting by name gives equal timestamps a fixed order, which the stable sort in listBackups
    // keeps.
    for (const QFileInfo &entry : directory.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (!entry.fileName().endsWith(metadataSuffix)) {
            continue;
        }
        try {
            backups.push_back(readMetadataFile(entry.filePath()));
        } catch (const std::exception &error) {
            logging::getLogger().warning(QStringLiteral("Failed to parse metadata file: ")
                                             + entry.filePath(),
                                         QString::fromUtf8(error.what()));
        }
    }
}

QCoro::Task<std::vector<ICloudBackupMetadata>> ICloudBackupService::listBackups()
{
    std::vector<ICloudBackupMetadata> backups;
    try {
        if (!co_await isICloudAvailable()) {
            logging::getLogger().info(QStringLiteral("Failed to get iCloud path"));
            co_return backups;
        }
        // Must come before the folders are read, or files could be moved between the two readings.
        // isMigrated is asked afterwards so that it reflects this attempt.
        co_await ensureMigrationComplete();
        const auto documents = co_await m_drive->getICloudDocumentsPath();
        if (!documents) {
            logging::getLogger().info(QStringLiteral("Failed to get iCloud path"));
            co_return backups;
        }
        readMetadataFolder(QDir(*documents).filePath(backupsFolder), backups);
        // Still unset when the migration failed or found no documents path; backups left in the
        // old folder then stay visible.
        if (!isMigrated()) {
            readMetadataFolder(QDir(*documents).filePath(oldBackupsFolder), backups);
        }
        // Newest first, as getLatestBackupMetadata takes the front element. On equal timestamps
        // the entry from "Backups" stays ahead of one from the old folder, since it was read
        // first.
        std::stable_sort(backups.begin(), backups.end(), [](const auto &a, const auto &b) {
            return a.timestamp.isAfter(b.timestamp);
        });
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Error listing backups"),
                                   runtime::errorMessage());
        // A failure midway yields an empty list, not a partial one whose first element might not
        // be the newest backup.
        backups.clear();
    }
    co_return backups;
}

QCoro::Task<std::optional<ICloudBackupMetadata>> ICloudBackupService::getLatestBackupMetadata()
{
    const auto backups = co_await listBackups();
    if (backups.empty()) {
        co_return std::nullopt;
    }
    co_return backups.front();
}

// Reads just the file's size and modification time, without the checksum pass that
// getLocalDatabaseMetadata needs. A missing file gives no value.
QCoro::Task<std::optional<LocalFileMetadata>> ICloudBackupService::getLocalFileMetadata()
{
    const QFileInfo info(localDatabaseFile());
    if (!info.exists()) {
        co_return std::nullopt;
    }
    co_return LocalFileMetadata{common::DateTime::fromQDateTime(info.lastModified()).toLocal(),
                                info.size()};
}

QCoro::Task<std::optional<ICloudBackupMetadata>> ICloudBackupService::getLocalDatabaseMetadata()
{
    const QString path = localDatabaseFile();
    if (!QFileInfo::exists(path)) {
        logging::getLogger().info(QStringLiteral("Local database file not found"));
        co_return std::nullopt;
    }
    try {
        ICloudBackupMetadata metadata;
        // Hashing reads the file and may suspend, so the file can vanish meanwhile. Its details
        // are therefore taken afresh afterwards, and a vanished file becomes a logged error with
        // no value returned.
        metadata.dbChecksum = co_await calculateChecksum(path);
        const QFileInfo info(path);
        if (!info.exists()) {
            throw FileSystemFailure(QStringLiteral("File disappeared: ") + path);
        }
        metadata.dbSizeBytes = info.size();
        metadata.deviceId = co_await getDeviceId();
        metadata.deviceName = co_await getDeviceName();
        // The file's modification time stands in for a backup time, in local time as in
        // getLocalFileMetadata. hasDuckDB stays false, so the result describes the relational file
        // alone.
        metadata.timestamp = common::DateTime::fromQDateTime(info.lastModified()).toLocal();
        metadata.schemaVersion = database::TavroloDatabase::schemaVersion;
        co_return metadata;
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Error getting local database metadata"),
                                   runtime::errorMessage());
        co_return std::nullopt;
    }
}

QCoro::Task<QString> ICloudBackupService::getDeviceId()
{
    // A constant, so the device id in local metadata does not tell one device from another.
    co_return QStringLiteral("unknown");
}

QCoro::Task<std::optional<QString>> ICloudBackupService::getDeviceName()
{
    co_return std::nullopt;
}

QCoro::Task<QString> ICloudBackupService::calculateChecksum(QString path)
{
    try {
        co_return co_await calculateFileChecksum(path);
    } catch (...) {
        // Logged here and thrown on, so callers can decide: getLocalDatabaseMetadata logs again
        // with its own message and returns no value.
        logging::getLogger().error(QStringLiteral("Error calculating checksum"),
                                   runtime::errorMessage());
        throw;
    }
}

// Turns a timestamp into file paths. For 2025-03-07 08:15:02 it looks for
// tavrolo_backup_2025-03-07_081502.sqlite and, when hasDuckDB is set, the same name ending in
// .duckdb. The relational file is required and its absence throws; a missing DuckDB file just
// leaves duckDbFile empty with a warning.
QCoro::Task<ResolvedICloudBackupFiles>
ICloudBackupService::resolveBackupFiles(ICloudBackupMetadata metadata)
{
    const auto documents = co_await m_drive->getICloudDocumentsPath();
    if (!documents) {
        throw RestoreError(QStringLiteral("Failed to get iCloud path"),
                           RestoreRefusal::noCloudDrive);
    }
    co_await ensureMigrationComplete();
    const QString sqliteName = backupSqliteFileName(metadata.timestamp);
    const QString duckDbName = duckDbBackupFileName(sqliteName);
    // Read once after the migration attempt, so both files are looked up under the same rule:
    // current folder alone when true, old folder as fallback when false.
    const bool migrated = isMigrated();
    const QString current = QDir(*documents).filePath(backupsFolder);
    const QString old = QDir(*documents).filePath(oldBackupsFolder);

    ResolvedICloudBackupFiles files;
    if (const auto found = existingFileIn(current, sqliteName)) {
        files.sqliteFile = *found;
    } else if (migrated) {
        throw RestoreError(QStringLiteral("Backup file not found at ")
                               + QDir(current).filePath(sqliteName),
                           RestoreRefusal::missing,
                           BackupFile::relational);
    } else if (const auto oldFound = existingFileIn(old, sqliteName)) {
        logging::getLogger().info(QStringLiteral("Restoring from old backup location: ")
                                  + *oldFound);
        files.sqliteFile = *oldFound;
    } else {
        throw RestoreError(QStringLiteral("Backup file not found at ")
                               + QDir(current).filePath(sqliteName) + QStringLiteral(" or ")
                               + QDir(old).filePath(sqliteName),
                           RestoreRefusal::missing,
                           BackupFile::relational);
    }
    if (!metadata.hasDuckDB) {
        co_return files;
    }
    auto &log = logging::getLogger();
    // Looked up apart from the relational file, so an interrupted migration that left the pair
    // split across both folders still resolves.
    if (const auto found = existingFileIn(current, duckDbName)) {
        files.duckDbFile = *found;
    } else if (migrated) {
        log.warning(QStringLiteral("DuckDB backup file not found at ")
                    + QDir(current).filePath(duckDbName) + QStringLiteral(", skipping"));
    } else if (const auto oldFound = existingFileIn(old, duckDbName)) {
        log.info(QStringLiteral("Found DuckDB backup in old location"));
        files.duckDbFile = *oldFound;
    } else {
        log.warning(QStringLiteral("DuckDB backup file not found at ")
                    + QDir(current).filePath(duckDbName) + QStringLiteral(" or ")
                    + QDir(old).filePath(duckDbName) + QStringLiteral(", skipping"));
    }
    co_return files;
}

// Two flags guard this. The preference lasts across runs, while m_migrationDone spares later calls
// in this object the preference and drive lookups. Errors are logged and not thrown, so callers
// must ask isMigrated to learn whether the old folder still counts.
QCoro::Task<void> ICloudBackupService::ensureMigrationComplete()
{
    if (m_migrationDone) {
        co_return;
    }
    try {
        if (isMigrated()) {
            m_migrationDone = true;
            co_return;
        }
        const auto documents = co_await m_drive->getICloudDocumentsPath();
        if (!documents) {
            // Set in memory without the preference: this object stops trying, but a later run
            // checks again.
            m_migrationDone = true;
            co_return;
        }
        const QDir old(QDir(*documents).filePath(oldBackupsFolder));
        const QString target = QDir(*documents).filePath(backupsFolder);
        auto &log = logging::getLogger();
        if (!old.exists()) {
            // No old folder means nothing to move, and recording that spares later runs the check.
            m_preferences->setValue(QString::fromLatin1(migratedKey), true);
            m_migrationDone = true;
            co_return;
        }
        log.info(QStringLiteral("Starting backup directory migration from Tavrolo/Backups to "
                                "Backups..."));
        if (!QDir().mkpath(target)) {
            throw FileSystemFailure(QStringLiteral("Cannot create ") + target);
        }
        int moved = 0;
        // The listing is taken once before the loop, so moving files does not disturb it.
        // Subfolders are not included.
        for (const QFileInfo &entry : old.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
            const QString destination = QDir(target).filePath(entry.fileName());
            try {
                renameReplacing(entry.filePath(), destination);
                log.debug(QStringLiteral("Migrated: ") + entry.fileName());
                ++moved;
                continue;
            } catch (const RestoreError &error) {
                log.warning(QStringLiteral("Failed to move file, trying copy+delete: ")
                                + entry.filePath(),
                            QString::fromUtf8(error.what()));
            }
            // The order matters: an existing destination is not overwritten, and the source is
            // removed only after its copy succeeded. If the removal fails, both copies remain and
            // the file is not counted as moved.
            if (QFile::exists(destination) || !QFile::copy(entry.filePath(), destination)
                || !QFile::remove(entry.filePath())) {
                log.error(QStringLiteral("Failed to migrate file: ") + entry.filePath());
                continue;
            }
            ++moved;
        }
        // rmdir removes a folder only when it is empty, so any file that could not be moved is
        // kept along with its folder.
        if (!QDir().rmdir(old.absolutePath())) {
            log.warning(QStringLiteral("Failed to delete old backup directory, may not be empty"));
        }
        m_preferences->setValue(QString::fromLatin1(migratedKey), true);
        m_migrationDone = true;
        log.info(QStringLiteral("Backup directory migration completed: %1 files moved").arg(moved));
    } catch (...) {
        logging::getLogger().warning(
            QStringLiteral("Backup migration encountered an error, will retry on next run"),
            runtime::errorMessage());
        // With the preference still unset, the next call tries again, even within this run.
        m_migrationDone = false;
    }
}

QCoro::Task<std::optional<ICloudBackupMetadata>>
ICloudBackupService::loadLastAppliedBackupMetadata()
{
    try {
        const auto text = m_preferences->getString(QString::fromLatin1(manifestKey));
        // No manifest, an empty one and one that fails to parse all look the same to the caller:
        // no backup applied here yet. The last also logs a warning.
        if (!text || text->isEmpty()) {
            co_return std::nullopt;
        }
        co_return ICloudBackupMetadata::fromJsonString(text->toStdString());
    } catch (...) {
        logging::getLogger().warning(
            QStringLiteral("Failed to load last applied iCloud backup metadata"),
            runtime::errorMessage());
        co_return std::nullopt;
    }
}

QCoro::Task<void> ICloudBackupService::saveLastAppliedBackupMetadata(ICloudBackupMetadata metadata)
{
    try {
        m_preferences->setValue(QString::fromLatin1(manifestKey),
                                QString::fromStdString(metadata.toJsonString()));
    } catch (...) {
        // A manifest that cannot be stored does not fail the caller; the previously stored one, if
        // any, is what later loads go by.
        logging::getLogger().warning(
            QStringLiteral("Failed to save last applied iCloud backup metadata"),
            runtime::errorMessage());
    }
    // With no co_await in the body, this statement is what makes the function a coroutine.
    co_return;
}

QCoro::Task<RestoreICloudBackupOutcome>
ICloudBackupService::restoreBackup(ICloudBackupMetadata metadata, bool reinitializeAfterRestore)
{
    // The use case lives in this coroutine's frame, so it and its adapters last until the awaited
    // call is done.
    RestoreICloudBackupUseCase useCase(
        std::make_shared<ServiceRepository>(*this),
        std::make_shared<ServiceManifestStore>(*this),
        std::make_shared<LocalDatabaseFileRestoreOperator>(),
        std::make_shared<RegistryDatabaseConnectionCoordinator>(m_registry));
    // Named first: g++ 12 destroys some temporaries of a co_await operand twice.
    RestoreICloudBackupParams params{std::move(metadata), reinitializeAfterRestore};
    co_return co_await useCase.call(std::move(params));
}

QCoro::Task<std::optional<RestoreICloudBackupOnLaunchResult>>
ICloudBackupService::restoreFromiCloudIfNewerWithResult()
{
    // A restore that a crash cut short is settled before anything else looks at the files.
    (void)recoverInterruptedRestore(config::tavroloAppDirectory());
    RestoreICloudBackupOnLaunchUseCase useCase(std::make_shared<ServiceRepository>(*this),
                                               std::make_shared<ServiceLocalReader>(*this),
                                               std::make_shared<ServiceManifestStore>(*this),
                                               [this](ICloudBackupMetadata metadata) {
                                                   // The lambda is an ordinary function that hands back
                                                   // restoreThrough's task, so the running coroutine
                                                   // does not depend on the lambda's captures.
                                                   return restoreThrough(this, std::move(metadata));
                                               });
    const auto outcome = co_await useCase.call({});
    co_return outcome.when(
        [](const RestoreICloudBackupOnLaunchResult &value)
            -> std::optional<RestoreICloudBackupOnLaunchResult> { return value; },
        [](const RestoreICloudBackupFailure &) -> std::optional<RestoreICloudBackupOnLaunchResult> {
            // A failed check gives no value, unlike a completed check that restored nothing, which
            // gives a result with its restored field unset.
            return std::nullopt;
        });
}

QCoro::Task<bool> ICloudBackupService::restoreFromiCloudIfNewer()
{
    const auto result = co_await restoreFromiCloudIfNewerWithResult();
    // Folds a failed check and a check without a restore into false.
    co_return result && result->restored;
}

} // namespace tavrolo::backups
