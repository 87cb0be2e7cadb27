/*
 * Runs the two-way sync of planned training between SQLite repositories in a temporary folder and
 * a fake Intervals server. Workouts come in as templates and events as sessions, while templates
 * and sessions without a link are posted the other way and then linked. A session can be sent only
 * under the workout id its template is linked to, so templates have to be settled first. A run has
 * four phases, two pulls and two pushes, and its result tells what was pulled or how many phases
 * failed. The last test reaches the same sync through the registry and the general Intervals sync.
 */
#include "features/integrations/intervals/intervals_planned_sync.h"

#include "data/database/tavrolo_database.h"
#include "features/integrations/integration_services.h"
#include "features/integrations/intervals/intervals_api_client.h"
#include "features/integrations/intervals/intervals_base_sync.h"
#include "features/integrations/intervals/intervals_config.h"
#include "features/integrations/intervals/intervals_credentials.h"
#include "features/planning/data/planning_settings_repository.h"
#include "features/planning/data/sqlite_planned_training_session_repository.h"
#include "features/planning/data/sqlite_training_session_template_repository.h"
#include "features/training/capacity/uuid_generator.h"
#include "intervals_preset_client.h"
#include "logging/log_manager.h"
#include "platform/in_memory_secure_store.h"
#include "platform/preferences_store.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/intervals_preset.h"
#include "support/log_capture.h"
#include "support/temp_app_folder.h"
#include "tests/features/integrations/sync_progress_fixture.h"
#include "tests/features/planning/planning_repository_stubs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavrolo::intervals {
namespace {

using planning::PlannedTrainingSession;
using planning::TrainingSessionTemplate;
using tavrolo::testing::awaitTask;
using tavrolo::testing::IntervalsPreset;
using tavrolo::testing::ScriptedResponse;

// Routes as the preset takes them, without the "/api/v1" prefix. The server records full paths, so
// every lookup of requests has to add the prefix.
const QString kWorkouts = QStringLiteral("/athlete/i12345/workouts");
const QString kEvents = QStringLiteral("/athlete/i12345/events");

// Hands out "tpl-1", "tpl-2" and so on, so that a test can name the id of a template the sync
// creates.
class CountingIds final : public training::UuidGenerator
{
public:
    QString v4() override { return QStringLiteral("tpl-%1").arg(++m_count); }

private:
    int m_count = 0;
};

/// The stored templates, whose writes and reads can be made to fail.
class FlakyTemplates final : public planning::testing::ForwardingTemplates
{
public:
    using ForwardingTemplates::ForwardingTemplates;

    QCoro::Task<std::vector<TrainingSessionTemplate>> getTemplates() override
    {
        // This is not a coroutine, so the exception leaves the call itself and not the returned
        // task. For a calling coroutine that awaits the call on the spot there is no difference.
        if (failReads)
            throw std::runtime_error("template store unavailable");
        return ForwardingTemplates::getTemplates();
    }

    QCoro::Task<void> updateTemplate(TrainingSessionTemplate changed) override
    {
        // Counts down one per refused call: with 1, the first update throws and the second goes
        // through. The read switch, by contrast, stays on until the test resets it.
        if (failingUpdates > 0) {
            --failingUpdates;
            throw std::runtime_error("disk full");
        }
        return ForwardingTemplates::updateTemplate(std::move(changed));
    }

    bool failReads = false;
    int failingUpdates = 0;
};

// The planned sessions, of which the read by date range can be made to fail. The fixture's
// sessions() uses another call on the repository below, so it is not affected.
class FlakySessions final : public planning::testing::ForwardingPlannedSessions
{
public:
    using ForwardingPlannedSessions::ForwardingPlannedSessions;

    QCoro::Task<std::vector<PlannedTrainingSession>>
    getPlannedSessionsForDateRange(common::DateTime start, common::DateTime end) override
    {
        if (failReads)
            throw std::runtime_error("session store unavailable");
        return ForwardingPlannedSessions::getPlannedSessionsForDateRange(start, end);
    }

