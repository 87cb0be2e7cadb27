/*
 * Checks how the Polar and Oura daily summaries are written and read back through a real database.
 * Builder functions give plausible rows, the tests send them through inserts, upserts and partial
 * updates, and the fixture reads the tables back ordered by id. The common thread is the
 * difference between a column left absent, which keeps its stored value on conflict, and one that
 * is given, which overwrites it. The last test also looks at the stored seconds, to show that a
 * local day survives clock changes.
 */
#include "data/database/database_errors.h"
#include "data/database/devices_table.h"
#include "data/database/oura_activity_summary_table.h"
#include "data/database/polar_activity_summary_table.h"
#include "data/database/tavrolo_database.h"
#include "database_file_fixture.h"
#include "support/await_task.h"

#include <gtest/gtest.h>

namespace tavrolo::database {
namespace {

using common::DateTime;
using tavrolo::testing::awaitTask;

// What the Polar writers give: every column but the heart rates and, here, the device.
PolarActivity polarDay(const DateTime &day, std::int64_t steps)
{
    // The id, the device and the heart rates are left unset, so tests that need a fixed id assign
    // it themselves.
    PolarActivity row;
    row.date = day;
    row.created = day;
    row.calories = 2400;
    row.activeCalories = 600;
    // An ISO 8601 duration of 3600 seconds, equal to the light, moderate and high activity times
    // below: 2000 + 1000 + 600.
    row.duration = QStringLiteral("PT3600S");
    row.activeSteps = steps;
    row.inactivityAlertCount = 1;
    row.sedentaryTimeSeconds = 30000;
    row.nonWearTimeSeconds = 0;
    row.lightActivityTimeSeconds = 2000;
    row.moderateActivityTimeSeconds = 1000;
    row.highActivityTimeSeconds = 600;
    row.averageMetMinutes = 12;
    row.equivalentWalkingDistanceMeters = 8000;
    return row;
}

// What the Oura writer gives: the sample columns as placeholders, no heart rates.
OuraActivity ouraDay(const QString &id, const DateTime &day, std::int64_t steps)
{
    OuraActivity row;
    row.id = id;
    row.sedentaryMetMinutes = 10;
    row.restingTime = 20000;
    row.nonWearTime = 300;
    row.metersToTarget = 1200;
    row.mediumActivityTime = 1800;
    row.mediumActivityMetMinutes = 90;
    row.highActivityMetMinutes = 40;
    row.highActivityTime = 600;
    row.lowActivityTime = 7200;
    row.lowActivityMetMinutes = 150;
    row.inactivityAlerts = 2;
    row.equivalentWalkingDistanceMeters = 9000;
    row.targetMeters = 10000;
    // 1.375 has an exact binary form, so the row can be compared for equality after a round trip
    // through the database.
    row.averageMetMinutes = 1.375;
    row.score = 82;
    row.steps = steps;
    row.activeCalories = 500;
    row.targetCalories = 550;
    row.totalCalories = 2500;
    row.sedentaryTime = 25000;
    row.contributionMeetDailyTargets = 1;
    row.contributionMoveEveryHour = 2;
    row.contributionRecoveryTime = 3;
    row.contributionStayActive = 4;
    row.contributionTrainingFrequency = 5;
    row.contributionTrainingVolume = 6;
    // Placeholder interval and time: this row carries no samples. The time is local midnight, so
    // its instant depends on the time zone, and the test compares it with the same local
    // expression.
    row.metSampleInterval = 0.0;
    row.metSampleTimeStamp = DateTime::local(1970, 1, 1);
    row.day = day;
    return row;
}

class ActivityTablesTest : public DatabaseFileTest
{
protected:
    std::vector<PolarActivity> polarRows()
    {
        // Sorting by id makes the row positions predictable, so the tests can index into the
        // result.
        return all(PolarActivitySummaryTable{}, orderBy(&PolarActivity::id));
    }

