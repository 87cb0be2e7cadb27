/*
 * Saves parsed training sessions through SaveTrainingSessionUseCase and checks what lands in the
 * two stores behind it: session and lap rows in the SQL database, samples in DuckDB. Sessions come
 * from recorded .fit and .tcx files or from FIT bytes built in memory, pass through the parser,
 * and are then saved with the fixture's database and registry. The checks count rows by session id
 * or read the session back with getTrainingSessionById. The metric steps and the sample store
 * enter the registry before a test body runs, and the store is closed after it.
 */
#include "data/database/tavrolo_database.h"
#include "data/database/training_session_laps_table.h"
#include "data/database/training_sessions_table.h"
#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/duckdb_service.h"
#include "features/training/data/athlete_settings.h"
#include "features/training/data/queries/get_sessions.h"
#include "features/training/data/save_training_session_use_case.h"
#include "features/training/data/session_samples_store.h"
#include "features/training/fit_parser/fit_parser.h"
#include "features/training/model/training_session.h"
#include "features/training/recorded_file.h"
#include "features/training/tcx/tcx_parser.h"
#include "features/training/usecases/training_session_metric_steps.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/file_io.h"
#include "support/files_under.h"
#include "support/fixtures.h"
#include "support/log_capture.h"
#include "support/memory_athlete_settings.h"
#include "support/registered_sample_store.h"
#include "support/temp_app_folder.h"
#include "tests/features/training/fit_parser/built_activity.h"
#include "tests/features/training/fit_parser/real_world_files.h"

#include <QDirIterator>

#include <gtest/gtest.h>

#include <string>

namespace tavrolo::training {
namespace {

using tavrolo::testing::awaitTask;

using training::testing::parseRecordedFile;

// Folds the result into a bool for ASSERT_TRUE. The failure's details are dropped, so a failed
// save shows only as false.
bool succeeded(const common::Result<void, SaveTrainingSessionFailure> &result)
{
    return result.when([] { return true; },
                       [](const SaveTrainingSessionFailure &) { return false; });
}

// gtest builds a new fixture object for each test, so the folder, database, registry and store
// members are not shared between tests.
class SaveRecordedFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerTrainingSessionMetricSteps(m_registry);
        m_store = tavrolo::testing::openRegisteredSampleStore(m_registry);
    }

    // Waits for the close to finish while the registry, database and folder still exist; members
    // are destroyed only after TearDown returns.
    void TearDown() override { awaitTask(m_store->close()); }

    // Samples are keyed by DuckDB's own session id, so the count goes through session_mapping to
    // reach them from the id used in the SQL database. An id without a mapping counts as 0.
    std::int64_t sampleRows(const QString &sessionId)
    {
        // The id becomes a literal inside the SQL text, so each single quote in it is doubled: a'b
        // turns into 'a''b'. Otherwise the quote would end the literal early.
        const std::string sql =
            "SELECT COUNT(*) FROM training_samples t JOIN session_mapping m ON "
            "t.duckdb_session_id = m.duckdb_session_id WHERE m.sqlite_session_id = '"
            + QString(sessionId).replace(u'\'', QStringLiteral("''")).toStdString() + "'";
        // The lambda holds its own copy of the SQL text, which keeps the c_str() pointer valid
        // while the query runs.
        return *awaitTask(
            m_store->executeWithConnection([sql](samplestore::Connection &connection) {
                return connection.query(sql.c_str()).firstInt64();
            }));
    }

    std::size_t lapRows(const QString &sessionId)
    {
        return awaitTask(m_database.select(
                             database::TrainingSessionLapsTable{},
                             database::Query{.where = database::equals(
                                                 &database::SessionLap::sessionId, sessionId)}))
            .size();
    }

    // Declared first and so destroyed last: the folder outlasts the database, the registry and the
    // store.
    tavrolo::testing::TempAppFolder m_folder;
    database::TavroloDatabase m_database;
    runtime::ServiceRegistry m_registry;
    std::shared_ptr<samplestore::DuckDBService> m_store;
};