    bool failReads = false;
};

// Folds the three outcomes into one comparable text. "success 0/2" means no workouts and two
// sessions pulled; "partial 3+1" means three phases completed and one failed.
std::string resultText(const IntervalsPlannedSyncResult &result)
{
    if (const auto *success = std::get_if<IntervalsPlannedSyncSuccess>(&result))
        return "success " + std::to_string(success->workoutsPulled) + "/"
               + std::to_string(success->sessionsPulled);
    if (const auto *partial = std::get_if<IntervalsPlannedSyncPartial>(&result))
        return "partial " + std::to_string(partial->completedPhases) + "+"
               + std::to_string(partial->failedPhases);
    // Throws std::bad_variant_access if the result is none of the three, so a further outcome
    // could not pass unnoticed as a failure.
    return "failure " + std::get<IntervalsPlannedSyncFailure>(result).message.toStdString();
}

// A body that is not a JSON object yields an empty one, so the checks on its values fail without a
// crash.
QJsonObject bodyOf(const tavrolo::testing::RecordedRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

/// The stores of a temporary application folder, the Intervals stand-in and a manual clock
/// on 1 March 2024; syncs cover March.
class IntervalsPlannedSyncTest : public ::testing::Test
{
protected:
    IntervalsPlannedSyncTest()
    {
        // The clock moves only when it is set, so every run of a test happens at this moment. The
        // ids of pulled sessions contain it in milliseconds.
        m_clock->setNow(QDateTime(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC));
    }

    // Runs one sync over March with a new client and a new service, so a second call knows only
    // what the stores and the server have kept. The id generator is shared and goes on counting. A
    // site is given only to lead the client away from the fake server.
    IntervalsPlannedSyncResult sync(const QUrl &site = {})
    {
        const auto client = testing::presetClient(m_preset, site);
        IntervalsPlannedSessionSyncService service({.client = client,
                                                    .sessions = m_sessions,
                                                    .templates = m_templates,
                                                    .clock = m_clock,
                                                    .uuid = m_ids});
        auto result = awaitTask(service.syncPlannedSessions(common::DateTime::local(2024, 3, 1),
                                                            common::DateTime::local(2024, 3, 31)));
        // Disposed after the result is in, because the requests of the run go through this client.
        client->dispose();
        return result;
    }

    // Reads the repository below the failing wrapper, so the check works whatever failReads is set
    // to.
    std::vector<TrainingSessionTemplate> templates()
    {
        return awaitTask(m_storedTemplates->getTemplates());
    }

    std::vector<PlannedTrainingSession> sessions()
    {
        return awaitTask(m_storedSessions->getPlannedSessions());
    }

    void store(TrainingSessionTemplate template_)
    {
        awaitTask(m_storedTemplates->saveTemplate(std::move(template_)));
    }

    void store(PlannedTrainingSession session)
    {
        awaitTask(m_storedSessions->savePlannedSession(std::move(session)));
    }

    // Makes a run template with no integration, which is what the sync regards as still to be
    // pushed. Its single step lasts 1200 seconds, independent of the planned hours, which may be
    // left out.
    static TrainingSessionTemplate localTemplate(const char *id,
                                                 std::optional<double> hours = std::nullopt)
    {
        TrainingSessionTemplate made;
        made.id = QString::fromLatin1(id);
        made.title = QStringLiteral("Tempo ") + made.id;
        made.workoutType = planning::WorkoutType::run;
        made.totalTimePlanned = hours;
        made.createdDate = common::DateTime::utc(2024, 1, 1);
        planning::WorkoutStep step;
        step.length = {planning::LengthUnit::second, 1200};
        made.structure = {std::make_shared<planning::WorkoutStep>(step)};
        return made;
    }

    // Makes an unlinked session at 07:00 on the given day of March 2024. The template id is not
    // checked here, so the test has to store the matching template itself.
    static PlannedTrainingSession localSession(const char *id, const char *templateId, int day)
    {
        PlannedTrainingSession made;
        made.id = QString::fromLatin1(id);
        made.templateId = QString::fromLatin1(templateId);
        made.scheduledDate = common::DateTime::local(2024, 3, day, 7);
        made.createdDate = common::DateTime::utc(2024, 1, 1);
        return made;
    }

    // Finds the creations sent to a route. Listings go to the same path with another method, hence
    // the filter, and the requests of all runs in a test add up.
    std::vector<tavrolo::testing::RecordedRequest> posts(const QString &route) const
    {
        std::vector<tavrolo::testing::RecordedRequest> found;
        for (const auto &request : m_server.requestsTo(QStringLiteral("/api/v1") + route))
            if (request.method == "POST")
                found.push_back(request);
        return found;
    }

    // Members are destroyed in reverse order, so the folder declared first outlasts the database
    // and the repositories that work in it.
    tavrolo::testing::TempAppFolder m_folder;
    tavrolo::testing::LogCapture m_log;
    tavrolo::testing::FakeHttpServer m_server;
    IntervalsPreset m_preset{m_server};
    std::shared_ptr<runtime::ManualClock> m_clock = std::make_shared<runtime::ManualClock>();
    std::shared_ptr<CountingIds> m_ids = std::make_shared<CountingIds>();
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    std::shared_ptr<planning::SqliteTrainingSessionTemplateRepository> m_storedTemplates =
        std::make_shared<planning::SqliteTrainingSessionTemplateRepository>(m_database,
                                                                            m_folder.path());
    std::shared_ptr<planning::SqlitePlannedTrainingSessionRepository> m_storedSessions =
        std::make_shared<planning::SqlitePlannedTrainingSessionRepository>(m_database,
                                                                           m_folder.path());
    // The sync gets the two wrappers while the tests use the repositories beneath them. Both see
    // the same rows, but only the sync meets the planned failures.
    std::shared_ptr<FlakyTemplates> m_templates =
        std::make_shared<FlakyTemplates>(m_storedTemplates);
    std::shared_ptr<FlakySessions> m_sessions = std::make_shared<FlakySessions>(m_storedSessions);
};

TEST_F(IntervalsPlannedSyncTest, TwoEventsOfAnUnlinkedWorkoutFetchItOnceAndShareOneTemplate)
{
    m_preset.setResponse(kWorkouts + QStringLiteral("/77"),
                         ScriptedResponse::json(200, R"({"id":77,"name":"Hills","type":"Run",
            "workout_doc":{"steps":[{"type":"warmup","duration":600}]}})"));
    // Only the first two events can be used. 503 names no workout, 504 gives the id as a string
    // and 505 names a workout the server does not have, so five events make two sessions.
    m_preset.setList(kEvents, R"([
        {"id":501,"plan_workout_id":77,"start_date_local":"2024-03-05T07:00:00","updated":"2024-02-20T10:00:00Z"},
        {"id":502,"plan_workout_id":77,"start_date_local":"2024-03-12T07:00:00"},
        {"id":503,"start_date_local":"2024-03-13T07:00:00"},
        {"id":504,"plan_workout_id":"77","start_date_local":"2024-03-14T07:00:00"},
        {"id":505,"plan_workout_id":88,"start_date_local":"2024-03-15T07:00:00"}])");

    // The template made for the events does not count as a pulled workout, because it came by way
    // of an event and not from the library listing.
    EXPECT_EQ(resultText(sync()), "success 0/2");

    EXPECT_EQ(
        m_server.requestsTo(QStringLiteral("/api/v1") + kWorkouts + QStringLiteral("/77")).size(),
        1U);
    const std::vector<TrainingSessionTemplate> stored = templates();
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(stored[0].id, QStringLiteral("tpl-1"));
    EXPECT_EQ(stored[0].title, QStringLiteral("Hills"));
    EXPECT_EQ(stored[0].integration->externalId, QStringLiteral("77"));
    // The workout was sent without an "updated" time. The one on event 501 belongs to the event
    // and must not end up on the template.
    EXPECT_FALSE(stored[0].integration->lastModifiedBySource);
    const std::vector<PlannedTrainingSession> pulled = sessions();
    ASSERT_EQ(pulled.size(), 2U);
    // The fixture's clock stands at noon UTC on 1 March, and that time forms the tail of the ids.
    // Both sessions are pulled at the same moment, so it is the event id in the middle that tells
    // them apart.
    const QString millis =
        QString::number(common::DateTime::utc(2024, 3, 1, 12).millisecondsSinceEpoch());
    EXPECT_EQ(pulled[0].id, QStringLiteral("intervals_evt_501_") + millis);
    EXPECT_EQ(pulled[0].scheduledDate.date(), QDate(2024, 3, 5));
    EXPECT_EQ(pulled[1].scheduledDate.date(), QDate(2024, 3, 12));
    for (const PlannedTrainingSession &session : pulled)
        EXPECT_EQ(session.templateId, QStringLiteral("tpl-1"));
    // Nothing of it is sent back: the template and the sessions are linked.
    EXPECT_TRUE(posts(kWorkouts).empty());
    EXPECT_TRUE(posts(kEvents).empty());
    // The odd events cost only themselves.
    const QStringList warnings = m_log.messages(logging::LogLevel::Warning);
    EXPECT_TRUE(warnings.contains(QStringLiteral("Event 503 has no plan_workout_id, skipping")));
    EXPECT_TRUE(warnings.contains(
        QStringLiteral("Failed to fetch workout 88: Workout not found, skipping event")))
        << warnings.join(u'\n').toStdString();
    EXPECT_TRUE(m_log.messages(logging::LogLevel::Error)
                    .contains(QStringLiteral("Error processing event")));
}

TEST_F(IntervalsPlannedSyncTest, FailedPhasesAreCounted)
{
    const struct
    {
        const char *what;
        std::function<void()> arrange;
        // Sends the client to a local port where no answer is expected, so its requests fail
        // without any HTTP status.
        bool unreachable;
        // With no phase completed the result is a failure with its own message and not "partial
        // 0+4".
        const char *expected;
    } cases[] = {
        {"the library listing fails",
         [this] { m_preset.setResponse(kWorkouts, ScriptedResponse::json(500, "{}")); },
         false,
         "partial 3+1"},
        {"the service cannot be reached", [] {}, true, "partial 2+2"},
        {"both listings and both stores fail",
         [this] {
             m_preset.setResponse(kWorkouts, ScriptedResponse::json(500, "{}"));
             m_preset.setResponse(kEvents, ScriptedResponse::json(500, "{}"));
             // With the reads failing as well, the pushes cannot find out what to send. That costs
             // the two remaining phases after the two listings.
             m_templates->failReads = true;
             m_sessions->failReads = true;
         },
         false,
         "failure All sync phases failed"},
    };

    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.what);
        entry.arrange();
        // An unlinked template and session to push: unreachable, each create fails alone.
        store(localTemplate("local", 1));
        store(localSession("s1", "local", 5));
        // Without a connection both listings fail as phases, but a failed creation costs only its
        // own item and the push still completes, which gives 2+2.
        EXPECT_EQ(resultText(sync(entry.unreachable ? QUrl(QStringLiteral("http://127.0.0.1:1"))
                                                    : QUrl())),
                  entry.expected);
        // Takes back whatever the case arranged, so that the next one starts from empty listings
        // and working stores.
        m_preset.setResponse(kWorkouts, ScriptedResponse::json(200, "[]"));
        m_preset.setResponse(kEvents, ScriptedResponse::json(200, "[]"));
        m_templates->failReads = false;
        m_sessions->failReads = false;
    }
}

