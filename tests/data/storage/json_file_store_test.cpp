/*
 * Checks a store that keeps a JSON list in one file: what it reads from good and damaged files,
 * when it uses its cache, how it orders writes and how it retries reads. Most tests run on a
 * manual clock and scripted file operations, which count calls, inject errors and delay or hang
 * them, while the files themselves lie in a temporary folder. Tests change a file behind the
 * store's back with writeFile and then look at the list returned, the number of ReadAll calls and
 * the captured log. The last test runs the store with its default clock and file operations.
 */
#include "data/storage/json_file_store.h"

#include "clock_driven_await.h"
#include "data/storage/json_file_repository.h"
#include "qt_printers.h"
#include "runtime/worker_pool.h"
#include "scripted_file_operations.h"
#include "support/await_task.h"
#include "support/file_io.h"
#include "support/log_capture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace tavrolo::storage {
namespace {

using tavrolo::testing::readFileBytes;
using tavrolo::testing::writeFile;

using Call = testing::ScriptedFileOperations::Call;
using Json = nlohmann::ordered_json;
using runtime::Milliseconds;
using tavrolo::testing::awaitTask;

struct Script
{
    QString id;
    QString name;
};

// The ordered JSON type keeps id before name, which the byte comparison of the repository test
// relies on.
Json scriptToMap(const Script &script)
{
    return Json{{"id", script.id.toStdString()}, {"name", script.name.toStdString()}};
}

class JsonFileStoreTest : public ::testing::Test
{
protected:
    [[nodiscard]] QString path() const
    {
        return m_folder.filePath(QStringLiteral("custom_scripts.json"));
    }

    // Takes m_clock and m_files as they are at the time of the call. A test that replaces m_files
    // has to do so before it builds its store. Stores made from these options in one test share
    // the same path.
    JsonFileStoreOptions options()
    {
        JsonFileStoreOptions result;
        result.file = path();
        result.logName = QStringLiteral("custom_scripts.json");
        result.clock = m_clock;
        result.fileOperations = m_files;
        return result;
    }

    // For reads that may have to wait on the manual clock; a plain awaitTask does not move that
    // clock.
    JsonList read(JsonFileStore &store)
    {
        return testing::awaitOnClock(store.readMaps(), *m_clock);
    }

