/*
 * Checks effortImpact, which sets the training load as it stood before a session against the load
 * with the session's effort added. The expected values come from running the aggregator again with
 * the effort already in the day's total, so the two ways of computing must agree. A missing
 * earlier day leaves no result, while a missing effort leaves a result without its second half.
 */
#include "screens/training/details_view/session_effort_impact.h"

#include "features/training/load/daily_effort_aggregator.h"
#include "features/training/sample_builders.h"

#include <gtest/gtest.h>

namespace tavrolo::training_details_view {
namespace {

using load::DailyEffortAggregator;
using training::testing::recordingStart;

common::DateTime daysBefore(const common::DateTime &day, int days)
{
    // Steps back in blocks of 24 hours, not calendar days.
    return day.subtract(std::chrono::hours(24 * days));
}

TEST(SessionEffortImpactTest, BeforeFromTheLastDayAndAfterWithTheSessionAdded)
{
    // Efforts on the two days before the session's day and earlier that same day.
    const common::DateTime start = recordingStart().add(std::chrono::hours(12));
    const common::DateTime today = start.toLocal().startOfDay();
    const load::TrainingLoadData data = DailyEffortAggregator::calculateTrainingLoad(
        {{daysBefore(today, 2), 80.0}, {daysBefore(today, 1), 60.0}, {today, 40.0}});

    const auto impact = effortImpact(data, start, 100.0);
    ASSERT_TRUE(impact);
    // The session's own day serves as the state before it when that day already holds an effort.
    EXPECT_EQ(impact->before.date, today);
    EXPECT_EQ(impact->before.dailyEffort, 40.0);
    EXPECT_DOUBLE_EQ(impact->before.tsb, data.tsb.at(today));
    ASSERT_TRUE(impact->after);
    const load::TrainingLoadData expected = DailyEffortAggregator::calculateTrainingLoad(
        {{daysBefore(today, 2), 80.0}, {daysBefore(today, 1), 60.0}, {today, 140.0}});
    // The state after carries the session's start time, not midnight, and 40 + 100 = 140 as the
    // day's effort.
    EXPECT_EQ(impact->after->date, start);
    EXPECT_EQ(impact->after->dailyEffort, 140.0);
    EXPECT_DOUBLE_EQ(impact->after->atl, expected.atl.at(today));
    EXPECT_DOUBLE_EQ(impact->after->ctl, expected.ctl.at(today));
    EXPECT_DOUBLE_EQ(impact->after->tsb, expected.ctl.at(today) - expected.atl.at(today));
    EXPECT_DOUBLE_EQ(impact->after->acwr, expected.atl.at(today) / expected.ctl.at(today));
    EXPECT_GT(impact->after->atl, impact->before.atl);
}

TEST(SessionEffortImpactTest, NoDayBeforeOrNoEffort)
{
    const common::DateTime start = recordingStart();
    const common::DateTime today = start.toLocal().startOfDay();
    const load::TrainingLoadData later =
        DailyEffortAggregator::calculateTrainingLoad({{today.add(std::chrono::hours(24)), 50.0}});
    // The one day known lies after the session.
    EXPECT_FALSE(effortImpact(later, start, 100.0));
    EXPECT_FALSE(effortImpact({}, start, 100.0));

    const load::TrainingLoadData earlier =
        DailyEffortAggregator::calculateTrainingLoad({{daysBefore(today, 3), 50.0}});
    // A day three days back still serves as the state before; zero effort leaves nothing to add.
    const auto withoutEffort = effortImpact(earlier, start, 0.0);
    ASSERT_TRUE(withoutEffort);
    EXPECT_FALSE(withoutEffort->after);
}

} // namespace
} // namespace tavrolo::training_details_view