TEST_F(IntervalsPlannedSyncTest, UnlinkedTemplatesAndTheirSessionsArePushedAndLinked)
{
    // Makes the server keep what is posted and list it in later runs, which the second sync below
    // relies on. The workouts it creates are numbered from 1001.
    m_preset.keepCreated();
    store(localTemplate("ninety", 1.5));
    store(localTemplate("untimed"));
    store(localSession("s-ninety", "ninety", 5));
    store(localSession("s-untimed", "untimed", 6));
    // Day 40 runs past the 31 days of March and lands on 9 April, outside the synced range, so
    // this session must be neither sent nor linked.
    store(localSession("s-april", "ninety", 40));

    // The numbers count what was pulled. The two templates and two sessions sent out do not show
    // in them.
    EXPECT_EQ(resultText(sync()), "success 0/0");

    const auto workouts = posts(kWorkouts);
    ASSERT_EQ(workouts.size(), 2U);
    const QJsonObject first = bodyOf(workouts[0]);
    EXPECT_EQ(first.value(QStringLiteral("name")), QStringLiteral("Tempo ninety"));
    EXPECT_EQ(first.value(QStringLiteral("type")), QStringLiteral("Run"));
    // The local id travels with the workout, so a later run can match the server's copy to the
    // template it came from.
    EXPECT_EQ(first.value(QStringLiteral("external_id")), QStringLiteral("ninety"));
    EXPECT_FALSE(first.contains(QStringLiteral("description")));
    // QJsonObject keeps its keys sorted, so this text does not depend on the order in which the
    // sync filled in the fields.
    EXPECT_EQ(QJsonDocument(first.value(QStringLiteral("workout_doc")).toObject())
                  .toJson(QJsonDocument::Compact),
              R"({"steps":[{"duration":1200,"type":"interval"}]})");

    const auto events = posts(kEvents);
    ASSERT_EQ(events.size(), 2U);

    const struct
    {
        const char *externalId;
        int workoutId;
        const char *start;
        // The end is the start plus the template's planned hours: 1.5 hours from 07:00 gives
        // 08:30. With no planned time one hour is taken, giving 08:00, and the 1200 seconds of the
        // step play no part.
        const char *end;
    } expected[] = {
        {"s-ninety", 1001, "2024-03-05T07:00:00", "2024-03-05T08:30:00"},
        {"s-untimed", 1002, "2024-03-06T07:00:00", "2024-03-06T08:00:00"},
    };

    for (std::size_t index = 0; index < events.size(); ++index) {
        const QJsonObject body = bodyOf(events[index]);
        EXPECT_EQ(body.value(QStringLiteral("external_id")),
                  QString::fromLatin1(expected[index].externalId));
        EXPECT_EQ(body.value(QStringLiteral("plan_workout_id")).toInt(), expected[index].workoutId);
        EXPECT_EQ(body.value(QStringLiteral("start_date_local")),
                  QString::fromLatin1(expected[index].start));
        EXPECT_EQ(body.value(QStringLiteral("end_date_local")),
                  QString::fromLatin1(expected[index].end));
    }
    for (const TrainingSessionTemplate &template_ : templates())
        EXPECT_TRUE(template_.integration
                    && template_.integration->source == QLatin1String("intervals"));
    // Exactly the sessions within March carry a link now.
    for (const PlannedTrainingSession &session : sessions())
        EXPECT_EQ(session.integration.has_value(), session.id != QLatin1String("s-april"))
            << session.id.toStdString();

    // The next run finds everything linked: nothing new goes out, nothing comes in twice.
    EXPECT_EQ(resultText(sync()), "success 0/0");
    EXPECT_EQ(posts(kWorkouts).size(), 2U);
    EXPECT_EQ(posts(kEvents).size(), 2U);
    EXPECT_EQ(templates().size(), 2U);
    EXPECT_EQ(sessions().size(), 3U);
}

