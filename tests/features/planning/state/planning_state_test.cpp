/*
 * Exercises the planning state end to end: saving, moving and deleting sessions, the Garmin
 * requests and messages that follow, imports, and what happens when reads are slow or fail. A save
 * is in the store once its task ends, while the state's lists catch up later through change
 * events; tests therefore read the store right after awaitTask() and poll the lists with
 * waitFor(). Server replies are queued in the order the requests are expected. Two settings
 * switches decide whether a save also calls the Garmin API or writes a file.
 */
#include "features/planning/state/planning_state.h"

#include "authentication/auth_notifier.h"
#include "features/routes/route_plan.h"
#include "planning_state_fixture.h"
#include "runtime/tasks.h"
#include "support/scoped_time.h"
#include "tests/features/planning/planning_repository_stubs.h"

#include <QDir>
#include <qcoro/qcorotimer.h>

namespace tavrolo::planning {
namespace {

using common::DateTime;
using tavrolo::testing::awaitTask;
using tavrolo::testing::ScriptedResponse;
using testing::waitFor;

const QString kWorkouts = QStringLiteral("/api/garmin/workout-api/workout");
const QString kSchedule = QStringLiteral("/api/garmin/workout-api/schedule");

// The Garmin id decides the number of requests: without one, a save with the API switch on sends
// the template before the schedule; with one, it sends the schedule alone.
TrainingSessionTemplate easyRun(std::optional<QString> garminId = std::nullopt)
{
    return {.id = QStringLiteral("easy"),
            .title = QStringLiteral("Easy run"),
            .workoutType = WorkoutType::run,
            .createdDate = DateTime::local(2025, 1, 1),
            .garminWorkoutId = std::move(garminId)};
}

// Points at the id that easyRun() uses, so the two belong together in a store.
PlannedTrainingSession plannedRun(const char *id, DateTime scheduled)
{
    return {.id = QString::fromLatin1(id),
            .templateId = QStringLiteral("easy"),
            .scheduledDate = scheduled,
            .createdDate = DateTime::local(2025, 1, 1)};
}

PlanningSettings apiOn()
{
    return {.garminApiExportEnabled = true};
}

std::optional<PlannedTrainingSession> findStored(const std::vector<PlannedTrainingSession> &all,
                                                 const QString &id)
{
    for (const auto &session : all) {
        if (session.id == id)
            return session;
    }
    return std::nullopt;
}

class PlanningStateTest : public testing::PlanningStateFixture
{};

/// While `holding` is set, each list read reads the store at once but hands its rows over only
/// once the test lets go, as a reader thread slowed by a busy machine would.
struct ReadHold
{
    bool holding = false;
    // Counts reads that already have their rows and are waiting. It is never lowered, so 1 means
    // the first held read has taken its rows.
    int held = 0;
};

template<typename T>
QCoro::Task<T> heldRead(std::shared_ptr<ReadHold> hold, QCoro::Task<T> read)
{
    // Rows are fetched before the hold is looked at: they must date from before the test's save
    // for the read to be out of date when it ends.
    T rows = co_await std::move(read);
    if (hold->holding) {
        ++hold->held;
        // Sleeping in a coroutine gives the thread back to the event loop, so the test can save
        // and poll meanwhile; a blocking sleep would stop both.
        while (hold->holding)
            co_await QCoro::sleepFor(std::chrono::milliseconds(2));
    }
    co_return rows;
}

// Slows down the list read alone; what it does not override is left to the forwarding base class,
// so writes are not held.
class HeldSessionReads final : public testing::ForwardingPlannedSessions
{
public:
    HeldSessionReads(std::shared_ptr<AbstractPlannedTrainingSessionRepository> inner,
                     std::shared_ptr<ReadHold> hold)
        : ForwardingPlannedSessions(std::move(inner))
        , m_hold(std::move(hold))
    {}

    QCoro::Task<std::vector<PlannedTrainingSession>> getPlannedSessions() override
    {
        return heldRead(m_hold, ForwardingPlannedSessions::getPlannedSessions());
    }

private:
    std::shared_ptr<ReadHold> m_hold;
};

class HeldTemplateReads final : public testing::ForwardingTemplates
{
public:
    HeldTemplateReads(std::shared_ptr<AbstractTrainingSessionTemplateRepository> inner,
                      std::shared_ptr<ReadHold> hold)
        : ForwardingTemplates(std::move(inner))
        , m_hold(std::move(hold))
    {}

