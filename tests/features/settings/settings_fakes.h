#pragma once

#include "common/navigation_context.h"
#include "data/backups/icloud_backup_metadata.h"
#include "features/settings/backup_restore_helper.h"
#include "support/memory_athlete_settings.h"

#include <QStringList>
#include <qcoro/qcorotimer.h>

#include <chrono>
#include <deque>
#include <optional>
#include <stdexcept>

namespace tavrolo::settings::testing {

using tavrolo::testing::MemoryAthleteSettingsStore;

/// The snackbars shown, as "error|text" or "success|text", and the soft restarts asked for.
class RecordingSnackbars final : public common::NavigationContext
{
public:
    bool isMounted() const override { return true; }

    double logicalWidth() const override { return 1440; }

    QCoro::Task<void> showErrorSnackbar(QString title, QString message) override
    {
        shown << QStringLiteral("error|") + title + message;
        co_return;
    }

    QCoro::Task<void> showSuccessSnackbar(QString title, QString message) override
    {
        shown << QStringLiteral("success|") + title + message;
        co_return;
    }

    QCoro::Task<void> showInfoSnackbar(QString title, QString message) override
    {
        shown << QStringLiteral("info|") + title + message;
        co_return;
    }

    QCoro::Task<void> softRestart(common::AppRestartReturnTo returnTo) override
    {
        restarts.push_back(returnTo);
        co_return;
    }

    QStringList shown;
    std::vector<common::AppRestartReturnTo> restarts;
};

/// A cloud-drive backup of a device, made at the given second; 1000 + 24 bytes.
inline backups::ICloudBackupMetadata backupRecord(const char *device, qint64 secondsSinceEpoch)
{
    backups::ICloudBackupMetadata backup;
    backup.deviceId = QString::fromLatin1(device);
    backup.deviceName = QStringLiteral("Desk ") + backup.deviceId;
    backup.timestamp =
        common::DateTime::fromQDateTime(QDateTime::fromSecsSinceEpoch(secondsSinceEpoch, Qt::UTC));
    backup.dbSizeBytes = 1000;
    backup.duckDbSizeBytes = 24;
    return backup;
}

/// The cloud drive's backups in memory; a restore takes `restoreDelay` and answers
/// `restoreAnswer`, or `refusal` when set, or throws `restoreError` when set.
class FakeBackupSource final : public CloudBackupSource
{
public:
    QCoro::Task<std::vector<backups::ICloudBackupMetadata>> listBackups() override
    {
        std::vector<backups::ICloudBackupMetadata> copy = listed;
        co_return copy;
    }

    QCoro::Task<backups::RestoreICloudBackupOutcome>
    restoreBackup(backups::ICloudBackupMetadata backup) override
    {
        restored.push_back(backup);
        if (restoreDelay.count() > 0)
            co_await QCoro::sleepFor(restoreDelay);
        if (!restoreError.empty())
            throw std::runtime_error(restoreError);
        if (refusal)
            co_return common::Failure{*refusal};
        co_return common::Success{backups::RestoreICloudBackupResult{restoreAnswer}};
    }

    std::vector<backups::ICloudBackupMetadata> listed;
    std::vector<backups::ICloudBackupMetadata> restored;
    bool restoreAnswer = true;
    std::optional<backups::RestoreICloudBackupFailure> refusal;
    std::string restoreError;
    std::chrono::milliseconds restoreDelay{0};
};

} // namespace tavrolo::settings::testing
