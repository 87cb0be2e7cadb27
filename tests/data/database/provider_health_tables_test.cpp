// Writing and reading the Garmin, Apple Health and Intervals tables through a real file.
#include "data/database/apple_health_activities_table.h"
#include "data/database/apple_health_measurement.h"
#include "data/database/apple_health_sleeps_table.h"
#include "data/database/column_selection.h"
#include "data/database/database_errors.h"
#include "data/database/devices_table.h"
#include "data/database/garmin_daily_activity_entities_table.h"
#include "data/database/garmin_sleeps_table.h"
#include "data/database/garmin_stress_entities_table.h"
#include "data/database/intervals_activity_metrics_table.h"
#include "data/database/intervals_sensing_entities_table.h"
#include "data/database/intervals_sleeps_table.h"
#include "data/database/intervals_stresses_table.h"
#include "data/database/tavrolo_database.h"
#include "database_file_fixture.h"
#include "support/await_task.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace tavrolo::database {
namespace {

using common::DateTime;
using tavrolo::testing::awaitTask;

// Sets every field except the device, so rows built here differ only in the id and the step count.
// Tests that compare a whole stored row with this one therefore cover all the other fields at
// once.
GarminDailyActivity garminDay(const QString &summaryId, std::int64_t steps)
{
    GarminDailyActivity row;
    row.summaryId = summaryId;
    row.day = DateTime::local(2024, 5, 2);
    row.activityType = QStringLiteral("DAILY_FIT");
    row.activeKilocalories = 640;
    row.bmrKilocalories = 1720;
    row.steps = steps;
    row.stepsGoal = 10000;
    row.distanceInMeters = 9876.5;
    row.durationInSeconds = 86400;
    row.activeTimeInSeconds = 5400;
    // The same local midnight as `day`, given as a plain epoch-second count instead of a DateTime.
    // The offset on the next line is a fixed three hours and does not follow the zone the test
    // runs in.
    row.startTimeInSeconds = DateTime::local(2024, 5, 2).secondsSinceEpoch();
    row.startTimeOffsetInSeconds = 10800;
    row.floorsClimbed = 12;
    row.floorsClimbedGoal = 10;
    row.minHeartRateInBeatsPerMinute = 44;
    row.maxHeartRateInBeatsPerMinute = 171;
    row.averageHeartRateInBeatsPerMinute = 66;
    row.restingHeartRateInBeatsPerMinute = 48;
    row.timeOffsetHeartRateSamples = QStringLiteral("{}");
    row.intensityDurationGoalInSeconds = 9000;
    row.averageStressLevel = 31;
    row.maxStressLevel = 88;
    row.moderateIntensityDurationInSeconds = 1200;
    row.vigorousIntensityDurationInSeconds = 600;
    row.stressDurationInSeconds = 20000;
    row.restStressDurationInSeconds = 30000;
    row.activityStressDurationInSeconds = 4000;
    row.lowStressDurationInSeconds = 12000;
    row.mediumStressDurationInSeconds = 6000;
    row.stressQualifier = QStringLiteral("balanced");
    return row;
}

// A night as the Garmin writers store it: the series columns empty or NULL.
GarminSleep garminNight(const QString &summaryId, const QString &calendarDate)
{
    // The figures agree with each other: 23:30 to 07:00 on the clock is 27000 seconds, and deep,
    // light, REM and awake time add up to the same (5400 + 14000 + 6000 + 1600). The 60
    // unmeasurable seconds are outside that sum. Fourteen fields are set here, a number the JSON
    // counts in the round-trip test depend on.
    GarminSleep row;
    row.summaryId = summaryId;
    row.calendarDate = calendarDate;
    row.durationInSeconds = 27000;
    row.totalNapDurationInSeconds = 0;
    row.startTime = DateTime::local(2024, 5, 1, 23, 30);
    row.endTime = DateTime::local(2024, 5, 2, 7, 0);
    row.startTimeOffsetInSeconds = 10800;
    row.unmeasurableSleepInSeconds = 60;
    row.deepSleepDurationInSeconds = 5400;
    row.lightSleepDurationInSeconds = 14000;
    row.remSleepInSeconds = 6000;
    row.awakeDurationInSeconds = 1600;
    row.sleepLevelsMap = QString();
    row.validation = QStringLiteral("ENHANCED_TENTATIVE");
    return row;
}

// Adds only a device helper. The open database, the raw SQL helper and the read-everything helper
// used by the tests are inherited.
class ProviderHealthTablesTest : public DatabaseFileTest
{
protected:
    // Returns the new device's id for use as a row's `deviceId`. Call it before storing such a
    // row, because a device id that matches no stored device is refused.
    std::int64_t addWatch()
    {
        return addDevice(
            {}, QStringLiteral("Garmin"), QStringLiteral("Garmin Device"), QStringLiteral("watch"));
    }
};

// One companion is used for both statements. An insert needs a value for the required id, while an
// update only touches the columns that are present and finds its row through the condition.
TEST_F(ProviderHealthTablesTest, GarminDailyInsertWithoutSummaryIdIsRefusedButPassesAsAnUpdate)
{
    // Starts from a complete companion and removes a single value, so the missing id is the only
    // possible reason for the refusal.
    GarminDailyActivityEntitiesCompanion missing =
        GarminDailyActivityEntitiesCompanion::insert(garminDay(QStringLiteral("d1"), 9000));
    missing.unset(&GarminDailyActivity::summaryId);
    try {
        awaitTask(m_database.insert(missing));
        // FAIL records the failure and returns from the test, so an accepted insert does not go on
        // to the update below.
        FAIL() << "the insert was accepted";
    } catch (const InvalidDataException &error) {
        // Only the two ends of the message are compared. The text between them lists the
        // companion's other values.
        EXPECT_TRUE(error.message().startsWith(QStringLiteral(
            "Sorry, GarminDailyActivityEntitiesCompanion(summaryId: Value.absent(), ")));
        EXPECT_TRUE(error.message().endsWith(
            QStringLiteral(" cannot be used for that because: \n• summaryId: This value was "
                           "required, but isn't present\n")));
    }
    // The refusal must also leave the table untouched.
    EXPECT_TRUE(all(GarminDailyActivityEntitiesTable{}).empty());

    // The update needs an existing `d1` to match; without this insert it would report 0 changed
    // rows instead of 1.
    awaitTask(m_database.insert(
        GarminDailyActivityEntitiesCompanion::insert(garminDay(QStringLiteral("d1"), 9000))));
    EXPECT_EQ(awaitTask(m_database.update(
                  missing, equals(&GarminDailyActivity::summaryId, QStringLiteral("d1")))),
              1);
}

// Follows one id through two upserts, first without a device and then with one, and ends with a
// device id that does not exist.
TEST_F(ProviderHealthTablesTest, GarminDailyWithoutDeviceStoresNullAndAnUpsertKeepsOneRow)
{
    const GarminDailyActivity first = garminDay(QStringLiteral("d1"), 9000);
    const GarminDailyActivityEntitiesCompanion insertForm =
        GarminDailyActivityEntitiesCompanion::insert(first);
    // Thirty is the number of fields the helper fills in. The device is left out of the statement,
    // so its column ends up NULL.
    EXPECT_EQ(toColumns(insertForm).size(), 30u);
    awaitTask(m_database.upsert(insertForm));
    auto rows = all(GarminDailyActivityEntitiesTable{});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], first);
    EXPECT_FALSE(rows[0].deviceId.has_value());
    // With `true`, fields without a value are dropped, which gives 30 again for the row read back.
    EXPECT_EQ(toColumns(rows[0], true).size(), 30u);
    EXPECT_TRUE(toJson(rows[0])["deviceId"].is_null());
    // JSON carries the date in milliseconds since the epoch.
    EXPECT_EQ(toJson(rows[0])["day"], DateTime::local(2024, 5, 2).millisecondsSinceEpoch());
    EXPECT_EQ(rows[0].day, DateTime::local(2024, 5, 2));

    // Same id as the first row, so the upsert has to overwrite it rather than add a second one.
    GarminDailyActivity second = garminDay(QStringLiteral("d1"), 12000);
    // The samples column is plain text to the database layer: a value that is not JSON must be
    // stored and come back unchanged.
    second.timeOffsetHeartRateSamples = QStringLiteral("not json at all");
    second.deviceId = addWatch();
    // The device is set explicitly on top of the insert form. The `wholeRow` form used further
    // down takes it from the row itself.
    awaitTask(m_database.upsert(GarminDailyActivityEntitiesCompanion::insert(second).set(
        &GarminDailyActivity::deviceId, second.deviceId)));
    rows = all(GarminDailyActivityEntitiesTable{});
    EXPECT_EQ(rows, std::vector<GarminDailyActivity>{second});

    // The only device stored so far is the watch, so 999 refers to nothing and the write must
    // fail. The count afterwards shows that `d2` was not left behind.
    GarminDailyActivity unknownDevice = garminDay(QStringLiteral("d2"), 1);
    unknownDevice.deviceId = 999;
    EXPECT_THROW(
        awaitTask(m_database.upsert(GarminDailyActivityEntitiesCompanion::wholeRow(unknownDevice))),
        DatabaseException);
    EXPECT_EQ(all(GarminDailyActivityEntitiesTable{}).size(), 1u);
}

