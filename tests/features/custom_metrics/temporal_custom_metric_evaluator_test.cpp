/*
 * Checks how custom metrics are worked out for a range of days, for one date, and for the
 * parameter rows of a session script. The evaluator takes a service registry, a metric store and a
 * script store: use() fills the two stores, and a test puts fake script runners and a fake sleep
 * source into the registry before it evaluates. The fakes note the runs and ranges they are asked
 * for, so the tests can check script order and query width besides values. Ranges include their
 * start and leave out their end, and days are local days in the Europe/Helsinki zone that the
 * fixture sets.
 */
#include "features/custom_metrics/temporal_custom_metric_evaluator.h"

#include "core/metric_query_engine/metric_domain_source.h"
#include "features/custom_metrics/custom_metric.h"
#include "features/custom_metrics/evaluation_exceptions.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/fixed_custom_metrics.h"
#include "support/log_capture.h"
#include "support/scoped_time.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavrolo::custom_metrics::temporal_custom_metric_evaluator_test {
namespace {

using logging::LogLevel;
using metric_query::DateRange;
using metric_query::Row;
using metric_query::Rows;
using tavrolo::testing::awaitTask;
using training::CustomTavroloScript;
using training::ScriptRunResult;
using training::ScriptType;
using Json = nlohmann::ordered_json;

// Midnight in March 2024 unless an hour is given, in the local zone set by the fixture. The rows
// the evaluator adds for empty days are dated the same way, so the two compare equal.
common::DateTime day(int d, int hour = 0)
{
    return common::DateTime::local(2024, 3, d, hour);
}

CustomMetric calculation(const char *name, const char *expression)
{
    return {.id = QString::fromUtf8(name),
            .name = QString::fromUtf8(name),
            .expression = QString::fromUtf8(expression)};
}

// The expression repeats the name, matching the result variable that the date scripts here
// declare. A test whose script gives its value under another variable has to change the
// expression.
CustomMetric scripted(const char *name, const char *scriptId)
{
    return {.id = QString::fromUtf8(name),
            .name = QString::fromUtf8(name),
            .expression = QString::fromUtf8(name),
            .type = CustomMetricType::Script,
            .scriptId = QString::fromUtf8(scriptId)};
}

// The source stays empty because the fake runner works only from the id and the result variables.
// "used" is what the evaluator must supply before a run; "results" become the keys of the fake's
// output.
CustomTavroloScript script(const char *id, ScriptType type, QStringList used, QStringList results)
{
    CustomTavroloScript made{.id = QString::fromUtf8(id),
                             .name = QString::fromUtf8(id),
                             .type = type,
                             .source = {},
                             .usedMetrics = std::move(used)};
    for (const QString &result : results) {
        metric_query::TavroloQuerableMetric produced;
        produced.variable = result;
        made.resultQuerableVariables.push_back(produced);
    }
    return made;
}

class FixedScripts final : public training::AbstractCustomScriptRepository
{
public:
    explicit FixedScripts(std::vector<CustomTavroloScript> scripts)
        : m_scripts(std::move(scripts))
    {}

    QCoro::Task<std::vector<CustomTavroloScript>> getScripts() override
    {
        // Hands out a copy, so the stored list is unchanged for the next call.
        std::vector<CustomTavroloScript> scripts = m_scripts;
        co_return scripts;
    }

private:
    std::vector<CustomTavroloScript> m_scripts;
};

/// Date scripts give `value` on 1 and 2 March; session scripts echo their parameters. Every
/// run is recorded.
class RecordingScriptEvaluator final : public scripting::CustomScriptEvaluator
{
public:
    QCoro::Task<ScriptRunResult> evaluateSingle(CustomTavroloScript, Json map) override
    {
        co_return ScriptRunResult{.value = map, .errors = {}};
    }