    QCoro::Task<std::vector<TrainingSessionTemplate>> getTemplates() override
    {
        return heldRead(m_hold, ForwardingTemplates::getTemplates());
    }

private:
    std::shared_ptr<ReadHold> m_hold;
};

// A refresh whose read of the plans began before a save and ends after the list has followed
// the save keeps the newer list, and the page shows loading until that refresh has ended.
TEST_F(PlanningStateTest, APlansReadOlderThanTheListNeitherHidesASaveNorEndsTheLoadingEarly)
{
    storeTemplate(easyRun());
    const auto hold = std::make_shared<ReadHold>();
    PlanningStateServices made = services();
    // services() has already built the use cases over m_sessions, so a save goes past this wrapper
    // and does not wait for the hold.
    made.plannedSessionRepository = std::make_shared<HeldSessionReads>(m_sessions, hold);
    PlanningState &state = startState(std::move(made));

    // Set after startState(), which waits for loading to end and would time out on a held read.
    hold->holding = true;
    QCoro::Task<void> refreshing = state.refresh();
    // From here the refresh holds an empty list of plans, read before p1 exists.
    ASSERT_TRUE(waitFor([&] { return hold->held == 1; }));
    EXPECT_TRUE(awaitTask(state.savePlannedSession(plannedRun("p1", DateTime::local(2025, 3, 5)))));
    // The list reaches one entry while the read is still held, so the update came by another way
    // than that refresh.
    ASSERT_TRUE(waitFor([&] { return state.plannedSessions().size() == 1; }));
    EXPECT_TRUE(state.isLoading());

    hold->holding = false;
    // Now the empty result arrives. Taking it as the newest would drop the list from one session
    // to none.
    awaitTask(std::move(refreshing));
    EXPECT_FALSE(state.isLoading());
    ASSERT_EQ(state.plannedSessions().size(), 1U);
    EXPECT_EQ(state.plannedSessions()[0].id, QStringLiteral("p1"));
}

// The first read of the plans counts as loading, as the templates' first read does: a page that
// stopped showing loading while its plans were still being read would show an empty month.
TEST_F(PlanningStateTest, ThePageShowsLoadingUntilTheFirstReadOfThePlansEnds)
{
    storeTemplate(easyRun());
    storeSession(plannedRun("p1", DateTime::local(2025, 3, 5)));
    const auto hold = std::make_shared<ReadHold>();
    // Before the state exists, so that its very first read is caught. startState() is no use here,
    // as it waits for the end of the loading this test wants to observe.
    hold->holding = true;
    PlanningStateServices made = services();
    made.plannedSessionRepository = std::make_shared<HeldSessionReads>(m_sessions, hold);
    m_state = std::make_unique<PlanningState>(std::move(made));
    PlanningState &state = *m_state;

    // Templates are through and plans are not: a flag tied to the templates alone would be false
    // at this point.
    ASSERT_TRUE(waitFor([&] { return hold->held == 1 && state.templates().size() == 1; }));
    EXPECT_TRUE(state.isLoading());

    hold->holding = false;
    ASSERT_TRUE(waitFor([&] { return !state.isLoading(); }));
    ASSERT_EQ(state.plannedSessions().size(), 1U);
    EXPECT_EQ(state.plannedSessions()[0].id, QStringLiteral("p1"));
}

// The same for the templates: a read older than the list does not take a saved template away.
TEST_F(PlanningStateTest, ATemplatesReadOlderThanTheListDoesNotHideASave)
{
    storeTemplate(easyRun());
    const auto hold = std::make_shared<ReadHold>();
    PlanningStateServices made = services();
    made.templateRepository = std::make_shared<HeldTemplateReads>(m_templates, hold);
    PlanningState &state = startState(std::move(made));

    hold->holding = true;
    QCoro::Task<void> refreshing = state.refresh();
    ASSERT_TRUE(waitFor([&] { return hold->held == 1; }));
    // Same content under a new id, so the save adds a second template instead of replacing the
    // first.
    TrainingSessionTemplate tempo = easyRun();
    tempo.id = QStringLiteral("tempo");
    tempo.title = QStringLiteral("Tempo");
    EXPECT_TRUE(awaitTask(state.saveTemplate(tempo)));
    ASSERT_TRUE(waitFor([&] { return state.templates().size() == 2; }));

    hold->holding = false;
    awaitTask(std::move(refreshing));
    EXPECT_EQ(state.templates().size(), 2U);
}

TEST_F(PlanningStateTest, WithBothSwitchesOffASaveStoresTheSessionAndNothingElse)
{
    storeTemplate(easyRun());
    PlanningState &state = startState();

    EXPECT_TRUE(awaitTask(state.savePlannedSession(plannedRun("p1", DateTime::local(2025, 3, 5)))));

    EXPECT_TRUE(findStored(storedSessions(), QStringLiteral("p1")));
    EXPECT_TRUE(calls().empty());
    // The folder is checked for absence, not emptiness: nothing may create it while the file
    // switch is off.
    EXPECT_FALSE(
        QDir(m_appFolder.path() + QStringLiteral("/GarminPlannedWorkoutFitFiles")).exists());
    EXPECT_TRUE(m_navigation->shown.empty());
    // The list follows the store's stream, not the save.
    EXPECT_TRUE(waitFor([&] { return state.plannedSessions().size() == 1; }));
}

TEST_F(PlanningStateTest, AnUnsyncedTemplateIsSentFirstAndBothGarminIdsAreStored)
{
    storeTemplate(easyRun());
    PlanningState &state = startState(apiOn());
    // Replies are taken in order: 901 answers the workout and goes to the template, 988 answers
    // the schedule and goes to the session. The numbers are stored as text.
    m_server.enqueue(ScriptedResponse::json(200, R"({"workoutId": 901})"));
    m_server.enqueue(ScriptedResponse::json(200, R"({"scheduleId": 988})"));

    EXPECT_TRUE(
        awaitTask(state.savePlannedSession(plannedRun("p1", DateTime::local(2025, 3, 5, 7)))));

    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[0], QStringLiteral("POST ") + kWorkouts);
    EXPECT_TRUE(calls()[1].startsWith(QStringLiteral("POST ") + kSchedule));
    EXPECT_EQ(storedTemplates().at(0).garminWorkoutId, QStringLiteral("901"));
    EXPECT_EQ(findStored(storedSessions(), QStringLiteral("p1"))->garminScheduleId,
              QStringLiteral("988"));
    EXPECT_EQ(m_navigation->shown,
              std::vector<QString>{QStringLiteral("success|Workout synced to Garmin Connect: Easy "
                                                  "run has been added to your Garmin calendar")});
}

TEST_F(PlanningStateTest, AFailedScheduleShowsTheTextOfItsStatusAndKeepsTheSave)
{
    struct Case
    {
        int status;
        const char *snackbar;
    };

    // 401 and 429 have a text of their own; 402 gets the general one.
    const Case cases[] = {
        {401,
         "error|Garmin Authentication Error: Please reconnect your Garmin account in Settings"},
        {429, "error|Too Many Requests: Please wait a few minutes before trying again"},
        {402,
         "error|Garmin Sync Failed: Failed to sync schedule to Garmin Connect. Please try again "
         "later."},
    };
    // Already has a Garmin id, so a save makes one request and uses up one queued reply.
    storeTemplate(easyRun(QStringLiteral("123")));
    PlanningState &state = startState(apiOn());
    int day = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        m_navigation->shown.clear();
        m_server.enqueue(ScriptedResponse::json(c.status, "{}"));
        // Read before day is raised in the call below: the first round is p1 on 1 March, the third
        // p3 on 3 March.
        const QByteArray id = QByteArray("p") + QByteArray::number(day);
        EXPECT_TRUE(awaitTask(
            state.savePlannedSession(plannedRun(id.constData(), DateTime::local(2025, 3, day++)))));
        EXPECT_EQ(m_navigation->shown, std::vector<QString>{QString::fromUtf8(c.snackbar)});
        EXPECT_TRUE(findStored(storedSessions(), QString::fromLatin1(id)));
    }
}