TEST_F(ProviderHealthTablesTest, GarminDailyColumnsAreChosenOnlyFromTheDeclaration)
{
    awaitTask(m_database.insert(garminDay(QStringLiteral("d1"), 9000)));
    // Column names cannot be bound as SQL parameters, so they have to be spliced into the
    // statement as text. The helper builds that text only from names the table declares.
    const auto list = declaredColumnList<GarminDailyActivityEntities>(
        {QStringLiteral("day"), QStringLiteral("active_kilocalories"), QStringLiteral("steps")});
    ASSERT_TRUE(list.isSuccess());
    const ResultRows rows = awaitTask(
        m_database.customSelect(QStringLiteral("SELECT ") + *list
                                + QStringLiteral(" FROM garmin_daily_activity_entities")));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value(QStringLiteral("steps")), SqlValue{std::int64_t{9000}});
    // The whole string is compared with the declared names, and starting with the valid name
    // `steps` is not enough. Pasted into the query, its `--` would have commented out the FROM
    // that follows.
    EXPECT_FALSE(
        declaredColumnList<GarminDailyActivityEntities>({QStringLiteral("steps FROM devices --")}));
}

// The other extreme from a full row: whatever the helper leaves unset must come back as no value,
// not as zero or empty text.
TEST_F(ProviderHealthTablesTest, GarminSleepWithEveryNullableNullRoundTrips)
{
    const GarminSleep night = garminNight(QStringLiteral("s1"), QStringLiteral("2024-05-02"));
    awaitTask(m_database.insert(GarminSleepsCompanion::insert(night)));
    const auto rows = all(GarminSleepsTable{});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], night);
    // Qt treats a null and an empty QString as equal, so this holds for either form. The SpO2
    // series on the next line is different: it is optional and must have no value at all.
    EXPECT_EQ(rows[0].sleepLevelsMap, QString());
    EXPECT_FALSE(rows[0].timeOffsetSleepSpo2.has_value());
    const nlohmann::ordered_json json = toJson(rows[0]);
    // Unset fields keep their keys in the JSON: 33 keys less the 14 fields set by the helper
    // leaves the 19 nulls counted below.
    EXPECT_EQ(json.size(), 33u);
    std::size_t nulls = 0;
    for (const auto &[key, value] : json.items())
        nulls += value.is_null() ? 1 : 0;
    EXPECT_EQ(nulls, 19u);

    // Changes a single text field, to show that row equality takes it into account.
    GarminSleep other = night;
    other.validation = QStringLiteral("DEVICE");
    EXPECT_FALSE(other == night);
}

