/*
 * Drives the save of a training session, single and in batches, with fakes for the metric steps,
 * the athlete settings and the route matcher. The fakes share one Calls object: they note each
 * step in it and read from it which step to fail, so a test sets it, saves, and reads back the
 * order of the steps and the values they were given. The database and the sample store are not
 * faked, so tests also check which rows and samples remain after a failure and which commit wrote
 * them.
 */
#include "features/training/data/save_training_session_use_case.h"

#include "data/database/devices_table.h"
#include "data/database/table_updates.h"
#include "data/database/tavrolo_database.h"
#include "data/database/training_session_laps_table.h"
#include "data/database/training_sessions_table.h"
#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/training/staged_rows_file.h"
#include "features/training/data/athlete_settings.h"
#include "features/training/data/session_save_steps.h"
#include "features/training/data/sessions_awaiting_samples.h"
#include "features/training/model/session_device.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "runtime/worker_pool.h"
#include "session_fixture.h"
#include "support/await_task.h"
#include "support/log_capture.h"
#include "support/registered_sample_store.h"
#include "support/temp_app_folder.h"

#include <QSemaphore>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace tavrolo::training {
namespace {

using tavrolo::testing::awaitTask;

/// The steps a test makes fail.
enum class Failing { None, Efficiency, Settings, Effort, BestEfforts, Capacity, RouteMatch };

// The fakes hold a reference to this object, not a copy. Assigning Calls{} therefore resets what
// they see in place, including the failing step and the stored FTP.
struct Calls
{
    QStringList names;
    Failing failing = Failing::None;
    /// The FTP the fake settings repository gives.
    std::int64_t storedFtp = 321;
    // Both stay empty until the effort and the best efforts step have run, so a value also proves
    // that the step was reached.
    std::optional<AthleteSettings> effortSettings;
    std::optional<TrainingSession> bestEffortsSession;
    /// A session whose efficiency step fails, whatever `failing` says.
    QString failingSession;

    // The name is noted before the step can throw, so a failing step appears in the list like one
    // that succeeds.
    void record(const char *name, Failing step)
    {
        names << QString::fromLatin1(name);
        // Steps that no test fails pass None. As None is also the default of `failing`, comparing
        // the two alone would make those steps throw in every test.
        if (step != Failing::None && failing == step) {
            throw std::runtime_error(name);
        }
    }
};

class FakeMetricSteps final : public AbstractSessionMetricSteps
{
public:
    explicit FakeMetricSteps(Calls &calls)
        : m_calls(calls)
    {}

    std::optional<SessionEfficiencyValues>
    efficiencyMetrics(const TrainingSession &session) override
    {
        // Checked before record(), so the failing session leaves no "efficiency" entry, and the
        // other sessions of a batch pass.
        if (session.id() == m_calls.failingSession) {
            throw std::runtime_error("efficiency");
        }
        m_calls.record("efficiency", Failing::Efficiency);
        // Distinct numbers a test can find again in the session row: 1.5 as hrPaceFactor and 2.5
        // as decoupling.
        return SessionEfficiencyValues{1.5, std::nullopt, 2.5, 1.5};
    }

    TrainingSession calculateEffort(const TrainingSession &session,
                                    const AthleteSettings &settings) override
    {
        // Kept before record() may throw, so a test can read the settings even when this step
        // fails.
        m_calls.effortSettings = settings;
        m_calls.record("effort", Failing::Effort);
        TrainingSessionFields f = session.fields();
        // Marks the returned session. Finding "scored" in the stored row shows that the save went
        // on with this session and not with the one it was given.
        f.notes = QStringLiteral("scored");
        return TrainingSession(std::move(f));
    }

    std::optional<double> normalizedPower(std::span<const std::int64_t> sortedTimes,
                                          std::span<const double> values) override
    {
        m_calls.record("normalizedPower", Failing::None);
        EXPECT_TRUE(std::is_sorted(sortedTimes.begin(), sortedTimes.end()));
        // A plain sum in place of the real formula: the total tells which samples arrived. A lap
        // with 100 and 200 gives 300, and a sample lost or counted twice changes it.
        double sum = 0;
        for (const double value : values) {
            sum += value;
        }
        return sum;
    }

    QCoro::Task<void> upsertBestEfforts(database::TavroloDatabase &,
                                        TrainingSession session) override
    {
        m_calls.bestEffortsSession = session;
        m_calls.record("bestEfforts", Failing::BestEfforts);
        co_return;
    }

    QCoro::Task<void> estimateCapacity(AthleteSettings,
                                       database::TavroloDatabase &,
                                       runtime::ServiceRegistry &,
                                       TrainingSession) override
    {
        // Thrown inside the coroutine, the error reaches the save when it awaits the task, not at
        // the call.
        m_calls.record("capacity", Failing::Capacity);
        co_return;
    }

private:
    Calls &m_calls;
};

class FakeSettingsRepository final : public AbstractAthleteSettingsRepository
{
public:
    explicit FakeSettingsRepository(Calls &calls)
        : m_calls(calls)
    {}

    QCoro::Task<std::optional<AthleteSettings>> getSettings() override
    {
        m_calls.record("settings", Failing::Settings);
        AthleteSettings settings;
        // Only the FTP differs from a default-constructed settings object, and it is read at each
        // call, so a test can change it between two saves.
        settings.ftp = m_calls.storedFtp;
        co_return settings;
    }

    QCoro::Task<AthleteSettings> saveSettings(AthleteSettings settings) override
    {
        // Hands the settings back without storing them; getSettings does not see them.
        co_return settings;
    }

private:
    Calls &m_calls;
};

class FakeRouteMatcher final : public AbstractSessionRouteMatcher
{
public:
    explicit FakeRouteMatcher(Calls &calls)
        : m_calls(calls)
    {}

    // Plays the presence of an id generator: the registry passed in is not looked at.
    bool canCreateIds(runtime::ServiceRegistry &) override { return uuid; }

    QCoro::Task<std::optional<QString>> getMatchForSession(database::TavroloDatabase &,
                                                           QString) override
    {
        m_calls.record("getMatch", Failing::RouteMatch);
        // A copy: QCoro moves from a co_returned member, which would empty the fake.
        auto copy = storedMatch;
        co_return copy;
    }

    QCoro::Task<bool> hasSavedRoutes(database::TavroloDatabase &) override
    {
        const bool saved = routesSaved;
        co_return saved;
    }