    // Ignores its parameters and does not look at the range asked for: it gives two elements, on 1
    // and 2 March, with the same number under each result variable. Tests that expect a value must
    // therefore evaluate one of those two days.
    QCoro::Task<ScriptRunResult> evaluateDateScript(CustomTavroloScript script, Json) override
    {
        runs << script.id;
        Json result = Json::array();
        for (int d : {1, 2}) {
            Json element = Json::object();
            // Noon, while the evaluated rows are dated at midnight, so a value is only found if
            // the evaluator matches elements by day and not by instant.
            element["date"] = day(d, 12).toIso8601String().toStdString();
            for (const auto &variable : script.resultQuerableVariables)
                element[variable.variable.toStdString()] = value;
            result.push_back(element);
        }
        co_return ScriptRunResult{.value = result, .errors = {}};
    }

    // Echoing the parameters makes whatever the evaluator added to them visible in the result.
    // Both inputs are also kept for the test to inspect.
    QCoro::Task<ScriptRunResult>
    evaluateSessionScript(CustomTavroloScript script, Json parameters, Json preCalculated) override
    {
        runs << script.id;
        lastParameters = parameters;
        lastPreCalculated = preCalculated;
        co_return ScriptRunResult{.value = parameters, .errors = {}};
    }

    // The 5 that the tests expect wherever a date script has run.
    double value = 5;
    // Script ids in the order they ran; it grows until a test clears it.
    QStringList runs;
    Json lastParameters;
    Json lastPreCalculated;
};

/// The sleep domain's range query, recording what it is asked for; one row per asked day.
class RecordingSleepSource final : public metric_query_engine::MetricDomainSource
{
public:
    QCoro::Task<std::vector<metric_query::FetchedItem>>
    fetch(metric_query_engine::DomainFetchRequest request) override
    {
        // Recorded before the possible throw, so a refused request counts as well.
        requests.push_back(request.range);
        // The limit is 25 hours, not 24, so that a single day still passes when clocks go back. A
        // range from 4 to 6 March is 48 hours and is refused.
        if (failLongerThanADay
            && request.range.end.difference(request.range.start) > std::chrono::hours(25))
            throw std::runtime_error("range too long");
        std::vector<metric_query::FetchedItem> rows;
        for (const auto &[date, score] : scores) {
            // Takes the start and leaves out the end. With no scores set, the request is recorded
            // and no rows come back.
            if (!date.isBefore(request.range.start) && date.isBefore(request.range.end))
                rows.emplace_back(Row{{QStringLiteral("date"), date},
                                      {QStringLiteral("sleep.sleepScore"), score}});
        }
        co_return rows;
    }

    std::vector<DateRange> requests;
    std::vector<std::pair<common::DateTime, double>> scores;
    bool failLongerThanADay = false;
};

/// A store whose first list read fails.
class FirstReadFails final : public AbstractCustomMetricRepository
{
public:
    explicit FirstReadFails(std::vector<CustomMetric> metrics)
        : m_metrics(std::move(metrics))
    {}

    QCoro::Task<std::vector<CustomMetric>> getCustomMetrics() override
    {
        // The counter is read before it is raised: the first call sees 0 and throws, later calls
        // see 1 or more and return the list.
        if (m_reads++ == 0)
            throw std::runtime_error("busy");
        std::vector<CustomMetric> metrics = m_metrics;
        co_return metrics;
    }

    std::shared_ptr<void> customMetricsStream(MetricsListener, ErrorListener) override
    {
        return nullptr;
    }

    QCoro::Task<void> saveCustomMetric(CustomMetric) override { co_return; }

    QCoro::Task<void> updateCustomMetric(CustomMetric, CustomMetric) override { co_return; }

    QCoro::Task<void> deleteCustomMetric(CustomMetric) override { co_return; }

private:
    std::vector<CustomMetric> m_metrics;
    int m_reads = 0;
};

class TemporalCustomMetricEvaluatorTest : public ::testing::Test
{
protected:
    // Replaces both stores. An evaluator takes them in its constructor, so call this before
    // building one.
    void use(std::vector<CustomMetric> metrics, std::vector<CustomTavroloScript> scripts = {})
    {
        m_metrics = std::make_shared<tavrolo::testing::FixedCustomMetrics>(std::move(metrics));
        m_scripts = std::make_shared<FixedScripts>(std::move(scripts));
    }