TEST_F(ProviderHealthTablesTest, GarminSleepReplacedByIdAndFoundByCalendarDateText)
{
    GarminSleep night = garminNight(QStringLiteral("s1"), QStringLiteral("2024-05-01"));
    night.overallSleepScoreValue = 81;
    night.sleepScore = 81;
    night.overallSleepScoreQualifier = QStringLiteral("GOOD");
    night.sleepScoreDuration = QStringLiteral("EXCELLENT");
    awaitTask(m_database.insert(GarminSleepsCompanion::wholeRow(night)));
    GarminSleep later = night;
    later.durationInSeconds = 28000;
    // Clearing a value that is already stored checks that the replacement takes over the complete
    // row. If old and new were merged, `EXCELLENT` would survive and the comparison below would
    // fail.
    later.sleepScoreDuration.reset();
    awaitTask(m_database.insert(later, InsertMode::InsertOrReplace));
    EXPECT_EQ(all(GarminSleepsTable{}), std::vector<GarminSleep>{later});

    // With `s1` on 2024-05-01 this makes four consecutive dates, one of them on each side of the
    // range queried next.
    for (const char *date : {"2024-04-30", "2024-05-02", "2024-05-03"}) {
        const QString text = QString::fromLatin1(date);
        awaitTask(m_database.insert(garminNight(QStringLiteral("s-") + text, text)));
    }
    // The dates are text, but in year-month-day form with leading zeros they sort in calendar
    // order. BETWEEN includes both ends, so exactly the 1st and the 2nd are returned.
    const ResultRows inRange = awaitTask(m_database.customSelect(
        QStringLiteral("SELECT * FROM garmin_sleeps WHERE calendar_date BETWEEN ? AND ? "
                       "ORDER BY calendar_date"),
        {QStringLiteral("2024-05-01"), QStringLiteral("2024-05-02")}));
    ASSERT_EQ(inRange.size(), 2u);
    EXPECT_EQ(GarminSleepsTable::map(inRange[0]), later);
    EXPECT_EQ(GarminSleepsTable::map(inRange[1]).calendarDate, QStringLiteral("2024-05-02"));

    // In SQL LIKE an underscore stands for any one character, so a raw `s_` would find `s1`. The
    // empty result shows that `like` matches the underscore literally.
    Query search{.where = like(&GarminSleep::summaryId, QStringLiteral("s_"))};
    EXPECT_TRUE(awaitTask(m_database.select(GarminSleepsTable{}, search)).empty());
}

