/*
 * Runs the functions that save, copy, delete and annotate a session against a database and, where
 * a test opens one, a sample store. Most tests take the rows of a session before and after a call
 * and compare them whole, which shows what was written as well as what was left alone. Other tests
 * put a service into the registry that makes the sample store unavailable, to see which rows
 * survive.
 */
#include "features/training/data/save_session.h"

#include "data/database/tavrolo_database.h"
#include "data/database/training_session_devices_table.h"
#include "data/database/training_session_laps_table.h"
#include "data/database/training_session_sessions_table.h"
#include "data/database/training_sessions_table.h"
#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/sample_store_error.h"
#include "data/samplestore/sample_store_lookup.h"
#include "features/training/data/athlete_settings.h"
#include "features/training/data/save_training_session_use_case.h"
#include "features/training/data/session_model_mapper.h"
#include "features/training/model/session_device.h"
#include "runtime/service_registry.h"
#include "session_fixture.h"
#include "support/await_task.h"
#include "support/log_capture.h"
#include "support/registered_sample_store.h"
#include "support/temp_app_folder.h"

#include <gtest/gtest.h>

namespace tavrolo::training {
namespace {

using tavrolo::testing::awaitTask;

// The defaulted comparison covers each member and the order of both lists, so a single changed
// column or a moved lap makes two snapshots differ.
struct StoredRows
{
    database::TrainingSessionEntity session;
    std::vector<database::TrainingSessionSessionEntity> subSessions;
    std::vector<database::SessionLap> laps;

    bool operator==(const StoredRows &) const = default;
};

// A store provider that finishes normally but hands over a null pointer, which stands for a sample
// store that cannot be opened.
QCoro::Task<std::shared_ptr<samplestore::AbstractDuckDbService>> noSampleStore()
{
    co_return std::shared_ptr<samplestore::AbstractDuckDbService>();
}

class SaveSessionTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The store exists only in tests that called openSampleStore. It is closed here, while the
        // database and the folder are still alive.
        if (m_store) {
            awaitTask(m_store->close());
        }
    }

    void openSampleStore() { m_store = tavrolo::testing::openRegisteredSampleStore(m_registry); }

    // Counts the samples of every session together. It dereferences m_store, so openSampleStore
    // must have run before.
    std::int64_t sampleRows()
    {
        return *awaitTask(m_store->executeWithConnection([](samplestore::Connection &connection) {
            return connection.query("SELECT COUNT(*) FROM training_samples").firstInt64();
        }));
    }

    // Lets exceptions through: a save that fails throws here, which the failure tests rely on.
    void save(const TrainingSession &session, SaveSessionOptions options = {})
    {
        awaitTask(saveTrainingSession(m_database, m_registry, session, options));
    }

    std::optional<StoredRows> rows(const QString &id)
    {
        const auto session = awaitTask(m_database.selectFirst(
            database::TrainingSessionsTable{},
            database::Query{.where = database::equals(&database::TrainingSessionEntity::id, id)}));
        // Without a session row the result is empty at once, so sub-sessions or laps left behind
        // would not show through this helper.
        if (!session) {
            return std::nullopt;
        }
        StoredRows stored{*session, {}, {}};
        // Ordered by id, like the laps below, so that two reads of the same rows compare equal
        // whatever order the database would choose.
        stored.subSessions = awaitTask(m_database.select(
            database::TrainingSessionSessionsTable{},
            database::Query{
                .where = database::equals(&database::TrainingSessionSessionEntity::sessionId, id),
                .orderBy = {database::orderBy(&database::TrainingSessionSessionEntity::id)}}));
        stored.laps = awaitTask(m_database.select(
            database::TrainingSessionLapsTable{},
            database::Query{.where = database::equals(&database::SessionLap::sessionId, id),
                            .orderBy = {database::orderBy(&database::SessionLap::id)}}));
        return stored;
    }

    // Members are destroyed in reverse order, so the folder goes last, after the store, the
    // registry and the database.
    tavrolo::testing::TempAppFolder m_folder;
    database::TavroloDatabase m_database;
    runtime::ServiceRegistry m_registry;
    std::shared_ptr<samplestore::DuckDBService> m_store;
};

TEST_F(SaveSessionTest, SessionWithoutDeviceIsStoredWithDeviceIdMinusOne)
{
    save(testsessions::session("s1"));
    const auto stored = rows(QStringLiteral("s1"));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->session.deviceId, -1);
    EXPECT_EQ(stored->session.type, QStringLiteral("running"));
    EXPECT_EQ(stored->session.day, QStringLiteral("2024-03-05"));
    EXPECT_EQ(stored->subSessions.size(), 2u);
    EXPECT_EQ(stored->subSessions.front().type, QStringLiteral("running"));
    // Two sub-sessions with three laps each.
    EXPECT_EQ(stored->laps.size(), 6u);
}