TEST_F(PlanningStateTest, MovingAScheduledSessionReplacesItsGarminScheduleOnce)
{
    storeTemplate(easyRun(QStringLiteral("123")));
    PlannedTrainingSession stored = plannedRun("p1", DateTime::local(2025, 3, 5, 7));
    stored.garminScheduleId = QStringLiteral("77");
    storeSession(stored);
    PlanningState &state = startState(apiOn());
    ASSERT_EQ(state.plannedSessions().size(), 1u);

    // Only the notes change: the schedule stands where it is.
    PlannedTrainingSession noted = stored;
    noted.notes = QStringLiteral("bring gels");
    EXPECT_TRUE(awaitTask(state.updatePlannedSession(noted)));
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(findStored(storedSessions(), QStringLiteral("p1"))->garminScheduleId,
              QStringLiteral("77"));

    // The first reply is for deleting schedule 77, the second for creating the new one. In this
    // order the session does not stand in the Garmin calendar twice.
    m_server.enqueue(ScriptedResponse::json(200, "{}"));
    m_server.enqueue(ScriptedResponse::json(200, R"({"scheduleId": 990})"));
    PlannedTrainingSession moved = noted;
    moved.scheduledDate = DateTime::local(2025, 3, 7, 7);
    EXPECT_TRUE(awaitTask(state.updatePlannedSession(moved)));
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[0], QStringLiteral("DELETE ") + kSchedule + QStringLiteral("/77"));
    EXPECT_TRUE(calls()[1].startsWith(QStringLiteral("POST ") + kSchedule));
    const auto after = findStored(storedSessions(), QStringLiteral("p1"));
    EXPECT_EQ(after->garminScheduleId, QStringLiteral("990"));
    EXPECT_EQ(after->scheduledDate, DateTime::local(2025, 3, 7, 7));
}

