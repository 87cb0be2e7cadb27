/*
 * Follows query results through the steps after fetching. Fetched items become plain rows, stage A
 * expands sample lists and filters them, and stage C combines or rolls up by date and then sorts.
 * The other tests cover where that work runs: one function decides whether it is worth a worker,
 * and `computeWithFallback` runs it there or on the calling thread, repeating it on the calling
 * thread if the worker throws. The thread checks need a `QCoreApplication` whose thread is the one
 * running the tests.
 */
#include "core/metric_query/post_process.h"

#include "core/metric_query/compute_with_fallback.h"
#include "support/await_task.h"
#include "support/log_capture.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

namespace tavrolo::metric_query {
namespace {

using common::DateTime;
using Json = nlohmann::ordered_json;

// A model object that can turn itself into a row. It lets the flattening test mix such objects
// with ready-made rows.
class SessionRecord final : public DomainPrefixedRecord
{
public:
    Row toMapDomainPrefixed() const override
    {
        return Row{{"garmin.training.distance", 5000}, {"id", "s1"}};
    }
};

TEST(PostProcessTest, MapResultsFlattensRowsAndModelObjects)
{
    // Three groups: one row, an object next to a row, and nothing. Flattening keeps their order
    // and the empty group adds no row, so 1 + 2 + 0 gives 3.
    const std::vector<std::vector<FetchedItem>> results = {
        {Row{{"sleep.duration", 1}}},
        {std::make_shared<const SessionRecord>(), Row{{"activity.steps", 2}}},
        {}};
    const Rows rows = mapMetricQueryResults(results);
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[1].value(u"garmin.training.distance"), Value(5000));
    EXPECT_EQ(rows[2].value(u"activity.steps"), Value(2));
}

TEST(PostProcessTest, StageAExpandsOnlyWhenASampleVariableIsAskedFor)
{
    // A single row holding both a sample list and an ordinary value.
    const Rows rows = {Row{{"activity.hr_samples", ValueList{Row{{"hr", 60}}, Row{{"hr", 70}}}},
                           {"activity.steps", 5}}};
    // The field `hr` exists just inside the samples, so this filter can match only if it is
    // applied after they are expanded.
    const widget_spec::TavroloFilter hrAbove = {
        .metric = QStringLiteral("hr"),
        .comparison = widget_spec::QuerableItemFilterComparison::MoreThan,
        .values = {Json("65")},
        .id = QStringLiteral("f")};

    const Rows expanded =
        metricQueryPostProcessStageA({.expandSamples = true,
                                      .mappedValues = rows,
                                      .metrics = {QStringLiteral("activity.hr_samples")},
                                      .regularFilters = std::vector{hrAbove}});
    ASSERT_EQ(expanded.size(), 1U);
    // Of the samples 60 and 70, only 70 is above 65. The expanded row takes its domain from the
    // part of the metric before the dot and does not carry over the step count.
    EXPECT_EQ(expanded[0], (Row{{"hr", 70}, {"domainType", "activity"}}));

    // Expansion is allowed here, but none of the metrics is a sample list, so the rows come back
    // whole. The call after it asks for samples with expansion switched off, with the same
    // outcome.
    const Rows untouched =
        metricQueryPostProcessStageA({.expandSamples = true,
                                      .mappedValues = rows,
                                      .metrics = {QStringLiteral("activity.steps")},
                                      .regularFilters = std::nullopt});
    EXPECT_EQ(untouched, rows);
    const Rows notAsked =
        metricQueryPostProcessStageA({.expandSamples = false,
                                      .mappedValues = rows,
                                      .metrics = {QStringLiteral("activity.hr_samples")},
                                      .regularFilters = {}});
    EXPECT_EQ(notAsked, rows);
}

TEST(PostProcessTest, StageCCombinesDaysThenOrders)
{
    // Three rows fall on 5 May and one on 7 May, so combining by day must leave two.
    const Rows rows = {Row{{"date", DateTime::local(2024, 5, 5, 9)}, {"v", 1}},
                       Row{{"date", DateTime::local(2024, 5, 5, 12)}, {"v", 2}},
                       Row{{"date", DateTime::local(2024, 5, 5, 18)}, {"v", 3}},
                       Row{{"date", DateTime::local(2024, 5, 7, 8)}, {"v", 9}}};
    const auto result = metricQueryPostProcessStageC({.mappedValues = rows,
                                                      .orderBy = QStringLiteral("v"),
                                                      .orderDirection = std::nullopt,
                                                      .performDateCombining = true,
                                                      .rollupTimeframe = std::nullopt,
                                                      .rollupType = std::nullopt});
    ASSERT_TRUE(result);
    ASSERT_EQ(result->size(), 2U);
    // Combined rows carry midnight of their day as date, placed after the other keys. With no
    // direction given, sorting by `v` is descending, so 9 comes before 3.
    EXPECT_EQ((*result)[0], (Row{{"v", 9}, {"date", DateTime::local(2024, 5, 7)}}));
    EXPECT_EQ((*result)[1], (Row{{"v", 3}, {"date", DateTime::local(2024, 5, 5)}}));
}

TEST(PostProcessTest, WeeklySumCountsEverySessionOfADay)
{
    // Two sessions on Monday and one on Tuesday: combining days first would lose one.
    const Rows rows = {Row{{"date", DateTime::local(2024, 5, 13, 7)}, {"training.distance", 5}},
                       Row{{"date", DateTime::local(2024, 5, 13, 18)}, {"training.distance", 10}},
                       Row{{"date", DateTime::local(2024, 5, 14, 7)}, {"training.distance", 3}}};
    // Day combining is requested together with a weekly rollup, and the rollup must see every
    // session: 5 + 10 + 3 = 18. Reducing Monday to one row first would give a smaller sum.
    const auto result = metricQueryPostProcessStageC({.mappedValues = rows,
                                                      .orderBy = std::nullopt,
                                                      .orderDirection = std::nullopt,
                                                      .performDateCombining = true,
                                                      .rollupTimeframe = RollupTimeframe::Week,
                                                      .rollupType = RollupType::Sum});
    ASSERT_TRUE(result);
    ASSERT_EQ(result->size(), 1U);
    EXPECT_EQ((*result)[0].value(u"training.distance"), Value(18));
    // The week is dated by its Monday, 13 May, at midnight.
    EXPECT_EQ((*result)[0].value(u"date"), Value(DateTime::local(2024, 5, 13)));
}

TEST(PostProcessTest, StageCReportsRowsThatCannotBeSorted)
{
    // Combining and rollup are switched off, so both rows reach the sort unchanged, where a number
    // meets a text. The sort's error must come out of the whole chain instead of being swallowed.
    const auto result =
        metricQueryPostProcessNoTags({.expandSamples = true,
                                      .mappedValues = {Row{{"k", 1}}, Row{{"k", "x"}}},
                                      .metrics = {},
                                      .orderBy = QStringLiteral("k"),
                                      .orderDirection = OrderType::Ascending,
                                      .performDateCombining = false,
                                      .regularFilters = std::nullopt,
                                      .rollupTimeframe = std::nullopt,
                                      .rollupType = std::nullopt});
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().message.contains(u"different kinds"));
}