TEST_F(SaveSessionTest, DevicesNotStoredYetAreAddedOnceAndReused)
{
    const Device edge(DeviceFields{.serialNumber = QStringLiteral("123"),
                                   .manufacturer = QStringLiteral("Garmin"),
                                   .product = QStringLiteral("Edge"),
                                   .deviceType = QStringLiteral("bike_computer")});
    // Gives a fixture session the same device twice, as its main device and as a linked power
    // meter, so one save meets it in two places. The device is captured by reference and has to
    // outlive the lambda.
    const auto withDevices = [&edge](const char *id) {
        TrainingSessionFields f = testsessions::session(id).fields();
        f.device = edge;
        f.sessionDevices = std::vector<SessionDevice>{SessionDevice(
            f.id, 0, SessionDeviceRole::PowerMeter, edge, QStringLiteral("Edge"), std::nullopt)};
        return TrainingSession(std::move(f));
    };
    save(withDevices("s1"));
    save(withDevices("s2"));
    const auto first = rows(QStringLiteral("s1"));
    const auto second = rows(QStringLiteral("s2"));
    ASSERT_TRUE(first && second);
    // Stored devices have positive ids, which keeps them apart from the -1 of a session without
    // one.
    EXPECT_GT(first->session.deviceId, 0);
    EXPECT_EQ(second->session.deviceId, first->session.deviceId);
    // Read without a condition: two sessions make two links, while the equal ids above show that
    // the device itself was stored once.
    const auto links = awaitTask(m_database.select(database::TrainingSessionDevicesTable{}));
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].deviceId, first->session.deviceId);
    EXPECT_EQ(links[0].deviceRole, QStringLiteral("power_meter"));
}

TEST_F(SaveSessionTest, DeletingAnUnknownIdCompletes)
{
    save(testsessions::session("s1"));
    // Completes without an exception and leaves the other session alone.
    awaitTask(deleteTrainingSession(m_database, m_registry, QStringLiteral("unknown")));
    EXPECT_TRUE(rows(QStringLiteral("s1")).has_value());
    awaitTask(deleteTrainingSession(m_database, m_registry, QStringLiteral("s1")));
    EXPECT_FALSE(rows(QStringLiteral("s1")).has_value());
}

TEST_F(SaveSessionTest, FailingSaveThrowsTheDatabaseErrorAndKeepsThePreviousRows)
{
    tavrolo::testing::LogCapture log;
    save(testsessions::session("s1"));
    const auto before = rows(QStringLiteral("s1"));
    // The database refuses every new or changed lap row from now on.
    for (const char *event : {"INSERT", "UPDATE"}) {
        awaitTask(m_database.customStatement(
            QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON training_session_laps BEGIN "
                           "SELECT RAISE(ABORT, 'refused'); END")
                .arg(QLatin1String(event))));
    }
    // The new version starts 60 s later, so a row of it that stayed behind would differ from the
    // snapshot.
    EXPECT_THROW(save(testsessions::session("s1", 60), {.shouldOverride = true}), std::exception);
    EXPECT_EQ(rows(QStringLiteral("s1")), before);
    EXPECT_TRUE(
        log.messages(logging::LogLevel::Error)
            .contains(QStringLiteral("SaveTrainingSessionUseCase: failed to save session")));
}

TEST_F(SaveSessionTest, ReadBackAndSavedAgainKeepsTheSameInstantsAndRows)
{
    openSampleStore();
    save(testsessions::session("s1"));
    const auto first = rows(QStringLiteral("s1"));
    ASSERT_TRUE(first.has_value());
    // Must be above zero, or the comparison at the end could hold with no samples at all.
    const std::int64_t firstSamples = sampleRows();
    EXPECT_GT(firstSamples, 0);

    // Mapped straight from the rows, so the session carries no samples and its start is moved by 2
    // h.
    const TrainingSession readBack = mapTrainingSessionFromEntities(
        first->session, first->subSessions, first->laps, std::nullopt, ReadSettings{});
    EXPECT_EQ(readBack.startTime().secondsSinceEpoch(), testrows::at(7200).secondsSinceEpoch());
    save(readBack, {.shouldOverride = true});

    // Equal rows mean that saving took the 7200 s off again.
    EXPECT_EQ(rows(QStringLiteral("s1")), first);
    // Read back without samples: the stored samples stay.
    EXPECT_EQ(sampleRows(), firstSamples);
}

TEST_F(SaveSessionTest, DeletingRemovesTheSamplesToo)
{
    openSampleStore();
    save(testsessions::session("s1"));
    save(testsessions::session("s2", 7200));
    const std::int64_t both = sampleRows();
    awaitTask(deleteTrainingSession(m_database, m_registry, QStringLiteral("s1")));
    // Both sessions come from the same fixture and hold equally many samples, so deleting one
    // leaves exactly half.
    EXPECT_EQ(sampleRows(), both / 2);
}