TEST_F(PlanningStateTest, DeletingCallsGarminOnlyForANumericScheduleAndDeletesEitherWay)
{
    struct Case
    {
        const char *id;
        std::optional<QString> schedule;
        bool deletesSchedule;
    };

    // The schedule id is stored as text, so it need not be a number. A single space is neither
    // absent nor numeric, and it too must send nothing.
    const Case cases[] = {
        {"numeric", QStringLiteral("42"), true},
        {"text", QStringLiteral("abc"), false},
        {"blank", QStringLiteral(" "), false},
        {"none", std::nullopt, false},
    };
    storeTemplate(easyRun(QStringLiteral("123")));
    for (const auto &c : cases) {
        PlannedTrainingSession session = plannedRun(c.id, DateTime::local(2025, 3, 5));
        session.garminScheduleId = c.schedule;
        storeSession(session);
    }
    PlanningState &state = startState(apiOn());
    // A schedule that cannot be deleted keeps nothing from being deleted.
    m_server.enqueue(ScriptedResponse::json(404, "{}"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        const std::size_t before = calls().size();
        EXPECT_TRUE(awaitTask(state.deletePlannedSession(QString::fromLatin1(c.id))));
        // One queued reply is enough for four deletes, since the numeric case alone sends a
        // request.
        EXPECT_EQ(calls().size() - before, c.deletesSchedule ? 1u : 0u);
        EXPECT_FALSE(findStored(storedSessions(), QString::fromLatin1(c.id)));
        // A change event of an earlier delete may still bring it back for a moment.
        EXPECT_TRUE(waitFor(
            [&] { return !findStored(state.plannedSessions(), QString::fromLatin1(c.id)); }));
    }
}

TEST_F(PlanningStateTest, DeletingAGarminWorkoutSaysHowItWent)
{
    struct Case
    {
        int status;
        bool deleted;
        const char *snackbar;
    };

    const Case cases[] = {
        {200, true, "success|Workout deleted: Successfully deleted workout from Garmin Connect"},
        {403,
         false,
         "error|Failed to delete workout: Could not delete workout from Garmin Connect"},
    };
    // Default settings: an explicit delete of a workout is carried out with the API switch off.
    PlanningState &state = startState();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        m_navigation->shown.clear();
        m_server.enqueue(ScriptedResponse::json(c.status, "{}"));
        EXPECT_EQ(awaitTask(state.deleteGarminWorkout(5)), c.deleted);
        EXPECT_EQ(calls().back(), QStringLiteral("DELETE ") + kWorkouts + QStringLiteral("/5"));
        EXPECT_EQ(m_navigation->shown, std::vector<QString>{QString::fromUtf8(c.snackbar)});
    }
}

