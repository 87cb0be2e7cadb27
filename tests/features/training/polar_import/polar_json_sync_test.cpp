/*
 * Runs syncRecentPolarJson against a scripted HTTP server and a real database, with a save
 * callback that records ids and can be told to fail. One request fetches the recent exercises;
 * those already stored from Polar are skipped, and the rest are parsed and saved one after
 * another. An exercise that cannot be read is logged and passed over, while a failed save ends the
 * run. Either way the caller receives the sessions saved so far.
 */
#include "features/training/polar_import/polar_json_sync.h"

#include "data/database/tavrolo_database.h"
#include "features/training/model/training_session.h"
#include "http/http_client.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/log_capture.h"
#include "support/temp_app_folder.h"
#include "support/texts_of.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavrolo::polar_import {
namespace {

using tavrolo::testing::awaitTask;
using tavrolo::testing::FakeHttpServer;
using tavrolo::testing::ScriptedResponse;

// The one error text the tests expect for every logged failure, whether the request, the parsing
// or the saving went wrong.
const QString kFailure = QStringLiteral("Failed to sync recent polar jsons");

// The extra text goes inside the object after the last member, so it must begin with a comma.
QByteArray exerciseJson(const char *id, const char *extra = "")
{
    return QByteArrayLiteral(R"({"id": ")") + id +
           R"(", "start_time": "2024-03-01T10:00:00", "start_time_utc_offset": 120,
               "duration": "PT30M", "sport": "RUNNING",
               "samples": [{"sample_type": "0", "data": "100,101"}])"
           + extra + "}";
}

class PolarJsonSyncTest : public ::testing::Test
{
protected:
    PolarJsonSyncTest()
    {
        http::HttpClientOptions options;
        options.baseUrl = m_server.baseUrl();
        // Statuses below 500 count as ordinary answers, so a 404 reaches the sync as a response
        // and a 503 as a failure. The FailedOrMalformedAnswers test relies on this split.
        options.validateStatus = [](int status) { return status < 500; };
        // The sync is handed the registry and not a client, so this entry is how it reaches the
        // fake server.
        m_registry.put<http::HttpClient>(std::make_shared<http::HttpClient>(options));
    }

    // A bare row: every required column filled with 0, the device check off on the writer.
    void storeSession(const QString &id, const QString &integration)
    {
        const auto columns = awaitTask(
            m_database->customSelect(QStringLiteral("PRAGMA table_info(training_sessions)")));
        // These two come first because their values are bound; the loop then adds the other
        // columns declared NOT NULL.
        QStringList names{"id", "integration"};
        for (const auto &column : columns) {
            const auto name = std::get<QString>(column.value(QStringLiteral("name")));
            if (!names.contains(name) && std::get<std::int64_t>(column.value("notnull")) != 0)
                names << name;
        }
        QStringList values{"?", "?"};
        // Starts at 2 to skip the two placeholders, so there is one value for each name.
        for (qsizetype i = 2; i < names.size(); ++i)
            values << QStringLiteral("0");
        // Must run before the insert: a 0 in a column that refers to another table would otherwise
        // be refused for lack of a matching row.
        awaitTask(m_database->customStatement(QStringLiteral("PRAGMA foreign_keys = OFF")));
        awaitTask(m_database->customStatement(QStringLiteral("INSERT INTO training_sessions (")
                                                  + names.join(u", ") + u") VALUES ("
                                                  + values.join(u", ") + u")",
                                              {id, integration}));
    }

    // Runs one whole sync and returns the sessions it reports as imported, saving through the
    // method below.
    std::vector<training::TrainingSession> sync()
    {
        return awaitTask(syncRecentPolarJson(
            m_registry, *m_database, [this](auto session) { return save(std::move(session)); }));
    }

    QCoro::Task<void> save(training::TrainingSession session)
    {
        // Throws before the id is recorded, so m_saved holds successful saves only.
        if (session.id() == m_failingId)
            throw std::runtime_error("disk full");
        m_saved.push_back(session.id());
        co_return;
    }

    QStringList ids(const std::vector<training::TrainingSession> &sessions)
    {
        return tavrolo::testing::textsOf(sessions, &training::TrainingSession::id);
    }

    tavrolo::testing::TempAppFolder m_folder;
    tavrolo::testing::LogCapture m_logs;
    FakeHttpServer m_server;
    runtime::ServiceRegistry m_registry;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    // Ids in the order they were saved, to be compared with the list the sync returns.
    QStringList m_saved;
    QString m_failingId;
};

