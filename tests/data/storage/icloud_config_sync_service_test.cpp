/*
 * Drives ICloudConfigSyncService with a manual clock, temporary folders for both sides and a merge
 * service that records its calls instead of merging. The service asks the fixture's resolvers for
 * the storage location and the two folders, then hands the folders to the merge service, whose
 * calls the tests inspect. Delayed uploads move only when a test advances the clock, and
 * settleEvents must follow so that the resumed work runs before anything is checked.
 */
#include "data/storage/icloud_config_sync_service.h"

#include "common/result.h"
#include "data/storage/cloud_drive.h"
#include "data/storage/icloud_config_tombstones.h"
#include "qt_printers.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/fixed_storage_location.h"
#include "support/folder_cloud_drive.h"
#include "support/log_capture.h"

#include <QDir>
#include <QFileInfo>
#include <QFuture>
#include <QPromise>
#include <QTemporaryDir>
#include <qcoro/qcorofuture.h>

#include <gtest/gtest.h>

namespace tavrolo::storage {
namespace {

using runtime::Milliseconds;
using tavrolo::testing::awaitTask;
using tavrolo::testing::FixedStorageLocation;
using tavrolo::testing::FolderCloudDrive;
using tavrolo::testing::settleEvents;

/// Records m_merges; a merge can be held open until release() or made to fail.
class RecordingMergeService final : public ConfigMergeService
{
public:
    // One recorded call: intoLocal is true for a pull and false for a push, and the folders are
    // kept as they were passed in.
    struct Merge
    {
        bool intoLocal;
        QString cloud;
        QString local;
    };

    std::vector<Merge> calls;
    // Holds one merge only: the merge that meets the flag clears it, so later merges run through.
    bool holdNext = false;
    // Used up by the merge that fails with it, so the following merge succeeds again.
    std::optional<QString> failNext;
    int conflicts = 2;

    // Does nothing when no merge is held. The waiting merge goes on through the event loop, so the
    // caller must let events run afterwards.
    void release()
    {
        if (m_held) {
            m_held->finish();
            m_held.reset();
        }
    }

    QCoro::Task<common::Result<ConfigMergeResult, QString>>
    mergeICloudIntoLocal(QString cloud, QString local) override
    {
        return merge(true, std::move(cloud), std::move(local));
    }

    QCoro::Task<common::Result<ConfigMergeResult, QString>>
    mergeLocalIntoICloud(QString cloud, QString local) override
    {
        return merge(false, std::move(cloud), std::move(local));
    }

private:
    QCoro::Task<common::Result<ConfigMergeResult, QString>>
    merge(bool intoLocal, QString cloud, QString local)
    {
        // Recorded before any waiting, so a test can see that a held merge has begun.
        calls.push_back({intoLocal, cloud, local});
        if (holdNext) {
            holdNext = false;
            m_held = std::make_shared<QPromise<void>>();
            m_held->start();
            // The local future keeps the shared state alive after release() has dropped the
            // promise.
            const QFuture<void> gate = m_held->future();
            co_await gate;
        }
        // Checked after the gate, so a held merge can still be made to fail before it is released.
        if (failNext) {
            // Copied first, because reset() destroys the stored text.
            const QString error = *failNext;
            failNext.reset();
            co_return common::Failure{error};
        }
        co_return ConfigMergeResult{conflicts};
    }

    std::shared_ptr<QPromise<void>> m_held;
};

class ICloudConfigSyncServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The shared clock and the one given to the service are the same object, so one advance
        // moves both.
        runtime::Clock::setShared(m_clock);
        ICloudConfigSyncDependencies dependencies;
        dependencies.mergeService = m_merges;
        dependencies.settingsDirectoryResolver = [this] { return resolveLocal(m_local.path()); };
        // The drive is asked at each sync: a test connects it after the service is made.
        dependencies.iCloudSettingsDirectoryResolver = [this] {
            return getTavroloICloudSettingsDirectory(m_cloudDrive);
        };
        // Captures the pointer, not the location, so a change a test makes to the shared object is
        // seen at the next call.
        dependencies.storageLocationResolver = [location = m_location] {
            return std::optional(location->storageLocation());
        };
        dependencies.clock = m_clock;
        m_service = ICloudConfigSyncService::create(std::move(dependencies));
    }