    QTemporaryDir m_folder;
    std::shared_ptr<runtime::ManualClock> m_clock = std::make_shared<runtime::ManualClock>();
    std::shared_ptr<testing::ScriptedFileOperations> m_files =
        std::make_shared<testing::ScriptedFileOperations>();
    tavrolo::testing::LogCapture m_logs;
};

TEST_F(JsonFileStoreTest, FileContentsReadAsTheirListOrAsNothingWithADecodeError)
{
    struct Case
    {
        const char *name;
        std::optional<QByteArray> content;
        Json expected;
        bool decodeError;
    };

    // A file of zero length is an empty list without an error, but three spaces are a decode
    // error. Both give an empty array, so the log is what tells them apart.
    const Case cases[] = {
        {"missing file", std::nullopt, Json::array(), false},
        {"zero length", QByteArray(), Json::array(), false},
        {"list of maps",
         R"([{"id":"a"},{"id":"b","n":72.0}])",
         Json::parse(R"([{"id":"a"},{"id":"b","n":72.0}])"),
         false},
        {"only spaces", "   ", Json::array(), true},
        {"an object", R"({"id":"a"})", Json::array(), true},
        {"truncated", R"([{"id":"a"})", Json::array(), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path());
        if (c.content) {
            writeFile(path(), *c.content);
        }
        m_logs.clear();
        // A new store for each row: a store that had already read the good list would return it
        // again for the damaged rows, as the next test shows.
        JsonFileStore store(options());
        EXPECT_EQ(*read(store), c.expected);
        const QStringList errors = m_logs.messages(logging::LogLevel::Error);
        EXPECT_EQ(errors.size(), c.decodeError ? 1 : 0);
        if (c.decodeError) {
            // value(0) gives an empty string when nothing was logged, so a missing error fails
            // this check instead of reading past the end of the list.
            EXPECT_TRUE(errors.value(0).startsWith(u"custom_scripts.json: decode failed ("_qs))
                << errors.value(0).toStdString();
        }
    }
}

TEST_F(JsonFileStoreTest, UndecodableFileGivesTheLastGoodList)
{
    JsonFileStore store(options());
    // The store's own write is enough to give it a last good list; no read comes before the
    // damage.
    ASSERT_TRUE(testing::awaitOnClock(store.writeMaps(Json::parse(R"([{"id":"a"}])")), *m_clock));
    // Goes past the store, which learns of the damage when it next reads.
    writeFile(path(), "[{\"id\":");
    EXPECT_EQ(*read(store), Json::parse(R"([{"id":"a"}])"));
    // The fallback is not silent: the decode error is still logged once.
    EXPECT_EQ(m_logs.messages(logging::LogLevel::Error).size(), 1);
}

TEST_F(JsonFileStoreTest, ConcurrentReadsShareOneRead)
{
    writeFile(path(), R"([{"id":"a"}])");
    // Keeps operations from finishing at once. If the first read were over before the second
    // began, the cache could explain the single ReadAll just as well as a shared read.
    m_files->setDeferred(true);
    JsonFileStore store(options());
    auto first = store.readMaps();
    auto second = store.readMaps();
    const JsonList a = testing::awaitOnClock(std::move(first), *m_clock);
    const JsonList b = testing::awaitOnClock(std::move(second), *m_clock);
    EXPECT_EQ(m_files->count(Call::ReadAll), 1);
    // Compares the pointers: both callers hold the same list object, not two equal ones.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(*a, Json::parse(R"([{"id":"a"}])"));
}

TEST_F(JsonFileStoreTest, UnchangedFileIsServedFromTheCacheAndAChangedOneIsReadAgain)
{
    JsonFileStore store(options());
    const auto written = Json::parse(R"([{"id":"a"},{"id":"b"}])");
    ASSERT_TRUE(testing::awaitOnClock(store.writeMaps(written), *m_clock));
    EXPECT_EQ(*read(store), written);
    EXPECT_EQ(*read(store), written);
    // The write itself filled the cache, so neither read had to open the file for its contents.
    EXPECT_EQ(m_files->count(Call::ReadAll), 0);

    // The file grows from 23 to 28 bytes, so it differs in size and not just in its modification
    // time.
    writeFile(path(), R"([{"id":"changed elsewhere"}])");
    EXPECT_EQ(*read(store), Json::parse(R"([{"id":"changed elsewhere"}])"));
    EXPECT_EQ(m_files->count(Call::ReadAll), 1);
}

TEST_F(JsonFileStoreTest, WritesOfOnePathFinishInCallOrderAcrossStores)
{
    m_files->setDeferred(true);
    JsonFileStore first(options());
    // A second store on the same path: the order has to hold for the path, not just within one
    // store.
    JsonFileStore second(options());
    std::vector<QByteArray> seen;
    // All three writes are started before the first is awaited, so they compete for the file.
    auto a = first.writeMaps(Json::parse(R"([{"id":"first"}])"));
    auto b = second.writeMaps(Json::parse(R"([{"id":"second"}])"));
    auto c = first.writeMaps(Json::parse(R"([{"id":"third"}])"));
    ASSERT_TRUE(testing::awaitOnClock(std::move(a), *m_clock));
    seen.push_back(readFileBytes(path()));
    ASSERT_TRUE(testing::awaitOnClock(std::move(b), *m_clock));
    seen.push_back(readFileBytes(path()));
    ASSERT_TRUE(testing::awaitOnClock(std::move(c), *m_clock));
    seen.push_back(readFileBytes(path()));
    // The third write must win although the second store's write was started between the two of
    // the first store.
    EXPECT_EQ(seen.back(), QByteArray(R"([{"id":"third"}])"));
    // Only the target is left in the m_folder: no temporary or partial file.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files), QStringList{u"custom_scripts.json"_qs});
}

TEST_F(JsonFileStoreTest, FailedWriteReportsItsErrorAndDoesNotBlockTheNext)
{
    JsonFileStore store(options());
    // Scripts one failure, so the first write meets it and the second goes through to the disk.
    m_files->failNext(Call::Write, {FileSystemError{path(), ENOSPC, u"write failed: no space"_qs}});
    const auto failed = testing::awaitOnClock(store.writeMaps(Json::parse(R"([1])")), *m_clock);
    // A failed write comes back as a result holding the error, with the system's code kept.
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().osErrorCode, ENOSPC);
    ASSERT_TRUE(testing::awaitOnClock(store.writeMaps(Json::parse(R"([2])")), *m_clock));
    EXPECT_EQ(readFileBytes(path()), QByteArray("[2]"));
}

