// The application settings in the running application: a folder of the user's own and the
// update switch read back at start-up, and the restore offer when the cloud drive becomes the
// backup location.
#include "app_driver.h"
#include "common/navigation_context.h"
#include "data/backups/icloud_backup_metadata.h"
#include "data/database/tavrolo_database.h"
#include "data/storage/cloud_drive.h"
#include "e2e_environment.h"
#include "features/onboarding/onboarding_completion_store.h"
#include "features/settings/settings_notifier.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "support/await_task.h"
#include "support/folder_cloud_drive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <optional>

namespace tavrolo::e2e {
namespace {

using settings::BackupLocation;
using settings::SettingsModel;
using settings::SettingsNotifier;
using tavrolo::testing::FolderCloudDrive;

// Written as the recorder reports it, title and message joined by a colon, like the update notice
// awaited in the test.
const QString noBackupsFound =
    QStringLiteral("No Backups Found: No backups are available for restore.");

// Asked for at each use and not kept, so code that runs after a restart gets its services from the
// registry as it is then.
runtime::ServiceRegistry &registry()
{
    return runtime::ServiceRegistry::instance();
}

std::shared_ptr<common::NavigationContext> windowContext()
{
    return registry().find<common::NavigationContext>();
}

// A backup of another computer in the drive's "Backups" folder, as a backup run leaves it.
void putBackupIntoDrive(const QString &drive)
{
    // Only the metadata file is written, with no database beside it. That suffices for the offer,
    // which the test cancels before anything would be restored.
    backups::ICloudBackupMetadata backup;
    backup.timestamp = common::DateTime::fromQDateTime(
        QDateTime(QDate(2026, 11, 30), QTime(21, 15), QTimeZone::utc()));
    // 3 * 1048576 is 3145728 bytes, which the dialog has to show as "3.0 MB"; the device name
    // below is looked for there as well.
    backup.dbSizeBytes = 3 * 1048576;
    backup.deviceId = QStringLiteral("workshop-pc");
    backup.deviceName = QStringLiteral("Workshop PC");
    QDir().mkpath(drive + QStringLiteral("/Backups"));
    QFile file(drive + QStringLiteral("/Backups/backup-2026-11-30.meta.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(backup.toJsonString()));
}

// Changes settings that outlive a restart, so a test calls found() before its first change. That
// call fills the members TearDown restores from; without it TearDown closes overlays and leaves
// the rest as it is.
class SettingsStateJourney : public ::testing::Test
{
protected:
    void SetUp() override { (void)RunningApp::instance(); }

    void TearDown() override
    {
        dismissOverlays();
        if (!m_found)
            return;
        // The journeys after this one meet the settings, folder and switches this one found.
        const auto preferences = registry().find<platform::PreferencesStore>();
        // Preferences and settings are written back first and the restart comes last, because the
        // application reads them at start-up. Restarting earlier would leave it running on the
        // journey's values.
        putBack(*preferences, m_autoUpdate, QStringLiteral("auto_check_updates_enabled"));
        putBack(*preferences, m_onboarding, QStringLiteral("onboarding_completed"));
        (void)tavrolo::testing::awaitTask(
            registry().find<SettingsNotifier>()->saveSettings(*m_found, windowContext()));
        registry().remove<storage::CloudDrive>();
        RunningApp::restart();
    }

    /// The settings, kept to be put back after the journey with the two preferences it
    /// changes.
    SettingsModel found()
    {
        // The two preferences are read raw from the store, where an empty optional means the key
        // was not set. That differs from a stored false and is restored differently.
        const auto preferences = registry().find<platform::PreferencesStore>();
        m_autoUpdate = preferences->value(QStringLiteral("auto_check_updates_enabled"));
        m_onboarding = preferences->value(QStringLiteral("onboarding_completed"));
        m_found = registry().find<SettingsNotifier>()->settings();
        return *m_found;
    }

private:
    // Restores one preference to its exact earlier state. A key that had no value is removed, not
    // written with a default, so the application again sees it as never set.
    static void putBack(platform::PreferencesStore &preferences,
                        const std::optional<QVariant> &value,
                        const QString &key)
    {
        if (value)
            preferences.setValue(key, *value);
        else
            preferences.remove(key);
    }

    std::optional<SettingsModel> m_found;
    std::optional<QVariant> m_autoUpdate;
    std::optional<QVariant> m_onboarding;
};

TEST_F(SettingsStateJourney, AChosenFolderHoldsTheDataAndTheCloudDriveAsBackupOffersARestore)
{
    // Taken before the first change; the settings saved below are built from this copy.
    const SettingsModel before = found();
    const QString chosen = homeFolder() + QStringLiteral("/Chosen for the settings journey");
    {
        // The recorder exists before the toggle, so the notice cannot come too early for it. The
        // block ends before the restart and releases both the recorder and this notifier, which
        // belong to the run that is about to end.
        NoticeRecorder notices;
        const auto notifier = registry().find<SettingsNotifier>();
        notifier->toggleAutoCheckUpdates(false, windowContext());
        EXPECT_TRUE(notices.waitFor(
            QStringLiteral("Auto-update Disabled: Automatic update checking is disabled")));
        (void)tavrolo::testing::awaitTask(
            registry().find<onboarding::OnboardingCompletionStore>()->setCompleted());
        (void)tavrolo::testing::awaitTask(notifier->saveSettings(
            before.copyWith({.storageLocation = settings::StorageLocation::custom,
                             .customDirectoryPath = chosen}),
            windowContext()));
        EXPECT_TRUE(notices.waitFor(QStringLiteral("Settings saved successfully")));
    }

    // The next start reads all three back.
    RunningApp::restart();
    const auto notifier = registry().find<SettingsNotifier>();
    // The data goes into a "tavrolo" folder inside the chosen one, so the expected path ends in
    // "/Chosen for the settings journey/tavrolo" and not in the chosen folder itself.
    const QString dataFolder = QDir(chosen).filePath(QStringLiteral("tavrolo"));
    // An unset directory becomes an empty string here and fails the comparison with a readable
    // message.
    EXPECT_EQ(notifier->appDirectory().value_or(QString()), dataFolder);
    EXPECT_EQ(notifier->settingsDirectory().value_or(QString()), dataFolder);
    EXPECT_EQ(QFileInfo(database::TavroloDatabase::databaseFilePath()).absolutePath(), dataFolder)
        << "the folders are where the database lies";
    EXPECT_TRUE(QFileInfo::exists(database::TavroloDatabase::databaseFilePath()));
    EXPECT_FALSE(notifier->autoCheckUpdatesEnabled());
    const auto completion = registry().tryFind<onboarding::OnboardingCompletionStore>();
    ASSERT_NE(completion, nullptr);
    // completed() returns something callable, and the second pair of parentheses reads its value.
    EXPECT_TRUE(completion->completed()());

    // A cloud drive with a backup of another computer: keeping the data there makes it the
    // backup location, and its backup is offered in the window.
    const QString drive = homeFolder() + QStringLiteral("/Cloud drive of the settings journey");
    putBackupIntoDrive(drive);
    // The folder-backed drive takes the place of the registered one before the settings are
    // switched, so the save below finds the backup just written.
    registry().remove<storage::CloudDrive>();
    registry().put<storage::CloudDrive>(std::make_shared<FolderCloudDrive>(drive));
    // Read after the restart, this is the state with the chosen folder. It serves as the base for
    // the switch to the drive and later as the way back.
    const SettingsModel inChosenFolder = notifier->settings();
    const SettingsModel onTheDrive =
        inChosenFolder.copyWith({.storageLocation = settings::StorageLocation::iCloudDrive});
    // Started without waiting for its end, so that the steps below can find the dialog and answer
    // it while the save is under way.
    runtime::fireAndForget(notifier->saveSettings(onTheDrive, windowContext()));
    QWidget *dialog = waitForWidget(QStringLiteral("restore-backup-dialog"));
    ASSERT_NE(dialog, nullptr) << describeVisible();
    // The title and the introduction are searched in the whole window around the dialog, the
    // backup's details in the dialog itself.
    EXPECT_TRUE(showsText(dialog->window(), QStringLiteral("Restore from Backup")));
    EXPECT_TRUE(showsText(dialog->window(),
                          QStringLiteral("Restore the latest backup from iCloud Drive.")));
    EXPECT_TRUE(showsText(dialog, QStringLiteral("Workshop PC")));
    EXPECT_TRUE(showsText(dialog, QStringLiteral("3.0 MB")));
    shoot(QStringLiteral("settings-restore-backup-dialog"));
    clickWhenShown(QStringLiteral("restore-backup-cancel"));
    EXPECT_TRUE(waitUntil([] { return !visibleWidget(QStringLiteral("restore-backup-dialog")); }));
    // Cancelling turns down the restore, not the switch: the drive stays the backup location. The
    // test never sets that location itself; it follows from the storage location.
    EXPECT_EQ(notifier->settings().backupLocation(), BackupLocation::iCloud);

    // Emptied, the drive has nothing to offer on the next switch.
    QDir(drive + QStringLiteral("/Backups")).removeRecursively();
    (void)tavrolo::testing::awaitTask(notifier->saveSettings(inChosenFolder, windowContext()));
    // Back in the chosen folder there is no backup location, so the next save is once more a
    // change to the drive and triggers a new search for backups.
    EXPECT_EQ(notifier->settings().backupLocation(), BackupLocation::none);
    // A new recorder, built after the switch back, so that the notice awaited belongs to the
    // second switch.
    NoticeRecorder notices;
    (void)tavrolo::testing::awaitTask(notifier->saveSettings(onTheDrive, windowContext()));
    EXPECT_TRUE(notices.waitFor(noBackupsFound)) << notices.notices().join(u'|').toStdString();
    // Checked without waiting, which is enough because the save has finished and its notice has
    // been seen.
    EXPECT_EQ(visibleWidget(QStringLiteral("restore-backup-dialog")), nullptr);
    shoot(QStringLiteral("settings-no-backups-found"));
}

} // namespace
} // namespace tavrolo::e2e