TEST_F(ProviderHealthTablesTest, GarminStressKeepsWholeSecondsAndIsFoundBetweenMidnights)
{
    struct Case
    {
        const char *id;
        DateTime start;
        DateTime expected;
    };

    // Times are stored as whole seconds. In the first case the extra 789 ms disappear. In the
    // second, -1500 ms becomes -1 s because the fraction is cut toward zero; rounding down would
    // give -2.
    const std::vector<Case> cases{
        {"fraction dropped",
         DateTime::fromMillisecondsSinceEpoch(
             DateTime::local(2024, 3, 5, 12, 34, 56).millisecondsSinceEpoch() + 789),
         DateTime::local(2024, 3, 5, 12, 34, 56)},
        {"before 1970 toward zero",
         DateTime::fromMillisecondsSinceEpoch(-1500),
         DateTime::fromSecondsSinceEpoch(-1)},
    };
    const std::int64_t device = addWatch();
    for (const Case &c : cases) {
        // Both cases share the date 5 March whatever their start time, and the range query at the
        // end relies on that. The text `null` is an ordinary four-character string here and must
        // not turn into a missing value.
        GarminStressEntity row{QString::fromLatin1(c.id),
                               DateTime::local(2024, 3, 5),
                               c.start,
                               7200,
                               QStringLiteral(R"({"0":25,"180":-1})"),
                               QStringLiteral("null"),
                               device};
        awaitTask(m_database.insert(row, InsertMode::InsertOrReplace));
        Query query{.where = equals(&GarminStressEntity::id, row.id)};
        const auto stored = awaitTask(m_database.selectFirst(GarminStressEntitiesTable{}, query));
        // Names the case in any failure reported below, since the same checks run for each of
        // them.
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->startTime, c.expected);
        EXPECT_EQ(stored->timeOffsetBodyBatteryValues, QStringLiteral("null"));
        EXPECT_EQ(stored->date, DateTime::local(2024, 3, 5));
    }

    // Lies exactly on the upper bound of the range below. It has no device, unlike the rows from
    // the loop.
    GarminStressEntity nextDay{QStringLiteral("next"),
                               DateTime::local(2024, 3, 6),
                               DateTime::local(2024, 3, 6, 0, 0),
                               7200,
                               QStringLiteral("{}"),
                               QStringLiteral("{}"),
                               std::nullopt};
    awaitTask(m_database.insert(GarminStressEntitiesCompanion::insert(nextDay)));
    // The same entity is stored again under another id, one day past the range.
    nextDay.id = QStringLiteral("outside");
    nextDay.date = DateTime::local(2024, 3, 7);
    awaitTask(m_database.insert(GarminStressEntitiesCompanion::insert(nextDay)));
    // Negating the strict comparisons gives a range closed at both ends: not before 5 March and
    // not after 6 March. Dates are stored as midnights, so an upper bound at midnight still takes
    // in all rows of the 6th. The two loop rows and `next` match; `outside` does not.
    Query range{.where = allOf(
                    {negate(lessThan(&GarminStressEntity::date, DateTime::local(2024, 3, 5))),
                     negate(greaterThan(&GarminStressEntity::date, DateTime::local(2024, 3, 6)))}),
                .orderBy = {orderBy(&GarminStressEntity::date, SortOrder::Descending)}};
    const auto rows = awaitTask(m_database.select(GarminStressEntitiesTable{}, range));
    ASSERT_EQ(rows.size(), 3u);
    // Only the first position is checked, because the other two rows have the same date and the
    // sort does not decide between them.
    EXPECT_EQ(rows[0].id, QStringLiteral("next"));
    // Six of the seven fields, as the missing device is dropped.
    EXPECT_EQ(toColumns(rows[0], true).size(), 6u);
}

