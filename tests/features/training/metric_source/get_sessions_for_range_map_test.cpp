#include "features/training/metric_source/get_sessions_for_range_map.h"

#include "data/database/devices_table.h"
#include "data/duckdb/duckdb_connection.h"
#include "features/training/data/session_column_mapping.h"
#include "tests/features/training/data/stored_sessions_fixture.h"

namespace tavrolo::training {
namespace {

using metric_query::Row;
using metric_query::Value;
using samplestore::SampleColumn;
using tavrolo::testing::awaitTask;
using testrows::at;

class RangeMapTest : public testing::StoredSessionsTest
{
protected:
    std::vector<Row> rangeMap(RangeMapOptions options = {})
    {
        const common::DateTime day = common::DateTime::local(2024, 3, 5);
        return awaitTask(
            getTrainingSessionsForRangeMap(m_database, m_registry, day, day, std::move(options)));
    }

    void saveWith(const char *id, void (*change)(TrainingSessionFields &))
    {
        TrainingSessionFields f = testsessions::session(id).fields();
        change(f);
        save(TrainingSession(std::move(f)));
    }
};

TEST_F(RangeMapTest, WithoutVariablesOnlyTheBaseKeys)
{
    save(testsessions::session("s1"));
    const auto rows = rangeMap();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].keys(),
              (QStringList{QStringLiteral("training.id"),
                           QStringLiteral("training.start_time"),
                           QStringLiteral("training.end_time"),
                           QStringLiteral("training.integration"),
                           QStringLiteral("training.device_id"),
                           QStringLiteral("training.type"),
                           QStringLiteral("crumbTrailLocations"),
                           QStringLiteral("id"),
                           QStringLiteral("integration"),
                           QStringLiteral("domainType")}));
    EXPECT_EQ(rows[0].value(u"training.start_time").toDateTime().secondsSinceEpoch(),
              at(0).secondsSinceEpoch());
    EXPECT_TRUE(rows[0].value(u"crumbTrailLocations").toList().empty());
    EXPECT_EQ(rows[0].value(u"domainType"), Value(QStringLiteral("training")));
}

TEST_F(RangeMapTest, AliasesAndDuplicateVariables)
{
    saveWith("s1", [](TrainingSessionFields &f) {
        f.polarCardioLoad = 55.0;
        f.runningIndex = 61;
    });
    const auto rows = rangeMap({.variables = {QStringLiteral("training.distance"),
                                              QStringLiteral("distance"),
                                              QStringLiteral("training.cardio_load"),
                                              QStringLiteral("training.running_index")}});
    ASSERT_EQ(rows.size(), 1u);
    const Row &row = rows[0];
    EXPECT_EQ(row.value(u"training.distance"), Value(6000.0));
    EXPECT_EQ(row.value(u"training.polar_cardio_load"), Value(55.0));
    EXPECT_EQ(row.value(u"training.cardio_load"), Value(55.0));
    EXPECT_EQ(row.value(u"training.polar_running_index"), Value(std::int64_t{61}));
    EXPECT_EQ(row.value(u"training.running_index"), Value(std::int64_t{61}));
    EXPECT_EQ(row.keys().count(QStringLiteral("training.distance")), 1);
}

TEST_F(RangeMapTest, MilesConvertDistanceAndSpeed)
{
    saveWith("s1", [](TrainingSessionFields &f) {
        f.totalDistance = 10000.0;
        f.speedAvg = 10.0;
    });
    AthleteSettings miles;
    miles.speedUnit = SpeedUnit::Miles;
    useSettings(miles);
    const auto rows = rangeMap({.variables = {QStringLiteral("training.distance"),
                                              QStringLiteral("training.speed_average")}});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NEAR(rows[0].value(u"training.distance").toDouble(), 6.21371, 1e-9);
    EXPECT_NEAR(rows[0].value(u"training.speed_average").toDouble(), 22.3694, 1e-9);
}

TEST_F(RangeMapTest, DeviceKeysForStoredDevicesOnly)
{
    const std::int64_t deviceId =
        awaitTask(m_database.insert(database::DevicesCompanion::insert(QStringLiteral("99"),
                                                                       QStringLiteral("Garmin"),
                                                                       QStringLiteral("fenix"),
                                                                       QStringLiteral("watch"))));
    TrainingSessionFields f = testsessions::session("with").fields();
    f.device = Device(DeviceFields{.id = deviceId});
    save(TrainingSession(std::move(f)));
    save(testsessions::session("without", 60));
    const auto rows = rangeMap();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].value(u"id"), Value(QStringLiteral("without")));
    EXPECT_FALSE(rows[0].contains(u"training.device_name"));
    EXPECT_EQ(rows[1].value(u"training.device_name"), Value(QStringLiteral("fenix")));
    EXPECT_EQ(rows[1].value(u"training.device_manufacturer"), Value(QStringLiteral("Garmin")));
}