TEST(PostProcessTest, OffloadDecision)
{
    const QStringList samples = {QStringLiteral("activity.hr_samples")};
    const QStringList plain = {QStringLiteral("activity.steps")};
    // Two separate reasons lead to a worker: more than 2000 rows, whatever the metrics, or at
    // least one row whose samples are to be expanded. The second needs both the expansion flag and
    // a sample metric, as the last two checks show.
    EXPECT_TRUE(shouldOffloadMetricQueryPostProcess(false, 2001, plain));
    EXPECT_FALSE(shouldOffloadMetricQueryPostProcess(false, 2000, plain));
    EXPECT_TRUE(shouldOffloadMetricQueryPostProcess(true, 1, samples));
    EXPECT_FALSE(shouldOffloadMetricQueryPostProcess(true, 0, samples));
    EXPECT_FALSE(shouldOffloadMetricQueryPostProcess(false, 5, samples));
    EXPECT_FALSE(shouldOffloadMetricQueryPostProcess(true, 5, plain));
}

// Throws on a worker and succeeds on the application's thread, so the added row proves that the
// fallback did the work.
Rows failOffTheGuiThread(Rows rows)
{
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        throw std::runtime_error("worker out of memory");
    rows.push_back(Row{{"ran", "here"}});
    return rows;
}

// Records in the data itself which thread ran the step, so a test can read it from the result.
Rows markThread(Rows rows)
{
    const bool onGui = QThread::currentThread() == QCoreApplication::instance()->thread();
    rows.push_back(Row{{"onGui", onGui}});
    return rows;
}

TEST(ComputeWithFallbackTest, RunsOnAWorkerOnlyWhenAskedAndAPoolExists)
{
    // The three calls differ in the pool and the last argument. Work leaves the calling thread
    // when both are given; dropping either one runs it in place, without an error.
    runtime::WorkerPool pool;
    const Rows offloaded = tavrolo::testing::awaitTask(
        computeWithFallback(&pool, QStringLiteral("t"), Rows{}, markThread, true));
    EXPECT_EQ(offloaded.back().value(u"onGui"), Value(false));
    const Rows inline1 = tavrolo::testing::awaitTask(
        computeWithFallback(&pool, QStringLiteral("t"), Rows{}, markThread, false));
    EXPECT_EQ(inline1.back().value(u"onGui"), Value(true));
    const Rows inline2 = tavrolo::testing::awaitTask(
        computeWithFallback<Rows>(nullptr, QStringLiteral("t"), Rows{}, markThread, true));
    EXPECT_EQ(inline2.back().value(u"onGui"), Value(true));
}

TEST(ComputeWithFallbackTest, AFailingWorkerFallsBackToTheCallingThreadWithAWarning)
{
    // Must exist before the computation starts, so that the warning is caught.
    tavrolo::testing::LogCapture capture;
    runtime::WorkerPool pool;
    Rows rows(2500, Row{{"v", 1}});
    const Rows result = tavrolo::testing::awaitTask(computeWithFallback(
        &pool, QStringLiteral("tavroloMetricQuery post-process"), rows, failOffTheGuiThread, true));
    // 2500 rows in and one added: the fallback starts from the full input, and the failed attempt
    // leaves nothing behind.
    ASSERT_EQ(result.size(), 2501U);
    EXPECT_EQ(result.back().value(u"ran"), Value("here"));
    // Exactly one event, so the failure is logged once. The message names the task, while the text
    // of the exception is kept in the separate error field.
    ASSERT_EQ(capture.events().size(), 1U);
    EXPECT_EQ(capture.events()[0].message,
              QStringLiteral("Isolate offload failed for tavroloMetricQuery post-process, falling "
                             "back to sync path"));
    EXPECT_TRUE(capture.events()[0].error.value_or(QString()).contains(u"worker out of memory"));
}

} // namespace
} // namespace tavrolo::metric_query