TEST_F(SaveSessionTest, DeletingWhileTheSampleStoreDidNotOpenKeepsTheRows)
{
    save(testsessions::session("s1"));
    // The registered failure is what stops the delete. With neither a store nor a failure
    // registered, deleting goes ahead, as the test of the unknown id shows.
    m_registry.put<samplestore::SampleStoreFailure>(
        std::make_shared<samplestore::SampleStoreFailure>(samplestore::SampleStoreFailure{
            QStringLiteral("bad header"), QStringLiteral("/d/s.duckdb")}));
    EXPECT_THROW(awaitTask(deleteTrainingSession(m_database, m_registry, QStringLiteral("s1"))),
                 samplestore::SampleStoreUnavailableError);
    EXPECT_TRUE(rows(QStringLiteral("s1")).has_value());
}

TEST_F(SaveSessionTest, SavingUnderANewIdGivesFreshSubSessionAndLapIds)
{
    save(testsessions::session("s1"));
    // The session passed in still has the id s1; the last argument decides under which id it is
    // stored.
    awaitTask(saveTrainingSessionWithId(
        m_database, m_registry, testsessions::session("s1"), QStringLiteral("copy")));
    const auto copy = rows(QStringLiteral("copy"));
    ASSERT_TRUE(copy.has_value());
    ASSERT_EQ(copy->laps.size(), 6u);
    for (const auto &lap : copy->laps) {
        EXPECT_EQ(lap.sessionId, QStringLiteral("copy"));
        // Lap ids are made anew from the new session id. Kept as they were, they would clash with
        // the laps of s1, which must still number six afterwards.
        EXPECT_TRUE(lap.id.startsWith(QStringLiteral("copy-")));
    }
    EXPECT_EQ(rows(QStringLiteral("s1"))->laps.size(), 6u);
}

TEST_F(SaveSessionTest, TheRegisteredUseCaseDoesTheSave)
{
    // A registered use case over a store that cannot open: a required sample write fails
    // through it, while the per-call use case would have opened a store of its own.
    m_registry.put<SaveTrainingSessionUseCase>(
        std::make_shared<SaveTrainingSessionUseCase>(m_database, m_registry, &noSampleStore));
    EXPECT_THROW(save(testsessions::session("s1"), {.requireDuckDbSamples = true}), std::exception);
    // The rows were stored before the sample write failed.
    EXPECT_TRUE(rows(QStringLiteral("s1")).has_value());
}

TEST_F(SaveSessionTest, RequiredSamplesWithoutAStoreFailWithTheSampleError)
{
    tavrolo::testing::LogCapture log;
    SaveTrainingSessionUseCase useCase(m_database, m_registry, &noSampleStore);
    // The second value is the override flag, the third asks for the samples to be written. With
    // the null store this must be reported as a sample error.
    const auto result = awaitTask(useCase.call(
        SaveTrainingSessionParams{testsessions::session("s1"), false, true, std::nullopt}));
    // The first handler takes the success, the second the failure, so a save that succeeds counts
    // as no sample error.
    const bool isSampleError = result.when(
        [] { return false; },
        [](const SaveTrainingSessionFailure &failure) {
            return std::holds_alternative<SaveTrainingSessionDuckDbSamplesError>(failure);
        });
    EXPECT_TRUE(isSampleError);
}

TEST_F(SaveSessionTest, NotesUpdateWritesOnlyTheNotesColumn)
{
    openSampleStore();
    save(testsessions::session("s1"));
    const auto before = rows(QStringLiteral("s1"));
    ASSERT_TRUE(before.has_value());
    const std::int64_t samples = sampleRows();

    // Spaces are kept as typed.
    awaitTask(
        updateTrainingSessionNotes(m_database, QStringLiteral("s1"), QStringLiteral(" easy ")));

    // Starts from the whole snapshot and changes one field, so the comparison covers the other
    // columns, the sub-sessions and the laps too.
    auto expected = *before;
    expected.session.notes = QStringLiteral(" easy ");
    EXPECT_EQ(rows(QStringLiteral("s1")), expected);
    EXPECT_EQ(sampleRows(), samples);
}

TEST_F(SaveSessionTest, NotesUpdateOfAnUnknownSessionFailsAndWritesNothing)
{
    save(testsessions::session("s1"));
    const auto before = rows(QStringLiteral("s1"));
    // Unlike a delete, which completes for an unknown id, a notes update for one throws.
    EXPECT_THROW(awaitTask(updateTrainingSessionNotes(
                     m_database, QStringLiteral("missing"), QStringLiteral("x"))),
                 SessionNotFoundError);
    EXPECT_EQ(rows(QStringLiteral("s1")), before);
}

} // namespace
} // namespace tavrolo::training