// No component writes the Apple Health tables: their rows only arrive inside a file.
TEST_F(ProviderHealthTablesTest, AppleHealthRowsFromTheFileReadWithNullsAsNoValue)
{
    // Plain SQL stands in for the imported file. Times are epoch seconds while `day` is text, and
    // each column not named here stays NULL.
    execute(QStringLiteral(
        "INSERT INTO apple_health_sleeps (id, bedtime_start, bedtime_end, day, "
        "total_sleep_duration, time_in_bed, source_device_id, source_name, recording_method) "
        "VALUES ('n1', 1714600000, 1714628000, '2024-05-02', 25000, 28000, 'dev', 'Watch', "
        "'automatic')"));
    execute(
        QStringLiteral("INSERT INTO apple_health_activities (id, day, date, source_devices) VALUES "
                       "('a1', '2024-05-02', 1714597200, 'iPhone, Watch')"));
    execute(QStringLiteral(
        "INSERT INTO apple_health_vitals (id, timestamp, data_type, value, unit, "
        "source_device_id, source_name, recording_method) VALUES ('v1', 1714630000, 'hrv_sdnn', "
        "45, 'ms', 'dev', 'Watch', 'automatic')"));
    execute(QStringLiteral(
        "INSERT INTO apple_health_body_metrics (id, timestamp, data_type, value, unit, "
        "source_device_id, source_name, recording_method) VALUES ('b1', 1714630000, 'Body Mass', "
        "72.4, 'kg', 'scale', 'Health', 'manual')"));

    const auto sleeps = all(AppleHealthSleepsTable{});
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(sleeps[0].bedtimeStart, DateTime::fromSecondsSinceEpoch(1714600000));
    EXPECT_FALSE(sleeps[0].breathingRateMax.has_value());
    // Exactly the nine columns named in the INSERT; everything else was read as no value.
    EXPECT_EQ(toColumns(sleeps[0], true).size(), 9u);
    // Seconds in the column become milliseconds in JSON. The 64-bit type is needed because the
    // product does not fit in 32 bits.
    EXPECT_EQ(toJson(sleeps[0])["bedtimeEnd"], std::int64_t{1714628000} * 1000);

    const auto activities = all(AppleHealthActivitiesTable{});
    ASSERT_EQ(activities.size(), 1u);
    // The device list is a single text value; the comma does not split it.
    EXPECT_EQ(activities[0].sourceDevices, QStringLiteral("iPhone, Watch"));
    EXPECT_FALSE(activities[0].sourceName.has_value());
    EXPECT_EQ(toColumns(activities[0], true).size(), 4u);

    const auto vitals = all(AppleHealthVitalsTable{});
    ASSERT_EQ(vitals.size(), 1u);
    // Inserted as the integer 45 and read as a floating-point value.
    EXPECT_EQ(vitals[0].value, 45.0);
    EXPECT_FALSE(vitals[0].deviceId.has_value());
    // The eight inserted columns plus the device, which keeps its key although it has no value.
    EXPECT_EQ(toJson(vitals[0]).size(), 9u);
    const auto bodyMetrics = all(AppleHealthBodyMetricsTable{});
    ASSERT_EQ(bodyMetrics.size(), 1u);
    EXPECT_EQ(bodyMetrics[0].dataType, QStringLiteral("Body Mass"));

    // The prefix goes into the names of the result columns and is not a table alias: the FROM
    // clause defines no `s`, yet the query runs. This lets rows of several tables share one result
    // without name clashes.
    const ResultRows joined = awaitTask(m_database.customSelect(
        QStringLiteral("SELECT ") + prefixedColumns<AppleHealthSleeps>(QStringLiteral("s"))
        + QStringLiteral(" FROM apple_health_sleeps")));
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(AppleHealthSleepsTable::map(joined[0], QStringLiteral("s")), sleeps[0]);
    // The mapper must be given the prefix used in the query. Without it the expected column names
    // are not in the result, and it throws instead of returning an empty row.
    EXPECT_THROW((void)AppleHealthSleepsTable::map(joined[0]), DatabaseException);
}

