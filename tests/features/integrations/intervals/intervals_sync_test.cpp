/*
 * Runs intervalsBaseSync from start to end against a fake HTTP server and a database in a
 * temporary folder. The fixture puts the services the sync looks up into a registry and collects
 * its training progress through the controller's changed signal, while sync() drives a run and
 * steps a manual clock past its pauses. A test scripts the server's answers, usually stores
 * credentials first, runs sync() and then compares the outcome, the stored sessions, the requests
 * seen and the progress texts. Requests, pauses and messages add up over several runs within one
 * test, so the order of checks and runs matters.
 */
#include "data/database/tavrolo_database.h"
#include "features/integrations/integration_services.h"
#include "features/integrations/intervals/intervals_api_client.h"
#include "features/integrations/intervals/intervals_base_sync.h"
#include "features/integrations/intervals/intervals_config.h"
#include "features/integrations/intervals/intervals_credentials.h"
#include "features/integrations/running_syncs.h"
#include "platform/in_memory_secure_store.h"
#include "platform/preferences_store.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/intervals_preset.h"
#include "support/log_capture.h"
#include "support/temp_app_folder.h"
#include "tests/features/integrations/restart_during_sync.h"
#include "tests/features/integrations/sync_progress_fixture.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>

namespace tavrolo::intervals {
namespace {

using namespace std::chrono_literals;
using integrations::SyncDataType;
using integrations::SyncDataTypeProgress;
using integrations::SyncOutcome;
using tavrolo::testing::awaitTask;
using tavrolo::testing::IntervalsPreset;
using tavrolo::testing::ScriptedResponse;

const QString kActivities = QStringLiteral("/athlete/i12345/activities");

QString streamsPath(const QString &id)
{
    return QStringLiteral("/activity/") + id + QStringLiteral("/streams");
}

/// The activity list of ids i1.. in snake_case, a ride each, one hour apart.
QByteArray activityList(int count, const QString &extra = {})
{
    QStringList objects;
    for (int index = 1; index <= count; ++index) {
        // The arguments fill the lowest marker left: the plain index goes into both the id and the
        // name, the padded one into the day of both dates, and the extra text into the first
        // object only. So i3 starts on 2024-03-03 at 06:00 UTC, and a count above 31 would give
        // days that do not exist. The extra text has to bring its own leading comma.
        objects << QStringLiteral(R"({"id": "i%1", "type": "Ride", "name": "Ride %1",)"
                                  R"( "start_date": "2024-03-%2T06:00:00Z",)"
                                  R"( "start_date_local": "2024-03-%2T08:00:00",)"
                                  R"( "elapsed_time": 3600, "distance": 30000,)"
                                  R"( "average_speed": 8.3, "average_heartrate": 140%3})")
                       .arg(index)
                       .arg(index, 2, 10, QLatin1Char('0'))
                       .arg(index == 1 ? extra : QString());
    }
    // A count of zero gives "[]", which is still a valid list.
    return (u'[' + objects.join(u',') + u']').toUtf8();
}

// A zone phase that breaks whenever it is awaited, to show that the sync carries on; the counter
// proves it was really reached.
class ZonesPhase final : public IntervalsZoneSyncPhase
{
public:
    QCoro::Task<std::optional<QString>> syncZones(std::shared_ptr<IntervalsApiClient>) override
    {
        ++calls;
        throw std::runtime_error("zones broke");
        // Never reached, but the co_return makes this body a coroutine. The exception is therefore
        // kept in the task and comes out where the sync awaits it, not at the call itself.
        co_return std::nullopt;
    }

    int calls = 0;
};

// The wellness counterpart of ZonesPhase: it counts the call, ignores the date range and fails
// inside the task.
class WellnessPhase final : public IntervalsWellnessSyncPhase
{
public:
    QCoro::Task<IntervalsWellnessCounts>
    syncWellness(std::shared_ptr<IntervalsApiClient>, common::DateTime, common::DateTime) override
    {
        ++calls;
        throw std::runtime_error("wellness broke");
        co_return IntervalsWellnessCounts{};
    }