    QCoro::Task<std::optional<SessionRouteMatch>>
    matchSessionToRoutes(database::TavroloDatabase &,
                         std::shared_ptr<samplestore::AbstractDuckDbService>,
                         TrainingSession) override
    {
        m_calls.record("matchRoutes", Failing::None);
        // The score has three decimals so that the rounding in the log message shows: 0.876 is
        // logged as 0.88.
        co_return SessionRouteMatch{QStringLiteral("r1"), QStringLiteral("Lake loop"), 0.876};
    }

    QCoro::Task<void> insertRouteSessionMatch(database::TavroloDatabase &,
                                              QString routeId,
                                              QString sessionId,
                                              double,
                                              common::DateTime) override
    {
        m_calls.record("insertMatch", Failing::None);
        // Route and session joined in one string, such as "r1/s1", so one comparison checks both
        // ids and their order.
        inserted = routeId + u'/' + sessionId;
        co_return;
    }

    QCoro::Task<void> computeSectionEffortsForMatch(database::TavroloDatabase &,
                                                    QString,
                                                    TrainingSession,
                                                    runtime::ServiceRegistry &) override
    {
        m_calls.record("sectionEfforts", Failing::None);
        co_return;
    }

    // The defaults let matching run to its end: ids can be made, routes are saved and no match is
    // stored yet. A test changes one of them to make matching stop early.
    bool uuid = true;
    bool routesSaved = true;
    std::optional<QString> storedMatch;
    QString inserted;

private:
    Calls &m_calls;
};

/// Metric steps that prepare their writes: each stores a device row named after it, then fails
/// when the test says so.
class FakePreparingSteps final : public AbstractSessionMetricSteps
{
public:
    explicit FakePreparingSteps(Calls &calls)
        : m_calls(calls)
    {}

    std::optional<SessionEfficiencyValues> efficiencyMetrics(const TrainingSession &) override
    {
        return std::nullopt;
    }

    TrainingSession calculateEffort(const TrainingSession &session,
                                    const AthleteSettings &) override
    {
        return session;
    }

    std::optional<double> normalizedPower(std::span<const std::int64_t>,
                                          std::span<const double>) override
    {
        return std::nullopt;
    }

    std::optional<SessionMetricWrites> prepareMetricWrites(database::TavroloDatabase &,
                                                           const AthleteSettings &,
                                                           bool,
                                                           runtime::ServiceRegistry &,
                                                           const TrainingSession &session,
                                                           SessionSampleMetrics) override
    {
        // Nothing is written yet: the caller gets two writes to run inside its own transaction and
        // a callback for after the capacity write. The two coroutine steps of this class do
        // nothing, so what a test finds in the database came from these writes.
        return SessionMetricWrites{
            write("bestEfforts", Failing::BestEfforts, session.id()),
            write("capacity", Failing::Capacity, session.id()),
            [calls = &m_calls] { calls->names << QStringLiteral("afterCapacity"); }};
    }

    QCoro::Task<void> upsertBestEfforts(database::TavroloDatabase &, TrainingSession) override
    {
        co_return;
    }

    QCoro::Task<void> estimateCapacity(AthleteSettings,
                                       database::TavroloDatabase &,
                                       runtime::ServiceRegistry &,
                                       TrainingSession) override
    {
        co_return;
    }

private:
    // The returned function runs later, so it copies the id and keeps a pointer to Calls rather
    // than to this object. Of the name only the pointer is kept, which works because the callers
    // pass string literals.
    std::function<void(database::Session &)> write(const char *name, Failing step, QString id)
    {
        return [calls = &m_calls, name, step, id](database::Session &session) {
            // The rows of the save are there already: the writes run after them.
            const auto rows = session.select(
                QStringLiteral("SELECT COUNT(*) FROM training_sessions WHERE id = ?"), {id});
            // The count is 1 when the session row is already visible to this database session. The
            // entry is one string, as + binds more tightly than <<, for example "capacity after
            // the rows".
            calls->names << QString::fromLatin1(name)
                                + (std::get<std::int64_t>(rows.front().values().front()) == 1
                                       ? QStringLiteral(" after the rows")
                                       : QStringLiteral(" before the rows"));
            // Inserted before the possible throw, so a failing write leaves a row behind that has
            // to be undone.
            session.insert(database::DevicesCompanion::insert(
                QString::fromLatin1(name), QStringLiteral("m"), QStringLiteral("p"), {}));
            // Reports a made-up table, such as "capacity_written". It travels with the update
            // message of the commit, by which a test recognises the commit this write belonged to.
            session.notifyUpdate(QString::fromLatin1(name) + QStringLiteral("_written"),
                                 database::UpdateKind::Insert);
            if (calls->failing == step) {
                throw std::runtime_error(name);
            }
        };
    }