TEST_F(PlanningStateTest, TheFitSwitchWritesTheSessionsFileEvenWhenGarminRefusesTheTemplate)
{
    storeTemplate(easyRun());
    PlanningState &state =
        startState({.garminExportEnabled = true, .garminApiExportEnabled = true});
    // The on-the-fly sync fails: no schedule, and the file is written without the template.
    m_server.enqueue(ScriptedResponse::json(500, "{}"));

    EXPECT_TRUE(awaitTask(state.savePlannedSession(plannedRun("p1", DateTime::local(2025, 3, 5)))));

    // One call exactly: with the template refused there is no workout id to schedule, so no
    // schedule request follows.
    EXPECT_EQ(calls(), std::vector<QString>{QStringLiteral("POST ") + kWorkouts});
    const QDir folder(m_appFolder.path() + QStringLiteral("/GarminPlannedWorkoutFitFiles"));
    EXPECT_EQ(folder.entryList(QDir::Files).size(), 1);
    EXPECT_FALSE(storedTemplates().at(0).garminWorkoutId);
    EXPECT_FALSE(findStored(storedSessions(), QStringLiteral("p1"))->garminScheduleId);
    // Unlike a refused schedule, a refused template raises no message in this path.
    EXPECT_TRUE(m_navigation->shown.empty());
}

TEST_F(PlanningStateTest, TheGarminIntegrationIsOnlyTheLowerCaseNameOfTheBackendRecord)
{
    struct Case
    {
        const char *integrations;
        bool hasGarmin;
    };

    const Case cases[] = {{R"(["polar","Garmin"])", false}, {R"(["polar","garmin"])", true}};
    PlanningState &state = startState();
    // No notifier has been given yet, which counts as no integration; loading workouts then
    // returns without a request.
    EXPECT_FALSE(state.hasGarminIntegration());
    awaitTask(state.loadGarminWorkouts());
    EXPECT_TRUE(calls().empty());

    for (const auto &c : cases) {
        SCOPED_TRACE(c.integrations);
        // The record is put together as text because the integrations differ per case; the last
        // brace closes the outer object.
        const QByteArray record =
            QByteArray(R"({"user":{"id":"u1","email":"a@b.fi","displayName":"A",)"
                       R"("createdAt":"2024-05-01T10:00:00.000Z",)"
                       R"("updatedAt":"2024-06-01T10:00:00.000Z"},"integrations":)")
            + c.integrations + "}";
        // Captured by value: the handler stays with the server after this round's record is gone.
        m_server.setHandler([record](const tavrolo::testing::RecordedRequest &) {
            return ScriptedResponse::json(200, record);
        });
        const auto repository = std::make_shared<authentication::testing::FakeAuthRepository>();
        repository->session = authentication::testing::sessionWithToken(QStringLiteral("t"));
        authentication::AuthNotifierOptions options;
        options.backendClient = [this] { return m_registry.tryFind<http::HttpClient>(); };
        const auto notifier = std::make_shared<authentication::AuthNotifier>(repository, options);
        awaitTask(notifier->initialize());
        // The user record may arrive after initialize() has ended, and the integration is read
        // from that record.
        ASSERT_TRUE(waitFor([&] { return notifier->userRecord().has_value(); }));
        state.updateAuthNotifier(notifier);
        EXPECT_EQ(state.hasGarminIntegration(), c.hasGarmin);
        notifier->dispose();
    }
    // Taking the notifier away withdraws the answer too: it was true in the round before.
    state.updateAuthNotifier(nullptr);
    EXPECT_FALSE(state.hasGarminIntegration());
}

TEST_F(PlanningStateTest, AnUnreadableSettingsStoreLeavesTheSwitchesOffAndIsLogged)
{
    bool escaped = false;
    // The handler is global and refers to a local variable, so it has to be taken off before the
    // test ends. The check until then is an EXPECT, which lets the test run on to that line even
    // when it fails.
    runtime::setUncaughtErrorHandler(
        [&escaped](const runtime::ErrorDescription &, const QString &) { escaped = true; });
    PlanningStateServices failing = services();
    failing.loadSettings = []() -> QCoro::Task<PlanningSettings> {
        // The co_return below makes this lambda a coroutine, so the state meets the exception when
        // awaiting the task.
        throw std::runtime_error("disk gone");
        co_return PlanningSettings{};
    };
    // A local state, outside the fixture's m_state, so the test disposes of it itself.
    PlanningState state(failing);
    EXPECT_TRUE(waitFor([&] {
        return m_logs.messages().contains(
            QStringLiteral("Failed to load planning settings: disk gone"));
    }));
    runtime::setUncaughtErrorHandler(nullptr);
    EXPECT_FALSE(escaped);
    EXPECT_EQ(state.settings(), PlanningSettings{});
    state.dispose();
}