    int calls = 0;
};

// A planned-session phase that a test can switch on. It does not fail but answers with a partial
// result, so the sync has to put that result into words.
class PlannedPhase final : public IntervalsPlannedSessionSyncPhase
{
public:
    QCoro::Task<bool> isEnabled() override { co_return enabled; }

    QCoro::Task<IntervalsPlannedSyncResult> syncPlannedSessions(std::shared_ptr<IntervalsApiClient>,
                                                                common::DateTime,
                                                                common::DateTime) override
    {
        ++calls;
        // This is the answer behind the progress text "Partial sync: 3/4 phases completed".
        co_return IntervalsPlannedSyncPartial{3, 1};
    }

    // Off at first, so a test has to switch it on before a run can reach syncPlannedSessions.
    bool enabled = false;
    int calls = 0;
};

/// A temporary application folder with its database, the Intervals stand-in with stored
/// credentials, the sync progress and a manual clock for the pauses between stream batches.
class IntervalsSyncTest : public ::testing::Test
{
protected:
    IntervalsSyncTest()
    {
        m_registry.put<database::TavroloDatabase>(m_database);
        m_registry.put(m_progress);
        m_registry.put(m_storage);
        m_registry.put(std::make_shared<IntervalsConfig>(
            IntervalsConfig::forSite(m_preset.siteUrl()).value()));
        // The signal carries no entry, so the slot reads the whole progress on each change and
        // picks out the training part of "intervals".
        QObject::connect(m_progress.get(), &integrations::SyncLoadingController::changed, [this] {
            const auto all = m_progress->getAllSyncProgress();
            const auto found = all.find(QStringLiteral("intervals"));
            if (found == all.end())
                return;
            // A change elsewhere in the progress shows the same training entry again, so an entry
            // equal to the last one kept is skipped. Only neighbours are compared: a text that
            // returns after a different one is recorded a second time.
            for (const SyncDataTypeProgress &entry : found->second) {
                if (entry.dataType == SyncDataType::training
                    && (m_training.empty() || !(m_training.back() == entry)))
                    m_training.push_back(entry);
            }
        });
    }

    // Left to the tests and not done in the constructor, so that one of them can run a sync with
    // no account connected.
    void storeCredentials()
    {
        awaitTask(
            m_storage->saveCredentials(QString::fromLatin1(IntervalsPreset::defaultApiKey),
                                       QString::fromLatin1(IntervalsPreset::defaultAthleteId)));
    }

    /// Runs one sync of March 2024, moving the manual clock on by each pause it waits for.
    SyncOutcome sync(IntervalsSyncPacing pacing = {})
    {
        // Whatever clock the caller passed is replaced, because the loop below can only move this
        // one; the batch size and the pause stay as given.
        pacing.clock = m_clock;
        std::optional<SyncOutcome> result;
        std::exception_ptr error;
        bool done = false;
        auto running =
            tavrolo::testing::detail::capture(intervalsBaseSync(m_registry,
                                                                {common::DateTime::utc(2024, 3, 1),
                                                                 common::DateTime::utc(2024, 4, 1)},
                                                                pacing),
                                              result,
                                              error,
                                              done);
        // While the run is going, each pending timer is answered by a step of two seconds, so no
        // real time is spent waiting. The number of requests seen so far is noted with each step.
        // A pause longer than two seconds would take several steps and leave several entries.
        tavrolo::testing::spinUntilCalling(done, [this] {
            if (m_clock->pendingTimers() > 0) {
                m_clock->advance(2s);
                m_paused.push_back(m_server.requests().size());
            }
        });
        // This has to come before the result is read: a run that threw has left no outcome to
        // dereference, and the test should fail with the original exception.
        if (error)
            std::rethrow_exception(error);
        return *result;
    }

    // The ids come back in text order, so intervals_i10 stands before intervals_i2; look an id up
    // by value and not by its number as a position.
    std::vector<QString> storedSessionIds()
    {
        std::vector<QString> ids;
        for (const database::ResultRow &row : awaitTask(m_database->customSelect(
                 QStringLiteral("SELECT id FROM training_sessions WHERE id LIKE 'intervals_%' "
                                "ORDER BY id"))))
            ids.push_back(std::get<QString>(row.value(QStringLiteral("id"))));
        return ids;
    }

