/*
 * Runs readiness scoring from nights in a database to finished scores, first through the service
 * functions and then through a metric query that finds the readiness source in a registry. Few
 * nights are stored, so the default baselines apply and the expected numbers can be worked out by
 * hand. Dates are local midnights, which matters on the day the clocks change.
 */
#include "features/wellness/readiness_service.h"

#include "core/metric_query_engine/tavrolo_metric_query.h"
#include "runtime/service_registry.h"
#include "tests/features/sleep/sleep_store_fixture.h"

#include <gtest/gtest.h>

namespace tavrolo::wellness {
namespace {

using common::DateTime;
using metric_query::Value;
using tavrolo::testing::awaitTask;

class ReadinessServiceTest : public sleep::testing::SleepStoreTest
{
protected:
    // The night belongs to the given date but begins two hours before its midnight, at 22:00 the
    // evening before, and ends at 06:30.
    void storeNight(const QString &id, int month, int day, std::int64_t hrv)
    {
        database::OuraSleep row = sleep::testing::ouraNight(
            id,
            QDate(2024, month, day).toString(Qt::ISODate),
            DateTime::local(2024, month, day).subtract(std::chrono::hours(2)),
            DateTime::local(2024, month, day, 6, 30));
        row.averageHrv = static_cast<double>(hrv);
        store(row);
    }
};

TEST_F(ReadinessServiceTest, TheDayAfterTheClocksGoBackIsScoredOnce)
{
    // 2024-10-27 has 25 hours in Helsinki (the test zone): its next midnight is 25 hours on.
    storeNight(QStringLiteral("n1"), 10, 27, 34);
    const ReadinessScore score =
        awaitTask(calculateReadiness(services(), DateTime::local(2024, 10, 27, 15)));
    // Asked at 15:00, the score is dated to the start of that local day.
    EXPECT_EQ(score.date, DateTime::local(2024, 10, 27));
    EXPECT_EQ(score.date.hour(), 0);
    EXPECT_EQ(score.factors.hrv, 60);
    // One night is too few for a personal baseline, so the default of 45 applies: (45 - 34) / 45
    // is 24.4%, shown as 24%.
    EXPECT_EQ(score.insights.front(),
              QStringLiteral("HRV is 24% below your baseline, may indicate fatigue"));

    const auto range = awaitTask(calculateReadinessRange(
        services(), {DateTime::local(2024, 10, 26), DateTime::local(2024, 10, 29)}));
    // The end of the range is exclusive, leaving the 26th, 27th and 28th. Stepping by 24 hours
    // would go from midnight on the 27th to 23:00 the same day and give that date twice.
    ASSERT_EQ(range.size(), 3U);
    for (std::size_t i = 0; i < range.size(); ++i)
        EXPECT_EQ(range[i].date, DateTime::local(2024, 10, 26 + static_cast<int>(i))) << i;
}

TEST_F(ReadinessServiceTest, TheMetricQueryAnswersReadinessRowsThroughTheSource)
{
    storeNight(QStringLiteral("n1"), 3, 5, 45);
    // A registry of the test's own, so nothing registered here reaches other tests.
    runtime::ServiceRegistry registry;
    registry.put<metric_query_engine::ReadinessSource>(
        std::make_shared<WellnessReadinessSource>(services()));
    metric_query::MetricQueryParameters parameters;
    parameters.metrics = {QStringLiteral("wellness.readiness_score")};
    parameters.range = {DateTime::local(2024, 3, 5), DateTime::local(2024, 3, 6)};
    parameters.bypassCache = true;
    const metric_query::Rows rows =
        awaitTask(metric_query_engine::tavroloMetricQuery(parameters, registry));
    ASSERT_EQ(rows.size(), 1U);
    // HRV 45 at the default baseline scores 100, the 7-hour night of score 82 scores 82, and the
    // night's 53 bpm is below the default 62: (24.6 + 30 + 20) / 0.8.
    EXPECT_EQ(rows[0].value(u"wellness.readiness_score"), Value(93.0));
}

} // namespace
} // namespace tavrolo::wellness