TEST_F(SaveRecordedFilesTest, EveryRecordedActivitySavesAndBothStoresAgree)
{
    TAVROLO_REQUIRE_CORPUS();
    int saved = 0;
    SaveTrainingSessionUseCase useCase(m_database, m_registry);
    for (const QString &path : tavrolo::testing::filesUnder(
             tavrolo::testing::fixturePath(QString()), {"*.fit", "*.tcx"})) {
        SCOPED_TRACE(path.toStdString());
        const auto session = parseRecordedFile(path);
        if (!session) {
            continue;
        }
        ASSERT_TRUE(succeeded(awaitTask(useCase.call({*session, false, true}))));
        // Lap rows are looked up by the id of the whole session, so the laps of its sub-sessions
        // are added up: sub-sessions with 3 and 2 laps must give 5 rows.
        std::size_t laps = 0;
        for (const TrainingSubSession &subSession : session->sessions()) {
            laps += subSession.laps().size();
        }
        const std::int64_t samples = sampleRows(session->id());
        EXPECT_EQ(lapRows(session->id()), laps);
        // Rows must exist exactly when the encoder has samples to write, so a session without
        // samples has to leave none behind.
        EXPECT_EQ(samples > 0, !encodedSessionSamplesOf(*session, session->id()).empty);

        // A second save of the same file leaves one set of rows and samples.
        ASSERT_TRUE(succeeded(awaitTask(useCase.call({*session, true, true}))));
        EXPECT_EQ(lapRows(session->id()), laps);
        EXPECT_EQ(sampleRows(session->id()), samples);
        ++saved;
    }
    // Files without a parsed session are passed over above, so at least 31 must have been saved;
    // otherwise a parser that rejects nearly everything would let the loop pass unchecked.
    EXPECT_GT(saved, 30);
}

TEST_F(SaveRecordedFilesTest, MultisportFileStoresTheSpanFromFirstStartToLastEnd)
{
    const QString name = QStringLiteral("python-fitparse/activity-large-fenxi2-multisport.fit");
    TAVROLO_REQUIRE_FIXTURE(name);
    const auto session = parseRecordedFile(tavrolo::testing::fixturePath(name));
    ASSERT_TRUE(session.has_value());
    SaveTrainingSessionUseCase useCase(m_database, m_registry);
    ASSERT_TRUE(succeeded(awaitTask(useCase.call({*session, false, true}))));
    const auto rows = awaitTask(m_database.select(
        database::TrainingSessionsTable{},
        database::Query{
            .where = database::equals(&database::TrainingSessionEntity::id, session->id())}));
    ASSERT_EQ(rows.size(), 1U);
    // 21907 seconds are 6 h 5 min 7 s, counted over the whole span, so time between the
    // sub-sessions is included.
    EXPECT_EQ(rows.front().durationSeconds, 21907);
}

// A 30-minute ride, with one more record stamped `strayTime` (none: no time at all).
std::optional<TrainingSession> rideWithStrayRecord(std::optional<fit::FieldValue> strayTime)
{
    using fit_parser::testing::kRecordMessage;
    constexpr std::int64_t start = 1714557600000;
    fit_parser::testing::BuiltActivity file;
    file.add(fit_parser::testing::kFileIdMessage,
             {{0, std::int64_t{4}}, {1, std::int64_t{1}}, {2, std::int64_t{3906}}, {4, start}});
    // Both ends are included: one record a second over 1800 seconds gives 1801 records.
    for (std::int64_t at = start; at <= start + 1800000; at += 1000) {
        file.add(kRecordMessage, {{253, at}, {3, std::int64_t{140}}, {7, std::int64_t{200}}});
    }
    // Two kinds of absence meet here: without strayTime no record is added, while a strayTime
    // holding an empty FieldValue adds a record whose time field has no value.
    if (strayTime) {
        file.add(kRecordMessage,
                 {{253, *strayTime}, {3, std::int64_t{150}}, {7, std::int64_t{210}}});
    }
    file.add(fit_parser::testing::kLapMessage, {{2, start}, {7, 1800.0}});
    file.add(fit_parser::testing::kSessionMessage, {{2, start}, {5, std::int64_t{2}}, {7, 1800.0}});
    const auto parsed = fit_parser::parseFit(file.bytes());
    // Parsing can fail, or succeed without finding a session. Both end as nullopt, so callers need
    // one check.
    return parsed && parsed->has_value() ? std::optional(**parsed) : std::nullopt;
}

// A record whose clock jumped a century ahead, or one without any time (kept at the epoch):
// the save costs what the samples cost, not what the span between their times would.
TEST_F(SaveRecordedFilesTest, RideWithFarOffRecordTimesSavesWithinASecond)
{
    SaveTrainingSessionUseCase useCase(m_database, m_registry);
    const auto plain = rideWithStrayRecord(std::nullopt);
    ASSERT_TRUE(plain.has_value());
    ASSERT_TRUE(succeeded(awaitTask(useCase.call({*plain, false, true}))));
    const std::int64_t plainRows = sampleRows(plain->id());
    // Guards the comparison with the century ride, which would hold trivially if neither ride
    // stored a sample.
    EXPECT_GT(plainRows, 0);

    std::optional<TrainingSession> century;
    {
        // The left-out record's warning stays out of the run's output.
        tavrolo::testing::LogCapture log;
        // 36525 days of 86400000 ms make a hundred years. The LL suffix matters: the product is
        // about 3.2e12 and would overflow a 32-bit int.
        century = rideWithStrayRecord(fit::FieldValue{1714557600000 + 36525LL * 86400000});
    }
    ASSERT_TRUE(century.has_value());
    ASSERT_TRUE(succeeded(awaitTask(useCase.call({*century, true, true}))));
    // The record a century ahead is left out, so the count equals the plain ride's.
    EXPECT_EQ(sampleRows(century->id()), plainRows);

    const auto epoch = rideWithStrayRecord(fit::FieldValue{});
    ASSERT_TRUE(epoch.has_value());
    ASSERT_TRUE(succeeded(awaitTask(useCase.call({*epoch, true, true}))));
    // The record without a time is kept, hence one row more.
    EXPECT_EQ(sampleRows(epoch->id()), plainRows + 1);
}