TEST_F(JsonFileStoreTest, UndecodableFileIsCopiedAsideBeforeItIsReplaced)
{
    writeFile(path(), "{ broken");
    JsonFileStore store(options());
    // Nothing good was read before, so the damaged file gives an empty list here rather than an
    // earlier one.
    EXPECT_EQ(*read(store), Json::array());
    ASSERT_TRUE(testing::awaitOnClock(store.writeMaps(Json::parse(R"([{"id":"new"}])")), *m_clock));

    // The copy's name ends in a part that varies, hence the pattern.
    const QStringList copies =
        QDir(m_folder.path()).entryList({u"custom_scripts.json.corrupt-*"_qs}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    // The copy holds the damaged bytes unchanged, while the target already has the new list.
    EXPECT_EQ(readFileBytes(m_folder.filePath(copies.front())), QByteArray("{ broken"));
    EXPECT_EQ(readFileBytes(path()), QByteArray(R"([{"id":"new"}])"));
}

TEST_F(JsonFileStoreTest, DecodableFileWrittenElsewhereIsReplacedWithoutACopy)
{
    writeFile(path(), R"([{"id":"old"}])");
    // The store writes without having read the file, so this covers a write that is its first
    // contact with contents from elsewhere.
    JsonFileStore store(options());
    ASSERT_TRUE(testing::awaitOnClock(store.writeMaps(Json::parse(R"([])")), *m_clock));
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files), QStringList{u"custom_scripts.json"_qs});
}

TEST_F(JsonFileStoreTest, TimeOutsAreRetriedWithGrowingWaitsAndOtherErrorsAreNot)
{
    struct Case
    {
        const char *name = nullptr;
        FileSystemError error;
        int attempts = 0;
    };

    // A retry needs either this platform's ETIMEDOUT or a message that speaks of a time-out, here
    // in mixed case and under the code EIO. The number 60 with a neutral message gets one attempt.
    const Case cases[] = {
        {"platform time-out", {path(), ETIMEDOUT, u"read failed"_qs}, 3},
        {"timed out in the message", {path(), EIO, u"Operation Timed Out"_qs}, 3},
        {"another platform's time-out code", {path(), 60, u"read failed"_qs}, 1},
        {"access denied", {path(), EACCES, u"read failed: permission denied"_qs}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The file is good, so an empty result can come from nothing but the scripted errors.
        writeFile(path(), R"([{"id":"a"}])");
        // Starts each row with a zero call count and no scripted errors left. A row with one
        // attempt uses up one of its three errors and would hand the other two on.
        m_files = std::make_shared<testing::ScriptedFileOperations>();
        m_files->failNext(Call::ReadAll, {c.error, c.error, c.error});
        m_logs.clear();
        JsonFileStore store(options());
        auto task = store.readMaps();
        // Each pair is a clock step and the total of ReadAll calls after it. The calls fall at 0,
        // 250 and 750 ms: 249 still shows one, 250 two, 749 still two and 750 three, so the waits
        // are 250 and then 500 ms. Without retries a whole second brings no second call.
        const std::vector<std::pair<Milliseconds, int>> expectedCalls =
            c.attempts == 3 ? std::vector<std::pair<Milliseconds, int>>{{Milliseconds(249), 1},
                                                                        {Milliseconds(1), 2},
                                                                        {Milliseconds(499), 2},
                                                                        {Milliseconds(1), 3}}
                            : std::vector<std::pair<Milliseconds, int>>{{Milliseconds(1000), 1}};
        for (const auto &[advance, calls] : expectedCalls) {
            m_clock->advance(advance);
            EXPECT_EQ(m_files->count(Call::ReadAll), calls);
        }
        // The clock is not moved any more: after the last attempt there is no further wait.
        EXPECT_EQ(*awaitTask(std::move(task)), Json::array());
        // The same warning is logged whether or not the error was retried.
        EXPECT_EQ(m_logs.messages(logging::LogLevel::Warning),
                  QStringList{u"custom_scripts.json: read failed after retries"_qs});
    }
}

TEST_F(JsonFileStoreTest, AttemptPastItsTimeLimitIsRetried)
{
    writeFile(path(), R"([{"id":"a"}])");
    // The first attempt gets no answer to its Exists call, so nothing but the time limit can end
    // it.
    m_files->hangNext(Call::Exists);
    JsonFileStore store(options());
    Milliseconds elapsed{0};
    const JsonList list =
        testing::awaitOnClock(store.readMaps(), *m_clock, Milliseconds(10), &elapsed);
    EXPECT_EQ(*list, Json::parse(R"([{"id":"a"}])"));
    EXPECT_EQ(m_files->count(Call::Exists), 2);
    // The first retry wait is 250 ms, which leaves 5000 ms for the limit of the hanging attempt.
    // The upper bound allows for the 10 ms steps of the clock.
    EXPECT_GE(elapsed, Milliseconds(5250));
    EXPECT_LT(elapsed, Milliseconds(5300));
}

// A JSON array of exactly `size` bytes.
QByteArray arrayOfSize(int size)
{
    // Two brackets and two quotes make up the other 4 bytes, so size must be at least 4. For
    // 524288 the string has 524284 characters.
    return "[\"" + QByteArray(size - 4, 'x') + "\"]";
}

TEST_F(JsonFileStoreTest, FilesFromTheThresholdUpAreDecodedOnTheWorkerPool)
{
    struct Case
    {
        int size;
        const char *offloaded;
    };

    // The threshold is 512 * 1024 = 524288 bytes and belongs to the offloaded side; one byte less
    // is decoded without the pool.
    const Case cases[] = {{524287, "false"}, {524288, "true"}};
    const auto pool = std::make_shared<runtime::WorkerPool>();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        writeFile(path(), arrayOfSize(c.size));
        // Makes the read take 100 ms on the manual clock, which brings out the slow read message.
        // That message is where the test sees whether the decode was offloaded.
        m_files->setReadDuration(m_clock.get(), Milliseconds(100));
        m_logs.clear();
        auto storeOptions = options();
        storeOptions.workerPool = pool;
        JsonFileStore store(std::move(storeOptions));
        // Not on the m_clock: the decode on the worker takes real time only.
        const JsonList list = awaitTask(store.readMaps());
        // Has to hold before at(0) is used below.
        ASSERT_EQ(list->size(), 1u);
        EXPECT_EQ(list->at(0).get<std::string>().size(), std::size_t(c.size - 4));
        EXPECT_EQ(m_logs.messages(logging::LogLevel::Warning),
                  QStringList{u"custom_scripts.json: slow read 100ms (read 100ms, decode 0ms, %1 "
                              u"bytes, offloaded=%2)"_qs.arg(c.size)
                                  .arg(QString::fromLatin1(c.offloaded))});
    }
}

