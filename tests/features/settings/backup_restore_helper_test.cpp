/*
 * Checks how backups are listed, chosen and restored, how a refused restore is worded, and how the
 * app restarts afterwards. Most helper tests put a FakeBackupSource behind BackupRestoreHelper:
 * its listed member is what the helper can find, and its restored member records what the helper
 * asked it to restore. awaitTask runs each coroutine to its result, so the checks can follow in
 * plain order. The restart tests use a hand-driven clock and a context that records restarts, so
 * no real time passes.
 */
#include "features/settings/backup_restore_helper.h"

#include "common/navigation_context.h"
#include "data/backups/icloud_backup_service.h"
#include "features/settings/restore_restart.h"
#include "platform/preferences_store.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "settings_fakes.h"
#include "support/await_task.h"
#include "support/folder_cloud_drive.h"
#include "support/log_capture.h"
#include "support/scoped_time.h"
#include "support/temp_app_folder.h"

#include <gtest/gtest.h>

namespace tavrolo::settings {
namespace {

using backups::ICloudBackupMetadata;
using tavrolo::testing::awaitTask;

using settings::testing::FakeBackupSource;

ICloudBackupMetadata record(const char *device, qint64 secondsSinceEpoch)
{
    return settings::testing::backupRecord(device, secondsSinceEpoch);
}

TEST(BackupRestoreHelperTest, SizesReadInBytesKilobytesAndMegabytes)
{
    // The unit is chosen from the byte count before rounding. 1048575 bytes is one short of a
    // megabyte, so it stays in kilobytes, and 1023.999 rounds to "1024.0 KB". The next byte gives
    // "1.0 MB".
    const std::pair<std::int64_t, const char *> cases[] = {
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1.0 KB"},
        {1536, "1.5 KB"},
        {1048575, "1024.0 KB"},
        {1048576, "1.0 MB"},
    };
    for (const auto &[bytes, text] : cases) {
        SCOPED_TRACE(bytes);
        UnifiedBackupMetadata backup;
        backup.sizeBytes = bytes;
        EXPECT_EQ(backup.formattedSize(), QString::fromLatin1(text));
    }
}

TEST(BackupRestoreHelperTest, ARecordBecomesOneBackupOfBothFiles)
{
    const auto backup = UnifiedBackupMetadata::fromICloud(record("a", 1741335302));
    // The id is only the time of the backup, so backups made by two devices at the same time share
    // it. The device id is what tells them apart when one is restored.
    EXPECT_EQ(backup.id, record("a", 1741335302).timestamp.toIso8601String());
    EXPECT_EQ(backup.sizeBytes, 1024);
    EXPECT_EQ(backup.formattedSize(), QStringLiteral("1.0 KB"));
    EXPECT_EQ(backup.deviceId, QStringLiteral("a"));
    EXPECT_EQ(backup.location, BackupLocation::iCloud);
}

TEST(BackupRestoreHelperTest, BackupsComeNewestFirstAndOnlyFromTheCloudDrive)
{
    auto source = std::make_shared<FakeBackupSource>();
    // The times are listed out of order, so the helper has to sort: 300 from b, 200 from c, 100
    // from a. A source that was already sorted would hide a missing sort.
    source->listed = {record("a", 100), record("b", 300), record("c", 200)};
    BackupRestoreHelper helper(source);

    const auto backups = awaitTask(helper.getBackups(BackupLocation::iCloud));
    ASSERT_EQ(backups.size(), 3U);
    EXPECT_EQ(backups[0].deviceId, QStringLiteral("b"));
    EXPECT_EQ(backups[2].deviceId, QStringLiteral("a"));
    EXPECT_EQ(awaitTask(helper.getLatestBackup(BackupLocation::iCloud))->deviceId,
              QStringLiteral("b"));
    // The source still lists three records here, so the empty result comes from the location asked
    // for and not from a lack of backups.
    EXPECT_TRUE(awaitTask(helper.getBackups(BackupLocation::none)).empty());
}

TEST(BackupRestoreHelperTest, TheBackupOfTheSameTimeFromTheSameDeviceIsRestored)
{
    struct Case
    {
        const char *name;
        const char *asked;
        const char *restored;
        bool warned;
    };

    // Both rows ask for time 500, which a and b share and c at 400 does not. Device b is found
    // although a is listed first. Device z matches neither, so the first of the two, a, is
    // restored and a warning is logged.
    const Case cases[] = {
        {"matching device", "b", "b", false},
        {"no matching device", "z", "a", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The capture is made before the restore so that the warning is caught, and anew for each
        // row so that the rows are judged separately.
        tavrolo::testing::LogCapture log;
        auto source = std::make_shared<FakeBackupSource>();
        source->listed = {record("a", 500), record("b", 500), record("c", 400)};
        BackupRestoreHelper helper(source);
        auto asked = UnifiedBackupMetadata::fromICloud(record(c.asked, 500));

        EXPECT_TRUE(awaitTask(helper.restoreBackup(asked)));
        ASSERT_EQ(source->restored.size(), 1U);
        EXPECT_EQ(source->restored[0].deviceId, QString::fromLatin1(c.restored));
        // Compared with a bool, this also fails if the warning appears when the device has already
        // settled the choice.
        EXPECT_EQ(log.messages(logging::LogLevel::Warning)
                      .contains(QStringLiteral("Multiple backups found with same timestamp ")
                                + asked.id + QStringLiteral(", using first match")),
                  c.warned);
    }
}

TEST(BackupRestoreHelperTest, ARestoreOfAVanishedBackupFailsNamingIt)
{
    struct Case
    {
        const char *name;
        std::vector<ICloudBackupMetadata> listed;
        std::string error;
    };

    // The helper looks the asked backup up again in what the source lists at that moment, so an
    // entry the user picked earlier may be gone. An empty list and a list without that time give
    // different messages.
    const auto asked = UnifiedBackupMetadata::fromICloud(record("a", 500));
    const Case cases[] = {
        {"none left", {}, "No iCloud backups available"},
        {"other times only",
         {record("a", 400)},
         "Backup not found: timestamp " + asked.id.toStdString()
             + " not found in available backups"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto source = std::make_shared<FakeBackupSource>();
        source->listed = c.listed;
        BackupRestoreHelper helper(source);
        try {
            // The failure comes as an exception out of awaitTask, not as a false result. The catch
            // takes any std::exception, so the test fixes the text and not the type.
            awaitTask(helper.restoreBackup(asked));
            ADD_FAILURE() << "restored a backup that is not there";
        } catch (const std::exception &error) {
            EXPECT_EQ(error.what(), c.error);
        }
        // Nothing may reach the source once the lookup has failed, not even the backup from time
        // 400 that is still there.
        EXPECT_TRUE(source->restored.empty());
    }
}

// Each refusal in words that say what is wrong and what to do, with the backup's local time.
TEST(BackupRestoreHelperTest, EachRefusalSaysWhatIsWrongAndWhatToDo)
{
    using backups::BackupFile;
    using backups::RestoreRefusal;
    // The message shows local time, so the zone is fixed to keep the result independent of the
    // machine. Helsinki is two hours ahead of UTC in December, which turns 06:15 into 08:15.
    tavrolo::testing::ScopedTimeZone zone("Europe/Helsinki");
    const common::DateTime time = common::DateTime::utc(2026, 12, 29, 6, 15);

    // The file picks the noun, "sample database" or "training database", where the message speaks
    // of one. A newer version names no database although a file is given, and an interrupted
    // restore leaves out the time as well, since it concerns an earlier attempt.
    const struct
    {
        RestoreRefusal refusal;
        BackupFile file;
        const char *text;
    } cases[] = {
        {RestoreRefusal::checksumMismatch,
         BackupFile::sampleStore,
         "The backup of 29 Dec 2026 08:15 is damaged: its sample database does not match its "
         "checksum. Choose another backup."},
        {RestoreRefusal::checksumMismatch,
         BackupFile::relational,
         "The backup of 29 Dec 2026 08:15 is damaged: its training database does not match its "
         "checksum. Choose another backup."},
        {RestoreRefusal::missing,
         BackupFile::sampleStore,
         "The backup of 29 Dec 2026 08:15 is incomplete: its sample database is missing. Choose "
         "another backup."},
        {RestoreRefusal::missing,
         BackupFile::relational,
         "The backup of 29 Dec 2026 08:15 is incomplete: its training database is missing. "
         "Choose another backup."},
        {RestoreRefusal::incomplete,
         BackupFile::sampleStore,
         "The backup of 29 Dec 2026 08:15 is incomplete: its sample database was cut short. "
         "Choose another backup."},
        {RestoreRefusal::unreadable,
         BackupFile::relational,
         "The backup of 29 Dec 2026 08:15 is damaged: its training database cannot be read. "
         "Choose another backup."},
        {RestoreRefusal::newerVersion,
         BackupFile::relational,
         "The backup of 29 Dec 2026 08:15 was made by a newer version of Tavrolo. Update Tavrolo "
         "to restore it, or choose another backup."},
        {RestoreRefusal::damagedDescription,
         BackupFile::none,
         "The backup of 29 Dec 2026 08:15 is damaged: its description names no checksum to check "
         "it against. Choose another backup."},
        {RestoreRefusal::noCloudDrive,
         BackupFile::none,
         "The backup of 29 Dec 2026 08:15 cannot be reached: the cloud drive is not available. "
         "Connect it and try again."},
        {RestoreRefusal::interrupted,
         BackupFile::none,
         "An earlier restore was cut short and is not settled yet. Restart Tavrolo, then try "
         "again."},
        {RestoreRefusal::copyFailed,
         BackupFile::sampleStore,
         "The backup of 29 Dec 2026 08:15 could not be copied to this device. Make room on its "
         "disk and try again."},
        {RestoreRefusal::failed,
         BackupFile::none,
         "The backup of 29 Dec 2026 08:15 could not be restored; your data is as it was. Try "
         "again, or choose another backup."},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // The third member is detail meant for the log. Because the whole text is compared, the
        // check fails if that detail leaks into what the user reads.
        EXPECT_EQ(
            restoreRefusalMessage({c.refusal, c.file, QStringLiteral("in the log only")}, time),
            QString::fromUtf8(c.text));
    }
}

TEST(BackupRestoreHelperTest, WithoutACloudDriveThereAreNoBackups)
{
    // Locals are destroyed in reverse order, so the folder and the registry, declared first, are
    // still there when the helper and the service handle go.
    tavrolo::testing::TempAppFolder appFolder;
    runtime::ServiceRegistry registry;
    // This test uses the real service with a drive that has no folder. The missing drive has to
    // show as an empty list and an empty optional, not as an exception, so a caller can list
    // backups without first checking for a drive.
    auto service = std::make_shared<backups::ICloudBackupService>(
        std::make_shared<tavrolo::testing::FolderCloudDrive>(std::nullopt),
        std::make_shared<platform::InMemoryPreferencesStore>(),
        registry);
    BackupRestoreHelper helper(cloudBackupSource(service));
    EXPECT_TRUE(awaitTask(helper.getBackups(BackupLocation::iCloud)).empty());
    EXPECT_FALSE(awaitTask(helper.getLatestBackup(BackupLocation::iCloud)).has_value());
}

// Stands in for the app's navigation and keeps a record of restarts only. The snackbar calls
// finish at once and leave no trace, so a test using this class cannot tell whether a message was
// shown.
class RestartCounter final : public common::NavigationContext
{
public:
    [[nodiscard]] bool isMounted() const override { return true; }

    [[nodiscard]] double logicalWidth() const override { return 1200; }

    QCoro::Task<void> showErrorSnackbar(QString, QString) override { co_return; }

    QCoro::Task<void> showSuccessSnackbar(QString, QString) override { co_return; }

    QCoro::Task<void> showInfoSnackbar(QString, QString) override { co_return; }

    // QCoro tasks start running when they are called, so the entry is recorded before the caller
    // gets the task back, and no event loop is needed.
    QCoro::Task<void> softRestart(common::AppRestartReturnTo returnTo) override
    {
        returns.push_back(returnTo);
        co_return;
    }

    // One entry for each restart, in order. Comparing the whole vector checks the number of
    // restarts and their destination together.
    std::vector<common::AppRestartReturnTo> returns;
};

TEST(RestoreRestartTest, ContinueOrTheTimerRestartsOnceToTheBackupSettings)
{
    struct Case
    {
        const char *name;
        int continueAfterMs; // -1: never pressed
    };

    // The rows press Continue without any delay, press it shortly before the timer is due, or
    // leave it alone before the long wait below.
    const Case cases[] = {{"continue at once", 0}, {"continue late", 2900}, {"timer", -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto context = std::make_shared<RestartCounter>();
        auto clock = std::make_shared<runtime::ManualClock>();
        const auto restart = RestoreRestart::start(context, clock);
        if (c.continueAfterMs >= 0) {
            clock->advance(runtime::Milliseconds(c.continueAfterMs));
            // Still empty after 2900 ms, which shows that the timer has not yet fired and that the
            // restart which follows comes from the button.
            EXPECT_TRUE(context->returns.empty());
            restart->run();
        }
        // Ten seconds takes the clock past the delay in each row, and run() is then called once
        // more. Whichever trigger came first, the later ones must do nothing, or the vector below
        // would hold a second entry.
        clock->advance(runtime::Milliseconds(10000));
        restart->run();
        EXPECT_EQ(
            context->returns,
            std::vector<common::AppRestartReturnTo>{common::AppRestartReturnTo::SettingsBackup});
        // No timer may be left waiting after the restart, whether it fired or was cancelled.
        EXPECT_EQ(clock->pendingTimers(), 0);
    }
}

TEST(RestoreRestartTest, WithoutANavigationContextNothingRestartsAndAWarningSaysWhy)
{
    tavrolo::testing::LogCapture log;
    auto clock = std::make_shared<runtime::ManualClock>();
    const auto restart = RestoreRestart::start(nullptr, clock);
    // Advancing by exactly the delay is enough to fire the timer. With no context there is nothing
    // to restart, yet hasRun() turns true: it says that the attempt was made, not that the app
    // restarted.
    clock->advance(runtime::Milliseconds(RestoreRestart::delayMilliseconds));
    EXPECT_TRUE(restart->hasRun());
    // Exactly one warning is expected from start and timer together, so the missing context must
    // not be reported at both steps.
    EXPECT_EQ(log.messages(logging::LogLevel::Warning).size(), 1);
}

} // namespace
} // namespace tavrolo::settings