// For built files that must hold a session. It throws because gtest's ASSERT macros need a
// function returning void; gtest reports the exception as a failure of the running test.
TrainingSession parsedBuilt(const fit_parser::testing::BuiltActivity &file)
{
    const auto parsed = fit_parser::parseFit(file.bytes());
    if (!parsed || !parsed->has_value()) {
        throw std::runtime_error("no session");
    }
    return **parsed;
}

// The head unit's lap without times and the ride without a file type, saved and read back:
// the ride's heart rate and power come from its records, the lap keeps its span and totals.
TEST_F(SaveRecordedFilesTest, RecordingsOfOtherDevicesReadBackWithTheirRecordsValues)
{
    using namespace fit_parser::testing::real_world;
    SaveTrainingSessionUseCase useCase(m_database, m_registry);
    const TrainingSession longRide = parsedBuilt(fit_parser::testing::lapWithoutTimesFile());
    const TrainingSession shortRide = parsedBuilt(fit_parser::testing::withoutFileTypeFile());
    ASSERT_TRUE(succeeded(awaitTask(useCase.call({longRide, true, true}))));
    ASSERT_TRUE(succeeded(awaitTask(useCase.call({shortRide, true, true}))));
    // The read context below hands this registry to the query, so the settings go in before the
    // first read.
    m_registry.put<AbstractAthleteSettingsRepository>(
        tavrolo::testing::athleteSettingsHolding(AthleteSettings::defaultSettings()));
    const SessionReadContext context{m_database, m_registry};

    const auto longRead = awaitTask(getTrainingSessionById(context, longRide.id()));
    ASSERT_TRUE(longRead.has_value());
    EXPECT_EQ(longRead->duration(), std::chrono::seconds(kLongElapsedSeconds));
    EXPECT_DOUBLE_EQ(longRead->totalDistance(), kLongDistance);
    // The ride gives 141 where its only lap gives 140: the two averages have separate sources, and
    // neither may be filled in from the other.
    EXPECT_EQ(longRead->hrAverage(), 141);
    ASSERT_EQ(longRead->sessions().size(), 1U);
    ASSERT_EQ(longRead->sessions().front().laps().size(), 1U);
    const Lap &lap = longRead->sessions().front().laps().front();
    EXPECT_EQ(lap.duration(), std::chrono::seconds(kLongElapsedSeconds));
    EXPECT_NEAR(lap.totalDistance(), kLongDistance, 1e-6);
    EXPECT_EQ(lap.hrAverage(), 140);
    EXPECT_EQ(lap.caloriesTotal(), kLapCalories);

    const auto shortRead = awaitTask(getTrainingSessionById(context, shortRide.id()));
    ASSERT_TRUE(shortRead.has_value());
    EXPECT_EQ(shortRead->type(), QStringLiteral("cycling"));
    EXPECT_EQ(shortRead->duration(), std::chrono::seconds(kShortElapsedSeconds));
    EXPECT_DOUBLE_EQ(shortRead->totalDistance(), kShortDistance);
    ASSERT_EQ(shortRead->sessions().size(), 1U);
    EXPECT_EQ(shortRead->sessions().front().laps().size(), 1U);
    // Heart rates 120 to 159 and powers 150 to 249 in turn, one sample a second.
    EXPECT_GE(shortRead->hrAverage(), 130);
    EXPECT_LE(shortRead->hrAverage(), 149);
    // Whole cycles average 139.5 for heart rate and 199.5 for power. The bounds reach about 10 and
    // 20 to either side, which leaves room for a last cycle cut short.
    EXPECT_GE(shortRead->powerAverage(), 180.0);
    EXPECT_LE(shortRead->powerAverage(), 220.0);
    EXPECT_GE(shortRead->hrMax(), 150);
}

} // namespace
} // namespace tavrolo::training