    Calls &m_calls;
};

/// A session with power samples on its first lap.
TrainingSession withPower(const TrainingSession &session, std::optional<double> normalizedPower)
{
    // Changes copies of the fields and rebuilds the objects from the inside out: the lap, its
    // sub-session, then the session. The session passed in stays as it was.
    TrainingSessionFields f = session.fields();
    f.normalizedPower = normalizedPower;
    TrainingSubSessionFields sub = f.sessions.front().fields();
    LapFields lap = sub.laps.front().fields();
    // With the summing fake these two samples give a normalized power of 300.
    lap.powerSamples = testrows::series<double>({{0, 100.0}, {300, 200.0}});
    sub.laps.front() = Lap(std::move(lap));
    f.sessions.front() = TrainingSubSession(std::move(sub));
    return TrainingSession(std::move(f));
}

/// A session whose first sub-session has one lap per power series, copies of its first lap.
TrainingSession withLapPower(const TrainingSession &session,
                             const std::vector<RealSeries> &lapPower)
{
    TrainingSessionFields f = session.fields();
    TrainingSubSessionFields sub = f.sessions.front().fields();
    // Copied before the laps are cleared, as every new lap starts from it.
    const LapFields first = sub.laps.front().fields();
    sub.laps.clear();
    for (std::size_t i = 0; i < lapPower.size(); ++i) {
        LapFields lap = first;
        // The index is appended to keep the ids apart. The copies share the other fields, times
        // included, so the power series is what tells them apart.
        lap.id = first.id + QString::number(i);
        lap.powerSamples = lapPower[i];
        sub.laps.emplace_back(std::move(lap));
    }
    f.sessions.front() = TrainingSubSession(std::move(sub));
    return TrainingSession(std::move(f));
}

class SaveTrainingSessionUseCaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_registry.put<AbstractSessionMetricSteps>(std::make_shared<FakeMetricSteps>(m_calls));
        m_registry.put<AbstractAthleteSettingsRepository>(
            std::make_shared<FakeSettingsRepository>(m_calls));
        // The matcher is also a member of the fixture, so a test can change its answers after it
        // has been registered.
        m_registry.put<AbstractSessionRouteMatcher>(m_matcher);
    }

    void TearDown() override
    {
        // Closes the store only if there is one and it is open; many tests never open it.
        if (m_store && m_store->isInitialized()) {
            awaitTask(m_store->close());
        }
    }

    void openSampleStore() { m_store = tavrolo::testing::openRegisteredSampleStore(m_registry); }

    std::int64_t sampleRows(const QString &sessionId)
    {
        // The sample store has session ids of its own, and session_mapping ties them to those of
        // the database, hence the join. A session without samples counts 0.
        return *awaitTask(
            m_store->executeWithConnection([sessionId](samplestore::Connection &connection) {
                return connection
                    .query(("SELECT COUNT(*) FROM training_samples t JOIN session_mapping m ON "
                            "t.duckdb_session_id = m.duckdb_session_id WHERE "
                            "m.sqlite_session_id = '"
                            + sessionId.toStdString() + "'")
                               .c_str())
                    .firstInt64();
            }));
    }

    common::Result<void, SaveTrainingSessionFailure> save(SaveTrainingSessionParams params)
    {
        // A new use case for every save, so nothing it keeps in memory carries over. Tests about
        // kept settings or batches create one themselves and call it directly.
        SaveTrainingSessionUseCase useCase(m_database, m_registry);
        return awaitTask(useCase.call(std::move(params)));
    }

    std::optional<database::TrainingSessionEntity> sessionRow(const QString &id)
    {
        return awaitTask(m_database.selectFirst(
            database::TrainingSessionsTable{},
            database::Query{.where = database::equals(&database::TrainingSessionEntity::id, id)}));
    }

    std::vector<database::SessionLap> laps(const QString &sessionId)
    {
        return awaitTask(m_database.select(
            database::TrainingSessionLapsTable{},
            database::Query{.where = database::equals(&database::SessionLap::sessionId, sessionId),
                            .orderBy = {database::orderBy(&database::SessionLap::id)}}));
    }

    tavrolo::testing::TempAppFolder m_folder;
    database::TavroloDatabase m_database;
    runtime::ServiceRegistry m_registry;
    std::shared_ptr<samplestore::DuckDBService> m_store;
    Calls m_calls;
    // Declared after m_calls because its initializer takes a reference to it, and members are
    // initialized in the order of their declaration.
    std::shared_ptr<FakeRouteMatcher> m_matcher = std::make_shared<FakeRouteMatcher>(m_calls);
};

bool succeeded(const common::Result<void, SaveTrainingSessionFailure> &result)
{
    return result.when([] { return true; },
                       [](const SaveTrainingSessionFailure &) { return false; });
}

// False for a success as well as for a failure of another kind, so a test that expects one error
// does not pass on a different one.
template<typename F>
bool failedWith(const common::Result<void, SaveTrainingSessionFailure> &result)
{
    return result.when([] { return false; },
                       [](const SaveTrainingSessionFailure &failure) {
                           return std::holds_alternative<F>(failure);
                       });
}

TEST_F(SaveTrainingSessionUseCaseTest, RunsTheStepsInOrderAndStoresTheScoredSession)
{
    openSampleStore();
    // The session comes with power samples but without a normalized power, so the save has to
    // compute it and that step shows up in the list.
    ASSERT_TRUE(succeeded(save({withPower(testsessions::session("s1"), std::nullopt)})));

    // The order carries data: settings are loaded before the effort they score, normalized power
    // is computed before the best efforts that use it, and route matching comes last.
    EXPECT_EQ(m_calls.names,
              QStringList({"efficiency",
                           "settings",
                           "effort",
                           "normalizedPower",
                           "bestEfforts",
                           "capacity",
                           "getMatch",
                           "matchRoutes",
                           "insertMatch",
                           "sectionEfforts"}));
    ASSERT_TRUE(m_calls.effortSettings.has_value());
    EXPECT_EQ(m_calls.effortSettings->ftp, 321);
    const auto row = sessionRow(QStringLiteral("s1"));
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->hrPaceFactor, 1.5);
    EXPECT_EQ(row->decoupling, 2.5);
    // The notes come from the fake effort step, so the row holds the scored session.
    EXPECT_EQ(row->notes, QStringLiteral("scored"));
    ASSERT_TRUE(m_calls.bestEffortsSession.has_value());
    // 100 + 200 from the summing fake: the best efforts step already gets the computed value.
    EXPECT_EQ(m_calls.bestEffortsSession->normalizedPower(), 300.0);
    EXPECT_GT(sampleRows(QStringLiteral("s1")), 0);
    EXPECT_EQ(m_matcher->inserted, QStringLiteral("r1/s1"));
}

TEST_F(SaveTrainingSessionUseCaseTest, AFailingStepIsLoggedAndTheSaveGoesOn)
{
    struct Case
    {
        Failing failing;
        logging::LogLevel level;
        QString message;
        // True also for the failing capacity step itself, since its name is noted before it
        // throws.
        bool capacityRuns;
    };

    const Case cases[] = {
        {Failing::Settings,
         logging::LogLevel::Warning,
         QStringLiteral("Failed to load athlete settings: settings"),
         true},
        {Failing::Effort,
         logging::LogLevel::Error,
         QStringLiteral("Failed to calculate effort scores for session s1"),
         true},
        {Failing::BestEfforts,
         logging::LogLevel::Error,
         QStringLiteral("Failed to upsert power best efforts for session s1"),
         true},
        {Failing::Capacity,
         logging::LogLevel::Error,
         QStringLiteral("Capacity estimation failed for s1"),
         true},
        {Failing::RouteMatch,
         logging::LogLevel::Error,
         QStringLiteral("Failed to match session s1 to routes"),
         true},
    };
    openSampleStore();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        tavrolo::testing::LogCapture log;
        // The reset has to come before the failing step is set, as it clears that field too.
        m_calls = Calls{};
        m_calls.failing = c.failing;
        // Every round saves s1 again, so the override flag is set. The failing step is logged, yet
        // the save succeeds with all six laps and its samples.
        EXPECT_TRUE(succeeded(save({testsessions::session("s1"), true})));
        EXPECT_TRUE(log.messages(c.level).contains(c.message));
        EXPECT_EQ(m_calls.names.contains(QStringLiteral("capacity")), c.capacityRuns);
        EXPECT_TRUE(sessionRow(QStringLiteral("s1")).has_value());
        EXPECT_EQ(laps(QStringLiteral("s1")).size(), 6u);
        EXPECT_GT(sampleRows(QStringLiteral("s1")), 0);
    }
}