    // Reads the first column of the first row, so the statement must return at least one row with
    // an integer there, as SELECT COUNT(*) does. Another column type makes std::get throw.
    std::int64_t storedCount(const QString &sql)
    {
        return std::get<std::int64_t>(
            awaitTask(m_database->customSelect(sql)).front().values().front());
    }

    // The texts in the order they arrived, from all runs since m_training was last cleared.
    QStringList trainingMessages() const
    {
        QStringList messages;
        for (const SyncDataTypeProgress &entry : m_training)
            messages << entry.statusMessage;
        return messages;
    }

    // Counts over everything the server has seen in this test, so a number meant for one run must
    // be checked before the next run starts.
    std::size_t streamRequests() const
    {
        std::size_t count = 0;
        for (const auto &request : m_server.requests())
            count += request.path().endsWith(QLatin1String("/streams")) ? 1 : 0;
        return count;
    }

    // Members are built in this order and destroyed in reverse. The folder comes before the
    // database, the server before the preset that refers to it, and the registry before the
    // progress controller that is made from it.
    tavrolo::testing::TempAppFolder m_folder;
    tavrolo::testing::LogCapture m_log;
    tavrolo::testing::FakeHttpServer m_server;
    IntervalsPreset m_preset{m_server};
    runtime::ServiceRegistry m_registry;
    std::shared_ptr<runtime::ManualClock> m_clock = std::make_shared<runtime::ManualClock>();
    // One entry per clock step, holding the requests seen by then. It is not cleared between runs.
    std::vector<std::size_t> m_paused;
    std::vector<SyncDataTypeProgress> m_training;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    std::shared_ptr<IntervalsCredentialsStorage> m_storage =
        std::make_shared<IntervalsCredentialsStorage>(
            std::make_shared<platform::InMemorySecureStore>());
    std::shared_ptr<integrations::SyncLoadingController> m_progress =
        integrations::testing::inMemorySyncProgress(m_registry);
};

TEST_F(IntervalsSyncTest, TwelveActivitiesAreFetchedInBatchesSavedAndReplacedOnTheNextRun)
{
    storeCredentials();
    // Only this test registers a worker pool; the others here sync without one.
    m_registry.put(std::make_shared<runtime::WorkerPool>());
    // A repeated id in the list, and one of each streams shape.
    QByteArray list = activityList(12);
    // The last byte is the closing bracket, so inserting at size - 1 puts the object inside the
    // array. The list now has 13 entries but 12 different ids, and the second i3 has no name,
    // which tells it apart from the first.
    list.insert(list.size() - 1,
                QByteArrayLiteral(R"(, {"id": "i3", "start_date": "2024-03-20T06:00:00Z"})"));
    m_preset.setList(kActivities, list);
    // The streams of i1 come as a bare array, with a missing sample and a fractional one. Those of
    // i2 are wrapped in an object and split a position over data and data2. Both shapes must end
    // in a saved activity.
    m_preset.setResponse(
        streamsPath(QStringLiteral("i1")),
        ScriptedResponse::json(200, R"([{"type": "heartrate", "data": [120, null, 122.6]}])"));
    m_preset.setResponse(
        streamsPath(QStringLiteral("i2")),
        ScriptedResponse::json(
            200, R"({"stream": [{"type": "latlng", "data": [60, 61], "data2": [24, 25]}]})"));

    const SyncOutcome outcome = sync();
    EXPECT_FALSE(outcome.failed) << outcome.message.toStdString();
    EXPECT_EQ(outcome.message,
              QStringLiteral("Successfully imported 12 activities from Intervals.icu"));
    // Two pauses: after the first five and the second five stream requests.
    EXPECT_EQ(m_paused, (std::vector<std::size_t>{6, 11}));
    // The repeated i3 is not asked for twice. The list itself is one request more, which is why
    // the pauses above were seen at 1 + 5 and 1 + 10 requests. No pause follows the last batch of
    // two.
    EXPECT_EQ(streamRequests(), 12U);
    const QStringList messages = trainingMessages();
    for (const char *expected : {"Fetched streams for 5 / 12 activities",
                                 "Fetched streams for 10 / 12 activities",
                                 "Fetched streams for 12 / 12 activities",
                                 "Saved 5 / 12 activities",
                                 "Saved 10 / 12 activities",
                                 "Saved 12 / 12 activities",
                                 "Sync complete: 12 activities imported"})
        EXPECT_TRUE(messages.contains(QString::fromLatin1(expected)))
            << expected << "\n"
            << messages.join(u'\n').toStdString();
    // Saving is reported at 5, 10 and 12, not after each activity.
    EXPECT_FALSE(messages.contains(QStringLiteral("Saved 6 / 12 activities")));
    ASSERT_EQ(storedSessionIds().size(), 12U);
    // The first i3 is the one stored.
    EXPECT_EQ(storedCount("SELECT COUNT(*) FROM training_sessions WHERE id = 'intervals_i3' "
                          "AND notes = 'Ride 3'"),
              1);

    // The server still gives the same answers, so the second run meets 12 sessions that are
    // already stored. The count staying at 12 shows that they are not added again.
    EXPECT_FALSE(sync().failed);
    EXPECT_EQ(storedSessionIds().size(), 12U);
}

TEST_F(IntervalsSyncTest, WithoutCredentialsNothingIsAsked)
{
    // No credentials were stored, so the run has to stop before its first request; the empty
    // request list below proves it.
    const SyncOutcome outcome = sync();
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.message, QStringLiteral("Please connect your Intervals.icu account first"));
    EXPECT_TRUE(outcome.notConnected);
    EXPECT_FALSE(outcome.canRetry);
    EXPECT_TRUE(m_server.requests().empty());
    // The whole list is compared, so this text must be the only training progress of the run.
    EXPECT_EQ(trainingMessages(),
              QStringList{QStringLiteral(
                  "Intervals.icu not connected. Please configure credentials in settings.")});
}

TEST_F(IntervalsSyncTest, OneActivityFailingCostsOnlyThatActivityOrItsSamples)
{
    storeCredentials();
    // i1 breaks a type rule; i2's streams are missing; i3 is refused by the database.
    m_preset.setList(kActivities, activityList(12, QStringLiteral(R"(, "max_heartrate": 171.5)")));
    // Without its streams i2 loses its samples only; the session itself is still expected in the
    // database.
    m_preset.setResponse(streamsPath(QStringLiteral("i2")), ScriptedResponse::json(404, "{}"));
    m_preset.setResponse(streamsPath(QStringLiteral("i4")),
                         ScriptedResponse::json(200, R"([{"type": "heartrate", "data": [130]}])"));
    // ABORT undoes just the statement that fired the trigger. The insert of i3 fails as a disk
    // error might, while the other sessions can still be written.
    awaitTask(m_database->customStatement(QStringLiteral(
        "CREATE TRIGGER refuse_i3 BEFORE INSERT ON training_sessions "
        "WHEN NEW.id = 'intervals_i3' BEGIN SELECT RAISE(ABORT, 'disk full'); END")));

    const SyncOutcome outcome = sync({.batchSize = 5, .pause = 0ms});
    EXPECT_FALSE(outcome.failed) << outcome.message.toStdString();
    // Of the 12 listed, i1 is lost to its fractional max_heartrate and i3 to the trigger, which
    // leaves 10.
    EXPECT_EQ(outcome.message,
              QStringLiteral("Successfully imported 10 activities from Intervals.icu"));
    const std::vector<QString> ids = storedSessionIds();
    EXPECT_EQ(ids.size(), 10U);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), QStringLiteral("intervals_i1")), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), QStringLiteral("intervals_i2")), 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), QStringLiteral("intervals_i3")), 0);
    EXPECT_TRUE(m_log.messages(logging::LogLevel::Error)
                    .contains(QStringLiteral("Error saving activity intervals_i3")));
    // The total is 11 because i1 drops out before saving starts, whereas i3 counts as one to save
    // and then fails. That is how 10 of 11 comes about.
    EXPECT_TRUE(trainingMessages().contains(QStringLiteral("Saved 10 / 11 activities")))
        << trainingMessages().join(u'\n').toStdString();
}