// The stamp comes from the column's default on the first insert. Later upserts leave the column
// out, so the original time stays.
TEST_F(ProviderHealthTablesTest, IntervalsFirstStoreStampsSyncedAtAndLaterRecordsKeepIt)
{
    // Clock readings before and after the write enclose the stamp. All three are whole seconds, so
    // equality has to be allowed at both ends.
    const std::int64_t before = QDateTime::currentSecsSinceEpoch();
    IntervalsSleepEntity record;
    record.id = QStringLiteral("2024-05-02");
    record.date = DateTime::local(2024, 5, 2);
    awaitTask(m_database.upsert(IntervalsSleepsCompanion::insert(record)));
    const std::int64_t after = QDateTime::currentSecsSinceEpoch();

    auto rows = all(IntervalsSleepsTable{});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_GE(rows[0].syncedAt.secondsSinceEpoch(), before);
    EXPECT_LE(rows[0].syncedAt.secondsSinceEpoch(), after);
    // Id, date and the stamp, which the record itself never supplied.
    EXPECT_EQ(toColumns(rows[0], true).size(), 3u);

    // Pretend the first store was long ago, then sync a record without readiness.
    execute(QStringLiteral("UPDATE intervals_sleeps SET readiness = 70, synced_at = 1000"));
    record.sleepSecs = 27000;
    record.sleepScore = 80;
    record.avgSleepingHR = 47.5;
    // Absent and empty differ here. `syncedAt` is absent, so the upsert does not touch it;
    // `readiness` is present without a value, so the stored 70 is overwritten with NULL.
    const IntervalsSleepsCompanion later = wellnessRecordCompanion(record);
    EXPECT_FALSE(later.get(&IntervalsSleepEntity::syncedAt).isPresent());
    EXPECT_TRUE(later.get(&IntervalsSleepEntity::readiness).isPresent());
    awaitTask(m_database.upsert(later));

    rows = all(IntervalsSleepsTable{});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].syncedAt, DateTime::fromSecondsSinceEpoch(1000));
    EXPECT_FALSE(rows[0].readiness.has_value());
    EXPECT_EQ(rows[0].sleepSecs, 27000);
    EXPECT_EQ(rows[0].sleepScore, 80.0);

    // The column name splits the capitals of `avgSleepingHR` into `h_r`, so raw SQL has to spell
    // it that way. `typeof` shows how SQLite really stored the score, which the typed read would
    // hide.
    const ResultRows raw = awaitTask(m_database.customSelect(QStringLiteral(
        "SELECT avg_sleeping_h_r, typeof(sleep_score) AS kind FROM intervals_sleeps")));
    ASSERT_EQ(raw.size(), 1u);
    EXPECT_EQ(raw[0].value(QStringLiteral("avg_sleeping_h_r")), SqlValue{47.5});
    EXPECT_EQ(raw[0].value(QStringLiteral("kind")), SqlValue{QStringLiteral("real")});
}

TEST_F(ProviderHealthTablesTest, IntervalsValuesKeepTheirColumnTypes)
{
    // Writes the score as an integer literal and omits `synced_at`, which the column default fills
    // in. The typed read must still give 80.0.
    execute(QStringLiteral("INSERT INTO intervals_sleeps (id, date, sleep_score) "
                           "VALUES ('2024-05-02', 1714597200, 80)"));
    const auto sleeps = all(IntervalsSleepsTable{});
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(sleeps[0].sleepScore, 80.0);

    IntervalsStressEntity stress;
    stress.id = QStringLiteral("2024-05-02");
    stress.date = DateTime::local(2024, 5, 2);
    // Mood is a text column, so the number is converted first. It must stay text in storage and
    // come back as `3`, not as a number.
    stress.mood = QString::number(3);
    stress.fatigue = 2;
    awaitTask(m_database.upsert(wellnessRecordCompanion(stress)));
    const ResultRows raw = awaitTask(m_database.customSelect(
        QStringLiteral("SELECT typeof(mood) AS kind, mood FROM intervals_stresses")));
    ASSERT_EQ(raw.size(), 1u);
    EXPECT_EQ(raw[0].value(QStringLiteral("kind")), SqlValue{QStringLiteral("text")});
    const auto stresses = all(IntervalsStressesTable{});
    ASSERT_EQ(stresses.size(), 1u);
    EXPECT_EQ(stresses[0].mood, QStringLiteral("3"));
    EXPECT_FALSE(stresses[0].stress.has_value());

    IntervalsActivityMetricsEntity steps;
    steps.id = QStringLiteral("2024-05-02");
    steps.date = DateTime::local(2024, 5, 2);
    steps.steps = 11234;
    awaitTask(m_database.upsert(wellnessRecordCompanion(steps)));
    const auto metrics = all(IntervalsActivityMetricsTable{});
    ASSERT_EQ(metrics.size(), 1u);
    EXPECT_EQ(metrics[0].steps, 11234);
    // The record carried no sync time, so a positive value shows that the database supplied it.
    EXPECT_GT(metrics[0].syncedAt.secondsSinceEpoch(), 0);
}