TEST_F(SaveTrainingSessionUseCaseTest, AFailingEfficiencyStepFailsTheSaveBeforeAnyRow)
{
    tavrolo::testing::LogCapture log;
    m_calls.failing = Failing::Efficiency;
    // Efficiency is the exception among the steps: its error ends the save, is reported as a
    // database error and comes before the first row is written.
    EXPECT_TRUE(failedWith<SaveTrainingSessionDatabaseError>(save({testsessions::session("s1")})));
    EXPECT_TRUE(
        log.messages(logging::LogLevel::Error)
            .contains(QStringLiteral("SaveTrainingSessionUseCase: failed to save session")));
    EXPECT_FALSE(sessionRow(QStringLiteral("s1")).has_value());
}

TEST_F(SaveTrainingSessionUseCaseTest, FailedSettingsLoadScoresWithTheDefaults)
{
    m_calls.failing = Failing::Settings;
    ASSERT_TRUE(succeeded(save({testsessions::session("s1")})));
    // The effort step ran although the settings could not be loaded, so scoring does not depend on
    // them.
    ASSERT_TRUE(m_calls.effortSettings.has_value());
    EXPECT_EQ(*m_calls.effortSettings, AthleteSettings::defaultSettings());
}

TEST_F(SaveTrainingSessionUseCaseTest, SavesReadTheSettingsAgainOnlyAfterTheirTableIsWritten)
{
    struct Step
    {
        const char *what;
        /// The stored FTP from this step on; a write to the table reports it.
        std::optional<std::int64_t> storedFtp;
        /// A committed write to this table before the save.
        const char *writtenTable;
        Failing failing;
        int loads;
        std::int64_t scoredFtp;
    };

    // Traced through the steps, the scored FTP is 321, 321, 321, 280, the default and 260. In the
    // third step the repository would already give 400, but a write to "devices" does not make the
    // save ask it again.
    const Step steps[] = {
        {"the first save loads them", std::nullopt, nullptr, Failing::None, 1, 321},
        {"the next save keeps them", std::nullopt, nullptr, Failing::None, 0, 321},
        {"a write to another table keeps them", 400, "devices", Failing::None, 0, 321},
        {"a write to their table loads them anew", 280, "athlete_settings", Failing::None, 1, 280},
        {"a failed load scores with the defaults",
         260,
         "athlete_settings",
         Failing::Settings,
         1,
         AthleteSettings::defaultSettings().ftp},
        {"and is not kept: the next save loads again",
         std::nullopt,
         nullptr,
         Failing::None,
         1,
         260},
    };
    // One use case for all steps, since the loaded settings are kept in it from one save to the
    // next.
    SaveTrainingSessionUseCase useCase(m_database, m_registry);
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        if (step.storedFtp)
            m_calls.storedFtp = *step.storedFtp;
        // The statement sets each rowid to itself and so changes no value. What counts is the
        // table named in the last argument, which reports the update to whoever keeps data from
        // that table.
        if (step.writtenTable) {
            const QString table = QString::fromLatin1(step.writtenTable);
            awaitTask(
                m_database.customStatement(QStringLiteral("UPDATE %1 SET rowid = rowid").arg(table),
                                           {},
                                           {{table, database::UpdateKind::Update}}));
        }
        m_calls.failing = step.failing;
        // Clears the names and not the whole Calls object: the FTP of 260 set in the fifth step
        // must still be there when the sixth loads it.
        m_calls.names.clear();
        ASSERT_TRUE(succeeded(awaitTask(useCase.call({testsessions::session("s1"), true}))));
        EXPECT_EQ(m_calls.names.count(QStringLiteral("settings")), step.loads);
        ASSERT_TRUE(m_calls.effortSettings.has_value());
        EXPECT_EQ(m_calls.effortSettings->ftp, step.scoredFtp);
    }
}

TEST_F(SaveTrainingSessionUseCaseTest, WithoutASettingsRepositoryNoCapacityIsEstimated)
{
    // Differs from a repository that fails to load: both score with the defaults, but with no
    // repository at all the capacity step does not run.
    m_registry.remove<AbstractAthleteSettingsRepository>();
    ASSERT_TRUE(succeeded(save({testsessions::session("s1")})));
    EXPECT_EQ(*m_calls.effortSettings, AthleteSettings::defaultSettings());
    EXPECT_FALSE(m_calls.names.contains(QStringLiteral("capacity")));
    EXPECT_TRUE(m_calls.names.contains(QStringLiteral("bestEfforts")));
}