    std::vector<OuraActivity> ouraRows()
    {
        return all(OuraActivitySummaryTable{}, orderBy(&OuraActivity::id));
    }

    // The heart-rate update of one day: only the three heart-rate columns, every row of it.
    int setHeartRates(const DateTime &day, std::int64_t average, std::int64_t max, std::int64_t min)
    {
        PolarActivitySummaryCompanion change;
        change.set(&PolarActivity::averageHeartRate, average)
            .set(&PolarActivity::maxHeartRate, max)
            .set(&PolarActivity::minHeartRate, min);
        // Returns how many rows were changed. The day is compared as a stored moment, so it must
        // be the same local midnight the row was written with.
        return awaitTask(m_database.update(change, equals(&PolarActivity::date, day)));
    }
};

TEST_F(ActivityTablesTest, PolarInsertWithoutIdGetsOneFromSqlite)
{
    const DateTime day = DateTime::local(2024, 5, 2);
    const std::int64_t first =
        awaitTask(m_database.insert(PolarActivitySummaryCompanion::insert(polarDay(day, 9000))));
    // The same day is inserted twice on purpose: the date is not unique, and only the id tells the
    // two rows apart.
    const std::int64_t second =
        awaitTask(m_database.insert(PolarActivitySummaryCompanion::insert(polarDay(day, 500))));
    EXPECT_NE(first, second);
    const auto rows = polarRows();
    ASSERT_EQ(rows.size(), 2u);
    // As the rows are sorted by id, this and the next check also show that the second id is the
    // larger one.
    EXPECT_EQ(rows[0].id, first);
    EXPECT_EQ(rows[1].id, second);
    // The insert form leaves every optional column out.
    EXPECT_FALSE(rows[0].inactivityAlertCount.has_value());
    EXPECT_FALSE(rows[0].averageHeartRate.has_value());
    // An empty QString equals a null one, so this accepts either form of "no samples".
    EXPECT_EQ(rows[0].stepSamples, QString());
}

TEST_F(ActivityTablesTest, PolarUpsertWithoutHeartRatesKeepsTheStoredOnes)
{
    const DateTime day = DateTime::local(2024, 5, 2);
    const std::int64_t deviceId = awaitTask(m_database.insert(DevicesCompanion::insert(
        QStringLiteral("generic"), QStringLiteral("Polar"), QStringLiteral("Polar"), {})));
    PolarActivity synced = polarDay(day, 9000);
    // Both upserts carry this id, so the second meets the stored row and updates it instead of
    // adding another.
    synced.id = 20240502;
    synced.deviceId = deviceId;
    awaitTask(m_database.upsert(synced));
    // The heart rates arrive separately, after the row exists. The count of 1 confirms that the
    // update found it.
    EXPECT_EQ(setHeartRates(day, 61, 150, 42), 1);

    // Again without heart rates and device: both stay, everything else is rewritten.
    PolarActivity again = polarDay(day, 12000);
    again.id = 20240502;
    // Zero is a given value, not an absent one, so it must replace the stored 1. The heart rates
    // and the device, which have no value here, must stay.
    again.inactivityAlertCount = 0;
    awaitTask(m_database.upsert(again));
    const auto rows = polarRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].activeSteps, 12000);
    EXPECT_EQ(rows[0].inactivityAlertCount, 0);
    EXPECT_EQ(rows[0].averageHeartRate, 61);
    EXPECT_EQ(rows[0].maxHeartRate, 150);
    EXPECT_EQ(rows[0].minHeartRate, 42);
    EXPECT_EQ(rows[0].deviceId, deviceId);
}

