/*
 * Runs syncGarminFitFiles against a local fake server and checks what it requests, saves, logs and
 * leaves on disk. The fixture registers an HTTP client that points at the server, and the server
 * answers from the map that serve() fills. sync() passes the file list in and returns the files
 * that were imported; each parsed session goes to save(), which records its id or throws on
 * demand. Responses must be in place before sync() is called.
 */
#include "features/training/garmin_sync/garmin_fit_sync.h"

#include "features/training/fit_parser/fit_activity_builder.h"
#include "features/training/model/training_session.h"
#include "http/http_client.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/log_capture.h"
#include "support/temp_app_folder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavrolo::garmin_sync {
namespace {

using tavrolo::testing::awaitTask;
using tavrolo::testing::FakeHttpServer;
using tavrolo::testing::RecordedRequest;
using tavrolo::testing::ScriptedResponse;

// 1 March 2024 10:00 UTC.
constexpr std::int64_t kStart = 1'709'287'200'000;

// Two minutes of running; `strayMillis` adds a record with that clock value.
QByteArray activityFile(std::int64_t startMillis,
                        std::optional<std::int64_t> strayMillis = std::nullopt)
{
    using namespace fit_parser::testing;
    FitTestFile file;
    file.fileId(kActivityFile, kGarmin, 3906, startMillis - 60'000);
    // Records at 0, 60 and 120 seconds, so that the last one falls on the end of the 120-second
    // lap and session.
    for (int minute = 0; minute <= 2; ++minute)
        addRecord(file, {.millis = startMillis + minute * 60'000, .heartRate = 120});
    if (strayMillis)
        addRecord(file, {.millis = *strayMillis, .heartRate = 130});
    addLap(file, {.startMillis = startMillis, .elapsedSeconds = 120.0});
    addSession(file, {.startMillis = startMillis, .elapsedSeconds = 120.0, .sport = 1});
    const auto bytes = file.bytes();
    // QByteArray copies the data here, so the result outlives the local buffer.
    return {reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

// A well-formed file with a file id of type 6 and no other message, so there is no session to
// import from it.
QByteArray courseFile()
{
    fit_parser::testing::FitTestFile file;
    file.fileId(6, fit_parser::testing::kGarmin);
    const auto bytes = file.bytes();
    return {reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

GarminTavroloFileInfo activity(const char *name)
{
    return {QString::fromLatin1(name), GarminFileType::ActivityFit};
}

class GarminFitSyncTest : public ::testing::Test
{
protected:
    GarminFitSyncTest()
    {
        http::HttpClientOptions options;
        options.baseUrl = m_server.baseUrl();
        // A 404 thus comes back as an ordinary response, while a 503 raises an ApiError. The test
        // of skipped and failed files relies on this difference: one is passed over silently, the
        // other is logged.
        options.validateStatus = [](int status) { return status < 500; };
        m_registry.put<http::HttpClient>(std::make_shared<http::HttpClient>(options));
        m_server.setHandler([this](const RecordedRequest &request) {
            // Noted before the lookup, so requests answered with 404 count as well.
            m_arrivals.push_back(m_clock.elapsed());
            const auto found = m_files.find(request.path());
            if (found == m_files.end())
                return ScriptedResponse::json(404, R"({"message": "gone"})");
            return found->second;
        });
        // Must run before the first request, since the handler reads the elapsed time of this
        // clock.
        m_clock.start();
    }

    void serve(const QString &name, ScriptedResponse response)
    {
        // The key is the path as it is sent, so a name with special characters has to be given
        // here already encoded.
        m_files[u"/api/garmin/data/" + name] = std::move(response);
    }

    static ScriptedResponse fitBytes(const QByteArray &bytes)
    {
        ScriptedResponse response;
        response.headers = {{"Content-Type", "application/octet-stream"}};
        response.body = bytes;
        return response;
    }

    std::vector<GarminTavroloFileInfo> sync(std::vector<GarminTavroloFileInfo> files)
    {
        return awaitTask(syncGarminFitFiles(m_registry, std::move(files), [this](auto session) {
            return save(std::move(session));
        }));
    }

    // A coroutine, so the exception is held in the task and reaches the caller when the task is
    // awaited. The session is taken by value and lives in the coroutine's frame.
    QCoro::Task<void> save(training::TrainingSession session)
    {
        // Counts down on each call: with m_failSaves at 1 the first save throws and the second,
        // which finds 0, goes through.
        if (m_failSaves-- > 0)
            throw std::runtime_error("database locked");
        m_saved.push_back(session.id());
        co_return;
    }

    tavrolo::testing::TempAppFolder m_folder;
    tavrolo::testing::LogCapture m_logs;
    FakeHttpServer m_server;
    runtime::ServiceRegistry m_registry;
    std::map<QString, ScriptedResponse> m_files;
    QElapsedTimer m_clock;
    // Milliseconds on m_clock, one entry for each request in order of arrival.
    std::vector<qint64> m_arrivals;
    QStringList m_saved;
    int m_failSaves = 0;
};

TEST_F(GarminFitSyncTest, ImportsActivityFilesAndKeepsARawCopyUnderTheSessionDate)
{
    const QByteArray bytes = activityFile(kStart);
    serve(QStringLiteral("user-1709287200-file.fit"), fitBytes(bytes));

    // The second entry is not an activity file and must cause no request, hence the single request
    // expected at the end.
    const auto imported =
        sync({activity("user-1709287200-file.fit"), {"dailies.fit", GarminFileType::Dailies}});

    EXPECT_EQ(imported, std::vector{activity("user-1709287200-file.fit")});
    EXPECT_EQ(m_saved.size(), 1);
    QFile copy(m_folder.filePath(QStringLiteral("files/2024-03-01/user-1709287200-file.fit")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), bytes);
    EXPECT_EQ(m_server.requests().size(), 1U);
}

TEST_F(GarminFitSyncTest, RecordsLeftOutAreLoggedUnderTheFileName)
{
    // A record whose clock jumped a year ahead.
    serve(QStringLiteral("stray.fit"),
          fitBytes(activityFile(kStart, kStart + 365LL * 24 * 3'600'000)));

    // The stray record costs only itself: the file still counts as imported, and the warning names
    // the file and the number of records left out.
    EXPECT_EQ(sync({activity("stray.fit")}), std::vector{activity("stray.fit")});
    EXPECT_EQ(m_logs.messages(logging::LogLevel::Warning),
              QStringList{"Garmin FIT file stray.fit: Left out 1 records stamped far outside the "
                          "session"});
}

TEST_F(GarminFitSyncTest, WithoutActivityFilesNothingIsRequested)
{
    // A list without activity files ends with an empty result before the server is contacted.
    EXPECT_TRUE(sync({{"a-sleep.fit", GarminFileType::Sleep}}).empty());
    EXPECT_TRUE(m_server.requests().empty());
}

TEST_F(GarminFitSyncTest, SkippedAndFailedFilesDoNotStopTheNextOnes)
{
    serve(QStringLiteral("course.fit"), fitBytes(courseFile()));
    serve(QStringLiteral("broken.fit"), fitBytes("not a fit file"));
    serve(QStringLiteral("down.fit"), ScriptedResponse::json(503, R"({"errorCode": "x"})"));
    serve(QStringLiteral("good.fit"), fitBytes(activityFile(kStart)));

    // One file for each way to drop out, with the good one last, so it is reached only if none of
    // the others ends the run.
    const auto imported = sync({activity("missing.fit"),
                                activity("course.fit"),
                                activity("broken.fit"),
                                activity("down.fit"),
                                activity("good.fit")});

    EXPECT_EQ(imported, std::vector{activity("good.fit")});
    const auto errors = m_logs.messages(logging::LogLevel::Error);
    // The list is compared whole, so missing.fit and course.fit must not log an error. The message
    // takes two forms: a failed request adds its cause after the file name, a file that cannot be
    // parsed has the name alone.
    EXPECT_EQ(errors,
              (QStringList{"Failed to process Garmin FIT file: broken.fit",
                           "Failed to process Garmin FIT file down.fit: ApiError(x): An "
                           "unknown error occurred"}));
    EXPECT_FALSE(QDir(m_folder.filePath(QStringLiteral("files")))
                     .exists(QStringLiteral("2024-03-01/course.fit")));
}

TEST_F(GarminFitSyncTest, AFailedSaveIsLoggedAndTheRestImported)
{
    serve(QStringLiteral("one.fit"), fitBytes(activityFile(kStart)));
    serve(QStringLiteral("two.fit"), fitBytes(activityFile(kStart + 3'600'000)));
    // Files are handled in list order, so the one failure hits one.fit. two.fit starts an hour
    // later and is saved normally.
    m_failSaves = 1;

    EXPECT_EQ(sync({activity("one.fit"), activity("two.fit")}), std::vector{activity("two.fit")});
    EXPECT_EQ(m_logs.messages(logging::LogLevel::Error),
              QStringList{"Failed to process Garmin FIT file: one.fit"});
    // No raw copy may remain for a session that was not saved.
    EXPECT_FALSE(QFile::exists(m_folder.filePath(QStringLiteral("files/2024-03-01/one.fit"))));
}

TEST_F(GarminFitSyncTest, DownloadsAreAtLeastATenthOfASecondApart)
{
    (void)sync({activity("a.fit"), activity("b.fit"), activity("c.fit")});
    // Nothing is served, so all three requests end in 404; the pause has to hold after a missing
    // file too. The size is asserted first because the lines below index into the list.
    ASSERT_EQ(m_arrivals.size(), 3U);
    EXPECT_GE(m_arrivals[1] - m_arrivals[0], 100);
    EXPECT_GE(m_arrivals[2] - m_arrivals[1], 100);
}

TEST_F(GarminFitSyncTest, NamesAreOneEncodedPathSegmentAndUnsafeNamesAreRefused)
{
    // The space becomes %20 and the question mark %3F; sent as it is, the question mark would
    // start the query and cut the name short.
    serve(QStringLiteral("a%20b%3Fc.fit"), fitBytes(activityFile(kStart)));

    // The first five names hold a slash, a backslash or a control character (tab and 0x7f). The
    // literal with 0x7f is split in two because b is a hex digit and would otherwise be read as
    // part of the escape.
    const auto imported = sync({activity("../x.fit"),
                                activity("a\\b.fit"),
                                activity("sub/x.fit"),
                                activity("a\tb.fit"),
                                activity("a\x7f"
                                         "b.fit"),
                                activity("a b?c.fit")});

    EXPECT_EQ(imported, std::vector{activity("a b?c.fit")});
    // Only the last name reaches the server; the five refused ones each leave an error in the log
    // and no request.
    ASSERT_EQ(m_server.requests().size(), 1U);
    EXPECT_EQ(m_server.requests().front().target, "/api/garmin/data/a%20b%3Fc.fit");
    EXPECT_EQ(m_logs.messages(logging::LogLevel::Error).size(), 5);
}

} // namespace
} // namespace tavrolo::garmin_sync