TEST_F(IntervalsSyncTest, FailingLaterPhasesNeverChangeTheOutcome)
{
    storeCredentials();
    m_preset.setList(kActivities, activityList(2));
    const auto zones = std::make_shared<ZonesPhase>();
    const auto wellness = std::make_shared<WellnessPhase>();
    const auto planned = std::make_shared<PlannedPhase>();
    // The interface is named as the type argument because the sync looks its phases up by
    // interface and knows nothing of the test classes.
    m_registry.put<IntervalsZoneSyncPhase>(zones);
    m_registry.put<IntervalsWellnessSyncPhase>(wellness);
    m_registry.put<IntervalsPlannedSessionSyncPhase>(planned);

    SyncOutcome outcome = sync();
    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(outcome.message,
              QStringLiteral("Successfully imported 2 activities from Intervals.icu"));
    // One call each shows that both phases ran and threw, and that the failure of the zones did
    // not keep wellness from running.
    EXPECT_EQ(zones->calls, 1);
    EXPECT_EQ(wellness->calls, 1);
    // The phase is registered but says it is disabled, so only isEnabled may be asked.
    EXPECT_EQ(planned->calls, 0);
    EXPECT_TRUE(trainingMessages().contains(QStringLiteral("Planned workouts sync disabled")));

    planned->enabled = true;
    // Cleared so that the text checked below can only come from the second run.
    m_training.clear();
    outcome = sync();
    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(planned->calls, 1);
    EXPECT_TRUE(trainingMessages().contains(QStringLiteral("Partial sync: 3/4 phases completed")));
}