TEST_F(SaveTrainingSessionUseCaseTest, NormalizedPowerIsKeptOrComputedFromThePowerSamples)
{
    struct Case
    {
        const char *name;
        TrainingSession session;
        std::optional<double> expected;
    };

    // The joined series can be read from the sums. For the shared time 300 the later lap's 50
    // replaces 200, so 100 + 50 + 10 = 160. For the lap recorded earlier, 100 + 200 + 10 = 310 in
    // sorted order. A stored 0 counts as missing, while 250 is kept although the samples would
    // give 300.
    const Case cases[] = {
        {"positive stays", withPower(testsessions::session("s1"), 250.0), 250.0},
        {"zero is recomputed", withPower(testsessions::session("s1"), 0.0), 300.0},
        {"computed", withPower(testsessions::session("s1"), std::nullopt), 300.0},
        {"no power samples", testsessions::session("s1"), std::nullopt},
        // The fake sums the series it is given and checks that its times are sorted.
        {"laps one after another",
         withLapPower(testsessions::session("s1"),
                      {testrows::series<double>({{0, 100.0}, {300, 200.0}}),
                       testrows::series<double>({{600, 50.0}})}),
         350.0},
        {"a shared time takes the later lap's value",
         withLapPower(testsessions::session("s1"),
                      {testrows::series<double>({{0, 100.0}, {300, 200.0}}),
                       testrows::series<double>({{300, 50.0}, {600, 10.0}})}),
         160.0},
        {"a later lap recorded earlier",
         withLapPower(testsessions::session("s1"),
                      {testrows::series<double>({{600, 10.0}}),
                       testrows::series<double>({{0, 100.0}, {300, 200.0}})}),
         310.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the session noted in the round before, so the check below cannot pass on an old
        // one.
        m_calls = Calls{};
        ASSERT_TRUE(succeeded(save({c.session, true})));
        ASSERT_TRUE(m_calls.bestEffortsSession.has_value());
        EXPECT_EQ(m_calls.bestEffortsSession->normalizedPower(), c.expected);
    }
}

TEST_F(SaveTrainingSessionUseCaseTest, DevicesAreReusedByMakerProductAndTypeAndNeedNoSerial)
{
    // Maker, product and type are the same for every session; the serial number alone varies and
    // may be missing.
    const auto withDevice = [](const char *id, std::optional<QString> serial) {
        TrainingSessionFields f = testsessions::session(id).fields();
        f.device = Device(DeviceFields{.serialNumber = std::move(serial),
                                       .manufacturer = QStringLiteral("Garmin"),
                                       .product = QStringLiteral("Forerunner"),
                                       .deviceType = QStringLiteral("watch")});
        return TrainingSession(std::move(f));
    };
    ASSERT_TRUE(succeeded(save({withDevice("s1", std::nullopt)})));
    ASSERT_TRUE(succeeded(save({withDevice("s2", QStringLiteral("998"))})));
    // Looks at positive ids only, as -1 stands for a session without a device.
    const auto devices = awaitTask(m_database.select(
        database::DevicesTable{},
        database::Query{.where =
                            database::greaterThan(&database::DeviceEntity::id, std::int64_t{0})}));
    ASSERT_EQ(devices.size(), 1u);
    // The first save had no serial number and stored "unknown". The second reused that row and did
    // not put its 998 there.
    EXPECT_EQ(devices.front().serialNumber, QStringLiteral("unknown"));
    EXPECT_EQ(sessionRow(QStringLiteral("s1"))->deviceId, devices.front().id);
    EXPECT_EQ(sessionRow(QStringLiteral("s2"))->deviceId, devices.front().id);
}

TEST_F(SaveTrainingSessionUseCaseTest, SavingTwiceLeavesOneSetOfRowsAndSamples)
{
    openSampleStore();
    ASSERT_TRUE(succeeded(save({testsessions::session("s1")})));
    const std::int64_t samples = sampleRows(QStringLiteral("s1"));
    // Saving again replaces the rows and samples with and without the override flag: the counts
    // must not double either way.
    for (const bool override : {false, true}) {
        ASSERT_TRUE(succeeded(save({testsessions::session("s1"), override})));
        EXPECT_EQ(laps(QStringLiteral("s1")).size(), 6u);
        EXPECT_EQ(sampleRows(QStringLiteral("s1")), samples);
    }
    const auto all = awaitTask(m_database.select(database::TrainingSessionsTable{}));
    EXPECT_EQ(all.size(), 1u);
}

TEST_F(SaveTrainingSessionUseCaseTest, AnotherSessionsLapAndSubSessionIdsAreNeverTakenOver)
{
    ASSERT_TRUE(succeeded(save({testsessions::session("s1")})));
    const auto before = laps(QStringLiteral("s1"));
    // s2 reuses every sub-session and lap id of s1.
    TrainingSessionFields f = testsessions::session("s1", 7200).fields();
    f.id = QStringLiteral("s2");
    // A session with its own id, s2, whose sub-sessions and laps still carry the ids of s1.
    const TrainingSession clash{std::move(f)};
    // The first round meets no rows of s2, the second saves over those the first one stored. Both
    // must come to the same ids.
    for (const bool override : {true, false}) {
        SCOPED_TRACE(override);
        ASSERT_TRUE(succeeded(save({clash, override})));
        // Compares whole lap rows of s1, so a lap that was moved to s2 or overwritten would show.
        EXPECT_EQ(laps(QStringLiteral("s1")), before);
        const auto own = laps(QStringLiteral("s2"));
        ASSERT_EQ(own.size(), 6u);
        for (const auto &lap : own) {
            // A clashing id gets the session id in front: "s1-lap-" becomes "s2_s1-lap-". The
            // prefix must not pile up when the session is saved again.
            EXPECT_TRUE(lap.id.startsWith(QStringLiteral("s2_s1-lap-")));
            EXPECT_TRUE(lap.subSessionId.startsWith(QStringLiteral("s2_s1-sub-")));
        }
    }
}

TEST_F(SaveTrainingSessionUseCaseTest, LapsSharingAnIdInOneSessionAreAllStored)
{
    // Two laps that started together got the same id from their start time.
    TrainingSessionFields f = testsessions::session("s1").fields();
    TrainingSubSessionFields second = f.sessions[1].fields();
    LapFields lap = second.laps.front().fields();
    // The first lap of the second sub-session takes the id of the first lap of the first. If one
    // replaced the other, five laps would be left instead of six.
    lap.id = f.sessions[0].laps().front().id();
    second.laps.front() = Lap(std::move(lap));
    f.sessions[1] = TrainingSubSession(std::move(second));
    const TrainingSession session{std::move(f)};
    for (int save = 0; save < 2; ++save) {
        // The loop variable hides the member function of the same name, hence `this->`. The second
        // save finds the rows of the first and must keep both laps too.
        ASSERT_TRUE(succeeded(this->save({session})));
        EXPECT_EQ(laps(QStringLiteral("s1")).size(), 6u);
    }
}

// A save whose samples were not written, required or not, says so with the store's reason; its
// rows stay, and the session is marked as missing its samples, as the next start would mark it.
TEST_F(SaveTrainingSessionUseCaseTest, AFailedSampleWriteFailsTheSaveAndMarksTheSession)
{
    openSampleStore();
    // The sample tables are gone: every sample write fails, a staged one as a merged one.
    awaitTask(m_store->executeWithConnection([](samplestore::Connection &connection) {
        connection.execute("DROP TABLE training_samples");
        // Staged rows live in a file with a connection of its own, so dropping the table of the
        // store alone would leave the staged write working.
        connection.stagedRowsFile().execute("DROP TABLE staged_training_rows");
        return 0;
    }));
    for (const bool required : {false, true}) {
        SCOPED_TRACE(required);
        tavrolo::testing::LogCapture log;
        m_calls = Calls{};
        // Removes the mark the previous round left in the registry; otherwise the check for it
        // would hold without the second save setting it.
        m_registry.remove<SessionsMissingSamples>();
        const auto result = save({testsessions::session("s1"), false, required});
        ASSERT_TRUE(failedWith<SaveTrainingSessionDuckDbSamplesError>(result));
        // std::get throws on another kind of failure, which the assertion above has ruled out.
        const QString reason = runtime::errorMessage(
            std::get<SaveTrainingSessionDuckDbSamplesError>(result.error()).error);
        EXPECT_TRUE(reason.contains(QStringLiteral("staged training samples file")))
            << reason.toStdString();
        // Only a save that did not ask for its samples puts this explanation in front of the
        // store's reason.
        if (!required) {
            EXPECT_TRUE(reason.startsWith(QStringLiteral("its samples could not be written (")))
                << reason.toStdString();
        }
        EXPECT_TRUE(
            log.messages(logging::LogLevel::Error)
                .contains(QStringLiteral("Failed to save samples to DuckDB for session s1")));
        EXPECT_EQ(laps(QStringLiteral("s1")).size(), 6u);
        // Route matching does not run after a failed sample write.
        EXPECT_FALSE(m_calls.names.contains(QStringLiteral("matchRoutes")));
        EXPECT_TRUE(sessionSamplesMissing(m_registry, QStringLiteral("s1")));
        // A second record besides the mark in the registry: it is read without the registry, so it
        // does not depend on the services of this run.
        const std::vector<QString> noted = SessionsAwaitingSamples::read();
        EXPECT_NE(std::ranges::find(noted, QStringLiteral("s1")), noted.end())
            << "the next start checks the session again";
    }
}

TEST_F(SaveTrainingSessionUseCaseTest, ABatchSavesEachSessionAsASingleSaveWould)
{
    openSampleStore();
    ASSERT_TRUE(succeeded(save({testsessions::session("single")})));
    // The yardstick for the batch: sessions of the same fixture hold equally many samples whatever
    // their start.
    const std::int64_t samples = sampleRows(QStringLiteral("single"));
    ASSERT_GT(samples, 0);
    TrainingSessionFields other = testsessions::session("s2", 7200).fields();
    // The last session has half the laps, so that its samples tell whose they are.
    TrainingSessionFields half = testsessions::session("s3", 14'400).fields();
    // Leaves one of the two sub-sessions, and with it three laps.
    half.sessions.pop_back();
    SaveTrainingSessionUseCase useCase(m_database, m_registry);
    m_calls = Calls{};
    // A session between them fails before its rows: the others keep their own samples.
    m_calls.failingSession = QStringLiteral("bad");

    // The outcomes come in the order of the sessions passed in, so index 1 belongs to "bad".
    const auto outcomes = awaitTask(useCase.callBatch({{testsessions::session("s1")},
                                                       {testsessions::session("bad", 3600)},
                                                       {TrainingSession(std::move(other))},
                                                       {TrainingSession(std::move(half))}}));

    ASSERT_EQ(outcomes.size(), 4u);
    EXPECT_TRUE(failedWith<SaveTrainingSessionDatabaseError>(outcomes[1]));
    for (const std::size_t i : {0u, 2u, 3u}) {
        EXPECT_TRUE(succeeded(outcomes[i]));
    }
    for (const char *id : {"s1", "s2"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(laps(QString::fromLatin1(id)).size(), 6u);
        EXPECT_EQ(sampleRows(QString::fromLatin1(id)), samples);
    }
    // Above zero but fewer than a full session has. Samples booked on the wrong session, or
    // shifted by one because of the failed one, would break this.
    const std::int64_t halfSamples = sampleRows(QStringLiteral("s3"));
    EXPECT_GT(halfSamples, 0);
    EXPECT_LT(halfSamples, samples);
    EXPECT_EQ(sampleRows(QStringLiteral("bad")), 0);
    // Three of the four sessions were stored, and each goes through route matching on its own.
    EXPECT_EQ(m_calls.names.count(QStringLiteral("matchRoutes")), 3);
}

TEST_F(SaveTrainingSessionUseCaseTest, ABatchCommitsItsRowsOnceAndUndoesAFailingSessionAlone)
{
    struct Case
    {
        const char *name;
        /// How the database refuses the laps of "broken".
        const char *raise;
        /// The other sessions are stored; else the refusal ended the transaction and nothing is.
        bool othersStored;
        /// The sessions around "broken".
        const char *first;
        const char *last;
    };

    // In SQLite, ABORT undoes the failing statement and keeps the transaction open, so "broken"
    // can be undone alone. ROLLBACK ends the whole transaction and takes the rows of the other
    // sessions with it.
    const Case cases[] = {
        {"the statement fails", "RAISE(ABORT, 'laps refused')", true, "a1", "a2"},
        {"the transaction ends", "RAISE(ROLLBACK, 'laps refused')", false, "b1", "b2"},
    };
    openSampleStore();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The trigger of the round before has the same name and would make the creation below
        // fail.
        awaitTask(m_database.customStatement(QStringLiteral("DROP TRIGGER IF EXISTS refuse_laps")));
        // The WHEN clause limits the refusal to laps of "broken"; those of its neighbours go in.
        awaitTask(m_database.customStatement(
            QStringLiteral("CREATE TRIGGER refuse_laps BEFORE INSERT ON training_session_laps "
                           "WHEN NEW.session_id = 'broken' BEGIN SELECT %1; END")
                .arg(QLatin1String(c.raise))));
        SaveTrainingSessionUseCase useCase(m_database, m_registry);
        m_calls = Calls{};
        int commits = 0;
        const auto connection = QObject::connect(
            &m_database,
            &database::TavroloDatabase::tablesUpdated,
            [&commits](const database::TableUpdates &updates) {
                // Adds 1 for each update message that names the session table and 0 otherwise.
                // Three sessions in one transaction must give one such message, not three.
                commits += database::touchesTable(updates, QStringLiteral("training_sessions"));
            });

        const auto outcomes = awaitTask(useCase.callBatch({{testsessions::session(c.first)},
                                                           {testsessions::session("broken")},
                                                           {testsessions::session(c.last)}}));
        // The slot refers to a counter of this round, so it has to be gone before the round ends.
        QObject::disconnect(connection);

        ASSERT_EQ(outcomes.size(), 3u);
        EXPECT_TRUE(failedWith<SaveTrainingSessionDatabaseError>(outcomes[1]));
        // The session row went in before its laps were refused: it is undone with them.
        EXPECT_FALSE(sessionRow(QStringLiteral("broken")).has_value());
        // No samples may remain for a session whose rows were undone.
        EXPECT_EQ(sampleRows(QStringLiteral("broken")), 0);
        for (const std::size_t i : {0u, 2u}) {
            EXPECT_EQ(succeeded(outcomes[i]), c.othersStored);
        }
        // The ids differ between the two cases, so rows stored in the first round cannot be
        // mistaken for rows of the second.
        for (const char *id : {c.first, c.last}) {
            SCOPED_TRACE(id);
            EXPECT_EQ(sessionRow(QString::fromLatin1(id)).has_value(), c.othersStored);
            EXPECT_EQ(laps(QString::fromLatin1(id)).size(), c.othersStored ? 6u : 0u);
            EXPECT_EQ(sampleRows(QString::fromLatin1(id)) > 0, c.othersStored);
        }
        EXPECT_EQ(commits, c.othersStored ? 1 : 0);
        EXPECT_EQ(m_calls.names.count(QStringLiteral("matchRoutes")), c.othersStored ? 2 : 0);
    }
}

TEST_F(SaveTrainingSessionUseCaseTest, AFailedBatchSampleWriteFailsEverySessionOfIt)
{
    openSampleStore();
    awaitTask(m_store->executeWithConnection([](samplestore::Connection &connection) {
        connection.execute("DROP TABLE training_samples");
        return 0;
    }));
    SaveTrainingSessionUseCase useCase(m_database, m_registry);
    m_calls = Calls{};

    // Only s2 asks for its samples (the third value). The samples of a batch are written together,
    // so s1 fails with it.
    const auto outcomes = awaitTask(useCase.callBatch(
        {{testsessions::session("s1")}, {testsessions::session("s2", 7200), false, true}}));

    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_TRUE(failedWith<SaveTrainingSessionDuckDbSamplesError>(outcomes[0]));
    EXPECT_TRUE(failedWith<SaveTrainingSessionDuckDbSamplesError>(outcomes[1]));
    // The rows were committed before the samples were tried, so they stay, and both sessions are
    // marked as missing their samples.
    EXPECT_EQ(laps(QStringLiteral("s1")).size(), 6u);
    EXPECT_EQ(laps(QStringLiteral("s2")).size(), 6u);
    EXPECT_TRUE(sessionSamplesMissing(m_registry, QStringLiteral("s1")));
    EXPECT_TRUE(sessionSamplesMissing(m_registry, QStringLiteral("s2")));
    EXPECT_FALSE(m_calls.names.contains(QStringLiteral("matchRoutes")));
}

TEST_F(SaveTrainingSessionUseCaseTest, AClosedStoreFailsOnlyWhenSamplesAreRequired)
{
    // Registered but never opened.
    m_registry.put<samplestore::AbstractDuckDbService>(
        std::make_shared<samplestore::DuckDBService>());
    // A store that is registered but closed is passed over: the save succeeds and route matching
    // ends before it reads a stored match.
    EXPECT_TRUE(succeeded(save({testsessions::session("s1")})));
    EXPECT_FALSE(m_calls.names.contains(QStringLiteral("getMatch")));

    tavrolo::testing::LogCapture log;
    const auto result = save({testsessions::session("s1"), false, true});
    // Reported as a database error, unlike a write that fails in an open store, which gives the
    // sample error.
    EXPECT_TRUE(failedWith<SaveTrainingSessionDatabaseError>(result));
    EXPECT_TRUE(
        log.messages(logging::LogLevel::Error)
            .contains(QStringLiteral("SaveTrainingSessionUseCase: failed to save session")));
    EXPECT_TRUE(sessionRow(QStringLiteral("s1")).has_value());
}

TEST_F(SaveTrainingSessionUseCaseTest, RouteMatchingSkipsWithReasons)
{
    struct Case
    {
        const char *name;
        bool store;
        bool uuid;
        std::optional<QString> storedMatch;
        QString debug;
        bool routesSaved = true;
    };

    // The case without a store has to stay first: once a later case opens it, it remains open for
    // the rest of the test. The cases after it each stop matching at a different check.
    const Case cases[] = {
        {"no store",
         false,
         true,
         std::nullopt,
         QStringLiteral("DuckDB not initialized, skipping route matching")},
        {"no ids",
         true,
         false,
         std::nullopt,
         QStringLiteral("Uuid not registered, skipping route matching")},
        {"matched before",
         true,
         true,
         QStringLiteral("r9"),
         QStringLiteral("Session s1 already matched to route r9")},
        {"no saved route",
         true,
         true,
         std::nullopt,
         QStringLiteral("No saved routes exist, skipping route matching"),
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Opened when the first case needs it and then reused.
        if (c.store && !m_store) {
            openSampleStore();
        }
        tavrolo::testing::LogCapture log;
        m_calls = Calls{};
        m_matcher->uuid = c.uuid;
        m_matcher->storedMatch = c.storedMatch;
        m_matcher->routesSaved = c.routesSaved;
        // The override flag is set because each case saves s1 again.
        ASSERT_TRUE(succeeded(save({testsessions::session("s1"), true})));
        EXPECT_TRUE(log.messages(logging::LogLevel::Debug).contains(c.debug));
        EXPECT_FALSE(m_calls.names.contains(QStringLiteral("matchRoutes")));
        // Without a saved route the session's stored match is not read.
        EXPECT_EQ(m_calls.names.contains(QStringLiteral("getMatch")),
                  c.store && c.uuid && c.routesSaved);
    }
}

TEST_F(SaveTrainingSessionUseCaseTest, ANewMatchIsStoredAndLogged)
{
    openSampleStore();
    tavrolo::testing::LogCapture log;
    // A matcher with its default answers finds the route "Lake loop" at 0.876, which the message
    // shows with two decimals.
    ASSERT_TRUE(succeeded(save({testsessions::session("s1")})));
    EXPECT_TRUE(log.messages(logging::LogLevel::Info)
                    .contains(QStringLiteral("Matched session s1 to route \"Lake loop\" (0.88)")));
}

TEST_F(SaveTrainingSessionUseCaseTest, ASaveDoesNotWaitForQtsGlobalPool)
{
    // The window's image conversions and fills share Qt's global pool: a save's work goes to
    // the registered worker pool, so a busy global pool does not hold a save back.
    openSampleStore();
    m_registry.put<runtime::WorkerPool>(std::make_shared<runtime::WorkerPool>());
    QThreadPool *global = QThreadPool::globalInstance();
    const int threads = global->maxThreadCount();
    // Starts without permits, so each task started below blocks its thread until the test releases
    // it.
    QSemaphore busy;
    // One blocking task per thread takes up the whole pool; anything else started on it has to
    // queue.
    for (int i = 0; i < threads; ++i) {
        global->start([&busy] { busy.acquire(); });
    }
    bool freed = false;
    // A timer of this scope: one left pending would fire into a later test.
    QTimer release;
    release.setSingleShot(true);
    QObject::connect(&release, &QTimer::timeout, [&] {
        freed = true;
        busy.release(threads);
    });
    // An upper limit rather than a delay: if the save did wait for the global pool, the timer
    // frees it after 10 s, and the test fails instead of hanging.
    release.start(10'000);
    const bool saved = succeeded(save({withPower(testsessions::session("s1"), std::nullopt)}));
    release.stop();
    // Read after the timer is stopped, so it cannot change any more: true means that the save
    // ended while each thread was still held.
    const bool savedWhileBusy = !freed;
    if (!freed) {
        busy.release(threads);
    }
    // The tasks refer to the semaphore on this stack, so they must have ended before the function
    // returns.
    global->waitForDone();
    EXPECT_TRUE(saved);
    EXPECT_TRUE(savedWhileBusy);
    m_registry.remove<runtime::WorkerPool>();
}

TEST_F(SaveTrainingSessionUseCaseTest, PreparedMetricWritesCommitWithTheRowsAndFailApart)
{
    struct Case
    {
        Failing failing;
        QString error;
        QStringList devices;
        bool afterCapacity;
    };

    // A failing write loses its own device row and nothing else. The callback after the capacity
    // write depends on that write alone: it runs when the best efforts fail, but not when the
    // capacity does.
    const Case cases[] = {
        {Failing::None, {}, {"bestEfforts", "capacity"}, true},
        {Failing::BestEfforts,
         QStringLiteral("Failed to upsert power best efforts for session s1"),
         {"capacity"},
         true},
        {Failing::Capacity,
         QStringLiteral("Capacity estimation failed for s1"),
         {"bestEfforts"},
         false},
    };
    m_registry.remove<AbstractSessionMetricSteps>();
    m_registry.put<AbstractSessionMetricSteps>(std::make_shared<FakePreparingSteps>(m_calls));
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.failing));
        // The device rows do not belong to the session, so saving it again would not remove those
        // of the round before.
        awaitTask(m_database.customStatement(QStringLiteral(
            "DELETE FROM devices WHERE serial_number IN ('bestEfforts', 'capacity')")));
        tavrolo::testing::LogCapture log;
        m_calls = Calls{};
        m_calls.failing = c.failing;
        QStringList committedTables;
        const auto connection =
            QObject::connect(&m_database,
                             &database::TavroloDatabase::tablesUpdated,
                             [&committedTables](const database::TableUpdates &updates) {
                                 QStringList tables;
                                 for (const database::TableUpdate &update : updates)
                                     tables << update.table;
                                 // Keeps the tables of the commit that wrote the session row and
                                 // ignores other messages. The made-up "_written" tables must be
                                 // among them, which shows that the metric writes shared that
                                 // commit.
                                 if (tables.contains(QStringLiteral("training_sessions")))
                                     committedTables = tables;
                             });
        ASSERT_TRUE(succeeded(save({testsessions::session("s1"), true})));
        QObject::disconnect(connection);

        // A failing write undoes only itself; the rows and the other write are kept.
        EXPECT_TRUE(sessionRow(QStringLiteral("s1")).has_value());
        QStringList devices;
        // Looks for the two rows by serial number, as the table may hold other devices.
        for (const auto &device : awaitTask(m_database.select(database::DevicesTable{})))
            if (device.serialNumber == u"bestEfforts" || device.serialNumber == u"capacity")
                devices << device.serialNumber;
        EXPECT_EQ(devices, c.devices);
        // Both names are expected in every case, as a write notes itself before it throws. The
        // ending proves that the session row was already there.
        EXPECT_TRUE(m_calls.names.contains(QStringLiteral("bestEfforts after the rows")));
        EXPECT_TRUE(m_calls.names.contains(QStringLiteral("capacity after the rows")));
        EXPECT_EQ(m_calls.names.contains(QStringLiteral("afterCapacity")), c.afterCapacity);
        if (!c.error.isEmpty()) {
            EXPECT_TRUE(log.messages(logging::LogLevel::Error).contains(c.error));
        }
        // One commit stored the rows and the metric writes.
        for (const QString &device : c.devices) {
            EXPECT_TRUE(committedTables.contains(device + QStringLiteral("_written")));
        }
    }
}

// A save is done once its samples are written (staged, or merged when required): it says
// whether they were, so it waits for the store's thread.
TEST_F(SaveTrainingSessionUseCaseTest, ASaveIsDoneOnceItsSamplesAreWritten)
{
    struct Case
    {
        const char *name;
        bool required;
        bool routesSaved;
    };

    const Case cases[] = {
        {"staged", false, false},
        {"required", true, false},
        {"matched to a route", false, true},
    };
    openSampleStore();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_calls = Calls{};
        m_matcher->routesSaved = c.routesSaved;
        SaveTrainingSessionUseCase useCase(m_database, m_registry);
        // The store's thread is busy until released: a save that needs it waits so long.
        auto busy = std::make_shared<QSemaphore>();
        // Takes the store's thread and waits there for a permit. The task is kept and awaited
        // further down, once the thread has been released.
        auto held = m_store->executeWithConnection([busy](samplestore::Connection &) {
            busy->acquire();
            return 0;
        });
        bool released = false;
        QTimer release;
        release.setSingleShot(true);
        QObject::connect(&release, &QTimer::timeout, [&released, busy] {
            released = true;
            busy->release();
        });
        // The store stays blocked for 200 ms. A save that waits for its samples returns after the
        // release, so `released` must be true by then.
        release.start(200);
        const auto result =
            awaitTask(useCase.call({testsessions::session("s1"), false, c.required}));
        release.stop();
        const bool returnedWhileBusy = !released;
        // If the save did come back early, the thread is still blocked, and awaiting the held job
        // would never end without this release.
        if (!released) {
            released = true;
            busy->release();
        }
        (void)awaitTask(std::move(held));
        EXPECT_TRUE(succeeded(result));
        EXPECT_FALSE(returnedWhileBusy);
        // Whatever the save waited for, the store's next job finds its samples.
        EXPECT_GT(sampleRows(QStringLiteral("s1")), 0);
        // With no saved route matching stops early, so only the last case reaches the matcher.
        // That case has to find its samples written as well.
        EXPECT_EQ(m_calls.names.contains(QStringLiteral("matchRoutes")), c.routesSaved);
    }
    m_matcher->routesSaved = true;
}

TEST_F(SaveTrainingSessionUseCaseTest, WithoutStepsOrStoreTheSessionIsStillSaved)
{
    // An empty registry: no metric steps, settings, matcher or sample store. The fakes are
    // registered in the fixture's own registry, so the list of calls must stay empty.
    runtime::ServiceRegistry bare;
    SaveTrainingSessionUseCase useCase(m_database, bare);
    const auto result = awaitTask(useCase.call({testsessions::session("s1")}));
    EXPECT_TRUE(succeeded(result));
    EXPECT_EQ(laps(QStringLiteral("s1")).size(), 6u);
    EXPECT_TRUE(m_calls.names.isEmpty());
}

} // namespace
} // namespace tavrolo::training
