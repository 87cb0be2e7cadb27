/*
 * Exercises the waiting and checking helpers of FileVerificationUtils against real files in a
 * temporary folder. The helpers return tasks that awaitTask runs to completion. Timeouts and
 * failed checks come back as false, and captured log messages show how long a wait took and why it
 * ended.
 */
#include "data/backups/file_verification_utils.h"

#include "backup_test_support.h"
#include "support/await_task.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace tavrolo::backups {
namespace {

using logging::LogLevel;
using tavrolo::testing::awaitTask;
using tavrolo::testing::readFileBytes;
using tavrolo::testing::writeFile;
using ::testing::Contains;
using ::testing::IsEmpty;

// GoogleTest builds a new fixture for each test, so files and captured messages never carry over.
// Checks on the number of warnings depend on this.
class FileVerificationTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    tavrolo::testing::LogCapture log;
};

TEST_F(FileVerificationTest, FreeFileIsReleasedAtOnceAndLeftUnchanged)
{
    const QString path = dir.filePath(QStringLiteral("db"));
    writeFile(path, "content");
    EXPECT_TRUE(awaitTask(FileVerificationUtils::waitForFileHandleRelease(path)));
    // The check needs write access to the file, and it must not truncate or alter the content
    // while probing.
    EXPECT_EQ(readFileBytes(path), "content");
    EXPECT_THAT(log.messages(LogLevel::Debug),
                Contains(QStringLiteral("File handle released after 50ms")));
}

TEST_F(FileVerificationTest, FileThatCannotBeOpenedTimesOut)
{
    // A folder can never be opened for writing: it stands for a handle that stays held.
    EXPECT_FALSE(awaitTask(FileVerificationUtils::waitForFileHandleRelease(dir.path())));
    EXPECT_THAT(log.messages(LogLevel::Warning),
                Contains(QStringLiteral(
                    "File handle release timeout after 0:00:00.300000 - proceeding anyway")));
}

TEST_F(FileVerificationTest, CopyIsVerifiedBySize)
{
    const QString path = dir.filePath(QStringLiteral("copy"));
    writeFile(path, "12345");
    EXPECT_TRUE(awaitTask(FileVerificationUtils::verifyFileCopy(path, 5)));
    EXPECT_THAT(log.messages(LogLevel::Info),
                Contains(QStringLiteral("File copy verified: ") + path
                         + QStringLiteral(" (5 bytes) after 50ms")));

    // The file holds 5 bytes, so 6 can never match and the call runs into its limit.
    EXPECT_FALSE(awaitTask(FileVerificationUtils::verifyFileCopy(path, 6)));
    const QStringList warnings = log.messages(LogLevel::Warning);
    // Two or more warnings prove that the size was checked repeatedly. The exact number depends on
    // timing, hence the lower bound.
    EXPECT_GE(warnings.count(QStringLiteral("File size mismatch: expected 6, got 5")), 2);
    EXPECT_THAT(log.messages(LogLevel::Error),
                Contains(QStringLiteral("File copy verification timeout after 0:00:00.500000")));
}

TEST_F(FileVerificationTest, EmptyOrMissingCopyIsWaitedForWithoutMismatchWarnings)
{
    const QString empty = dir.filePath(QStringLiteral("empty"));
    writeFile(empty, "");
    // A size of 0 is not accepted even when 0 is expected: an empty file counts as not yet
    // written.
    EXPECT_FALSE(awaitTask(FileVerificationUtils::verifyFileCopy(empty, 0)));
    EXPECT_FALSE(awaitTask(
        FileVerificationUtils::verifyFileCopy(dir.filePath(QStringLiteral("missing")), 3)));
    EXPECT_THAT(log.messages(LogLevel::Warning), IsEmpty());
}

QCoro::Task<void> failingTwice(int *attempts)
{
    // The counter belongs to the caller because each attempt starts a new coroutine. The third
    // call is the first to finish without throwing.
    if (++*attempts < 3) {
        throw std::runtime_error("not ready");
    }
    co_return;
}

TEST_F(FileVerificationTest, DatabaseCheckIsRetriedUntilItAnswers)
{
    int attempts = 0;
    EXPECT_TRUE(awaitTask(FileVerificationUtils::waitForDatabaseReady(
        [&attempts] { return failingTwice(&attempts); }, QStringLiteral("SQLite"))));
    EXPECT_EQ(attempts, 3);
    // Three attempts at 50 ms each give the 150 ms.
    EXPECT_THAT(log.messages(LogLevel::Info), Contains(QStringLiteral("SQLite ready after 150ms")));

    // From -1000 it would take 1003 calls to succeed, far more than fit into the limit, so each
    // attempt throws.
    int never = -1000;
    EXPECT_FALSE(awaitTask(FileVerificationUtils::waitForDatabaseReady(
        [&never] { return failingTwice(&never); }, QStringLiteral("SQLite"))));
    EXPECT_THAT(log.messages(LogLevel::Error),
                Contains(QStringLiteral("SQLite ready timeout after 0:00:00.500000")));
}

TEST_F(FileVerificationTest, SyncCreatesAMissingFileAndOnlyWarnsOnFailure)
{
    const QString path = dir.filePath(QStringLiteral("new"));
    awaitTask(FileVerificationUtils::syncFileToDisk(path));
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(QFileInfo(path).size(), 0);
    awaitTask(FileVerificationUtils::syncFileToDisk(dir.filePath(QStringLiteral("no/such/file"))));
    // Exactly one warning means that the first sync succeeded silently and only the path with
    // missing folders failed, without an exception reaching the caller.
    EXPECT_EQ(log.messages(LogLevel::Warning).size(), 1);
    EXPECT_TRUE(log.messages(LogLevel::Warning)
                    .front()
                    .startsWith(QStringLiteral("Failed to sync file to disk (non-critical): ")));
}

TEST(FileVerificationLimitTest, LimitsAreWrittenAsHoursMinutesAndSeconds)
{
    EXPECT_EQ(FileVerificationUtils::formatLimit(300), QStringLiteral("0:00:00.300000"));
    // 3,723,004 ms is 1 h, 2 min, 3 s and 4 ms. The fraction has six digits, so 4 ms becomes
    // 004000.
    EXPECT_EQ(FileVerificationUtils::formatLimit(3'723'004), QStringLiteral("1:02:03.004000"));
}

} // namespace
} // namespace tavrolo::backups