TEST_F(IntervalsSyncTest, AnEmptyRangeStillSyncsZonesAndWellnessAndAFailedListEndsEarly)
{
    storeCredentials();
    const auto zones = std::make_shared<ZonesPhase>();
    const auto wellness = std::make_shared<WellnessPhase>();
    m_registry.put<IntervalsZoneSyncPhase>(zones);
    m_registry.put<IntervalsWellnessSyncPhase>(wellness);
    // No activity list was scripted in this test, and the sync finds nothing to import.
    SyncOutcome outcome = sync();
    EXPECT_FALSE(outcome.failed);
    // An empty range is a success without a message; the explanation goes to the progress only.
    EXPECT_TRUE(outcome.message.isEmpty());
    // A week without recordings still has its nights and zones to bring.
    EXPECT_EQ(zones->calls, 1);
    EXPECT_EQ(wellness->calls, 1);
    EXPECT_TRUE(trainingMessages().contains(
        QStringLiteral("No activities found for the selected date range")));

    // The same fixture runs again, now with the list request itself failing, which unlike a
    // failing later phase does fail the sync.
    m_preset.setResponse(kActivities, ScriptedResponse::json(503, "{}"));
    outcome = sync();
    EXPECT_TRUE(outcome.failed);
    EXPECT_TRUE(outcome.message.startsWith(QStringLiteral("Failed to fetch activities: ")))
        << outcome.message.toStdString();
    EXPECT_FALSE(outcome.canRetry);
}

// A restart during a sync: the run is registered with the running syncs, whose cancel ends its
// stalled listing, and the wait of the restart completes only once the run has ended, with no
// session stored behind it.
TEST_F(IntervalsSyncTest, ARestartCancelsARunningSyncAndWaitsForItsEnd)
{
    storeCredentials();
    const auto running = integrations::RunningSyncs::create();
    // Must be in the registry before the run starts, since that is where the run finds it to
    // register itself.
    m_registry.put(running);
    ScriptedResponse stalled;
    stalled.hang = true;
    m_preset.setResponse(kActivities, stalled);

    const integrations::testing::RestartDuringSync seen = integrations::testing::restartDuringSync(
        running,
        [this] {
            // Started directly and not through sync(), which would spin until the run had ended,
            // while the restart has to arrive in the middle of it. The next callback waits until
            // the listing has reached the server.
            return intervalsBaseSync(
                m_registry, {common::DateTime::utc(2024, 3, 1), common::DateTime::utc(2024, 4, 1)});
        },
        [this] { return m_server.waitForRequests(1); });
    // A fatal failure inside a helper ends only the helper, so the macro is needed to stop the
    // test here too.
    ASSERT_NO_FATAL_FAILURE(integrations::testing::expectTheRestartFailedTheSync(seen, *running));
    EXPECT_TRUE(storedSessionIds().empty());
}

} // namespace
} // namespace tavrolo::intervals
