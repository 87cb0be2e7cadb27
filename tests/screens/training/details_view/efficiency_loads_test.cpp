/*
 * Checks how the efficiency trend is asked for, read and allowed to fail. efficiencyTrendQuery
 * turns a session into a metric query, efficiencyTrendPoints turns the returned rows into chart
 * points, and loadEfficiencyTrend runs such a query against the registry. A failed load yields an
 * empty result and not an exception, so the caller needs no error path of its own.
 */
#include "screens/training/details_view/efficiency_loads.h"

#include "features/training/model/training_session.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"

#include <gtest/gtest.h>

namespace tavrolo::training_details_view {
namespace {

using common::DateTime;
using metric_query::Row;

TEST(EfficiencyLoadsTest, TrendQueryFollowsTheSessionsTypeAndSource)
{
    training::TrainingSessionFields fields;
    fields.id = QStringLiteral("s1");
    fields.type = QStringLiteral("Cycling");
    fields.integration = QStringLiteral("garmin");
    fields.startTime = DateTime::local(2024, 5, 31, 8, 0);
    const training::TrainingSession session(fields);

    // The flag picks the metric: false asks for the power factor, true for the pace factor, as the
    // last check shows.
    const auto query = efficiencyTrendQuery(session, false);
    EXPECT_EQ(query.metrics,
              (QStringList{"training.tavrolo_hr_power_factor", "training.start_time"}));
    EXPECT_EQ(query.range.end, fields.startTime);
    // 90 days of seconds: across the spring clock change that is 7:00 on the wall clock.
    EXPECT_EQ(query.range.start, DateTime::local(2024, 3, 2, 7, 0));
    EXPECT_EQ(query.rollupType, metric_query::RollupType::Avg);
    EXPECT_EQ(query.rollupTimeframe, metric_query::RollupTimeframe::Day);
    ASSERT_TRUE(query.filters);
    // The filters are optional and read by position below, type first and source second, so
    // presence and size are asserted before at() is used.
    ASSERT_EQ(query.filters->size(), 2u);
    const auto &type = query.filters->at(0);
    const auto &source = query.filters->at(1);
    EXPECT_EQ(type.metric, QStringLiteral("training.type"));
    EXPECT_EQ(type.values, std::vector{widget_spec::Json("Cycling")});
    EXPECT_EQ(source.metric, QStringLiteral("integration"));
    EXPECT_EQ(source.values, std::vector{widget_spec::Json("garmin")});
    for (const auto &filter : *query.filters) {
        EXPECT_EQ(filter.comparison, widget_spec::QuerableItemFilterComparison::Equal);
    }
    // The two filters must not share an id, or they could not be told apart.
    EXPECT_NE(type.id, source.id);
    EXPECT_EQ(efficiencyTrendQuery(session, true).metrics.front(),
              QStringLiteral("training.tavrolo_hr_pace_factor"));
}

TEST(EfficiencyLoadsTest, PointsNeedADateAndANumber)
{
    const QString variable = QStringLiteral("training.tavrolo_hr_pace_factor");
    const DateTime day = DateTime::local(2024, 5, 5);
    // The first two rows survive, since a whole number counts as well as a fraction. The others
    // lack a value, hold it as text, lack a date, or hold a date that is not one; each is skipped
    // without spoiling its neighbours.
    const metric_query::Rows rows{
        Row{{QStringLiteral("date"), day}, {variable, 1.5}},
        Row{{QStringLiteral("date"), day}, {variable, std::int64_t{2}}},
        Row{{QStringLiteral("date"), day}},
        Row{{QStringLiteral("date"), day}, {variable, QStringLiteral("1.5")}},
        Row{{variable, 1.0}},
        Row{{QStringLiteral("date"), QStringLiteral("not a date")}, {variable, 1.0}},
    };
    const auto points = efficiencyTrendPoints(rows, variable);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], (efficiency_trend::EfficiencyTrendPoint{day, 1.5}));
    EXPECT_EQ(points[1].value, 2.0);
}

TEST(EfficiencyLoadsTest, FailingReadsGiveNothing)
{
    training::TrainingSessionFields fields;
    fields.type = QStringLiteral("Running");
    fields.startTime = DateTime::local(2024, 5, 31);
    runtime::ServiceRegistry registry;
    // No domain source is registered, so the query fails.
    const auto trend = tavrolo::testing::awaitTask(
        loadEfficiencyTrend(registry,
                            efficiencyTrendQuery(training::TrainingSession(fields), true),
                            efficiencyTrendVariable(true)));
    EXPECT_TRUE(trend.empty());
    // A null first argument ends in an empty optional, the same quiet outcome as the failed query.
    EXPECT_EQ(
        tavrolo::testing::awaitTask(loadSessionSplit(nullptr, training::TrainingSession(fields))),
        std::nullopt);
}

} // namespace
} // namespace tavrolo::training_details_view