TEST_F(JsonFileStoreTest, RepositoryWritesItemsInTheirOrderAsACompactArray)
{
    JsonFileRepository<Script> repository(options(), &scriptToMap);
    // The ids are in descending order, so sorting by id would show in the bytes.
    const std::vector<Script> scripts{{u"b"_qs, u"Second"_qs}, {u"a"_qs, u"First"_qs}};
    ASSERT_TRUE(testing::awaitOnClock(repository.writeItems(scripts), *m_clock));
    EXPECT_EQ(readFileBytes(path()),
              QByteArray(R"([{"id":"b","name":"Second"},{"id":"a","name":"First"}])"));
    const auto exists = testing::awaitOnClock(repository.exists(), *m_clock);
    // The first check is that the question could be answered, the second that the answer is yes.
    ASSERT_TRUE(exists);
    EXPECT_TRUE(*exists);
}

TEST(JsonFileStoreOnDiskTest, WorksOnTheLocalFileSystemThreadsAndTheSystemClock)
{
    QTemporaryDir folder;
    JsonFileStoreOptions options;
    // The nested folder does not exist: reading gives an empty list, and the first write has to
    // create it.
    options.file = folder.filePath(u"nested/custom_scripts.json"_qs);
    JsonFileStore store(options);
    EXPECT_EQ(*awaitTask(store.readMaps()), Json::array());
    auto first = store.writeMaps(Json::parse(R"([{"id":"a"}])"));
    // Started before the first write is awaited, so with real threads the call order must still
    // decide which list remains.
    auto second = store.writeMaps(Json::parse(R"([{"id":"b"}])"));
    ASSERT_TRUE(awaitTask(std::move(first)));
    ASSERT_TRUE(awaitTask(std::move(second)));
    EXPECT_EQ(readFileBytes(options.file), QByteArray(R"([{"id":"b"}])"));

    JsonFileStore other(options);
    // Both reads are started before either is awaited and must end in the same list object.
    auto readOne = other.readMaps();
    auto readTwo = other.readMaps();
    const JsonList one = awaitTask(std::move(readOne));
    EXPECT_EQ(one.get(), awaitTask(std::move(readTwo)).get());
    EXPECT_EQ(*one, Json::parse(R"([{"id":"b"}])"));
}

} // namespace
} // namespace tavrolo::storage