TEST_F(RangeMapTest, IntegrationListSelectsEither)
{
    saveWith("garmin", [](TrainingSessionFields &f) { f.integration = QStringLiteral("garmin"); });
    save(testsessions::session("polar", 60));
    saveWith("oura", [](TrainingSessionFields &f) {
        f.integration = QStringLiteral("oura");
        f.startTime = testrows::at(120);
    });
    EXPECT_EQ(
        rangeMap({.integrations = {QStringLiteral("garmin"), QStringLiteral("polar")}}).size(), 2u);
    EXPECT_EQ(rangeMap().size(), 3u);
}

TEST_F(RangeMapTest, SampleValuesComeFromTheSampleStore)
{
    openSampleStore();
    save(testsessions::session("s1"));
    AthleteSettings zones;
    zones.heartRateZones = {{QStringLiteral("Z1"), 100, 129, {}},
                            {QStringLiteral("Z2"), 130, 170, {}}};
    useSettings(zones);
    const auto rows = rangeMap({.variables = {QStringLiteral("training.hr_zone_1"),
                                              QStringLiteral("training.hr_min"),
                                              QStringLiteral("training.pace_max"),
                                              QStringLiteral("training.position_samples"),
                                              QStringLiteral("training.hr_samples")}});
    ASSERT_EQ(rows.size(), 1u);
    const Row &row = rows[0];
    EXPECT_EQ(row.value(u"training.hr_min"), Value(std::int64_t{120}));
    // Samples alternate 120 / 140 every ten minutes: 120 counts to Z1, 140 to Z2.
    EXPECT_TRUE(row.contains(u"training.hr_zone_1"));
    EXPECT_TRUE(row.contains(u"training.hr_zone_2"));
    // Speeds 3 and 4 m/s: the slowest pace is 1000 / 3.
    EXPECT_NEAR(row.value(u"training.pace_max").toDouble(), 1000.0 / 3, 1e-9);
    EXPECT_EQ(row.value(u"crumbTrailLocations").toList().size(), 7u);
    EXPECT_EQ(row.value(u"training.hr_samples").toList().size(), 7u);
}

TEST_F(RangeMapTest, SessionWithoutSamplesGetsNoSampleKeys)
{
    openSampleStore();
    save(testsessions::session("s1"));
    awaitTask(m_store->executeWithConnection([](samplestore::Connection &connection) {
        connection.execute("DELETE FROM training_samples");
    }));
    const auto rows = rangeMap(
        {.variables = {QStringLiteral("training.hr_zone_1"), QStringLiteral("training.hr_min")}});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0].contains(u"training.hr_min"));
    EXPECT_TRUE(rows[0].value(u"crumbTrailLocations").toList().empty());
}

TEST_F(RangeMapTest, SplitsNeedTheSampleStore)
{
    save(testsessions::session("s1"));
    const QStringList variables{QStringLiteral("training.tavrolo_split_type"),
                                QStringLiteral("training.tavrolo_split_difference_percent")};
    EXPECT_THROW((void)rangeMap({.variables = variables}), runtime::ServiceNotFound);
    openSampleStore();
    save(testsessions::session("s1"));
    const auto rows = rangeMap({.variables = variables});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].value(u"training.tavrolo_split_type").isText());
    EXPECT_TRUE(rows[0].value(u"training.tavrolo_split_difference_percent").isDouble());
}

TEST(RangeMapColumnsTest, SampleColumnsOfVariables)
{
    EXPECT_FALSE(trainingSampleColumnsForRangeQuery({}, {}).has_value());
    EXPECT_EQ(
        *trainingSampleColumnsForRangeQuery({QStringLiteral("training.pace_zone_2"),
                                             QStringLiteral("training.total_distance"),
                                             QStringLiteral("power_zone_1")},
                                            {.heartRate = true}),
        (std::set<SampleColumn>{
            SampleColumn::Hr, SampleColumn::Distance, SampleColumn::Speed, SampleColumn::Power}));
    EXPECT_TRUE(
        trainingSampleColumnsForRangeQuery({QStringLiteral("training.distance")}, {})->empty());
}

TEST(RangeMapColumnsTest, VariableTableAndItsInverse)
{
    EXPECT_EQ(variableToColumnMap().size(), 62u);
    const std::vector<std::pair<const char *, const char *>> inverse{
        {"polar_cardio_load", "polar_cardio_load"},
        {"running_index", "polar_running_index"},
        {"user_rpe", "rpe"},
        {"total_distance", "distance"},
        {"speed_avg", "speed_average"},
        {"hr_pace_factor", "tavrolo_hr_pace_factor"},
        {"notes", "notes"},
    };
    for (const auto &[column, metric] : inverse) {
        SCOPED_TRACE(column);
        EXPECT_EQ(columnToVariable(QString::fromLatin1(column)), QString::fromLatin1(metric));
    }
    EXPECT_EQ(metricNameOf(QStringLiteral("training.hr_average")), QStringLiteral("hr_average"));
    EXPECT_EQ(metricNameOf(QStringLiteral("hr_average")), QStringLiteral("hr_average"));
    EXPECT_EQ(getColumnType(u"start_time"), ColumnValueType::DateTime);
    EXPECT_EQ(getColumnType(u"no_such"), ColumnValueType::Text);
}

} // namespace
} // namespace tavrolo::training