TEST_F(PlanningStateTest, ABlockImportsItsDaysAtTheImportHoursAndSkipsDeletedTemplates)
{
    storeTemplate(easyRun());
    PlanningState &state = startState();
    // 1 October 2025 is a Wednesday; "gone" stands for a template deleted since.
    const TrainingBlock block{.startDate = DateTime::local(2025, 10, 1, 18),
                              .weeks = 1,
                              .sessionsPerDay = 8,
                              .restEveryNDays = 2,
                              .templateIds = {QStringLiteral("easy"), QStringLiteral("gone")}};
    // Days 1, 3, 5, 7 train: easy, gone, easy, gone.
    EXPECT_EQ(state.previewTrainingBlockSessionCount(block), 32);
    // The preview counts 4 training days * 8 = 32, the days of the deleted template included; the
    // import leaves out those two days and stores 2 * 8 = 16.
    EXPECT_EQ(awaitTask(state.importTrainingBlockToPlanning(block)), 16);

    const auto stored = storedSessions();
    ASSERT_EQ(stored.size(), 16u);
    std::vector<int> firstDayHours;
    std::set<QString> blockIds;
    for (const auto &session : stored) {
        EXPECT_EQ(session.templateId, QStringLiteral("easy"));
        EXPECT_EQ(session.status, PlannedSessionStatus::scheduled);
        // A missing id goes in as an empty string, so one session without it shows up as a second
        // id, or as a blank one if none has it.
        blockIds.insert(session.trainingBlockId.value_or(QString()));
        if (session.scheduledDate.toLocal().date() == QDate(2025, 10, 1))
            firstDayHours.push_back(session.scheduledDate.toLocal().hour());
    }
    // The block starts at 18:00, yet the day fills from 9 in steps of two hours. The eighth would
    // be 9 + 2 * 7 = 23 and is held at 21, so 21 appears twice.
    EXPECT_EQ(firstDayHours, (std::vector<int>{9, 11, 13, 15, 17, 19, 21, 21}));
    EXPECT_EQ(blockIds.size(), 1u);
    EXPECT_FALSE(blockIds.begin()->isEmpty());
}

TEST_F(PlanningStateTest, ARoutePlanReusesATemplateOfItsTitleOrMakesOneForItsFocus)
{
    TrainingSessionTemplate existing = easyRun();
    // Differs from the title the import looks for, Coastal Loop: Route Endurance, in case and
    // outer spaces, so a match shows that both are ignored.
    existing.title = QStringLiteral("  coastal loop: route ENDURANCE ");
    storeTemplate(existing);
    PlanningState &state = startState();

    routes::RoutePlan plan;
    plan.routeName = QStringLiteral("Coastal Loop");
    plan.title = QStringLiteral("Three days by the sea");
    plan.startDate = DateTime::local(2025, 6, 1);
    plan.durationDays = 3;
    plan.sessionsPerDay = 1;
    plan.focus = routes::RoutePlanFocus::Endurance;

    // 3 days * 1 session = 3. The given 10 July replaces the plan's 1 June, and its 15:00 gives
    // way to the import hour 9.
    EXPECT_EQ(awaitTask(state.importRoutePlanToPlanning(
                  true, plan, true, DateTime::local(2025, 7, 10, 15))),
              3);
    auto stored = storedSessions();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].templateId, QStringLiteral("easy"));
    EXPECT_EQ(stored[0].scheduledDate, DateTime::local(2025, 7, 10, 9));
    EXPECT_FALSE(stored[0].trainingBlockId);
    EXPECT_EQ(storedTemplates().size(), 1u);

    // Without the prefix the title is the focus's alone: a new template.
    plan.focus = routes::RoutePlanFocus::Practice;
    // No start date is passed, so the plan's own 1 June applies.
    EXPECT_EQ(awaitTask(state.importRoutePlanToPlanning(true, plan, false)), 3);
    const auto templates = storedTemplates();
    ASSERT_EQ(templates.size(), 2u);
    const auto &made = templates[0].id == QStringLiteral("easy") ? templates[1] : templates[0];
    EXPECT_EQ(made.title, QStringLiteral("Route Practice Block"));
    EXPECT_EQ(made.workoutType, WorkoutType::run);
    EXPECT_EQ(made.description, QStringLiteral("Three days by the sea"));
    stored = storedSessions();
    EXPECT_EQ(stored.size(), 6u);
    // The second import lies before the first in time, so index 0 being 1 June shows that the
    // store returns the earliest session first.
    EXPECT_EQ(stored[0].scheduledDate, DateTime::local(2025, 6, 1, 9));
}