    // Builds a new evaluator for each call from the current stores, so a test can call use() again
    // between two evaluations. It stays alive until the awaited task has finished.
    Rows evaluate(QStringList names, DateRange range, Rows rows = {})
    {
        const TemporalCustomMetricEvaluator evaluator(m_registry, m_metrics, m_scripts);
        return awaitTask(evaluator.evaluateTemporalMetricsForDateRange(
            std::move(names), range, std::move(rows)));
    }

    // Declared first, so it is in place before the other members are built and outlives them. The
    // zone has the clock changes that the calendar test depends on.
    tavrolo::testing::ScopedTimeZone m_zone{"Europe/Helsinki"};
    tavrolo::testing::LogCapture m_log;
    // Starts empty. Tests of calculation metrics over a range register nothing, while script tests
    // must add a runner first.
    runtime::ServiceRegistry m_registry;
    std::shared_ptr<AbstractCustomMetricRepository> m_metrics;
    std::shared_ptr<training::AbstractCustomScriptRepository> m_scripts;
};

TEST_F(TemporalCustomMetricEvaluatorTest, DaysWithoutRowsCountMissingVariablesAsZero)
{
    use({calculation("custom.plus", "a + 1"), calculation("custom.ratio", "a / b")});
    // From 1 March up to but not including 8 March gives 7 days.
    const Rows maps =
        evaluate({QStringLiteral("custom.plus"), QStringLiteral("custom.ratio")}, {day(1), day(8)});
    ASSERT_EQ(maps.size(), 7U);
    for (std::size_t i = 0; i < maps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(maps[i].value(u"date").toDateTime(), day(static_cast<int>(i) + 1));
        // The missing a counts as 0, so a + 1 is 1 on each day.
        EXPECT_EQ(maps[i].value(u"custom.plus").toDouble(), 1.0);
        // Both variables are missing, and 0 / 0 gives NaN; the key is still present.
        EXPECT_TRUE(std::isnan(maps[i].value(u"custom.ratio").toDouble()));
    }
    // Each metric tells its missing variables once for the whole range, with the day count.
    EXPECT_EQ(m_log.messages(LogLevel::Warning),
              (QStringList{QStringLiteral("Calculation metric custom.plus: variable a NOT FOUND "
                                          "in context on 7 days, defaulting to 0.0"),
                           QStringLiteral("Calculation metric custom.ratio: variable a NOT FOUND "
                                          "in context on 7 days, defaulting to 0.0; variable b "
                                          "NOT FOUND in context on 7 days, defaulting to 0.0")}));
}

// A graph of a custom metric over ten years evaluates it on some 3,650 days: the log gets one
// line about it, not one per day.
TEST_F(TemporalCustomMetricEvaluatorTest, TenYearsOfMissingValuesLogOneWarningLine)
{
    use({calculation("custom.ratio", "a / b")});
    // 3652 days are ten years of 365 days plus the leap days of 2028 and 2032, so the range ends
    // on 1 March 2034.
    const Rows maps =
        evaluate({QStringLiteral("custom.ratio")}, {day(1), day(1).addCalendarDays(3652)});
    EXPECT_GT(maps.size(), 3600U);
    EXPECT_LE(m_log.messages(LogLevel::Warning).size(), 1);
}

TEST_F(TemporalCustomMetricEvaluatorTest, RowsMergeByDayAndOnlyTheRangesDaysAreCalculated)
{
    // The filter uses x, the same variable as the expression, so a day can have the row and still
    // fail the filter.
    auto filtered = calculation("custom.fast", "x * 10");
    filtered.filters = {{.metric = QStringLiteral("x"),
                         .comparison = widget_spec::QuerableItemFilterComparison::MoreThan,
                         .values = {1}}};
    use({calculation("custom.mood", "x"), filtered});
    // Covers the ways a row can meet the range: two rows on 2 March, one on 3 March, one on 20
    // March outside the range, and one without a date.
    const Rows rows{
        {{QStringLiteral("date"), day(2, 8)}, {QStringLiteral("x"), 1}},
        {{QStringLiteral("date"), day(2, 20)}, {QStringLiteral("x"), 2}},
        {{QStringLiteral("date"), day(3, 9)}, {QStringLiteral("x"), 1}},
        {{QStringLiteral("date"), day(20, 9)}, {QStringLiteral("x"), 4}},
        {{QStringLiteral("x"), 9}},
    };
    const Rows maps = evaluate({QStringLiteral("custom.mood"),
                                QStringLiteral("custom.Fast"),
                                QStringLiteral("custom.fast")},
                               {day(1), day(5)},
                               rows);
    // The rows' days in row order, then the range's other days; the undated row is gone.
    ASSERT_EQ(maps.size(), 5U);
    // The rows of 08:00 and 20:00 became one, and the later row's x = 2 replaced 1. So custom.mood
    // is 2 and custom.fast is 2 * 10 = 20.
    EXPECT_EQ(maps[0].value(u"x").toDouble(), 2);
    EXPECT_EQ(maps[0].value(u"custom.mood").toDouble(), 2);
    EXPECT_EQ(maps[0].value(u"custom.fast").toDouble(), 20);
    // x = 1 fails the filter "x > 1".
    EXPECT_EQ(maps[1].value(u"custom.mood").toDouble(), 1);
    // A failed filter leaves the key out; it does not store 0 or null.
    EXPECT_FALSE(maps[1].contains(u"custom.fast"));
    // Outside the range: merged, not calculated.
    EXPECT_EQ(maps[2].value(u"x").toDouble(), 4);
    EXPECT_FALSE(maps[2].contains(u"custom.mood"));
    // 1 and 4 March had no input rows, so they are appended after the merged days. The result is
    // not sorted by date.
    EXPECT_EQ(maps[3].value(u"date").toDateTime(), day(1));
    EXPECT_EQ(maps[4].value(u"date").toDateTime(), day(4));
    // Names match exactly: custom.Fast names nothing.
    for (const Row &map : maps)
        EXPECT_FALSE(map.contains(u"custom.Fast"));
}

TEST_F(TemporalCustomMetricEvaluatorTest, AnExpressionThatDoesNotParseWarnsOnceWithItsDays)
{
    use({calculation("custom.bad", "a +")});
    const Rows maps = evaluate({QStringLiteral("custom.bad")}, {day(1), day(4)});
    ASSERT_EQ(maps.size(), 3U);
    // Unlike a missing variable, an expression that cannot be parsed gives no key at all.
    EXPECT_FALSE(maps[0].contains(u"custom.bad"));
    // The list is compared whole, so the three failing days must share this single warning.
    EXPECT_EQ(m_log.messages(LogLevel::Warning),
              QStringList{QStringLiteral("Calculation metric custom.bad: failed on 3 days: "
                                         "Expression error in \"a +\": end of input expected")});
}

TEST_F(TemporalCustomMetricEvaluatorTest, RangeDaysFollowTheCalendarAcrossADaylightSavingChange)
{
    // A constant needs no input, so a day that lacks the value was not evaluated.
    use({calculation("custom.one", "1")});

    // Helsinki leaves summer time on 27 October 2024 (a day of 25 hours) and enters it on 31
    // March 2024 (23 hours): counted in 24-hour steps from a late evening, 31 March is skipped.
    const struct
    {
        const char *what;
        common::DateTime start;
        common::DateTime end;
        // In the late-evening case, three calendar steps from 30 March 23:30 land exactly on the
        // end, 2 April 23:30, so 2 April is not listed.
        std::vector<QDate> days;
    } cases[] = {
        {"a week across 27 October",
         common::DateTime::local(2024, 10, 24),
         common::DateTime::local(2024, 10, 31),
         {QDate(2024, 10, 24),
          QDate(2024, 10, 25),
          QDate(2024, 10, 26),
          QDate(2024, 10, 27),
          QDate(2024, 10, 28),
          QDate(2024, 10, 29),
          QDate(2024, 10, 30)}},
        {"late evenings across 31 March",
         common::DateTime::local(2024, 3, 30, 23, 30),
         common::DateTime::local(2024, 4, 2, 23, 30),
         {QDate(2024, 3, 30), QDate(2024, 3, 31), QDate(2024, 4, 1)}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Rows maps = evaluate({QStringLiteral("custom.one")}, {c.start, c.end});
        std::vector<QDate> days;
        for (const Row &map : maps) {
            const auto date = map.value(u"date").toDateTime();
            days.push_back(date.date());
            // Rows are dated at local midnight even when the range starts at 23:30.
            EXPECT_EQ(date.hour(), 0);
            EXPECT_EQ(map.value(u"custom.one").toDouble(), 1);
        }
        EXPECT_EQ(days, c.days);
    }
}

TEST_F(TemporalCustomMetricEvaluatorTest, ScriptMetricsRunAfterTheCustomMetricsTheirScriptsUse)
{
    const auto evaluator = std::make_shared<RecordingScriptEvaluator>();
    // Registered under its base type, where the evaluator looks for it. It serves both halves of
    // the test.
    m_registry.put<scripting::CustomScriptEvaluator>(evaluator);

    // A cycle through the scripts.
    use({scripted("custom.A", "sa"), scripted("custom.B", "sb")},
        {script("sa", ScriptType::Date, {QStringLiteral("custom.B")}, {QStringLiteral("custom.A")}),
         script(
             "sb", ScriptType::Date, {QStringLiteral("custom.A")}, {QStringLiteral("custom.B")})});
    // The script of A needs B and the script of B needs A, so no order of runs exists. The error
    // must leave evaluate() as an exception and name the metric that was asked for.
    try {
        (void)evaluate({QStringLiteral("custom.A")}, {day(1), day(3)});
        // Reached only if evaluate() returns normally.
        ADD_FAILURE() << "no cycle reported";
    } catch (const ScriptValidationException &error) {
        EXPECT_EQ(
            error.errors(),
            QStringList(QStringLiteral("Circular dependency detected involving metric: custom.A")));
    }

    // custom.B is not asked for, but A's script reads it: B runs first and its values stay.
    use({scripted("custom.A", "sa"), scripted("custom.B", "sb"), scripted("custom.C", "gone")},
        {script("sa", ScriptType::Date, {QStringLiteral("custom.B")}, {QStringLiteral("custom.A")}),
         script("sb", ScriptType::Date, {}, {QStringLiteral("custom.B")})});
    // The same runner was used for the cycle, so its list is emptied to check only the order of
    // the next evaluation.
    evaluator->runs.clear();
    const Rows maps =
        evaluate({QStringLiteral("custom.A"), QStringLiteral("custom.C")}, {day(1), day(3)});
    // Dependencies run first: sb gives custom.B, which sa needs. The script "gone" does not exist
    // and so leaves no run.
    EXPECT_EQ(evaluator->runs, QStringList({QStringLiteral("sb"), QStringLiteral("sa")}));
    ASSERT_EQ(maps.size(), 2U);
    // The range holds 1 and 2 March, the two days for which the fake runner has values.
    EXPECT_EQ(maps[0].value(u"custom.B").toDouble(), 5);
    EXPECT_EQ(maps[0].value(u"custom.A").toDouble(), 5);
    // A missing script: a warning, no value.
    EXPECT_FALSE(maps[0].contains(u"custom.C"));
    EXPECT_TRUE(
        m_log.messages(LogLevel::Warning)
            .contains(QStringLiteral("Script not found for metric custom.C with script ID gone")));
}

TEST_F(TemporalCustomMetricEvaluatorTest, DateScriptsFetchTheirHistoryOncePerCall)
{
    const auto sleep = std::make_shared<RecordingSleepSource>();
    // The key is the domain, the part before the dot in sleep.sleepScore.
    m_registry.put<metric_query_engine::MetricDomainSource>(sleep, QStringLiteral("sleep"));
    m_registry.put<scripting::CustomScriptEvaluator>(std::make_shared<RecordingScriptEvaluator>());

    const struct
    {
        const char *what;
        QStringList used;
        int requests;
        // How far the history must reach before the first day: 180 days if the script uses a
        // custom metric, otherwise 90. A script that uses nothing causes no request.
        int daysBack;
    } cases[] = {
        {"a custom metric",
         {QStringLiteral("sleep.sleepScore"), QStringLiteral("custom.mood")},
         1,
         180},
        {"no custom metric", {QStringLiteral("sleep.sleepScore")}, 1, 90},
        {"nothing used", {}, 0, 0},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // One source serves all the cases, so earlier requests must not be counted.
        sleep->requests.clear();
        use({scripted("custom.s", "s"), calculation("custom.mood", "1")},
            {script("s", ScriptType::Date, c.used, {QStringLiteral("custom.s")})});
        (void)evaluate({QStringLiteral("custom.s")}, {day(10), day(17)});
        ASSERT_EQ(sleep->requests.size(), static_cast<std::size_t>(c.requests));
        // Without a request there is no range to look at, and indexing the empty list would be
        // invalid.
        if (c.requests == 0)
            continue;
        // From 10 March 2024, 180 days back is 12 September 2023 and 90 days back is 11 December
        // 2023. The first span crosses a clock change, so the days are counted on the calendar.
        EXPECT_EQ(sleep->requests[0].start.toLocal().date(),
                  day(10).addCalendarDays(-c.daysBack).date());
        // The fetch ends one day after the end of the evaluated range: 18 March for a range that
        // ends on 17 March.
        EXPECT_EQ(sleep->requests[0].end.toLocal().date(), day(18).date());
    }
}

TEST_F(TemporalCustomMetricEvaluatorTest, SessionScriptsGetTheirUsedMetricsInOneQuery)
{
    const auto sleep = std::make_shared<RecordingSleepSource>();
    // The score of 6 March lies outside the days of the parameters and must not show up in them.
    sleep->scores = {{day(4, 7), 80.0}, {day(6, 7), 60.0}};
    m_registry.put<metric_query_engine::MetricDomainSource>(sleep, QStringLiteral("sleep"));
    const auto runner = std::make_shared<RecordingScriptEvaluator>();
    m_registry.put<scripting::CustomScriptEvaluator>(runner);
    use({calculation("custom.mood", "3")});
    const TemporalCustomMetricEvaluator evaluator(m_registry, m_metrics, m_scripts);

    // Shared with the evaluator, which writes the values it finds into these rows. The checks
    // below therefore read the parameters themselves, not only the result.
    auto parameters = std::make_shared<Rows>(Rows{
        {{QStringLiteral("date"), day(4, 9)}},
        {{QStringLiteral("date"), day(4, 18)}},
        {{QStringLiteral("date"), day(5, 9)}, {QStringLiteral("sleep.sleepScore"), 1.0}},
        {{QStringLiteral("name"), QStringLiteral("undated")}},
    });
    const auto session = script("s",
                                ScriptType::Session,
                                {QStringLiteral("sleep.sleepScore"), QStringLiteral("custom.mood")},
                                {QStringLiteral("custom.out")});
    const ScriptRunResult result =
        awaitTask(evaluator.evaluateScriptReturningMapOnParameters(session, parameters));

    EXPECT_TRUE(result.errors.isEmpty());
    EXPECT_EQ(runner->runs, QStringList(QStringLiteral("s")));
    // Three dated parameters on two days need a single query, from midnight on 4 March to midnight
    // after the last day.
    ASSERT_EQ(sleep->requests.size(), 1U);
    EXPECT_EQ(sleep->requests[0].start, day(4));
    EXPECT_EQ(sleep->requests[0].end, day(6));
    EXPECT_EQ((*parameters)[0].value(u"sleep.sleepScore").toDouble(), 80);
    // Both parameters of 4 March get the day's score, whatever their own hour.
    EXPECT_EQ((*parameters)[1].value(u"sleep.sleepScore").toDouble(), 80);
    // A day without a row keeps its own value.
    EXPECT_EQ((*parameters)[2].value(u"sleep.sleepScore").toDouble(), 1);
    // The custom metric reaches the script under both names.
    EXPECT_EQ((*parameters)[0].value(u"custom.mood").toDouble(), 3);
    EXPECT_EQ((*parameters)[0].value(u"mood").toDouble(), 3);
    // Without a date there is no day to look up, so nothing is added to this row.
    EXPECT_FALSE((*parameters)[3].contains(u"custom.mood"));
    // One element for each dated parameter; the undated one has none. They carry the custom
    // metric, with its full name under "metric" and its value under the bare name.
    ASSERT_EQ(runner->lastPreCalculated.size(), 3U);
    EXPECT_EQ(runner->lastPreCalculated[0]["metric"], "custom.mood");
    EXPECT_EQ(runner->lastPreCalculated[0]["mood"], 3.0);
    // The undated row still reaches the script, although nothing was added to it.
    EXPECT_EQ(runner->lastParameters.size(), 4U);
    EXPECT_TRUE(
        m_log.messages(LogLevel::Warning)
            .contains(QStringLiteral("Could not extract date from parameter: {name: undated}")));

    // The wrong script type is reported in the result's errors and is not thrown.
    const ScriptRunResult notDated =
        awaitTask(evaluator.evaluateScriptForDateRange(session, {day(1), day(3)}));
    EXPECT_EQ(notDated.errors, QStringList(QStringLiteral("Script is not a date-type script")));
}

TEST_F(TemporalCustomMetricEvaluatorTest, AFailedBatchedQueryFallsBackToOneQueryPerParameter)
{
    const auto sleep = std::make_shared<RecordingSleepSource>();
    sleep->scores = {{day(4, 10), 80.0}, {day(5, 10), 60.0}};
    // Makes the query across both days fail and lets a query for one day through.
    sleep->failLongerThanADay = true;
    m_registry.put<metric_query_engine::MetricDomainSource>(sleep, QStringLiteral("sleep"));
    m_registry.put<scripting::CustomScriptEvaluator>(std::make_shared<RecordingScriptEvaluator>());
    use({});
    const TemporalCustomMetricEvaluator evaluator(m_registry, m_metrics, m_scripts);
    auto parameters = std::make_shared<Rows>(
        Rows{{{QStringLiteral("date"), day(4, 9)}}, {{QStringLiteral("date"), day(5, 9)}}});
    const ScriptRunResult result = awaitTask(evaluator.evaluateScriptReturningMapOnParameters(
        script("s", ScriptType::Session, {QStringLiteral("sleep.sleepScore")}, {}), parameters));

    EXPECT_TRUE(result.errors.isEmpty()) << result.errors.join(u", ").toStdString();
    // The refused query for 4 to 6 March, then one for each of the two parameters.
    EXPECT_EQ(sleep->requests.size(), 3U);
    // Each parameter receives the score of its own day. The failure of the wide query is only
    // logged and does not appear among the result's errors.
    EXPECT_EQ((*parameters)[0].value(u"sleep.sleepScore").toDouble(), 80);
    EXPECT_EQ((*parameters)[1].value(u"sleep.sleepScore").toDouble(), 60);
    EXPECT_TRUE(m_log.messages(LogLevel::Warning)
                    .contains(QStringLiteral("Batched query failed, falling back to per-date "
                                             "queries: range too long")));
}

TEST_F(TemporalCustomMetricEvaluatorTest, AFailedBatchedCustomEvaluationFallsBackToOnePerDate)
{
    const auto runner = std::make_shared<RecordingScriptEvaluator>();
    m_registry.put<scripting::CustomScriptEvaluator>(runner);
    use({});
    // Takes the place of the store set by use(). The batched evaluation meets the failing first
    // read, and the evaluation per date reads again and succeeds.
    m_metrics = std::make_shared<FirstReadFails>(
        std::vector<CustomMetric>{scripted("custom.mood", "date")});
    m_scripts = std::make_shared<FixedScripts>(std::vector<CustomTavroloScript>{
        script("date", ScriptType::Date, {}, {QStringLiteral("custom.mood")})});
    const TemporalCustomMetricEvaluator evaluator(m_registry, m_metrics, m_scripts);
    // 1 March, because the fake date script gives values only for 1 and 2 March.
    auto parameters = std::make_shared<Rows>(Rows{{{QStringLiteral("date"), day(1, 9)}}});
    (void)awaitTask(evaluator.evaluateScriptReturningMapOnParameters(
        script("s", ScriptType::Session, {QStringLiteral("custom.mood")}, {}), parameters));

    EXPECT_TRUE(m_log.messages(LogLevel::Warning)
                    .contains(QStringLiteral("Batched custom metric evaluation failed, falling "
                                             "back to per-date evaluation: busy")));
    EXPECT_EQ((*parameters)[0].value(u"custom.mood").toDouble(), 5);
    // The fallback must add the value under both names, just as the batched way does.
    EXPECT_EQ((*parameters)[0].value(u"mood").toDouble(), 5);
    ASSERT_EQ(runner->lastPreCalculated.size(), 1U);
    // The element keeps the parameter's own time of 09:00, not midnight and not the noon of the
    // script's element.
    EXPECT_EQ(runner->lastPreCalculated[0]["date"], day(1, 9).toIso8601String().toStdString());
}

TEST_F(TemporalCustomMetricEvaluatorTest, OneDatesScriptMetricsReadTheirHistoryOrTheirDaysValues)
{
    const auto sleep = std::make_shared<RecordingSleepSource>();
    sleep->scores = {{day(2, 7), 80.0}};
    m_registry.put<metric_query_engine::MetricDomainSource>(sleep, QStringLiteral("sleep"));
    m_registry.put<scripting::CustomScriptEvaluator>(std::make_shared<RecordingScriptEvaluator>());
    auto session = scripted("custom.score", "session");
    // The session fake gives back its parameters, so the metric must take its value from a
    // variable found there instead of from its own name.
    session.expression = QStringLiteral("sleep.sleepScore");
    use({scripted("custom.daily", "date"), session},
        {script("date",
                ScriptType::Date,
                {QStringLiteral("sleep.sleepScore")},
                {QStringLiteral("custom.daily")}),
         script("session",
                ScriptType::Session,
                {QStringLiteral("sleep.sleepScore")},
                {QStringLiteral("sleep.sleepScore")})});
    const TemporalCustomMetricEvaluator evaluator(m_registry, m_metrics, m_scripts);

    // The date script's history reaches 90 days back; only the day's element counts.
    const auto daily = awaitTask(
        evaluator.evaluateCustomMetricsForDate({QStringLiteral("custom.daily")}, day(2, 15)));
    // The script also gives an element for 1 March. The date asked for is 15:00 on 2 March and the
    // element is dated noon, so they are matched by day.
    EXPECT_EQ(daily.values.value(QStringLiteral("custom.daily")).toDouble(), 5);
    ASSERT_EQ(sleep->requests.size(), 1U);
    // Counted back from the asked day: 90 days before 2 March 2024 is 3 December 2023.
    EXPECT_EQ(sleep->requests[0].start.toLocal().date(), day(2).addCalendarDays(-90).date());

    // The session script runs on the day's used metrics.
    const auto score =
        awaitTask(evaluator.evaluateCustomMetricsForDate({QStringLiteral("custom.score")}, day(2)));
    // The values hold the used metric of the day as well as the metric that was asked for.
    EXPECT_EQ(score.values.value(QStringLiteral("sleep.sleepScore")).toDouble(), 80);
    // The score of 80 went into the script's parameters, came back in the echo, and was read
    // through the metric's expression.
    EXPECT_EQ(score.values.value(QStringLiteral("custom.score")).toDouble(), 80);
}

TEST_F(TemporalCustomMetricEvaluatorTest, OneDatesEvaluationNeverThrows)
{
    use({calculation("custom.mood", "1")});
    const TemporalCustomMetricEvaluator evaluator(m_registry, m_metrics, m_scripts);
    // An unknown name gives an empty result and an error in the log, so a caller has to look at
    // the values and cannot rely on an exception.
    EXPECT_TRUE(awaitTask(evaluator.evaluateCustomMetricsForDate({QStringLiteral("custom.unknown")},
                                                                 day(3)))
                    .values.isEmpty());
    EXPECT_TRUE(m_log.messages(LogLevel::Error)
                    .contains(QStringLiteral("Metric not found: custom.unknown")));
    const auto result =
        awaitTask(evaluator.evaluateCustomMetricsForDate({QStringLiteral("custom.mood")}, day(3)));
    // Checked before the null below, because value() on a key that is absent would also give a
    // null.
    ASSERT_TRUE(result.values.contains(QStringLiteral("custom.mood")))
        << m_log.messages(LogLevel::Error).join(u'\n').toStdString();
    // The key is present with a null value, so a caller must not take the presence of the key for
    // a number.
    EXPECT_TRUE(result.values.value(QStringLiteral("custom.mood")).isNull());
}

} // namespace
} // namespace tavrolo::custom_metrics::temporal_custom_metric_evaluator_test
