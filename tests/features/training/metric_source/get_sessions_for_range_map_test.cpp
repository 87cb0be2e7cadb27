/*
 * Checks the rows that the range query gives for stored training sessions: which keys they carry,
 * where the values come from and how zone times are counted. Tests save sessions through the
 * fixture, open the sample store where samples matter, set athlete settings if needed, and then
 * read one day back through a shared helper. The zone cases run the same samples through the range
 * query and the zones module and hold both to one table. The last tests check the mapping between
 * variables and columns without a database.
 */
#include "features/training/metric_source/get_sessions_for_range_map.h"

#include "data/database/devices_table.h"
#include "data/samplestore/duckdb_connection.h"
#include "features/training/data/session_column_mapping.h"
#include "features/training/zones/zone_calculator.h"
#include "runtime/worker_pool.h"
#include "support/busy_workers.h"
#include "tests/features/training/data/stored_sessions_fixture.h"

#include <map>
#include <optional>
#include <string>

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
    // Reads a single local day, 5 March 2024, by passing it as both start and end, and waits for
    // the task to finish. Sessions a test saves must start on that day to show up in the rows.
    std::vector<Row> rangeMap(RangeMapOptions options = {})
    {
        const common::DateTime day = common::DateTime::local(2024, 3, 5);
        return awaitTask(
            getTrainingSessionsForRangeMap(m_database, m_registry, day, day, std::move(options)));
    }

    // Edits the fields of a standard session before the session is built from them. The change is
    // a plain function pointer, so a lambda passed here can't capture anything.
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
    // The keys are compared as a list, so their order counts as well as their names. A session
    // without a device adds no device keys, and the unprefixed id and integration stand beside the
    // prefixed ones.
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

// With a worker pool the rows are mapped on it: a read cannot end while every worker is held,
// and then gives what the inline mapping gives.
TEST_F(RangeMapTest, WithAWorkerPoolTheRowsAreMappedOnItAsInline)
{
    save(testsessions::session("s1"));
    const RangeMapOptions options{
        .variables = {QStringLiteral("training.distance"), QStringLiteral("training.hr_zone_1")}};
    // This read has to come before the pool is put in the registry, because the pool's presence
    // there is what moves the mapping off the calling thread.
    const auto inlineRows = rangeMap(options);
    ASSERT_EQ(inlineRows.size(), 1u);

    const auto pool = std::make_shared<runtime::WorkerPool>();
    m_registry.put<runtime::WorkerPool>(pool);
    tavrolo::testing::BusyWorkers busy(*pool);
    const common::DateTime day = common::DateTime::local(2024, 3, 5);
    const auto run = tavrolo::testing::runOnBusyWorkers(
        busy, getTrainingSessionsForRangeMap(m_database, m_registry, day, day, options));
    // Had the rows been mapped inline, the read could have ended while the workers were still
    // held.
    EXPECT_FALSE(run.endedWhileBusy);
    ASSERT_FALSE(run.error);
    const std::optional<std::vector<Row>> &pooledRows = run.result;
    ASSERT_TRUE(pooledRows.has_value());
    EXPECT_EQ(*pooledRows, inlineRows);
}