TEST_F(IntervalsPlannedSyncTest, ATemplateWhoseLinkWasLostIsLinkedOnTheNextRunAndNotPushedAgain)
{
    m_preset.keepCreated();
    store(localTemplate("tempo", 1));
    store(localSession("s1", "tempo", 5));
    // The workout is created on the server, and then the update that would record its link locally
    // throws. The server knows the template, but the store does not know the workout.
    m_templates->failingUpdates = 1;

    // The lost link fails the template push. The session behind it is skipped with a warning, and
    // that does not count as a failed phase.
    EXPECT_EQ(resultText(sync()), "partial 3+1");
    EXPECT_TRUE(m_log.messages(logging::LogLevel::Warning)
                    .contains(QStringLiteral("Session s1 references unsynced template, skipping")));

    // The listing now holds workout 1001 with the template's own id as its external id, so the
    // template is linked to it and counted as one workout pulled.
    EXPECT_EQ(resultText(sync()), "success 1/0");
    // The total over both runs: the single post is the one from the first.
    EXPECT_EQ(posts(kWorkouts).size(), 1U);
    const std::vector<TrainingSessionTemplate> stored = templates();
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(stored[0].id, QStringLiteral("tempo"));
    ASSERT_TRUE(stored[0].integration);
    EXPECT_EQ(stored[0].integration->externalId, QStringLiteral("1001"));
    // Its session follows in the same run, to the workout it was linked to.
    const auto events = posts(kEvents);
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(bodyOf(events[0]).value(QStringLiteral("plan_workout_id")).toInt(), 1001);
}

