/*
 * Checks how stored sessions become workbench records: which ids yield a record and in what order,
 * how lap rows turn into summaries, and what the domain map and the drawable session contain. Each
 * test writes rows through the fixture or the save feature, then reads them back through the same
 * load helper. The database, the service registry and the optional sample store are shared by the
 * fixture, and whatever a test needs must be stored before it loads.
 */
#include "screens/explorer/training/training_session_workbench_data.h"

#include "data/database/devices_table.h"
#include "data/database/tavrolo_database.h"
#include "data/database/training_session_laps_table.h"
#include "data/database/training_sessions_table.h"
#include "data/samplestore/duckdb_service.h"
#include "features/training/data/save_session.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/registered_sample_store.h"
#include "support/temp_app_folder.h"
#include "tests/features/training/data/session_fixture.h"

#include <gtest/gtest.h>

namespace tavrolo::explorer {
namespace {

using tavrolo::testing::awaitTask;
using training::testrows::at;
using training::testrows::lapRow;
using training::testrows::sessionRow;

// The temp folder is declared before the database, so it is set up first and destroyed last. The
// sample store stays null unless a test opens it.
class WorkbenchDataTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // A test that never opened a store has nothing to close. Waiting for the close finishes it
        // before the members are destroyed.
        if (m_store)
            awaitTask(m_store->close());
    }

    void insertSession(database::TrainingSessionEntity row)
    {
        // The schema ties every session to a device row, "no device" included.
        database::DeviceEntity placeholder;
        placeholder.id = row.deviceId;
        // InsertOrIgnore leaves an existing device row as it is. Session A therefore keeps the
        // full device stored earlier, and two sessions may share a device id without a key
        // conflict.
        awaitTask(m_database.insert(placeholder, database::InsertMode::InsertOrIgnore));
        awaitTask(m_database.insert(row));
    }

    void insertLap(database::SessionLap row) { awaitTask(m_database.insert(row)); }

    std::vector<TrainingSessionWorkbenchData> load(QStringList ids)
    {
        return awaitTask(getTrainingSessionsForWorkbench(m_database, m_registry, std::move(ids)));
    }

    tavrolo::testing::TempAppFolder m_folder;
    database::TavroloDatabase m_database;
    runtime::ServiceRegistry m_registry;
    std::shared_ptr<samplestore::DuckDBService> m_store;
};

