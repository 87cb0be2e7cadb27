/*
 * Reads sensing rows of the three providers back through the range query and the domain source.
 * Rows are stored through the health store fixture, then fetched as SensingModel values whose
 * order, timestamps and converted numbers are compared. The conversion of a single Oura row is
 * tested without a database.
 */
#include "features/sensing/sensing_queries.h"

#include "data/database/intervals_sensing_entities_table.h"
#include "data/database/oura_sensing_entities_table.h"
#include "data/database/polar_sensing_entities_table.h"
#include "tests/features/activity/health_store_fixture.h"

#include <gtest/gtest.h>

namespace tavrolo::sensing {
namespace {

using common::DateTime;
using metric_query::Row;
using metric_query::Value;
using tavrolo::testing::awaitTask;

// Adds nothing to the base, which supplies store() and m_database; the subclass gives these tests
// a suite name of their own. Tests without the fixture need another suite name, since GoogleTest
// refuses TEST and TEST_F in one suite.
class SensingQueriesTest : public tavrolo::testing::HealthStoreTest
{};

// The stored table always has a timestamp (its row id); a row from elsewhere may lack one.
TEST(SensingFromOuraTest, ARowWithoutTimestampTakesItsDate)
{
    database::OuraSensingEntity row;
    row.date = DateTime::local(2024, 5, 6);
    const Row mapped = sensingFromOura(row).toMapDomainPrefixed();
    EXPECT_EQ(mapped.value(u"sensing.timestamp"), mapped.value(u"sensing.date"));
    row.timestamp = DateTime::local(2024, 5, 6, 4);
    EXPECT_EQ(sensingFromOura(row).timestamp, DateTime::local(2024, 5, 6, 4));
}

TEST_F(SensingQueriesTest, EachProviderInItsOrderWithItsConversion)
{
    database::OuraSensingEntity oura;
    oura.date = DateTime::local(2024, 5, 6);
    oura.timestamp = DateTime::local(2024, 5, 6, 4);
    oura.spo2Percentage = 97.5;
    store(oura);
    database::PolarSensingEntity polar;
    polar.id = QStringLiteral("p-1");
    polar.date = DateTime::local(2024, 5, 6);
    polar.startTime = DateTime::local(2024, 5, 6, 3, 15);
    polar.bloodOxygenPercent = 96;
    store(polar);
    // Stored oldest first, so that the order of the result shows the query's own sorting and not
    // the order of insertion.
    for (const int day : {5, 6}) {
        database::IntervalsSensingEntity intervals;
        intervals.id = QStringLiteral("i-%1").arg(day);
        intervals.date = DateTime::local(2024, 5, day);
        // Fractions close to the next whole number tell cutting from rounding: 51.7 must come out
        // as 51 and 62.9 as 62.
        intervals.rhr = 51.7;
        intervals.hrv = 62.9;
        intervals.syncedAt = intervals.date;
        store(intervals);
    }

    const auto models = awaitTask(
        getSensingForRange(m_database, DateTime::local(2024, 5, 1), DateTime::local(2024, 5, 8)));
    // One Oura row, one Polar row and two Intervals rows, in that order of providers.
    ASSERT_EQ(models.size(), 4U);
    const Row ouraRow = models[0].toMapDomainPrefixed();
    EXPECT_EQ(ouraRow.value(u"sensing.timestamp"),
              Value(DateTime::local(2024, 5, 6, 4).millisecondsSinceEpoch()));
    EXPECT_EQ(ouraRow.value(u"sensing.spo2_percentage"), Value(97.5));
    EXPECT_EQ(models[1].timestamp, DateTime::local(2024, 5, 6, 3, 15));
    // Polar's whole percentage fills both fields: 96 as the blood oxygen value and 96.0 as the
    // common SpO2 percentage.
    EXPECT_EQ(models[1].spo2Percentage, 96.0);
    EXPECT_EQ(models[1].bloodOxygenPercent, 96);
    // The row of the 6th comes before that of the 5th, so within a provider the newest day leads.
    EXPECT_EQ(models[2].date, DateTime::local(2024, 5, 6));
    const Row intervalsRow = models[2].toMapDomainPrefixed();
    EXPECT_EQ(intervalsRow.value(u"sensing.measurement_hr_average"), Value(51));
    EXPECT_EQ(intervalsRow.value(u"sensing.hrv"), Value(62));

    SensingDomainSource source(m_database);
    const auto items = awaitTask(
        source.fetch({.domain = QStringLiteral("sensing"),
                      .range = {DateTime::local(2024, 5, 6), DateTime::local(2024, 5, 6)}}));
    // Both ends of the range are the same midnight, yet it covers the whole of the 6th: the Oura,
    // Polar and Intervals rows of that day, without the Intervals row of the 5th.
    EXPECT_EQ(items.size(), 3U);
}

} // namespace
} // namespace tavrolo::sensing
