/*
 * Resolves the settings folder inside a cloud drive, creating it on demand, and supplies the drive
 * that is never available. Availability is asked first and the documents path second; a missing
 * drive, a missing path and a failure all end in an empty text, so callers test isEmpty().
 */
#include "data/storage/cloud_drive.h"

#include "config/tavrolo_config.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QDir>

namespace tavrolo::storage {

QCoro::Task<std::optional<QString>> NullCloudDrive::getICloudDocumentsPath()
{
    co_return std::nullopt;
}

QCoro::Task<bool> NullCloudDrive::isICloudAvailable()
{
    co_return false;
}

QCoro::Task<QString> getTavroloICloudSettingsDirectory(std::shared_ptr<CloudDrive> drive)
{
    try {
        if (!drive || !co_await drive->isICloudAvailable())
            co_return QString();
        const std::optional<QString> documents = co_await drive->getICloudDocumentsPath();
        if (!documents || documents->isEmpty()) {
            co_return QString();
        }
        const QString folder = QDir(*documents).filePath(config::tavroloStorageDirectoryName());
        // mkpath also succeeds when the folder already exists. The throw below is caught in this
        // same function, which logs it and returns the empty text.
        if (!QDir().mkpath(folder)) {
            throw std::runtime_error("cannot create " + folder.toStdString());
        }
        co_return folder;
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Failed to resolve iCloud settings directory"),
                                   runtime::describeError(std::current_exception()).message);
    }
    co_return QString();
}

} // namespace tavrolo::storage