    // Clears the shared clock so that the next test does not start with this one's time and
    // timers.
    void TearDown() override { runtime::Clock::setShared({}); }

    // Takes the path by value, so the coroutine owns its copy however long it runs.
    static QCoro::Task<QString> resolveLocal(QString folder) { co_return folder; }

    // Works after SetUp too, since the resolver reads m_cloudDrive anew on each call.
    void useCloudDrive() { m_cloudDrive = std::make_shared<FolderCloudDrive>(m_drive.path()); }

    [[nodiscard]] QString cloudSettings() const
    {
        return QDir(m_drive.path()).filePath(u"tavrolo"_qs);
    }

    [[nodiscard]] QString localMarks() const
    {
        return QDir(m_local.path()).filePath(QString::fromUtf16(ICloudConfigTombstones::fileName));
    }

    QTemporaryDir m_local;
    QTemporaryDir m_drive;
    std::shared_ptr<runtime::ManualClock> m_clock = std::make_shared<runtime::ManualClock>();
    std::shared_ptr<FixedStorageLocation> m_location = std::make_shared<FixedStorageLocation>();
    // No drive is connected until a test calls useCloudDrive().
    std::shared_ptr<CloudDrive> m_cloudDrive = std::make_shared<NullCloudDrive>();
    std::shared_ptr<RecordingMergeService> m_merges = std::make_shared<RecordingMergeService>();
    std::shared_ptr<ICloudConfigSyncService> m_service;
    tavrolo::testing::LogCapture m_logs;
};

TEST_F(ICloudConfigSyncServiceTest, OtherStorageLocationsDoNothingAndLogNothing)
{
    // With a drive present, the storage location is the one thing left that can stop the sync.
    useCloudDrive();
    for (const auto where : {StorageLocation::DefaultLocation, StorageLocation::Custom}) {
        SCOPED_TRACE(static_cast<int>(where));
        m_location->current = where;
        awaitTask(m_service->markDeleted(u"dashboards"_qs, u"d1"_qs));
        EXPECT_EQ(awaitTask(m_service->pushToICloud()), std::nullopt);
        EXPECT_EQ(awaitTask(m_service->pullFromICloud()), std::nullopt);
        EXPECT_FALSE(QFileInfo::exists(localMarks()));
        // No upload may be left waiting either, or it would run after a later switch to iCloud.
        EXPECT_EQ(m_clock->pendingTimers(), 0);
        EXPECT_TRUE(m_merges->calls.empty());
        EXPECT_EQ(m_logs.messages(), QStringList());
    }
}

TEST_F(ICloudConfigSyncServiceTest, WithoutACloudDriveOnlyTheLocalMarkIsWritten)
{
    m_location->current = StorageLocation::ICloudDrive;
    EXPECT_EQ(awaitTask(m_service->pullFromICloud()), std::nullopt);
    EXPECT_EQ(m_logs.messages(logging::LogLevel::Debug),
              QStringList{u"ICloudConfigSyncService: Skipping startup pull (no dirs resolved)"_qs});

    awaitTask(m_service->markDeleted(u"dashboards"_qs, u"d1"_qs));
    EXPECT_TRUE(QFileInfo::exists(localMarks()));
    // The upload is queued even without a drive; when it comes due after 3000 ms it finds no cloud
    // folder and no merge starts.
    EXPECT_EQ(m_clock->pendingTimers(), 1);
    m_clock->advance(Milliseconds(3000));
    settleEvents();
    EXPECT_TRUE(m_merges->calls.empty());
}