TEST_F(IntervalsPlannedSyncTest, ASessionOfATemplateLinkedElsewhereIsHeldBack)
{
    // Having a link is not enough. The external id 555 belongs to another source and would mean
    // nothing as an Intervals workout id, so the session has to wait.
    TrainingSessionTemplate garmin = localTemplate("garmin-made", 1);
    garmin.integration =
        integrations::IntegrationMetadata{QStringLiteral("garmin"), QStringLiteral("555")};
    store(garmin);
    store(localSession("s1", "garmin-made", 5));

    EXPECT_EQ(resultText(sync()), "success 0/0");
    EXPECT_TRUE(posts(kEvents).empty());
    EXPECT_TRUE(m_log.messages(logging::LogLevel::Warning)
                    .contains(QStringLiteral("Session s1 references unsynced template, skipping")));
}

TEST_F(IntervalsPlannedSyncTest, AnEventTakesALocalIdOnlyFromASessionItMayReplace)
{
    // Linked to workout 77 beforehand, so both events find their template in the store and no
    // workout needs to be fetched.
    TrainingSessionTemplate linkedTemplate = localTemplate("tpl", 1);
    linkedTemplate.integration =
        integrations::IntegrationMetadata{QStringLiteral("intervals"), QStringLiteral("77")};
    store(linkedTemplate);
    PlannedTrainingSession elsewhere = localSession("linked-elsewhere", "tpl", 3);
    elsewhere.notes = QStringLiteral("mine");
    elsewhere.integration =
        integrations::IntegrationMetadata{QStringLiteral("intervals"), QStringLiteral("900")};
    store(elsewhere);
    store(localSession("lost-link", "tpl", 4));
    // Both events name a local session as their external id. The first session already belongs to
    // event 900, so event 601 may not overwrite it; the second has no link, so event 602 may take
    // it over.
    m_preset.setList(kEvents, R"([
        {"id":601,"external_id":"linked-elsewhere","plan_workout_id":77,"start_date_local":"2024-03-20T07:00:00"},
        {"id":602,"external_id":"lost-link","plan_workout_id":77,"start_date_local":"2024-03-04T09:00:00"}])");

    EXPECT_EQ(resultText(sync()), "success 0/2");

    // Keyed by id, so the checks do not depend on the order in which the repository returns the
    // sessions.
    std::map<QString, PlannedTrainingSession> byId;
    for (const PlannedTrainingSession &session : sessions())
        byId.emplace(session.id, session);
    ASSERT_EQ(byId.size(), 3U);
    // The session linked to another event stays as it was; the event got an id of its own.
    const PlannedTrainingSession &kept = byId.at(QStringLiteral("linked-elsewhere"));
    EXPECT_EQ(kept.integration->externalId, QStringLiteral("900"));
    EXPECT_EQ(kept.notes, QStringLiteral("mine"));
    EXPECT_EQ(kept.scheduledDate.date(), QDate(2024, 3, 3));
    // Searched by prefix, because the rest of a generated id is the clock time.
    const auto generated = std::ranges::find_if(byId, [](const auto &entry) {
        return entry.first.startsWith(QLatin1String("intervals_evt_601_"));
    });
    ASSERT_NE(generated, byId.end());
    EXPECT_EQ(generated->second.scheduledDate.date(), QDate(2024, 3, 20));
    // The unlinked session the event came from is the one the event lands on.
    const PlannedTrainingSession &relinked = byId.at(QStringLiteral("lost-link"));
    EXPECT_EQ(relinked.integration->externalId, QStringLiteral("602"));
    // The pull linked "lost-link" before the sessions were pushed, so it no longer counts as
    // unsent.
    EXPECT_TRUE(posts(kEvents).empty());
}