// A load that fails (here its link table gone for a moment) ends nothing: the lists follow the
// next writes, and the page says once, for all the failures of the run, that some plans could
// not be read.
TEST_F(PlanningStateTest, AfterAFailedLoadLaterSavesStillReachTheListsAndThePageSaysSoOnce)
{
    storeTemplate(easyRun());
    storeSession(plannedRun("p1", DateTime::local(2025, 3, 5)));
    PlanningState &state = startState();
    ASSERT_TRUE(waitFor([&] { return state.plannedSessions().size() == 1; }));
    // The renamed tables are passed along as changed, which makes the lists load again without a
    // write through the state.
    const auto rename = [this](const char *from, const char *to) {
        (void)awaitTask(m_database->customStatement(
            QStringLiteral("ALTER TABLE %1 RENAME TO %2")
                .arg(QString::fromLatin1(from), QString::fromLatin1(to)),
            {},
            {{QString::fromLatin1(from)}, {QString::fromLatin1(to)}}));
    };
    const auto failures = [this] {
        return m_logs.messages(logging::LogLevel::Error).filter(u"Failed to load").size();
    };

    rename("template_tags", "template_tags_away");
    rename("planned_session_tags", "planned_session_tags_away");
    // Two are expected, one for each renamed table; more are allowed, since a list may load again
    // before the tables are back.
    ASSERT_TRUE(waitFor([&] { return failures() >= 2; }));
    rename("template_tags_away", "template_tags");
    rename("planned_session_tags_away", "planned_session_tags");

    TrainingSessionTemplate tempo = easyRun();
    tempo.id = QStringLiteral("tempo");
    tempo.title = QStringLiteral("Tempo");
    // These saves show that the failed loads did not stop the lists from following the store.
    EXPECT_TRUE(awaitTask(state.saveTemplate(tempo)));
    EXPECT_TRUE(awaitTask(state.savePlannedSession(plannedRun("p2", DateTime::local(2025, 3, 6)))));
    EXPECT_TRUE(waitFor([&] { return state.templates().size() == 2; }));
    EXPECT_TRUE(waitFor([&] { return state.plannedSessions().size() == 2; }));

    // A row that cannot be read is left out and told, but the page has said it already.
    (void)awaitTask(m_database->customStatement(
        QStringLiteral("UPDATE training_session_templates SET structure_json = 'no' "
                       "WHERE id = 'tempo'"),
        {},
        {{QStringLiteral("training_session_templates")}}));
    EXPECT_TRUE(waitFor([&] { return state.templates().size() == 1; }));
    // Gives a second message, if one were on its way, the chance to arrive before counting.
    QCoreApplication::processEvents();
    ASSERT_EQ(m_navigation->shown.size(), 1U);
    EXPECT_EQ(m_navigation->shown[0],
              QStringLiteral("error|Some templates or plans could not be read: The others are "
                             "shown."));
}

// One unreadable stored template alone: the others show and the page says so once.
TEST_F(PlanningStateTest, AnUnreadableStoredTemplateIsLeftOutAndThePageSaysSo)
{
    storeTemplate(easyRun());
    // Stored as a valid row first and damaged by SQL afterwards, as the repository takes a
    // template object, not raw JSON. No state is listening yet.
    TrainingSessionTemplate broken = easyRun();
    broken.id = QStringLiteral("broken");
    storeTemplate(broken);
    (void)awaitTask(m_database->customStatement(
        QStringLiteral("UPDATE training_session_templates SET structure_json = '[' "
                       "WHERE id = 'broken'")));
    PlanningState &state = startState();
    ASSERT_TRUE(waitFor([&] { return !m_navigation->shown.empty(); }));
    ASSERT_EQ(state.templates().size(), 1U);
    EXPECT_EQ(state.templates()[0].id, QStringLiteral("easy"));
    // startState() has the state read on construction and again in refresh(), so the broken row is
    // met more than once without a second message.
    EXPECT_EQ(m_navigation->shown.size(), 1U);
}

} // namespace
} // namespace tavrolo::planning
