/*
 * Turns one provider's stored day into a common daily activity value and gathers such values for a
 * day or a range. The converter tests fill rows in memory and call the converters directly, so
 * they need no database. The later test stores one day each for Oura, Polar and Garmin, all on 6
 * May 2024, and reads them back through the awaited queries, checking order, provider filters and
 * an empty day.
 */
#include "features/activity/daily_activity_summaries.h"

#include "data/database/garmin_daily_activity_entities_table.h"
#include "data/database/oura_activity_summary_table.h"
#include "data/database/polar_activity_summary_table.h"
#include "tests/features/activity/health_store_fixture.h"

#include <gtest/gtest.h>

namespace tavrolo::activity {
namespace {

using common::DateTime;
using tavrolo::testing::awaitTask;

TEST(DailyActivityConvertersTest, ActiveMinutesOfPolarAndOura)
{
    database::PolarActivity polar;
    polar.date = DateTime::local(2024, 5, 6);
    polar.lightActivityTimeSeconds = 1800;
    polar.moderateActivityTimeSeconds = 1200;
    polar.highActivityTimeSeconds = 600;
    // Without a duration the minutes come from the three times: 1,800 + 1,200 + 600 = 3,600
    // seconds, or 60 minutes.
    const DailyActivity fromSeconds = polarSummaryToDailyActivity(polar);
    EXPECT_EQ(fromSeconds.activeTimeMinutes, 60);
    EXPECT_EQ(fromSeconds.lowActivityTime, 1800);
    EXPECT_EQ(fromSeconds.mediumActivityTime, 1200);
    // Once a duration is set it wins over the three times, which are still filled in. Two hours
    // and five minutes make 125; the 59 seconds are dropped.
    polar.duration = QStringLiteral("PT2H5M59S");
    EXPECT_EQ(polarSummaryToDailyActivity(polar).activeTimeMinutes, 125);

    database::OuraActivity oura;
    oura.day = DateTime::local(2024, 5, 6);
    oura.lowActivityTime = 3000;
    oura.mediumActivityTime = 1200;
    oura.highActivityTime = 59;
    // 3,000 + 1,200 + 59 = 4,259 seconds, cut down to 70 whole minutes.
    EXPECT_EQ(ouraSummaryToDailyActivity(oura, false).activeTimeMinutes, 70);
}

TEST(DailyActivityConvertersTest, OuraClassDigitsAreFiveMinuteSlotsFromLocalMidnight)
{
    database::OuraActivity oura;
    // 2024-03-31 has 23 hours in Helsinki; the slots still run from its midnight.
    oura.day = DateTime::local(2024, 3, 31);
    // One digit for each five minutes of 24 hours: 24 × 12 = 288.
    oura.class5min = QString(288, u'3');
    // A single differing digit in second place shows that digits map to slots in order: it must
    // land on the slot that starts five minutes after midnight.
    oura.class5min[1] = u'1';
    const DailyActivity day = ouraSummaryToDailyActivity(oura, true);
    // The slots are keyed by their start time. The size is asserted first because the lines below
    // read the first, second and last entries.
    ASSERT_EQ(day.activityClasses.size(), 288U);
    EXPECT_EQ(day.activityClasses.begin()->first, DateTime::local(2024, 3, 31));
    EXPECT_EQ(std::next(day.activityClasses.begin())->second, 1);
    // The last slot starts 5 × 287 = 1,435 minutes after the first, although a day of 23 hours
    // holds only 1,380. Slots are therefore neither dropped nor squeezed to fit a short day.
    EXPECT_EQ(day.activityClasses.rbegin()->first.difference(day.activityClasses.begin()->first),
              std::chrono::minutes(5 * 287));
    // The second argument decides whether classes are converted: false gives none even though the
    // digits are there. With true, an empty text gives none either.
    EXPECT_TRUE(ouraSummaryToDailyActivity(oura, false).activityClasses.empty());
    oura.class5min.clear();
    EXPECT_TRUE(ouraSummaryToDailyActivity(oura, true).activityClasses.empty());
}

TEST(DailyActivityConvertersTest, GarminTotalsAndMissingHeartRate)
{
    database::GarminDailyActivity garmin;
    garmin.day = DateTime::local(2024, 5, 6);
    garmin.activeKilocalories = 500;
    garmin.bmrKilocalories = 1700;
    garmin.maxHeartRateInBeatsPerMinute = 150;
    garmin.distanceInMeters = 1234.9;
    const DailyActivity day = garminActivityToDailyActivity(garmin);
    // The average was never set on the row, so it stays without a value instead of becoming 0,
    // while the maximum is carried over.
    EXPECT_EQ(day.averageHeartRate, std::nullopt);
    EXPECT_EQ(day.maxHeartRate, 150);
    // The row has no total, so it is the sum of the active and BMR parts: 500 + 1,700.
    EXPECT_EQ(day.caloriesTotal, 2200);
    // Metres are cut to a whole number, not rounded: 1,234.9 gives 1,234.
    EXPECT_EQ(day.equivalentWalkingDistanceMeters, 1234);
}

// Stores one day per provider, all on the same date, so that the order of the results depends on
// the provider and not on the day.
class DailyActivitySummariesTest : public tavrolo::testing::HealthStoreTest
{
protected:
    ActivityServices services() const { return {.database = m_database}; }