TEST_F(ActivityTablesTest, PolarHeartRateUpdateTouchesOnlyItsDate)
{
    const DateTime may2 = DateTime::local(2024, 5, 2);
    const DateTime may3 = DateTime::local(2024, 5, 3);
    PolarActivity synced = polarDay(may2, 9000);
    synced.id = 20240502;
    PolarActivity exported = polarDay(may2, 9100);
    // A second row for the same day under a different id, so an update by date has to reach both.
    exported.id = may2.millisecondsSinceEpoch();
    PolarActivity nextDay = polarDay(may3, 7000);
    nextDay.id = 20240503;
    for (const PolarActivity &row : {synced, exported, nextDay})
        awaitTask(m_database.upsert(row));

    EXPECT_EQ(setHeartRates(may2, 60, 140, 45), 2);
    // A day without rows is not an error: nothing is changed and the count is 0. The odd value 1
    // would show up below if it had reached another day.
    EXPECT_EQ(setHeartRates(DateTime::local(2024, 5, 4), 1, 1, 1), 0);

    const auto rows = polarRows();
    ASSERT_EQ(rows.size(), 3u);
    for (const PolarActivity &row : rows) {
        SCOPED_TRACE(row.id);
        if (row.date == may2) {
            EXPECT_EQ(row.averageHeartRate, 60);
            EXPECT_EQ(row.minHeartRate, 45);
        } else {
            EXPECT_FALSE(row.averageHeartRate.has_value());
            EXPECT_FALSE(row.maxHeartRate.has_value());
        }
    }
    // Both rows of the day come back from a range read.
    Query range{.where = allOf({greaterOrEqual(&PolarActivity::date, may2),
                                lessThan(&PolarActivity::date, may3)})};
    // The lower bound is included and the upper one is not, so the row stored at exactly midnight
    // on 3 May stays out and two of the three remain.
    EXPECT_EQ(awaitTask(m_database.select(PolarActivitySummaryTable{}, range)).size(), 2u);
}

TEST_F(ActivityTablesTest, OuraPlaceholdersReadBackAndAnUpsertByIdRewritesInPlace)
{
    const DateTime day = DateTime::local(2024, 10, 27);
    const OuraActivity first = ouraDay(QStringLiteral("a1"), day, 8000);
    awaitTask(m_database.upsert(OuraActivitySummaryCompanion::insert(first)));
    auto rows = ouraRows();
    ASSERT_EQ(rows.size(), 1u);
    // Compares the whole row, so a column that is lost or converted on the way fails here even if
    // it has no check of its own.
    EXPECT_EQ(rows[0], first);
    EXPECT_EQ(rows[0].class5min, QString());
    EXPECT_EQ(rows[0].metSampleTimeStamp, DateTime::local(1970, 1, 1));
    EXPECT_FALSE(rows[0].averageHeartRate.has_value());

    // Heart rates given elsewhere survive an upsert that leaves them absent.
    OuraActivitySummaryCompanion heartRates;
    // Sets a single column, so the update leaves the others as they are.
    heartRates.set(&OuraActivity::averageHeartRate, 58);
    awaitTask(m_database.update(heartRates, equals(&OuraActivity::id, QStringLiteral("a1"))));
    awaitTask(m_database.upsert(
        OuraActivitySummaryCompanion::insert(ouraDay(QStringLiteral("a1"), day, 9500))));
    // Another id on the same day must give a second row and not overwrite "a1".
    awaitTask(m_database.upsert(
        OuraActivitySummaryCompanion::insert(ouraDay(QStringLiteral("a2"), day, 100))));
    rows = ouraRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].steps, 9500);
    EXPECT_EQ(rows[0].averageHeartRate, 58);
    EXPECT_EQ(rows[1].day, day);
}

