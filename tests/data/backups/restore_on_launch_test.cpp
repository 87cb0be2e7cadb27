/*
 * Runs the launch-time restore decision against in-memory fakes and checks which reason it ends
 * with. A Situation holds the answers, FakeSources serves them through the three interfaces the
 * use case takes, and recordRestore stands in for the restore itself. Control goes from the table
 * row through the use case into the fakes and back as a result, while the restores list and the
 * checksum counter show which costly steps ran. The second test follows the same path for an
 * absent drive but looks at the log.
 */
#include "backup_test_support.h"
#include "data/backups/restore_on_launch_use_case.h"
#include "support/await_task.h"

#include <gmock/gmock.h>

namespace tavrolo::backups {
namespace {

using common::DateTime;
using tavrolo::testing::awaitTask;
using ::testing::ElementsAre;

/// Everything the launch check asks, answered from fixed values.
struct Situation
{
    bool available = true;
    std::optional<ICloudBackupMetadata> latest{};
    std::optional<LocalFileMetadata> localFile{};
    std::optional<ICloudBackupMetadata> localDatabase{};
    std::optional<ICloudBackupMetadata> manifest{};
    bool restoreSucceeds = true;
    // This is the one field the fake writes. The test reads it back after the call to prove that
    // the expensive step was skipped or ran once.
    int checksumRuns = 0;
};

// One object plays all three roles, so the tests pass the same shared pointer three times and the
// answers come from a single Situation.
class FakeSources final : public ICloudBackupRepository,
                          public LocalDatabaseMetadataReader,
                          public LocalBackupManifestStore
{
public:
    // The situation is kept by reference, so it must outlive the fake. In return, the counter
    // raised here is visible in the test's own variable.
    explicit FakeSources(Situation &situation)
        : m_situation(situation)
    {}

    QCoro::Task<bool> isICloudAvailable() override { co_return m_situation.available; }

    QCoro::Task<std::optional<ICloudBackupMetadata>> getLatestBackupMetadata() override
    {
        // A copy: QCoro moves from a co_returned member, which would empty the fake.
        auto copy = m_situation.latest;
        co_return copy;
    }

    QCoro::Task<ResolvedICloudBackupFiles> resolveBackupFiles(ICloudBackupMetadata) override
    {
        // An empty answer is enough because the restore is a function handed in by the test, and
        // neither recordRestore nor the lambda below looks at files.
        co_return ResolvedICloudBackupFiles{};
    }

    QCoro::Task<std::optional<LocalFileMetadata>> getLocalFileMetadata() override
    {
        auto copy = m_situation.localFile;
        co_return copy;
    }

    QCoro::Task<std::optional<ICloudBackupMetadata>> getLocalDatabaseMetadata() override
    {
        // Counted before the answer is read, so a database that turns out to be missing still
        // counts as one run, as the "vanished during the check" row expects.
        ++m_situation.checksumRuns;
        auto copy = m_situation.localDatabase;
        co_return copy;
    }

    QCoro::Task<std::optional<ICloudBackupMetadata>> loadLastAppliedBackupMetadata() override
    {
        auto copy = m_situation.manifest;
        co_return copy;
    }

    // Nothing is stored, so a manifest read after a restore would still be the one from the
    // situation.
    QCoro::Task<void> saveLastAppliedBackupMetadata(ICloudBackupMetadata) override { co_return; }

private:
    Situation &m_situation;
};

// Device and schema version are the same for each result, so rows built here differ in time,
// checksum and size alone.
ICloudBackupMetadata backupAt(const DateTime &time, const char *checksum, std::int64_t size)
{
    ICloudBackupMetadata metadata;
    metadata.deviceId = QStringLiteral("mac");
    metadata.timestamp = time;
    metadata.dbChecksum = QString::fromLatin1(checksum);
    metadata.dbSizeBytes = size;
    metadata.schemaVersion = 45;
    return metadata;
}

// The metadata is taken by value so that it lives in the coroutine frame. The list is reached
// through a pointer and must outlive the task.
QCoro::Task<bool> recordRestore(std::vector<ICloudBackupMetadata> *calls,
                                bool succeeds,
                                ICloudBackupMetadata metadata)
{
    calls->push_back(std::move(metadata));
    co_return succeeds;
}

const DateTime early = DateTime::utc(2025, 3, 1, 8);
const DateTime late = DateTime::utc(2025, 3, 2, 8);

TEST(RestoreOnLaunchTest, DecisionsFollowTheCheapestSettlingCheck)
{
    const ICloudBackupMetadata latest = backupAt(late, "aa", 100);
    // Equal to the latest backup in checksum, time and size, but with another device name and
    // schema version 40 instead of 45. The row using it expects a match, so those two fields must
    // not take part in the comparison.
    ICloudBackupMetadata renamedManifest = latest;
    renamedManifest.deviceName = QStringLiteral("Laptop");
    renamedManifest.schemaVersion = 40;

    struct Case
    {
        const char *name;
        Situation situation;
        const char *reason;
        bool restored;
        int checksumRuns;
    };

    // The last two values of a row are whether a restore succeeded and how many checksum runs are
    // allowed. In "quick check" the manifest differs, yet the local file has the backup's own time
    // and size (late, 100), so no checksum is needed. With size 50 and an earlier time the check
    // must go on to the database, which makes one run.
    const Case cases[] = {
        {"no cloud drive", {.available = false}, "icloud-unavailable", false, 0},
        {"no backup", {}, "no-cloud-backup", false, 0},
        {"no local database", {.latest = latest}, "restored-no-local-database", true, 0},
        {"failed first restore",
         {.latest = latest, .restoreSucceeds = false},
         "restore-failed",
         false,
         0},
        {"manifest match despite name and schema",
         {.latest = latest,
          .localFile = LocalFileMetadata{early, 100},
          .manifest = renamedManifest},
         "manifest-match",
         false,
         0},
        {"quick check",
         {.latest = latest,
          .localFile = LocalFileMetadata{late, 100},
          .manifest = backupAt(early, "zz", 1)},
         "quick-check-up-to-date",
         false,
         0},
        {"vanished during the check",
         {.latest = latest, .localFile = LocalFileMetadata{early, 50}},
         "local-database-disappeared",
         false,
         1},
        {"same checksum, older file, no manifest",
         {.latest = latest,
          .localFile = LocalFileMetadata{early, 50},
          .localDatabase = backupAt(early, "aa", 50)},
         "checksum-up-to-date",
         false,
         1},
        {"newer local file without manifest is kept",
         {.latest = latest,
          .localFile = LocalFileMetadata{DateTime::utc(2025, 4, 1), 50},
          .localDatabase = backupAt(DateTime::utc(2025, 4, 1), "bb", 50)},
         "checksum-up-to-date",
         false,
         1},
        {"same checksum in capitals, older file, no manifest",
         {.latest = backupAt(late, "AA", 100),
          .localFile = LocalFileMetadata{early, 50},
          .localDatabase = backupAt(early, "aa", 50)},
         "checksum-up-to-date",
         false,
         1},
        {"manifest naming the same checksum in capitals",
         {.latest = latest,
          .localFile = LocalFileMetadata{early, 100},
          .manifest = backupAt(late, "AA", 100)},
         "manifest-match",
         false,
         0},
        {"equal times with a manifest are not newer",
         {.latest = latest,
          .localFile = LocalFileMetadata{late, 50},
          .localDatabase = backupAt(late, "bb", 50),
          .manifest = backupAt(early, "zz", 1)},
         "checksum-up-to-date",
         false,
         1},
        {"older local file without manifest",
         {.latest = latest,
          .localFile = LocalFileMetadata{early, 50},
          .localDatabase = backupAt(early, "bb", 50)},
         "restored-newer-cloud-backup",
         true,
         1},
        {"older local file with a manifest",
         {.latest = latest,
          .localFile = LocalFileMetadata{early, 50},
          .localDatabase = backupAt(early, "bb", 50),
          .manifest = backupAt(early, "zz", 1)},
         "restored-newer-cloud-backup",
         true,
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The table is const and the fake counts into its situation, so each row works on a copy
        // whose counter starts at 0.
        Situation situation = c.situation;
        auto sources = std::make_shared<FakeSources>(situation);
        std::vector<ICloudBackupMetadata> restores;
        RestoreICloudBackupOnLaunchUseCase useCase(
            sources, sources, sources, [&restores, &situation](ICloudBackupMetadata metadata) {
                return recordRestore(&restores, situation.restoreSucceeds, std::move(metadata));
            });
        const auto outcome = awaitTask(useCase.call({}));
        // A restore that fails is still a successful outcome of the use case: the "failed first
        // restore" row passes here and is told apart by its reason. The assertion also guards the
        // dereference that follows.
        ASSERT_TRUE(outcome.isSuccess());
        const auto result = *outcome.dataOrNull();
        EXPECT_EQ(result.reason, QString::fromLatin1(c.reason));
        EXPECT_EQ(result.restored, c.restored);
        EXPECT_EQ(situation.checksumRuns, c.checksumRuns);
        // The metadata is expected whenever a backup was found, even if nothing was restored.
        EXPECT_EQ(result.metadata.has_value(), situation.available && situation.latest.has_value());
        // Both "restored-..." and "restore-failed" begin this way and the other reasons in the
        // table do not, so a failed attempt also counts as one call.
        const bool restoreRan = QString::fromLatin1(c.reason).startsWith(u"restore");
        EXPECT_EQ(restores.size(), restoreRan ? 1u : 0u);
    }
}

TEST(RestoreOnLaunchTest, WithoutCloudDriveOnlyTheFirstTwoLinesAreLogged)
{
    // The capture has to exist before the call, or the messages would be missed.
    tavrolo::testing::LogCapture log;
    Situation situation{.available = false};
    auto sources = std::make_shared<FakeSources>(situation);
    RestoreICloudBackupOnLaunchUseCase useCase(
        sources, sources, sources, [](ICloudBackupMetadata) -> QCoro::Task<bool> {
            co_return true;
        });
    (void)awaitTask(useCase.call({}));
    // ElementsAre fixes both number and order, so a third message, or the two swapped, fails the
    // test.
    EXPECT_THAT(log.messages(),
                ElementsAre(QStringLiteral("Checking for newer iCloud backup..."),
                            QStringLiteral("iCloud not available, using local database")));
}

} // namespace
} // namespace tavrolo::backups