TEST_F(IntervalsPlannedSyncTest, ALinkedTemplateFollowsItsWorkoutOnlyWhenTheWorkoutIsNewer)
{
    // The store stamps its writes with the real time: a workout from 2000 is older, one from
    // 2100 newer than any of them.
    const struct
    {
        // Raw JSON with its own quotation marks, so that a bare null can be tried beside the
        // strings.
        const char *updated;
        const char *title;
        // How many workouts the run reports as pulled: a listed workout that leaves the template
        // alone counts as none. A missing or unreadable time is treated like an old one.
        int counted;
    } cases[] = {
        {R"("2000-01-01T00:00:00Z")", "Tempo tpl", 0},
        {"null", "Tempo tpl", 0},
        {R"("not a time")", "Tempo tpl", 0},
        {R"("2100-01-01T00:00:00Z")", "From the library", 1},
    };

    TrainingSessionTemplate linked = localTemplate("tpl", 1);
    linked.integration =
        integrations::IntegrationMetadata{QStringLiteral("intervals"), QStringLiteral("77")};
    store(linked);
    awaitTask(m_storedTemplates->updateTemplate(linked));
    // The cases share one stored template, so the one that changes its title has to come last; the
    // three before it expect the local title untouched.
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.updated);
        m_preset.setList(kWorkouts,
                         QByteArray(R"([{"id":77,"name":"From the library","updated":)")
                             + entry.updated + "}]");
        EXPECT_EQ(resultText(sync()), "success " + std::to_string(entry.counted) + "/0");
        const std::vector<TrainingSessionTemplate> stored = templates();
        ASSERT_EQ(stored.size(), 1U);
        EXPECT_EQ(stored[0].title, QString::fromLatin1(entry.title));
    }
}