// A file created at version 28 holds the sensing columns added at 29 after `synced_at`.
TEST_F(ProviderHealthTablesTest, IntervalsSensingReadsTheSameInAnUpgradedColumnOrder)
{
    {
        // A second database object rebuilds the table in the same file. The block ends its life
        // before `m_database` reads the new layout.
        TavroloDatabase upgraded;
        // ALTER TABLE appends columns at the end. Creating the table with five columns and then
        // adding three leaves `synced_at` in fifth place, with the newer columns after it.
        for (const char *statement :
             {"DROP TABLE intervals_sensing_entities",
              "CREATE TABLE intervals_sensing_entities (\"id\" TEXT NOT NULL, \"date\" INTEGER "
              "NOT NULL, \"hrv\" REAL NULL, \"rhr\" REAL NULL, \"synced_at\" INTEGER NOT NULL "
              "DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), PRIMARY KEY "
              "(\"id\"))",
              "ALTER TABLE intervals_sensing_entities ADD COLUMN vo2max REAL NULL",
              "ALTER TABLE intervals_sensing_entities ADD COLUMN hrv_sdnn REAL NULL",
              "ALTER TABLE intervals_sensing_entities ADD COLUMN sp_o2 REAL NULL"})
            awaitTask(upgraded.customStatement(QString::fromLatin1(statement)));
        upgraded.close();
    }
    const ResultRows stored = awaitTask(m_database.customSelect(
        QStringLiteral("SELECT name FROM pragma_table_info('intervals_sensing_entities')")));
    // Confirms the setup before relying on it: five original columns plus three added, with
    // `synced_at` at index 4.
    ASSERT_EQ(stored.size(), 8u);
    EXPECT_EQ(stored[4].value(QStringLiteral("name")), SqlValue{QStringLiteral("synced_at")});

    // Each measurement has a different value, so a read that went by position instead of column
    // name would put a wrong number in some field and fail the comparison.
    IntervalsSensingEntity day;
    day.id = QStringLiteral("2024-05-02");
    day.date = DateTime::local(2024, 5, 2);
    day.hrv = 61.5;
    day.rhr = 52;
    day.vo2max = 54.0;
    day.hrvSdnn = 70.25;
    day.spO2 = 96.5;
    awaitTask(m_database.upsert(wellnessRecordCompanion(day)));
    auto rows = all(IntervalsSensingEntitiesTable{});
    ASSERT_EQ(rows.size(), 1u);
    // The stamp is chosen by the database and cannot be known beforehand. It is copied over so
    // that the whole rows can be compared.
    day.syncedAt = rows[0].syncedAt;
    EXPECT_EQ(rows[0], day);
    EXPECT_EQ(rows[0].rhr, 52.0);

    // A measurement missing from a later record must clear the stored one. The raw query then
    // confirms that the column itself holds NULL, not zero.
    day.spO2.reset();
    awaitTask(m_database.upsert(wellnessRecordCompanion(day)));
    rows = all(IntervalsSensingEntitiesTable{});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], day);
    const ResultRows raw = awaitTask(
        m_database.customSelect(QStringLiteral("SELECT sp_o2 FROM intervals_sensing_entities")));
    ASSERT_EQ(raw.size(), 1u);
    EXPECT_EQ(raw[0].value(QStringLiteral("sp_o2")), SqlValue{});
}

} // namespace
} // namespace tavrolo::database