TEST_F(RangeMapTest, AliasesAndDuplicateVariables)
{
    saveWith("s1", [](TrainingSessionFields &f) {
        f.polarCardioLoad = 55.0;
        f.runningIndex = 61;
    });
    // Distance is asked for with and without its prefix, and the other two under their alias
    // names. An alias fills two keys, the one asked for and the polar one, while the doubled
    // distance must leave a single key.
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

TEST_F(RangeMapTest, ValuesStayMetricForAnAthleteInMiles)
{
    saveWith("s1", [](TrainingSessionFields &f) {
        f.totalDistance = 10000.0;
        f.speedAvg = 10.0;
    });
    AthleteSettings miles;
    miles.speedUnit = SpeedUnit::miles;
    useSettings(miles);
    const auto rows = rangeMap({.variables = {QStringLiteral("training.distance"),
                                              QStringLiteral("training.speed_average")}});
    ASSERT_EQ(rows.size(), 1u);
    // A conversion to miles would turn 10000 into about 6.2, so equality with the stored number
    // shows that the speed unit in the settings isn't applied here.
    EXPECT_DOUBLE_EQ(rows[0].value(u"training.distance").toDouble(), 10000.0);
    EXPECT_DOUBLE_EQ(rows[0].value(u"training.speed_average").toDouble(), 10.0);
}

TEST_F(RangeMapTest, DeviceKeysForStoredDevicesOnly)
{
    const std::int64_t deviceId =
        awaitTask(m_database.insert(database::DevicesCompanion::insert(QStringLiteral("99"),
                                                                       QStringLiteral("Garmin"),
                                                                       QStringLiteral("fenix"),
                                                                       QStringLiteral("watch"))));
    TrainingSessionFields f = testsessions::session("with").fields();
    // The session holds only the id of the device. The name and manufacturer expected below can
    // therefore only come from the row inserted in the devices table.
    f.device = Device(DeviceFields{.id = deviceId});
    save(TrainingSession(std::move(f)));
    save(testsessions::session("without", 60));
    const auto rows = rangeMap();
    ASSERT_EQ(rows.size(), 2u);
    // The session saved last starts later and comes back first, so rows run from newest to oldest
    // and the device is looked for in the second row.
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
    // The integrations are joined by "or": garmin and polar give two of the three sessions. An
    // empty list, as in the call after it, sets no filter and gives all three.
    EXPECT_EQ(
        rangeMap({.integrations = {QStringLiteral("garmin"), QStringLiteral("polar")}}).size(), 2u);
    EXPECT_EQ(rangeMap().size(), 3u);
}

// The maximum pace is the best pace, the pace of the top speed the session page shows beside
// it; without a stored top speed the best pace of the samples. The top speed read for it is not
// handed out unless it is asked for.
TEST_F(RangeMapTest, TheMaximumPaceIsThePaceOfTheTopSpeed)
{
    openSampleStore();
    saveWith("s1", [](TrainingSessionFields &f) { f.speedMax = 5.0; });
    const auto paceOnly = rangeMap({.variables = {QStringLiteral("training.pace_max")}});
    ASSERT_EQ(paceOnly.size(), 1u);
    // Pace is in seconds per kilometre: a top speed of 5 m/s gives 1000 / 5 = 200.
    EXPECT_NEAR(paceOnly[0].value(u"training.pace_max").toDouble(), 200.0, 1e-9);
    EXPECT_FALSE(paceOnly[0].contains(u"training.speed_max"));

    const auto both = rangeMap(
        {.variables = {QStringLiteral("training.pace_max"), QStringLiteral("training.speed_max")}});
    ASSERT_EQ(both.size(), 1u);
    EXPECT_NEAR(both[0].value(u"training.pace_max").toDouble(), 200.0, 1e-9);
    EXPECT_NEAR(both[0].value(u"training.speed_max").toDouble(), 5.0, 1e-9);
}

TEST_F(RangeMapTest, SampleValuesComeFromTheSampleStore)
{
    openSampleStore();
    save(testsessions::session("s1"));
    AthleteSettings zones;
    // The two ranges meet without overlapping, at 129 and 130, so a sample of 120 or 140 has just
    // one zone it can belong to.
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
    // Only zone 1 was asked for, yet zone 2 is there too: asking for one zone of a metric brings
    // the others with it.
    EXPECT_TRUE(row.contains(u"training.hr_zone_2"));
    // Speeds 3 and 4 m/s: the best pace is the pace of the top speed, 1000 / 4.
    EXPECT_NEAR(row.value(u"training.pace_max").toDouble(), 1000.0 / 4, 1e-9);
    // One sample every ten minutes over an hour, with both ends counted, makes seven.
    EXPECT_EQ(row.value(u"crumbTrailLocations").toList().size(), 7u);
    EXPECT_EQ(row.value(u"training.hr_samples").toList().size(), 7u);
}

// The lowest heart rate asked for alone is one figure a session from the sample store: the
// figure the samples give when they are read for another variable, a lower sample counted, and
// none for a session without heart-rate samples.
TEST_F(RangeMapTest, TheLowestHeartRateAloneIsWhatTheSamplesGive)
{
    openSampleStore();
    save(testsessions::session("steady"));
    save(testsessions::session("lower", 7200));
    save(testsessions::session("no-hr", 14'400));
    awaitTask(m_store->executeWithConnection([](samplestore::Connection &connection) {
        // Limits an update to one session. The samples carry the store's own session id, so the
        // text id is first looked up in the mapping table.
        const auto inSession = [](const char *id) -> std::string {
            return std::string(" WHERE duckdb_session_id = (SELECT duckdb_session_id FROM "
                               "session_mapping WHERE sqlite_session_id = '")
                   + id + "')";
        };
        // Lowers only the last sample of the session to 95. The lowest value becomes 95 instead of
        // 120, which a query that skips the final sample would miss.
        connection.execute(("UPDATE training_samples SET hr = 95" + inSession("lower")
                            + " AND timestamp = (SELECT MAX(timestamp) FROM training_samples"
                            + inSession("lower") + ")")
                               .c_str());
        // The sample rows stay and only their heart rate is emptied, so this is a session with
        // samples but without heart-rate values.
        connection.execute(("UPDATE training_samples SET hr = NULL" + inSession("no-hr")).c_str());
    }));
    // Keys the results by session id, so the order of the rows doesn't matter. A missing key
    // becomes nullopt, which keeps "no value" apart from a heart rate of 0.
    const auto lowestById = [](const std::vector<Row> &rows) {
        std::map<QString, std::optional<std::int64_t>> lowest;
        for (const Row &row : rows) {
            const QString id = row.value(u"id").toText();
            lowest[id] = row.contains(u"training.hr_min")
                             ? std::optional(row.value(u"training.hr_min").toInt())
                             : std::nullopt;
        }
        return lowest;
    };
    const std::map<QString, std::optional<std::int64_t>> expected{{QStringLiteral("steady"), 120},
                                                                  {QStringLiteral("lower"), 95},
                                                                  {QStringLiteral("no-hr"), {}}};
    // The same expectation is held against both ways of reading: first the lowest value alone,
    // then together with the samples, where it is derived from them.
    const auto alone = rangeMap({.variables = {QStringLiteral("training.hr_min")}});
    EXPECT_EQ(lowestById(alone), expected);
    const auto withSamples = rangeMap(
        {.variables = {QStringLiteral("training.hr_min"), QStringLiteral("training.hr_samples")}});
    EXPECT_EQ(lowestById(withSamples), expected);
}

TEST_F(RangeMapTest, SessionWithoutSamplesGetsNoSampleKeys)
{
    openSampleStore();
    save(testsessions::session("s1"));
    // Removes the samples after the save, so the session is still found but the store has nothing
    // to give for it.
    awaitTask(m_store->executeWithConnection([](samplestore::Connection &connection) {
        connection.execute("DELETE FROM training_samples");
    }));
    const auto rows = rangeMap(
        {.variables = {QStringLiteral("training.hr_zone_1"), QStringLiteral("training.hr_min")}});
    ASSERT_EQ(rows.size(), 1u);
    // The key has to be absent, not present with a zero. The location list, being a base key,
    // stays and is empty.
    EXPECT_FALSE(rows[0].contains(u"training.hr_min"));
    EXPECT_TRUE(rows[0].value(u"crumbTrailLocations").toList().empty());
}

TEST_F(RangeMapTest, SplitsNeedTheSampleStore)
{
    save(testsessions::session("s1"));
    const QStringList variables{QStringLiteral("training.tavrolo_split_type"),
                                QStringLiteral("training.tavrolo_split_difference_percent")};
    // The store isn't registered yet, and split variables make the query throw instead of leaving
    // the keys out.
    EXPECT_THROW((void)rangeMap({.variables = variables}), runtime::ServiceNotFound);
    openSampleStore();
    // The first save ran before the store was open. Saving again under the same id replaces the
    // session, so one row is still expected.
    save(testsessions::session("s1"));
    const auto rows = rangeMap({.variables = variables});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].value(u"training.tavrolo_split_type").isText());
    EXPECT_TRUE(rows[0].value(u"training.tavrolo_split_difference_percent").isDouble());
}

// The samples of one recorded minute: the value at 0 s holds for the whole interval.
struct ZoneCase
{
    const char *name;
    AthleteSettings settings;
    /// "hr_zone_", "pace_zone_" or "power_zone_".
    const char *metric;
    // Held as a double for all metrics; heart-rate cases cast it to an integer before use.
    double firstValue;
    /// Seconds per zone, in zone order.
    std::vector<std::int64_t> seconds;
};

std::vector<ZoneCase> zoneCases()
{
    AthleteSettings overlapping;
    // Equal lower bounds: the later zone is the lowest, and a value on that bound is its.
    overlapping.heartRateZones = {{QStringLiteral("A"), 90, 140}, {QStringLiteral("B"), 90, 100}};
    // The number of seconds listed also sets how many zones are asked for. In the 600 case the
    // minute goes to the seventh of eight zones, so the highest zone isn't simply the last in the
    // list. A speed of 0 has no pace, since 1000 / 0 is undefined, and its minute is counted
    // nowhere.
    return {
        {"speed 0 counts for no pace zone", {}, "pace_zone_", 0.0, {0, 0, 0, 0, 0}},
        {"4 m/s is 4:10 min/km, zone 4", {}, "pace_zone_", 4.0, {0, 0, 0, 60, 0}},
        {"power above the top zone counts for the highest",
         {},
         "power_zone_",
         600.0,
         {0, 0, 0, 0, 0, 0, 60, 0}},
        {"power on the sweet-spot overlap counts for the first zone holding it",
         {},
         "power_zone_",
         230.0,
         {0, 0, 0, 60, 0, 0, 0, 0}},
        {"heart rate on the upper bound of zone 1", {}, "hr_zone_", 117.0, {60, 0, 0, 0, 0}},
        {"heart rate on the lower bound of zone 2", {}, "hr_zone_", 118.0, {0, 60, 0, 0, 0}},
        {"heart rate above the top zone", {}, "hr_zone_", 199.0, {0, 0, 0, 0, 60}},
        {"heart rate on the shared lower bound", overlapping, "hr_zone_", 90.0, {0, 60}},
    };
}

// Builds a session with one sub-session and one lap, and fills only the sample series the case is
// about. The value at 60 s just closes the interval: with 230 at 0 s and 100 at 60 s, zone 4 gets
// 60 seconds and the 100 adds none.
TrainingSession oneMinuteSession(const ZoneCase &c)
{
    const std::int64_t start = 0;
    const std::int64_t end = 60;
    LapFields lap = testsessions::lap("zone-lap", "zone-sub", start, end).fields();
    const QLatin1String metric(c.metric);
    if (metric == QLatin1String("hr_zone_")) {
        lap.hrSamples = testrows::series<std::int64_t>(
            {{start, static_cast<std::int64_t>(c.firstValue)}, {end, 100}});
    } else if (metric == QLatin1String("pace_zone_")) {
        lap.speedSamples = testrows::series<double>({{start, c.firstValue}, {end, 3.0}});
    } else {
        lap.powerSamples = testrows::series<double>({{start, c.firstValue}, {end, 100.0}});
    }
    // The id is the same for every case, so each save replaces the session before it and the read
    // gives one row.
    TrainingSessionFields session = testsessions::session("zones").fields();
    TrainingSubSessionFields sub = testsessions::subSession("zone-sub", start, end, {}).fields();
    sub.laps = {Lap(std::move(lap))};
    session.sessions = {TrainingSubSession(std::move(sub))};
    return TrainingSession(std::move(session));
}

// What the zones module gives for the same samples.
std::vector<std::int64_t> zonesModuleSeconds(const ZoneCase &c)
{
    // Takes any value type because heart rates are integers while speeds and powers are doubles.
    // The timestamp is passed as text in milliseconds, hence the division of the microseconds by
    // 1000.
    const auto sample = [](std::int64_t seconds, auto value) {
        return zones::ZoneInputSample{
            {"timestamp", std::to_string((testrows::at(seconds).microsecondsSinceEpoch()) / 1000)},
            {"value", value}};
    };
    const std::string metric(c.metric);
    if (metric == "hr_zone_") {
        const std::vector samples{sample(0, static_cast<std::int64_t>(c.firstValue)),
                                  sample(60, std::int64_t{100})};
        return zones::calculateHrZoneDurations(samples, c.settings.heartRateZones);
    }
    // Pace and power share the closing value 3.0, though the stored power series ends in 100.0.
    // The last sample has no interval after it, so the difference doesn't change the seconds.
    const std::vector samples{sample(0, c.firstValue), sample(60, 3.0)};
    if (metric == "pace_zone_")
        return zones::calculatePaceZoneDurations(samples, c.settings.paceZones, false);
    return zones::calculatePowerZoneDurations(samples, c.settings.powerZones, c.settings.ftp);
}

TEST_F(RangeMapTest, ZoneTimesAreTheZonesModuleTimes)
{
    openSampleStore();
    for (const ZoneCase &c : zoneCases()) {
        SCOPED_TRACE(c.name);
        // The settings have to be in place before the read, as the zones are taken from them; the
        // overlapping case brings its own.
        useSettings(c.settings);
        save(oneMinuteSession(c));
        QStringList variables;
        // Zones are numbered from 1, so five expected values ask for "training.hr_zone_1" to
        // "training.hr_zone_5".
        for (std::size_t zone = 1; zone <= c.seconds.size(); ++zone)
            variables << QStringLiteral("training.%1%2").arg(QLatin1String(c.metric)).arg(zone);
        const auto rows = rangeMap({.variables = variables});
        ASSERT_EQ(rows.size(), 1u);
        std::vector<std::int64_t> rangeMapSeconds;
        for (const QString &variable : variables) {
            const Value seconds = rows[0].value(variable);
            // A missing or non-integer value becomes -1, which no case expects. Without that, an
            // absent zone could pass for one with 0 seconds.
            rangeMapSeconds.push_back(seconds.isInt() ? seconds.toInt() : -1);
        }
        EXPECT_EQ(rangeMapSeconds, c.seconds);
        // Both results are held against the table rather than against each other, so a shared
        // error in counting shows up too.
        EXPECT_EQ(zonesModuleSeconds(c), c.seconds);
    }
}

TEST(RangeMapColumnsTest, SampleColumnsOfVariables)
{
    // No variables and no options give nullopt, which is different from the empty set expected at
    // the end of this test for a variable that needs no sample column.
    EXPECT_FALSE(trainingSampleColumnsForRangeQuery({}, {}).has_value());
    // Variables and options add up in one set: Hr is there although no heart-rate variable is
    // named, and the power zone counts without its prefix.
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
    // Pins the size of the table, so adding or removing a variable means changing this number as
    // well.
    EXPECT_EQ(variableToColumnMap().size(), 62u);
    // Several variables can lead to one column, as the cardio load aliases do, but the way back
    // gives a single name. The running_index column, for example, gives polar_running_index and
    // not the alias running_index.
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
    // The prefix is cut off when present, and a name without it comes back unchanged.
    EXPECT_EQ(metricNameOf(QStringLiteral("training.hr_average")), QStringLiteral("hr_average"));
    EXPECT_EQ(metricNameOf(QStringLiteral("hr_average")), QStringLiteral("hr_average"));
    EXPECT_EQ(getColumnType(u"start_time"), ColumnValueType::DateTime);
    // A column the table doesn't know is treated as text and raises no error.
    EXPECT_EQ(getColumnType(u"no_such"), ColumnValueType::Text);
}

} // namespace
} // namespace tavrolo::training