TEST_F(IntervalsPlannedSyncTest, TheRegisteredStepRunsInTheIntervalsSyncOnlyWhileSwitchedOn)
{
    // A registry of the test's own and not the process-wide one, so it goes away with the test and
    // needs no clearing.
    runtime::ServiceRegistry registry;
    registry.put<database::TavroloDatabase>(m_database);
    registry.put<planning::AbstractTrainingSessionTemplateRepository>(m_storedTemplates);
    registry.put<planning::AbstractPlannedTrainingSessionRepository>(m_storedSessions);
    registry.put(
        std::make_shared<IntervalsConfig>(IntervalsConfig::forSite(m_preset.siteUrl()).value()));
    const auto credentials = std::make_shared<IntervalsCredentialsStorage>(
        std::make_shared<platform::InMemorySecureStore>());
    awaitTask(credentials->saveCredentials(QString::fromLatin1(IntervalsPreset::defaultApiKey),
                                           QString::fromLatin1(IntervalsPreset::defaultAthleteId)));
    registry.put(credentials);
    const auto progress = integrations::testing::inMemorySyncProgress(registry);
    registry.put(progress);
    // A progress entry holds just its present status message, and later steps replace it. The
    // texts are therefore gathered at each change, each kept once, so that the test can ask for
    // one that has since gone.
    QStringList messages;
    QObject::connect(progress.get(), &integrations::SyncLoadingController::changed, [&] {
        for (const auto &[name, entries] : progress->getAllSyncProgress()) {
            for (const integrations::SyncDataTypeProgress &entry : entries) {
                if (!messages.contains(entry.statusMessage))
                    messages << entry.statusMessage;
            }
        }
    });
    registerIntervalsPlannedSessionSync(registry, m_database, m_folder.path());
    m_preset.setList(QStringLiteral("/athlete/i12345/activities"),
                     R"([{"id":"i1","type":"Ride","start_date":"2024-03-02T06:00:00Z",
                          "start_date_local":"2024-03-02T08:00:00","elapsed_time":3600}])");
    // The library listing is made to fail so that the step, once switched on, ends in a partial
    // result that can be recognised by its message.
    m_preset.setResponse(kWorkouts, ScriptedResponse::json(500, "{}"));
    // Runs the whole Intervals sync, with no pause between batches so that the test does not wait.
    const auto run = [&] {
        return awaitTask(intervalsBaseSync(
            registry,
            {common::DateTime::utc(2024, 3, 1), common::DateTime::utc(2024, 4, 1)},
            IntervalsSyncPacing{
                .batchSize = 5, .pause = std::chrono::milliseconds(0), .clock = m_clock}));
    };

    // No planning settings have been saved yet, so this run shows the default: the step reports
    // itself disabled and asks the server for no workouts.
    EXPECT_FALSE(run().failed);
    EXPECT_TRUE(messages.contains(QStringLiteral("Planned workouts sync disabled")))
        << messages.join(u'\n').toStdString();
    EXPECT_TRUE(m_server.requestsTo(QStringLiteral("/api/v1") + kWorkouts).empty());

    planning::PlanningSettings switchedOn;
    switchedOn.intervalsPlannedSessionSyncEnabled = true;
    // Saved after the step was registered and between two runs, so the step has to read the
    // setting anew each time and not once at registration.
    awaitTask(planning::savePlanningSettings(m_database, m_folder.path(), switchedOn));
    // One of the four phases fails here, yet the sync as a whole is not reported as failed; the
    // partial outcome appears in the progress message alone.
    EXPECT_FALSE(run().failed);
    EXPECT_EQ(m_server.requestsTo(QStringLiteral("/api/v1") + kWorkouts).size(), 1U);
    EXPECT_TRUE(messages.contains(QStringLiteral("Partial sync: 3/4 phases completed")))
        << messages.join(u'\n').toStdString();
}

} // namespace
} // namespace tavrolo::intervals
