/*
 * Runs small dashboard use cases against an in-memory repository to pin down how local-first
 * writes and list syncs behave at different storage locations. Each use case supplies the local
 * step and its labels, while the inherited call() runs that step, maps exceptions to a typed
 * failure and consults the StorageSyncPolicy. The policies built by the fixture share one config
 * sync service, whose effects are observed in two places: the marks file in a temporary settings
 * folder and the timers pending on a manual clock. Log capture shows which path was taken. Nothing
 * may touch the cloud step until the local write has succeeded.
 */
#include "core/usecases/local_first_list_sync_use_case.h"
#include "core/usecases/local_first_write_use_case.h"
#include "core/usecases/sync_result.h"
#include "data/storage/icloud_config_tombstones.h"
#include "support/await_task.h"
#include "support/fixed_storage_location.h"
#include "support/log_capture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

// GoogleTest finds PrintTo by argument-dependent lookup, so this overload sits in the global
// namespace beside Qt's types; inside the test namespace a failed list comparison would not print
// as readable text.
inline void PrintTo(const QStringList &texts, std::ostream *out)
{
    *out << '[' << texts.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace tavrolo::usecases {
namespace {

using storage::StorageLocation;
using tavrolo::testing::awaitTask;
using tavrolo::testing::FixedStorageLocation;

struct Dashboard
{
    QString id;
};

// The operations are static coroutines taking a raw pointer, so the repository must outlive the
// task; the use cases ensure this by holding it through a shared pointer. A failure flag is
// checked before the list is touched, so a refused write leaves the stored items as they were.
class DashboardRepository
{
public:
    std::vector<Dashboard> dashboards;
    bool failWrites = false;
    bool failReads = false;

    // The dashboard is taken by value so that it lives in the coroutine frame and does not depend
    // on the caller's reference. An exception thrown here is kept in the task and surfaces when
    // the task is awaited.
    static QCoro::Task<void> save(DashboardRepository *repository, Dashboard dashboard)
    {
        if (repository->failWrites) {
            throw std::runtime_error("database is locked");
        }
        repository->dashboards.push_back(std::move(dashboard));
        co_return;
    }

    static QCoro::Task<void> remove(DashboardRepository *repository, QString id)
    {
        if (repository->failWrites) {
            throw std::runtime_error("database is locked");
        }
        // Removing an id that is not stored erases nothing and still succeeds, which the test
        // without a settings holder relies on.
        std::erase_if(repository->dashboards, [&](const Dashboard &d) { return d.id == id; });
        co_return;
    }

    static QCoro::Task<std::vector<Dashboard>> all(DashboardRepository *repository)
    {
        if (repository->failReads) {
            throw std::runtime_error("no such table");
        }
        co_return std::vector<Dashboard>(repository->dashboards);
    }
};

enum class DashboardFailure { Storage };

// Overrides no delete domain or id, unlike the delete use case, so a save leaves no deletion mark
// in the settings folder.
class SaveDashboardUseCase final
    : public LocalFirstWriteUseCase<Dashboard, DashboardFailure, DashboardRepository>
{
public:
    using LocalFirstWriteUseCase::LocalFirstWriteUseCase;

protected:
    // This is a plain function that hands on the repository's task; params is copied into that
    // coroutine's by-value argument, so the reference need not survive a suspension.
    QCoro::Task<void> writeLocal(const Dashboard &params) override
    {
        return DashboardRepository::save(localRepository().get(), params);
    }

    QString logTag() const override { return u"SaveDashboardUseCase"_qs; }

    DashboardFailure mapFailure(const std::exception_ptr &) const override
    {
        return DashboardFailure::Storage;
    }
};

class DeleteDashboardUseCase final
    : public LocalFirstWriteUseCase<QString, DashboardFailure, DashboardRepository>
{
public:
    using LocalFirstWriteUseCase::LocalFirstWriteUseCase;

protected:
    QCoro::Task<void> writeLocal(const QString &id) override
    {
        return DashboardRepository::remove(localRepository().get(), id);
    }

    // The domain and the id together address a deletion mark: deleting "d1" puts "d1" in the set
    // stored under "dashboards". Changing this text changes the key that the tombstone test looks
    // up.
    std::optional<QString> iCloudConfigDeleteDomain(const QString &) const override
    {
        return u"dashboards"_qs;
    }

    std::optional<QString> iCloudConfigDeleteId(const QString &id) const override { return id; }

    QString logTag() const override { return u"DeleteDashboardUseCase"_qs; }

    DashboardFailure mapFailure(const std::exception_ptr &) const override
    {
        return DashboardFailure::Storage;
    }
};

// The failure type is a plain QString, so a load error reaches the caller as its message, whereas
// the write use cases reduce every exception to one enum value.
class SyncDashboardsUseCase final
    : public LocalFirstListSyncUseCase<Dashboard, SyncResult, QString, DashboardRepository>
{
public:
    using LocalFirstListSyncUseCase::LocalFirstListSyncUseCase;

protected:
    QCoro::Task<std::vector<Dashboard>> loadLocal() override
    {
        return DashboardRepository::all(localRepository().get());
    }

    QString entityLabel() const override { return u"dashboards"_qs; }

    QString logTag() const override { return u"SyncDashboardsUseCase"_qs; }

    SyncResult buildResult(bool synced, int count) const override { return {synced, count}; }

    QString mapFailure(const std::exception_ptr &error) const override
    {
        return runtime::describeError(error).message;
    }
};

// Stands for a settings holder that exists but throws when asked, which is a different case from a
// policy given no holder at all.
class BrokenSettings final : public storage::StorageLocationProvider
{
public:
    StorageLocation storageLocation() const override
    {
        throw std::logic_error("settings not loaded");
    }
};

// Answers both merge directions with an empty successful result, so the sync service can be
// created without any real file merging.
class NoMerge final : public storage::ConfigMergeService
{
public:
    QCoro::Task<common::Result<storage::ConfigMergeResult, QString>>
    mergeICloudIntoLocal(QString, QString) override
    {
        co_return storage::ConfigMergeResult{};
    }

    QCoro::Task<common::Result<storage::ConfigMergeResult, QString>>
    mergeLocalIntoICloud(QString, QString) override
    {
        co_return storage::ConfigMergeResult{};
    }
};

class LocalFirstUseCaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        storage::ICloudConfigSyncDependencies dependencies;
        dependencies.mergeService = std::make_shared<NoMerge>();
        // The resolver reads m_settings through this, so the folder has to outlive the service;
        // the fixture declares m_settings before m_configSync, and members are destroyed in
        // reverse order.
        dependencies.settingsDirectoryResolver = [this] { return folderTask(m_settings.path()); };
        // The service mirrors only while the settings say cloud drive; the policies below
        // decide whether it is asked at all.
        dependencies.storageLocationResolver = [] {
            return std::optional(StorageLocation::ICloudDrive);
        };
        // With a manual clock an armed upload stays pending and can be counted through
        // pendingTimers(); no test here advances the time.
        dependencies.clock = m_clock;
        m_configSync = storage::ICloudConfigSyncService::create(std::move(dependencies));
    }

    // The lambda that calls this is not itself a coroutine, so the task depends on its own copy of
    // the path and not on the lambda's captures.
    static QCoro::Task<QString> folderTask(QString folder) { co_return folder; }

    // Every call builds a new policy around the same m_configSync, so a save and a delete with
    // separate policies still meet in one service and one upload timer.
    std::shared_ptr<const StorageSyncPolicy> policyAt(StorageLocation location)
    {
        return std::make_shared<const StorageSyncPolicy>(
            std::make_shared<FixedStorageLocation>(location), m_configSync);
    }

    /// No settings holder: the location is unknown.
    std::shared_ptr<const StorageSyncPolicy> policyWithoutSettings()
    {
        return std::make_shared<const StorageSyncPolicy>(nullptr, m_configSync);
    }

    [[nodiscard]] QString marksFile() const
    {
        return QDir(m_settings.path())
            .filePath(QString::fromUtf16(storage::ICloudConfigTombstones::fileName));
    }

    QTemporaryDir m_settings;
    std::shared_ptr<runtime::ManualClock> m_clock = std::make_shared<runtime::ManualClock>();
    std::shared_ptr<storage::ICloudConfigSyncService> m_configSync;
    std::shared_ptr<DashboardRepository> m_repository = std::make_shared<DashboardRepository>();
    tavrolo::testing::LogCapture m_logs;
};

TEST_F(LocalFirstUseCaseTest, LocalLocationsWriteLocallyAndLogOnlyTheLocalLine)
{
    // Each pass saves and then deletes "d1", so the shared repository is empty again before the
    // next location is tried.
    for (const auto location : {StorageLocation::DefaultLocation, StorageLocation::Custom}) {
        SCOPED_TRACE(static_cast<int>(location));
        // The capture lives as long as the fixture, so without clearing it the second pass would
        // also see the lines of the first.
        m_logs.clear();
        // One repository fills both constructor arguments; the overrides in these use cases reach
        // it through localRepository().
        DeleteDashboardUseCase remove(m_repository, m_repository, policyAt(location));
        SaveDashboardUseCase save(m_repository, m_repository, policyAt(location));
        EXPECT_TRUE(awaitTask(save.call(Dashboard{u"d1"_qs})).isSuccess());
        EXPECT_TRUE(awaitTask(remove.call(u"d1"_qs)).isSuccess());
        // The log follows the order of the calls, save first, and not the order in which the use
        // cases were constructed.
        EXPECT_EQ(
            m_logs.messages(),
            (QStringList{u"SaveDashboardUseCase: Cloud sync disabled, local write only"_qs,
                         u"DeleteDashboardUseCase: Cloud sync disabled, local write only"_qs}));
        EXPECT_TRUE(m_repository->dashboards.empty());
        EXPECT_FALSE(QFileInfo::exists(marksFile()));
        EXPECT_EQ(m_clock->pendingTimers(), 0);
    }
}

TEST_F(LocalFirstUseCaseTest, CloudDriveDeleteMarksTheItemAndSaveOnlyArmsTheUpload)
{
    SaveDashboardUseCase save(m_repository, m_repository, policyAt(StorageLocation::ICloudDrive));

    EXPECT_TRUE(awaitTask(save.call(Dashboard{u"d1"_qs})).isSuccess());
    EXPECT_FALSE(QFileInfo::exists(marksFile()));
    EXPECT_EQ(m_clock->pendingTimers(), 1);

    DeleteDashboardUseCase remove(
        m_repository, m_repository, policyAt(StorageLocation::ICloudDrive));
    EXPECT_TRUE(awaitTask(remove.call(u"d1"_qs)).isSuccess());
    const auto marks = storage::ICloudConfigTombstones::load(m_settings.path());
    // Must be an ASSERT, because the next line calls at() and needs the domain to be present.
    ASSERT_TRUE(marks.contains(u"dashboards"_qs));
    EXPECT_TRUE(marks.at(u"dashboards"_qs).contains(u"d1"_qs));
    // The save already armed one timer, and the delete must leave the count at one instead of
    // adding a second upload.
    EXPECT_EQ(m_clock->pendingTimers(), 1);
    EXPECT_EQ(m_logs.messages(logging::LogLevel::Debug).last(),
              u"DeleteDashboardUseCase: Cloud sync disabled, local write only"_qs);
}

TEST_F(LocalFirstUseCaseTest, WithoutSettingsHolderTheWriteStaysLocal)
{
    DeleteDashboardUseCase remove(m_repository, m_repository, policyWithoutSettings());
    EXPECT_TRUE(awaitTask(remove.call(u"d1"_qs)).isSuccess());
    EXPECT_FALSE(QFileInfo::exists(marksFile()));
    EXPECT_EQ(m_clock->pendingTimers(), 0);
}

TEST_F(LocalFirstUseCaseTest, WithoutASyncServiceACloudDriveWriteMarksAndArmsNothing)
{
    // The location says cloud drive but there is no service to ask, so the location alone must not
    // cause a mark or a timer, and both writes still succeed.
    const auto policy = std::make_shared<const StorageSyncPolicy>(
        std::make_shared<FixedStorageLocation>(StorageLocation::ICloudDrive), nullptr);
    SaveDashboardUseCase save(m_repository, m_repository, policy);
    DeleteDashboardUseCase remove(m_repository, m_repository, policy);
    EXPECT_TRUE(awaitTask(save.call(Dashboard{u"d1"_qs})).isSuccess());
    EXPECT_TRUE(awaitTask(remove.call(u"d1"_qs)).isSuccess());
    EXPECT_FALSE(QFileInfo::exists(marksFile()));
    EXPECT_EQ(m_clock->pendingTimers(), 0);
}

TEST_F(LocalFirstUseCaseTest, FailedLocalWriteIsATypedFailureAndSkipsTheCloudStep)
{
    m_repository->failWrites = true;
    DeleteDashboardUseCase remove(
        m_repository, m_repository, policyAt(StorageLocation::ICloudDrive));
    const auto result = awaitTask(remove.call(u"d1"_qs));
    EXPECT_EQ(result.errorOrNull(), DashboardFailure::Storage);
    // The error is the sole entry: the "local write only" line is absent, which together with the
    // missing mark and timer shows that the call stopped at the failed write.
    EXPECT_EQ(m_logs.messages(), QStringList{u"DeleteDashboardUseCase: Local write failed"_qs});
    EXPECT_EQ(m_logs.events().front().level, logging::LogLevel::Error);
    EXPECT_EQ(m_logs.events().front().error, u"database is locked"_qs);
    EXPECT_FALSE(QFileInfo::exists(marksFile()));
    EXPECT_EQ(m_clock->pendingTimers(), 0);
}

TEST_F(LocalFirstUseCaseTest, ListSyncReportsTheLocalItemsAsNotSynced)
{
    // The count of 0 shows that an empty list is a success with its own result and not a failure.
    for (const int count : {3, 0}) {
        SCOPED_TRACE(count);
        m_logs.clear();
        m_repository->dashboards.assign(count, Dashboard{u"d"_qs});
        SyncDashboardsUseCase sync(m_repository, m_repository, policyWithoutSettings());
        const auto result = awaitTask(sync.call(common::NoParams{}));
        EXPECT_EQ(result.dataOrNull(), (SyncResult{false, count}));
        EXPECT_EQ(
            m_logs.messages(logging::LogLevel::Debug),
            (QStringList{u"SyncDashboardsUseCase: Loaded %1 local dashboards"_qs.arg(count),
                         u"SyncDashboardsUseCase: Cloud sync disabled, using local data only"_qs}));
    }
}

TEST_F(LocalFirstUseCaseTest, FailedListLoadIsATypedFailure)
{
    // The thrown text travels through describeError into the result, while the log line stays a
    // fixed "Sync failed".
    m_repository->failReads = true;
    SyncDashboardsUseCase sync(m_repository, m_repository, policyWithoutSettings());
    const auto result = awaitTask(sync.call(common::NoParams{}));
    EXPECT_EQ(result.errorOrNull(), u"no such table"_qs);
    EXPECT_EQ(m_logs.messages(logging::LogLevel::Error),
              QStringList{u"SyncDashboardsUseCase: Sync failed"_qs});
}

TEST_F(LocalFirstUseCaseTest, PolicyAsksItsOwnHolder)
{
    EXPECT_EQ(policyWithoutSettings()->currentStorageLocation(), std::nullopt);
    EXPECT_EQ(policyAt(StorageLocation::Custom)->currentStorageLocation(), StorageLocation::Custom);
    EXPECT_EQ(policyAt(StorageLocation::ICloudDrive)->currentStorageLocation(),
              StorageLocation::ICloudDrive);

    // A throwing holder must not let its exception escape: the lookup gives nullopt, just as it
    // does without a holder. The warning list covers the whole test, so exactly one warning may
    // come from all the lookups together.
    const StorageSyncPolicy broken(std::make_shared<BrokenSettings>(), nullptr);
    EXPECT_EQ(broken.currentStorageLocation(), std::nullopt);
    EXPECT_EQ(m_logs.messages(logging::LogLevel::Warning),
              QStringList{u"StorageSyncPolicy: Could not access SettingsNotifier from context"_qs});
}

} // namespace
} // namespace tavrolo::usecases