TEST_F(PolarJsonSyncTest, NewExercisesAreSavedInOrderAndStoredOnesSkipped)
{
    // Only a session stored from the same integration counts as known. The garmin row shares its
    // id with an exercise in the answer, and that exercise is still imported.
    storeSession(QStringLiteral("known"), QStringLiteral("polar"));
    storeSession(QStringLiteral("garmin-same"), QStringLiteral("garmin"));
    // "new" appears twice in this answer but may be saved only once, although it was not in the
    // table when the run began.
    m_server.enqueue(
        ScriptedResponse::json(200,
                               "[" + exerciseJson("known") + "," + exerciseJson("garmin-same") + ","
                                   + exerciseJson("new") + "," + exerciseJson("new") + "]"));

    const auto imported = sync();

    EXPECT_EQ(ids(imported), (QStringList{"garmin-same", "new"}));
    EXPECT_EQ(m_saved, (QStringList{"garmin-same", "new"}));
    // One request brings the samples, zones and route of all exercises; there is no further
    // request per exercise.
    ASSERT_EQ(m_server.requests().size(), 1U);
    EXPECT_EQ(m_server.requests().front().target,
              "/api/polar/proxy/v3/exercises?samples=true&zones=true&route=true");
}

TEST_F(PolarJsonSyncTest, AnUnreadableExerciseIsLoggedAndTheNextOneStillImports)
{
    // The fractional calories make the parser refuse the first exercise; the second has to come
    // through all the same.
    m_server.enqueue(ScriptedResponse::json(
        200, "[" + exerciseJson("bad", R"(, "calories": 5.5)") + "," + exerciseJson("good") + "]"));

    EXPECT_EQ(ids(sync()), QStringList{"good"});
    EXPECT_EQ(m_logs.messages(logging::LogLevel::Error), QStringList{kFailure});
}

TEST_F(PolarJsonSyncTest, AFailedSaveStopsTheRunAndKeepsWhatWasStored)
{
    // The failing exercise stands in the middle, which shows both sides: the first stays saved and
    // reported, the third is not tried.
    m_failingId = QStringLiteral("second");
    m_server.enqueue(ScriptedResponse::json(200,
                                            "[" + exerciseJson("first") + ","
                                                + exerciseJson("second") + ","
                                                + exerciseJson("third") + "]"));

    EXPECT_EQ(ids(sync()), QStringList{"first"});
    EXPECT_EQ(m_saved, QStringList{"first"});
    EXPECT_EQ(m_logs.messages(logging::LogLevel::Error), QStringList{kFailure});
}

TEST_F(PolarJsonSyncTest, FailedOrMalformedAnswersStoreNothing)
{
    // `logged` tells failures from plain refusals: a 404 gives an empty result without an error
    // entry, while a 503 or an unreadable body leaves exactly one.
    const struct
    {
        const char *name;
        ScriptedResponse response;
        bool logged;
    } cases[] = {
        {"404", ScriptedResponse::json(404, R"({"message": "no"})"), false},
        {"503", ScriptedResponse::json(503, R"({"errorCode": "down"})"), true},
        {"not JSON", ScriptedResponse::json(200, "[{\"id\": "), true},
        {"not an array", ScriptedResponse::json(200, R"({"id": "x"})"), true},
        {"nested beyond the client's limit",
         ScriptedResponse::json(200,
                                "[" + exerciseJson("deep", R"(, "x": )") + QByteArray(200'000, '[')
                                    + QByteArray(200'000, ']') + "}]"),
         true},
    };

    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        // The capture lasts for the whole test, so entries of the previous case would be counted
        // again.
        m_logs.clear();
        m_server.enqueue(each.response);
        EXPECT_TRUE(sync().empty());
        EXPECT_TRUE(m_saved.isEmpty());
        EXPECT_EQ(m_logs.messages(logging::LogLevel::Error),
                  each.logged ? QStringList{kFailure} : QStringList{});
    }
}

// A missing HTTP client reaches the caller as an exception, unlike a failed request, which is
// logged and gives an empty result. The fixture is not used because it registers a client.
TEST(PolarJsonSyncWithoutClient, Throws)
{
    // Declared first so that it exists before the database is created and outlives it.
    tavrolo::testing::TempAppFolder folder;
    runtime::ServiceRegistry registry;
    database::TavroloDatabase database;
    EXPECT_THROW(
        awaitTask(syncRecentPolarJson(
            registry, database, [](training::TrainingSession) -> QCoro::Task<void> { co_return; })),
        std::exception);
}

} // namespace
} // namespace tavrolo::polar_import