TEST_F(WorkbenchDataTest, RecordsFollowTheIdsWithSummariesFromTheirLapsAndTheirDevice)
{
    const auto deviceId =
        awaitTask(m_database.insert(database::DevicesCompanion::insert(QStringLiteral("SN1"),
                                                                       QStringLiteral("Garmin"),
                                                                       QStringLiteral("fenix"),
                                                                       QStringLiteral("watch"))));
    auto a = sessionRow("A", 0, 3600);
    a.deviceId = deviceId;
    insertSession(a);
    auto b = sessionRow("B", 7200, 9000);
    b.deviceId = 0;
    insertSession(b);
    const std::vector<std::pair<std::int64_t, std::int64_t>> lapHeartRates = {
        {150, 160}, {0, 170}, {151, 165}};
    for (std::size_t i = 0; i < lapHeartRates.size(); ++i) {
        // The starts run 2400, 1200, 0 for i = 0, 1, 2, so A-lap-2 is the earliest lap and must
        // come first in the record, with A-lap-0 last.
        const QByteArray id = "A-lap-" + QByteArray::number(qulonglong(i));
        // Stored out of time order: the record lists them by start time.
        const std::int64_t start = 2400 - std::int64_t(i) * 1200;
        auto lap = lapRow(id.constData(), "A", "A-sub", start, start + 1200);
        lap.hrAverage = lapHeartRates[i].first;
        lap.hrMax = lapHeartRates[i].second;
        lap.totalDistance = 1000.0;
        lap.caloriesTotal = 50;
        insertLap(lap);
    }

    // The unknown id in the middle shows that it is dropped without leaving a gap, and the request
    // order B, A is the reverse of the start times 7200 and 0.
    const auto records = load({"B", "missing", "A"});
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].id, QStringLiteral("B"));
    EXPECT_EQ(records[1].id, QStringLiteral("A"));

    const auto &withLaps = records[1];
    ASSERT_EQ(withLaps.laps.size(), 3u);
    EXPECT_EQ(withLaps.laps[0].id, QStringLiteral("A-lap-2"));
    EXPECT_EQ(withLaps.laps[2].id, QStringLiteral("A-lap-0"));
    // 150 and 151 averaged (the lap without a heart rate left out): 150.5 rounds to 151.
    EXPECT_EQ(withLaps.hrAverage, 151);
    // The maximum comes from the lap whose average is 0: that lap is left out of the mean, yet its
    // 170 still counts here.
    EXPECT_EQ(withLaps.hrMax, 170);
    EXPECT_DOUBLE_EQ(withLaps.totalDistance, 3000.0);
    EXPECT_EQ(withLaps.duration, std::chrono::seconds(3600));
    EXPECT_EQ(withLaps.caloriesTotal, 150);
    ASSERT_TRUE(withLaps.device.has_value());
    EXPECT_EQ(withLaps.device->product(), QStringLiteral("fenix"));
    EXPECT_FALSE(withLaps.hasPositionSamples());

    const auto &bare = records[0];
    // A placeholder row with id 0 is in the devices table for this session, but the record must
    // still report no device.
    EXPECT_FALSE(bare.device.has_value());
    EXPECT_TRUE(bare.laps.empty());
    EXPECT_EQ(bare.hrAverage, 0);
    const auto map = bare.toMapDomainPrefixed();
    // The two absences differ: the device name stays in the map with a null value, while the
    // sample key below is left out altogether.
    EXPECT_TRUE(map.at("training.device_name").is_null());
    EXPECT_EQ(map.at("garmin.training.id"), "B");
    EXPECT_EQ(map.at("garmin.training.start_time"), bare.startTime.millisecondsSinceEpoch());
    EXPECT_FALSE(map.contains("garmin.training.hr_samples"));
    EXPECT_EQ(withLaps.toMapDomainPrefixed().at("training.device_serial_number"), "SN1");

    // A session without laps still draws as one sub-session spanning it.
    const auto session = bare.toTrainingSession();
    ASSERT_EQ(session.sessions().size(), 1u);
    EXPECT_EQ(session.sessions()[0].id(), QStringLiteral("B_subsession"));
    EXPECT_EQ(session.sessions()[0].startTime(), bare.startTime);
    EXPECT_EQ(session.sessions()[0].endTime(), bare.endTime);
    EXPECT_EQ(withLaps.toTrainingSession().sessions()[0].laps().size(), 3u);

    EXPECT_TRUE(load({}).empty());
}

TEST_F(WorkbenchDataTest, LapsKeepTheStoredPositionsOfTheirSpanBothEndsIncluded)
{
    // The store has to be in the registry before the save, which is handed that registry, and
    // TearDown closes it through m_store.
    m_store = tavrolo::testing::openRegisteredSampleStore(m_registry);
    awaitTask(training::saveTrainingSession(
        m_database, m_registry, training::testsessions::session("s1"), {.shouldOverride = true}));

    const auto records = load({"s1"});
    ASSERT_EQ(records.size(), 1u);
    const auto &record = records.front();
    ASSERT_EQ(record.laps.size(), 6u);
    EXPECT_TRUE(record.hasPositionSamples());
    // Each lap's positions sit at its two ends; neighbouring laps share the instant between them.
    for (const auto &lap : record.laps) {
        ASSERT_EQ(lap.positionSamples.size(), 2u) << lap.id.toStdString();
        EXPECT_EQ(lap.positionSamples.micros().front(), lap.startTime.microsecondsSinceEpoch());
        EXPECT_EQ(lap.positionSamples.micros().back(), lap.endTime.microsecondsSinceEpoch());
    }
    const auto map = record.toMapDomainPrefixed();
    // 6 laps with 2 positions each give 12. An instant shared by neighbouring laps is counted once
    // for each of them, not merged.
    EXPECT_EQ(map.at("polar.training.position_samples").size(), 12u);
}

} // namespace
} // namespace tavrolo::explorer