TEST_F(ActivityTablesTest, OuraInsertFormNamesEachMissingRequiredColumn)
{
    // Only the id is given, so the insert has to fail and its message should list the other
    // required columns.
    OuraActivitySummaryCompanion companion;
    companion.set(&OuraActivity::id, QStringLiteral("x"));
    try {
        awaitTask(m_database.insert(companion));
        // Reached only if the insert did not throw. Without it a silent success would skip the
        // checks in the handler.
        FAIL() << "inserted";
    } catch (const InvalidDataException &error) {
        const QStringList lines = error.message().split(u'\n', Qt::SkipEmptyParts);
        // Asserted before indexing into the list. The first line is not checked, the column lines
        // are expected from index 1 on, and the count of 32 has to change when a required column
        // is added or dropped.
        ASSERT_EQ(lines.size(), 32);
        EXPECT_EQ(
            lines[1],
            QStringLiteral("• sedentaryMetMinutes: This value was required, but isn't present"));
        EXPECT_EQ(lines.last(),
                  QStringLiteral("• day: This value was required, but isn't present"));
    }
    // The refused insert must not leave a partial row behind.
    EXPECT_TRUE(ouraRows().empty());
}

// Local midnights on both DST change days (TZ=Europe/Helsinki) and their neighbours.
TEST_F(ActivityTablesTest, LocalMidnightsAcrossDaylightSavingChangesReadBackAsTheSameDay)
{
    struct Case
    {
        int month;
        int day;
        std::int64_t storedSeconds;
    };

    // The gaps show the clock changes. From 31 March to 1 April there are 82800 seconds, a day of
    // 23 hours, and from 27 to 28 October 90000 seconds, a day of 25 hours. Adding a fixed 86400
    // would miss midnight on both.
    const std::vector<Case> cases{
        {3, 30, 1711749600}, // 2024-03-29T22:00:00Z, winter time
        {3, 31, 1711836000}, // the night the clocks go forward
        {4, 1, 1711918800},  // 2024-03-31T21:00:00Z, summer time
        {10, 27, 1729976400},
        {10, 28, 1730066400},
    };
    std::int64_t id = 1;
    for (const Case &c : cases) {
        PolarActivity row = polarDay(DateTime::local(2024, c.month, c.day), 1000);
        // The ids run from 1 to 5 in the order of the cases, which lets the results be matched to
        // them by position.
        row.id = id++;
        awaitTask(m_database.upsert(row));
        awaitTask(m_database.upsert(OuraActivitySummaryCompanion::insert(
            ouraDay(QString::number(row.id), row.date, 1000))));
    }
    // Reads the raw column values, bypassing the conversion to DateTime. The Oura id is text, so
    // the Polar id is cast to match it: 3 joins with "3".
    const ResultRows stored = awaitTask(m_database.customSelect(
        QStringLiteral("SELECT p.date AS polar, o.day AS oura FROM polar_activity_summary p JOIN "
                       "oura_activity_summary o ON o.id = CAST(p.id AS TEXT) ORDER BY p.id")));
    const auto polar = polarRows();
    // Sorted as text here, which agrees with the numeric order only while the ids have one digit:
    // with ten cases "10" would come before "2".
    const auto oura = ouraRows();
    // The inner join drops a row that has no partner, so five results mean that both tables stored
    // each case.
    ASSERT_EQ(stored.size(), cases.size());
    ASSERT_EQ(polar.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].day);
        // Both tables must hold the same number of seconds for the day, although one column is
        // called date and the other day.
        EXPECT_EQ(stored[i].value(QStringLiteral("polar")), SqlValue{cases[i].storedSeconds});
        EXPECT_EQ(stored[i].value(QStringLiteral("oura")), SqlValue{cases[i].storedSeconds});
        for (const DateTime &read : {polar[i].date, oura[i].day}) {
            // The stored number carries no zone, so the value has to come back as local time for
            // month, day and hour to match the case.
            EXPECT_FALSE(read.isUtc());
            EXPECT_EQ(read.month(), cases[i].month);
            EXPECT_EQ(read.day(), cases[i].day);
            EXPECT_EQ(read.hour(), 0);
            EXPECT_EQ(read, read.startOfDay());
        }
    }
}

} // namespace
} // namespace tavrolo::database