TEST_F(ICloudConfigSyncServiceTest, DeletionWithACloudDriveWritesTheMarkAndUploadsLater)
{
    useCloudDrive();
    m_location->current = StorageLocation::ICloudDrive;
    awaitTask(m_service->markDeleted(u"dashboards"_qs, u"d1"_qs));
    // The mark is on disk as soon as the task ends, before the upload has run.
    EXPECT_TRUE(
        ICloudConfigTombstones::load(m_local.path()).at(u"dashboards"_qs).contains(u"d1"_qs));

    // One millisecond short of the 3000 ms delay, so the next step pins the exact moment.
    m_clock->advance(Milliseconds(2999));
    settleEvents();
    EXPECT_TRUE(m_merges->calls.empty());
    m_clock->advance(Milliseconds(1));
    settleEvents();
    // Stops the test here if the list is empty, since the lines below index into it.
    ASSERT_EQ(m_merges->calls.size(), 1u);
    EXPECT_FALSE(m_merges->calls[0].intoLocal);
    EXPECT_EQ(m_merges->calls[0].cloud, cloudSettings());
    EXPECT_EQ(m_merges->calls[0].local, m_local.path());
    EXPECT_TRUE(m_logs.messages(logging::LogLevel::Debug)
                    .contains(u"ICloudConfigSyncService: Debounced upload pushed local config to "
                              u"iCloud (conflicts=2)"_qs));
}

TEST_F(ICloudConfigSyncServiceTest, BurstOfUploadRequestsGivesOnePushAfterTheLast)
{
    useCloudDrive();
    m_location->current = StorageLocation::ICloudDrive;
    for (int i = 0; i < 10; ++i) {
        m_service->scheduleUpload();
        // Ten steps leave the clock at 1000 ms, so 2899 more make 3899. A delay counted from the
        // first request would have ended at 3000 ms.
        m_clock->advance(Milliseconds(100));
    }
    // The last request came at 900 ms; the push is due at 3900 ms.
    m_clock->advance(Milliseconds(2899));
    settleEvents();
    EXPECT_TRUE(m_merges->calls.empty());
    m_clock->advance(Milliseconds(1));
    settleEvents();
    EXPECT_EQ(m_merges->calls.size(), 1u);
    // A long further wait shows that the earlier requests left no timers of their own behind.
    m_clock->advance(Milliseconds(10000));
    settleEvents();
    EXPECT_EQ(m_merges->calls.size(), 1u);
}

TEST_F(ICloudConfigSyncServiceTest, UploadDueDuringAMergeIsMovedLater)
{
    useCloudDrive();
    m_location->current = StorageLocation::ICloudDrive;
    m_merges->holdNext = true;
    // Not awaited yet: the pull stays open at the gate until release(), so waiting here would not
    // end.
    auto pull = m_service->pullFromICloud();
    settleEvents();
    ASSERT_EQ(m_merges->calls.size(), 1u);

    // While the pull is open, both calls return empty at once and reach no merge.
    EXPECT_EQ(awaitTask(m_service->pushToICloud()), std::nullopt);
    EXPECT_EQ(awaitTask(m_service->pullFromICloud()), std::nullopt);
    EXPECT_EQ(m_merges->calls.size(), 1u);

    m_merges->release();
    const auto pulled = awaitTask(std::move(pull));
    ASSERT_TRUE(pulled);
    EXPECT_EQ(pulled->totalConflictCount, 2);
    EXPECT_TRUE(m_logs.messages(logging::LogLevel::Info)
                    .contains(u"ICloudConfigSyncService: Startup pull merged iCloud config into "
                              u"local mirror (conflicts=2)"_qs));

    // The refused push was put off by 3000 ms, not dropped. The second call is that push; the
    // refused pull adds none.
    m_clock->advance(Milliseconds(3000));
    settleEvents();
    ASSERT_EQ(m_merges->calls.size(), 2u);
    EXPECT_FALSE(m_merges->calls[1].intoLocal);
}

TEST_F(ICloudConfigSyncServiceTest, FailedMergeIsLoggedAndDoesNotBlockTheNext)
{
    useCloudDrive();
    m_location->current = StorageLocation::ICloudDrive;
    m_merges->failNext = u"disk full"_qs;
    // A failed push returns the same empty value as a skipped one, so the error log is what tells
    // them apart.
    EXPECT_EQ(awaitTask(m_service->pushToICloud()), std::nullopt);
    EXPECT_EQ(m_logs.messages(logging::LogLevel::Error),
              QStringList{u"ICloudConfigSyncService: Debounced upload failed"_qs});
    EXPECT_EQ(m_logs.events().back().error, u"disk full"_qs);
    // A value here shows that the failure did not leave the service marked as busy.
    EXPECT_TRUE(awaitTask(m_service->pushToICloud()));
}

} // namespace
} // namespace tavrolo::storage