    void SetUp() override
    {
        database::OuraActivity oura;
        oura.id = QStringLiteral("o-1");
        oura.day = DateTime::local(2024, 5, 6);
        oura.metSampleTimeStamp = oura.day;
        oura.averageHeartRate = 60;
        store(oura);
        database::PolarActivity polar;
        polar.id = 1;
        polar.date = DateTime::local(2024, 5, 6);
        polar.created = polar.date;
        store(polar);
        database::GarminDailyActivity garmin;
        garmin.summaryId = QStringLiteral("g-1");
        garmin.day = DateTime::local(2024, 5, 6);
        garmin.timeOffsetHeartRateSamples = QStringLiteral("{}");
        store(garmin);
    }
};

TEST_F(DailyActivitySummariesTest, ProvidersOfADayInOrderAndTheirFilters)
{
    // Start and end are the same midnight, and that is enough to find the rows stamped with it.
    const auto all = awaitTask(getDailyActivitySummariesForRange(
        services(), DateTime::local(2024, 5, 6), DateTime::local(2024, 5, 6)));
    QStringList integrations;
    for (const DailyActivity &day : all)
        integrations << day.integration;
    EXPECT_EQ(integrations, (QStringList{"oura", "polar", "garmin"}));

    // Asked for two in the afternoon, the query still finds the row stamped at midnight, so it
    // goes by the calendar day and not by the exact time.
    const auto garminOnly = awaitTask(getDailyActivitySummaryForDate(
        services(), DateTime::local(2024, 5, 6, 14), true, QStringLiteral("garmin")));
    ASSERT_EQ(garminOnly.size(), 1U);
    EXPECT_EQ(garminOnly[0].integration, QStringLiteral("garmin"));
    EXPECT_EQ(
        awaitTask(getDailyActivitySummaryForDate(services(), DateTime::local(2024, 5, 7))).size(),
        0U);

    // The provider list applies even to the query made for Polar alone: a list that names only
    // Oura gives nothing, although a Polar day lies in the range.
    EXPECT_TRUE(awaitTask(getPolarDailyActivityForRange(services(),
                                                        DateTime::local(2024, 5, 1),
                                                        DateTime::local(2024, 5, 8),
                                                        true,
                                                        {},
                                                        QStringList{"oura"}))
                    .empty());
    // An empty provider list means no filter, so the Polar day comes back. This is unlike an empty
    // variable list in the row queries, which selects no activity columns.
    EXPECT_EQ(awaitTask(getPolarDailyActivityForRange(services(),
                                                      DateTime::local(2024, 5, 1),
                                                      DateTime::local(2024, 5, 8),
                                                      true,
                                                      {},
                                                      QStringList{}))
                  .size(),
              1U);
}

} // namespace
} // namespace tavrolo::activity
