/*
 * Runs whole metric queries through tavroloMetricQuery, from the requested variables to the
 * finished rows, with fakes in place of the sources. A test registers its fakes in the fixture's
 * ServiceRegistry, and the engine looks them up there by type and name. The fakes record what they
 * were asked, so a test can check both the requests that went out and the rows that came back.
 * Combining by date, rollups, limits, filters, caching and handing out rows by turns are all seen
 * from outside, through these two ends.
 */
#include "core/metric_query_engine/tavrolo_metric_query.h"

#include "core/metric_query/metric_query_cache.h"
#include "runtime/clock.h"
#include "runtime/turn_queue.h"
#include "support/await_task.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavrolo::metric_query_engine {
namespace {

using common::DateTime;
using metric_query::MetricQueryCache;
using metric_query::RollupTimeframe;
using metric_query::RollupType;
using metric_query::Value;
using metric_query::ValueList;
using tavrolo::testing::awaitTask;
using widget_spec::QuerableItemFilterComparison;
using widget_spec::TavroloFilter;
using Json = nlohmann::ordered_json;

// Returns the same rows for any request and ignores its range and integrations. Restrictions
// visible in a result were therefore applied by the engine after the fetch.
class FakeDomainSource final : public MetricDomainSource
{
public:
    explicit FakeDomainSource(Rows rows = {})
        : rows(std::move(rows))
    {}

    QCoro::Task<std::vector<FetchedItem>> fetch(DomainFetchRequest request) override
    {
        // Recorded before the failure check, so a failed fetch counts as a request too.
        requests.push_back(request);
        // Thrown inside a coroutine, the exception is kept in the task and surfaces where the task
        // is awaited.
        if (failure)
            throw std::runtime_error("range query failed");
        co_return std::vector<FetchedItem>(rows.begin(), rows.end());
    }

    // Tests may change the rows or the failure flag between two queries, as the registry shares
    // this object with them.
    Rows rows;
    bool failure = false;
    std::vector<DomainFetchRequest> requests;
};

// Stands in for custom metrics of all three types used here: calculations, scripts and manual
// inputs. It evaluates nothing; it notes the names it was given so that tests can see how the
// engine sorted them.
class FakeCustomMetrics final : public CustomMetricProvider
{
public:
    QCoro::Task<std::vector<CustomMetricDefinition>> loadCustomMetrics() override
    {
        co_return std::vector<CustomMetricDefinition>(definitions);
    }

    // A minimal expression language: names joined by plus signs. "training.distance" without a
    // plus yields that one name.
    QStringList extractVariables(const QString &expression) override
    {
        return expression.split(QLatin1Char('+'), Qt::SkipEmptyParts);
    }

    QCoro::Task<std::vector<CustomScriptInfo>> loadScripts() override
    {
        co_return std::vector<CustomScriptInfo>(scripts);
    }

    QCoro::Task<std::vector<FetchedItem>> manualInputValuesForRange(DateRange,
                                                                    QStringList names) override
    {
        // Kept for the test to read. The empty answer means that manual inputs never add a row
        // here.
        manualNames = names;
        co_return std::vector<FetchedItem>{};
    }

    QCoro::Task<Rows>
    evaluateTemporalMetricsForDateRange(QStringList names, DateRange, Rows rows) override
    {
        evaluatedNames = names;
        // Marks each row with 1.0 under each evaluated name and adds no rows. Without input rows
        // the result is empty, yet the names are still recorded.
        for (Row &row : rows)
            for (const QString &name : names)
                row.set(name, 1.0);
        co_return rows;
    }

    std::vector<CustomMetricDefinition> definitions;
    std::vector<CustomScriptInfo> scripts;
    QStringList manualNames;
    QStringList evaluatedNames;
};

class FakeReadiness final : public ReadinessSource
{
public:
    QCoro::Task<std::vector<ReadinessRowValues>> calculateReadinessRange(DateRange) override
    {
        co_return std::vector<ReadinessRowValues>(scores);
    }

    std::vector<ReadinessRowValues> scores;
};

// Gives one row for whichever sport is asked, and the list of sports tells whether it was asked at
// all.
class FakeOptimalZone final : public OptimalHrZoneSource
{
public:
    QCoro::Task<std::vector<Row>>
    getOptimalHrZoneForSport(QString sport, DateTime, DateTime) override
    {
        sports.append(sport);
        co_return std::vector<Row>{
            Row{{QStringLiteral("date"), DateTime::local(2024, 5, 5)},
                {QStringLiteral("type"), sport},
                {QStringLiteral("training.tavrolo_optimal_hr_zone_min"), 140},
                {QStringLiteral("training.tavrolo_optimal_hr_zone_max"), 150},
                {QStringLiteral("domainType"), QStringLiteral("training")}}};
    }

    QStringList sports;
};

TavroloFilter
queryFilter(const char *metric, QuerableItemFilterComparison comparison, std::vector<Json> values)
{
    return TavroloFilter{
        .metric = QString::fromUtf8(metric), .comparison = comparison, .values = std::move(values)};
}

// A session row has a start_time and no date, so the day it belongs to has to be derived by the
// engine. The integration is garmin unless a test overwrites it.
Row trainingRow(const char *id, DateTime start, double distance)
{
    return Row{{QStringLiteral("id"), QString::fromUtf8(id)},
               {QStringLiteral("start_time"), start},
               {QStringLiteral("integration"), QStringLiteral("garmin")},
               {QStringLiteral("training.distance"), distance}};
}

// Holds a registry that starts empty for each test, so a source exists only where the test adds
// it.
class MetricQueryEngineTest : public ::testing::Test
{
protected:
    // Returns the registered source itself, not a copy: the test reads its requests or alters its
    // rows after the query has run.
    std::shared_ptr<FakeDomainSource> addSource(const QString &domain, Rows rows = {})
    {
        auto source = std::make_shared<FakeDomainSource>(std::move(rows));
        registry.put<MetricDomainSource>(source, domain);
        return source;
    }

    Rows query(MetricQueryParameters parameters)
    {
        // A default range means that the test does not care, and the year 2024 is filled in. The
        // parameters were taken by value, so the caller's object stays as it was.
        if (parameters.range == DateRange{})
            parameters.range = range;
        return awaitTask(tavroloMetricQuery(std::move(parameters), registry));
    }

    runtime::ServiceRegistry registry;
    DateRange range{DateTime::local(2024, 1, 1), DateTime::local(2024, 12, 31)};
};

// The training source has a row to give, so the empty result and the empty request list together
// show that nothing was fetched.
TEST_F(MetricQueryEngineTest, EmptyVariablesGiveNoRows)
{
    const auto training = addSource(QStringLiteral("training"),
                                    {trainingRow("a", DateTime::local(2024, 5, 5, 8), 5)});
    EXPECT_TRUE(query({}).empty());
    EXPECT_TRUE(training->requests.empty());
}

// A missing source is no error. The cases include a pair of domains at once, a name without a dot
// and a custom metric that nobody defines.
TEST_F(MetricQueryEngineTest, DomainsWithoutSourceAnswerNoRows)
{
    const std::vector<QStringList> cases{
        {QStringLiteral("sleep.duration")},
        {QStringLiteral("activity.steps"), QStringLiteral("stress.average")},
        {QStringLiteral("body.weight"), QStringLiteral("sensing.spo2")},
        {QStringLiteral("wellness.readiness_score")},
        {QStringLiteral("nonsense")},
        {QStringLiteral("custom.unknown")},
    };
    for (const auto &metrics : cases) {
        SCOPED_TRACE(metrics.join(QLatin1Char(',')).toStdString());
        EXPECT_TRUE(query({.metrics = metrics}).empty());
    }
}

TEST_F(MetricQueryEngineTest, EachDomainIsFetchedOnceWithItsRequest)
{
    const auto training = addSource(QStringLiteral("training"));
    const auto sleep = addSource(QStringLiteral("sleep"));
    const auto activity = addSource(QStringLiteral("activity"));
    const auto appleHealth = addSource(QStringLiteral("apple_health"));
    // Two of the five variables belong to training, and still its source gets a single request.
    // body.weight has no source named body: it goes to the one registered as apple_health, with
    // body as the requested domain.
    query({.metrics = {QStringLiteral("training.distance"),
                       QStringLiteral("sleep.duration"),
                       QStringLiteral("training.duration"),
                       QStringLiteral("activity.hr_samples"),
                       QStringLiteral("body.weight")},
           .filters = std::vector{queryFilter(
               "training.type", QuerableItemFilterComparison::Equal, {"running"})},
           .groupBy = QStringLiteral("training.type")});
    ASSERT_EQ(training->requests.size(), 1u);
    ASSERT_EQ(sleep->requests.size(), 1u);
    ASSERT_EQ(activity->requests.size(), 1u);
    ASSERT_EQ(appleHealth->requests.size(), 1u);
    // Refers into the source's vector, so it stays valid only as long as no further query adds a
    // request.
    const DomainFetchRequest &request = training->requests.front();
    EXPECT_EQ(request.range, range);
    // The filter is on training.type, not on integration, so the source is not restricted.
    EXPECT_EQ(request.integrations, std::nullopt);
    EXPECT_FALSE(request.needsSamples);
    // The variables, then the filters' metrics, then the grouping variable; duplicates stay.
    EXPECT_EQ(request.fetchVariables,
              (QStringList{QStringLiteral("training.distance"),
                           QStringLiteral("sleep.duration"),
                           QStringLiteral("training.duration"),
                           QStringLiteral("activity.hr_samples"),
                           QStringLiteral("body.weight"),
                           QStringLiteral("training.type"),
                           QStringLiteral("training.type")}));
    // activity.hr_samples asks for samples. The same name also stands in training's variable list
    // without setting the flag there, so the flag is decided per domain.
    EXPECT_TRUE(activity->requests.front().needsSamples);
    EXPECT_EQ(appleHealth->requests.front().domain, QStringLiteral("body"));
}

TEST_F(MetricQueryEngineTest, IntegrationFilterSteersTheRangeQueries)
{
    using C = QuerableItemFilterComparison;

    struct Case
    {
        C comparison;
        // No value stands for an unrestricted fetch. NotEqual gives this, not a list of the
        // integrations left over; such rows are removed after the fetch.
        std::optional<QStringList> expected;
    };

    const std::vector<Case> cases{
        {C::Equal, QStringList{QStringLiteral("garmin"), QStringLiteral("polar")}},
        {C::NotEqual, std::nullopt},
    };
    const QStringList domains{QStringLiteral("training"),
                              QStringLiteral("sleep"),
                              QStringLiteral("activity"),
                              QStringLiteral("stress")};
    for (const auto &testCase : cases) {
        SCOPED_TRACE(static_cast<int>(testCase.comparison));
        // A registry of its own for each case, so that the request counts start at zero. It is
        // also why the engine is called directly here and not through query().
        runtime::ServiceRegistry local;
        std::vector<std::shared_ptr<FakeDomainSource>> sources;
        for (const QString &domain : domains) {
            sources.push_back(std::make_shared<FakeDomainSource>());
            local.put<MetricDomainSource>(sources.back(), domain);
        }
        QStringList metrics;
        for (const QString &domain : domains)
            metrics.append(domain + QStringLiteral(".value"));
        awaitTask(tavroloMetricQuery(
            {.metrics = metrics,
             .range = range,
             .filters =
                 std::vector{queryFilter("integration", testCase.comparison, {"garmin", "polar"})}},
            local));
        for (const auto &source : sources) {
            ASSERT_EQ(source->requests.size(), 1u);
            EXPECT_EQ(source->requests.front().integrations, testCase.expected);
        }
    }
}

// Both sources are asked. The activity source is empty, so the 4000 steps can only come from
// apple_health, which gets no integration restriction because it holds a single integration
// anyway.
TEST_F(MetricQueryEngineTest, AppleHealthIntegrationAddsItsActivityRows)
{
    const auto activity = addSource(QStringLiteral("activity"));
    const auto appleHealth =
        addSource(QStringLiteral("apple_health"),
                  {Row{{QStringLiteral("date"), DateTime::local(2024, 5, 5)},
                       {QStringLiteral("integration"), QStringLiteral("apple_health")},
                       {QStringLiteral("activity.steps"), 4000}}});
    const Rows rows =
        query({.metrics = {QStringLiteral("activity.steps")},
               .filters = std::vector{queryFilter(
                   "integration", QuerableItemFilterComparison::Equal, {"apple_health"})},
               .performDateCombining = false});
    EXPECT_EQ(activity->requests.size(), 1u);
    ASSERT_EQ(appleHealth->requests.size(), 1u);
    EXPECT_EQ(appleHealth->requests.front().integrations, std::nullopt);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().value(u"activity.steps"), Value(4000));
}

TEST_F(MetricQueryEngineTest, CalculatedCustomMetricFetchesTheDomainsItReads)
{
    const auto training = addSource(QStringLiteral("training"),
                                    {trainingRow("a", DateTime::local(2024, 5, 5, 8), 5000)});
    auto custom = std::make_shared<FakeCustomMetrics>();
    // custom.km leads to training through its expression, while custom.mood is a manual input and
    // goes to the range lookup. The two recorded name lists show that neither ends up on the
    // other's path.
    custom->definitions = {
        {.name = QStringLiteral("custom.km"),
         .type = CustomMetricType::Calculation,
         .expression = QStringLiteral("training.distance")},
        {.name = QStringLiteral("custom.mood"), .type = CustomMetricType::ManualInput}};
    registry.put<CustomMetricProvider>(custom);
    const Rows rows =
        query({.metrics = {QStringLiteral("custom.km"), QStringLiteral("custom.mood")}});
    ASSERT_EQ(training->requests.size(), 1u);
    EXPECT_TRUE(
        training->requests.front().fetchVariables.contains(QStringLiteral("training.distance")));
    EXPECT_EQ(custom->manualNames, QStringList{QStringLiteral("custom.mood")});
    EXPECT_EQ(custom->evaluatedNames, QStringList{QStringLiteral("custom.km")});
    ASSERT_EQ(rows.size(), 1u);
    // The 1.0 is the mark of the fake, not a conversion of the 5000 stored as distance.
    EXPECT_EQ(rows.front().value(u"custom.km"), Value(1.0));
}

// The provider registered as local-only is used in place of the unnamed one, whose evaluation is
// never called.
TEST_F(MetricQueryEngineTest, LocalOnlyCustomMetricsWinAndScriptsAddTheirMetrics)
{
    const auto sleep = addSource(QStringLiteral("sleep"));
    auto fallback = std::make_shared<FakeCustomMetrics>();
    auto local = std::make_shared<FakeCustomMetrics>();
    // custom.b points to a script that does not exist. Reaching it through the script of custom.a
    // must not fail the query.
    local->definitions = {{.name = QStringLiteral("custom.a"),
                           .type = CustomMetricType::Script,
                           .scriptId = QStringLiteral("s1")},
                          {.name = QStringLiteral("custom.b"),
                           .type = CustomMetricType::Script,
                           .scriptId = QStringLiteral("missing")}};
    // The script of custom.a names garmin.sleep.score, so sleep is fetched although the query
    // mentions no sleep metric; the domain is found behind the integration prefix.
    local->scripts = {
        {.id = QStringLiteral("s1"),
         .usedMetrics = {QStringLiteral("custom.b"), QStringLiteral("garmin.sleep.score")}}};
    registry.put<CustomMetricProvider>(fallback);
    registry.put<CustomMetricProvider>(local, QStringLiteral("local-only"));
    query({.metrics = {QStringLiteral("custom.a")}});
    ASSERT_EQ(sleep->requests.size(), 1u);
    EXPECT_TRUE(
        sleep->requests.front().fetchVariables.contains(QStringLiteral("garmin.sleep.score")));
    // Only the requested custom.a is evaluated; custom.b, read by its script, is not added to the
    // list.
    EXPECT_EQ(local->evaluatedNames, QStringList{QStringLiteral("custom.a")});
    EXPECT_TRUE(fallback->evaluatedNames.isEmpty());
}

TEST_F(MetricQueryEngineTest, OptimalZoneRowOnlyWithASportFilter)
{
    auto zone = std::make_shared<FakeOptimalZone>();
    registry.put<OptimalHrZoneSource>(zone);
    const QStringList metrics{QStringLiteral("training.tavrolo_optimal_hr_zone_min")};
    // Neither a query without filters nor one with a NotEqual type filter names a sport. The list
    // checked at the end holds one entry, so these two queries did not reach the zone source.
    EXPECT_TRUE(query({.metrics = metrics}).empty());
    EXPECT_TRUE(query({.metrics = metrics,
                       .filters = std::vector{queryFilter(
                           "training.type", QuerableItemFilterComparison::NotEqual, {"running"})}})
                    .empty());
    const Rows rows =
        query({.metrics = metrics,
               .filters = std::vector{queryFilter(
                   "training.type", QuerableItemFilterComparison::Equal, {"running"})},
               .performDateCombining = false});
    EXPECT_EQ(zone->sports, QStringList{QStringLiteral("running")});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().value(u"training.tavrolo_optimal_hr_zone_min"), Value(140));
}

TEST_F(MetricQueryEngineTest, LimitKeepsTheFirstRows)
{
    addSource(QStringLiteral("training"),
              {trainingRow("a", DateTime::local(2024, 5, 7, 8), 3),
               trainingRow("b", DateTime::local(2024, 5, 6, 8), 2),
               trainingRow("c", DateTime::local(2024, 5, 5, 8), 1)});
    // Pairs of limit and expected row count. A limit above the three rows keeps them all, and -1
    // gives no rows, just as 0 does; it does not mean unlimited.
    const std::vector<std::pair<std::int64_t, std::size_t>> cases{{0, 0}, {2, 2}, {10, 3}, {-1, 0}};
    for (const auto &[limit, expected] : cases) {
        SCOPED_TRACE(limit);
        EXPECT_EQ(query({.metrics = {QStringLiteral("training.distance")},
                         .limit = limit,
                         .bypassCache = true})
                      .size(),
                  expected);
    }
}

TEST_F(MetricQueryEngineTest, DateCombiningMergesLocalDaysAcrossDaylightSavingChange)
{
    // Helsinki moves to summer time on 31 March 2024; late-evening and early-morning sessions
    // must still land on their own local days.
    addSource(QStringLiteral("training"),
              {trainingRow("a", DateTime::local(2024, 3, 31, 23, 30), 3),
               trainingRow("b", DateTime::local(2024, 3, 31, 0, 30), 2),
               trainingRow("c", DateTime::local(2024, 3, 30, 23, 59), 1)});
    // The sleep row names its day under sleep.date and the sessions under start_time, and both
    // must end up on the same combined row.
    addSource(QStringLiteral("sleep"),
              {Row{{QStringLiteral("sleep.date"), DateTime::local(2024, 3, 31)},
                   {QStringLiteral("sleep.duration"), 420}}});
    const Rows rows =
        query({.metrics = {QStringLiteral("training.distance"), QStringLiteral("sleep.duration")}});
    // Three sessions and one night become two days, the newest first.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].value(u"date"), Value(DateTime::local(2024, 3, 31)));
    // Sessions a (3) and b (2) share 31 March. The combined row carries the 2.0 of b, neither the
    // sum 5 nor the mean 2.5, so combining picks one value and does not aggregate.
    EXPECT_EQ(rows[0].value(u"training.distance"), Value(2.0));
    EXPECT_EQ(rows[0].value(u"sleep.duration"), Value(420));
    EXPECT_EQ(rows[1].value(u"date"), Value(DateTime::local(2024, 3, 30)));
}

TEST_F(MetricQueryEngineTest, RollupsSumPerBucket)
{
    // The dates sit on the edges: the 31st is a Sunday and the last day of March, and 1 April
    // starts both a new week and a new month.
    addSource(QStringLiteral("training"),
              {trainingRow("a", DateTime::local(2024, 3, 31, 18), 3), // Sunday
               trainingRow("b", DateTime::local(2024, 3, 25, 8), 2),  // Monday
               trainingRow("c", DateTime::local(2024, 4, 1, 8), 5)}); // next Monday

    struct Case
    {
        RollupTimeframe timeframe;
        std::size_t buckets;
        double first;
    };

    // Weeks start on Monday, so the 25th and the 31st share one with 2 + 3 = 5, and 1 April opens
    // the second. By month March gives 5 as well. By day each session stands alone, and the
    // earliest has 2.
    const std::vector<Case> cases{{RollupTimeframe::Week, 2, 5},
                                  {RollupTimeframe::Month, 2, 5},
                                  {RollupTimeframe::Day, 3, 2}};
    for (const auto &testCase : cases) {
        SCOPED_TRACE(static_cast<int>(testCase.timeframe));
        // Ascending order makes the front row the earliest bucket, which the expected first values
        // rely on.
        Rows rows = query({.metrics = {QStringLiteral("training.distance")},
                           .rollupType = RollupType::Sum,
                           .rollupTimeframe = testCase.timeframe,
                           .orderBy = QStringLiteral("date"),
                           .orderDirection = metric_query::OrderType::Ascending});
        ASSERT_EQ(rows.size(), testCase.buckets);
        EXPECT_DOUBLE_EQ(rows.front().value(u"training.distance").toDouble(), testCase.first);
    }
}

// The source hands out both rows, and the garmin one is removed afterwards. Combining by date is
// off so that the remaining row is still the session itself, with its id.
TEST_F(MetricQueryEngineTest, FiltersRemoveRows)
{
    Row polar = trainingRow("p", DateTime::local(2024, 5, 6, 8), 9);
    polar.set(QStringLiteral("integration"), QStringLiteral("polar"));
    addSource(QStringLiteral("training"),
              {trainingRow("g", DateTime::local(2024, 5, 5, 8), 1), polar});
    const Rows rows =
        query({.metrics = {QStringLiteral("training.distance")},
               .filters = std::vector{queryFilter(
                   "integration", QuerableItemFilterComparison::NotEqual, {"garmin"})},
               .performDateCombining = false});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().value(u"id"), Value("p"));
}

// The second query uses the same parameters. Had the failure been cached it would fail again
// without a fetch, so the row it returns and the count of two requests belong together.
TEST_F(MetricQueryEngineTest, RangeQueryFailureFailsTheQueryAndIsNotCached)
{
    auto cache = std::make_shared<MetricQueryCache>();
    registry.put<MetricQueryCache>(cache);
    const auto training = addSource(QStringLiteral("training"),
                                    {trainingRow("a", DateTime::local(2024, 5, 5, 8), 1)});
    training->failure = true;
    const MetricQueryParameters parameters{.metrics = {QStringLiteral("training.distance")},
                                           .range = range};
    EXPECT_THROW(query(parameters), std::runtime_error);
    training->failure = false;
    EXPECT_EQ(query(parameters).size(), 1u);
    EXPECT_EQ(training->requests.size(), 2u);
}

TEST_F(MetricQueryEngineTest, BypassingQueryRefreshesTheCache)
{
    auto cache = std::make_shared<MetricQueryCache>();
    registry.put<MetricQueryCache>(cache);
    const auto training = addSource(QStringLiteral("training"),
                                    {trainingRow("a", DateTime::local(2024, 5, 5, 8), 1)});
    MetricQueryParameters parameters{.metrics = {QStringLiteral("training.distance")},
                                     .range = range};
    // Four queries, two fetches. The first computes 1.0 and stores it; the second still answers
    // 1.0 although the source has 7 by then. The bypassing one fetches 7.0 and also stores it,
    // which the last one shows by answering 7.0 without a fetch.
    EXPECT_EQ(query(parameters).front().value(u"training.distance"), Value(1.0));
    training->rows = {trainingRow("a", DateTime::local(2024, 5, 5, 8), 7)};
    EXPECT_EQ(query(parameters).front().value(u"training.distance"), Value(1.0));
    parameters.bypassCache = true;
    EXPECT_EQ(query(parameters).front().value(u"training.distance"), Value(7.0));
    parameters.bypassCache = false;
    EXPECT_EQ(query(parameters).front().value(u"training.distance"), Value(7.0));
    EXPECT_EQ(training->requests.size(), 2u);
}

// Awaits one query and notes its number once the rows arrive. The task and the number are taken by
// value and live in the coroutine; landed is a reference and has to outlive it.
QCoro::Task<void>
noteLanding(QCoro::Task<Rows> query, std::vector<std::size_t> &landed, std::size_t number)
{
    const Rows rows = co_await std::move(query);
    EXPECT_EQ(rows.size(), 1U);
    landed.push_back(number);
}

// With the window's turn queue registered, the widgets' queries whose rows are ready together
// (here at once) hand them out one a turn, through the cache, from it and around it; other
// readers are not held back.
TEST_F(MetricQueryEngineTest, WidgetRowsReadyTogetherAreHandedOutOneATurn)
{
    // The cache is registered along with the queue so that the first query fills it and the second
    // can answer from it.
    registry.put<MetricQueryCache>(std::make_shared<MetricQueryCache>());
    registry.put<runtime::TurnQueue>(std::make_shared<runtime::TurnQueue>());
    addSource(QStringLiteral("training"), {trainingRow("a", DateTime::local(2024, 5, 5, 8), 3)});
    const MetricQueryParameters computed{.metrics = {QStringLiteral("training.distance")},
                                         .range = range};
    MetricQueryParameters bypassing = computed;
    bypassing.bypassCache = true;
    using Query = QCoro::Task<Rows> (*)(MetricQueryParameters, runtime::ServiceRegistry &);

    const struct
    {
        const char *reader;
        Query query;
        // Entry t holds the numbers landed before the event loop has run for the t-th time. For
        // widgets nothing has landed at first and each round adds one; for others all three are
        // there at once and a further round changes nothing.
        std::vector<std::vector<std::size_t>> landedByTurn;
    } cases[] = {
        {"widgets", &tavroloMetricQueryTakingTurns, {{}, {0}, {0, 1}, {0, 1, 2}}},
        {"others", &tavroloMetricQuery, {{0, 1, 2}, {0, 1, 2}}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.reader);
        // Declared ahead of the tasks, so it is destroyed after them; they write into it.
        std::vector<std::size_t> landed;
        std::vector<QCoro::Task<void>> running;
        for (const MetricQueryParameters &parameters : {computed, computed, bypassing}) {
            // The size is read before push_back adds the task, so the queries are numbered 0, 1
            // and 2.
            running.push_back(noteLanding(c.query(parameters, registry), landed, running.size()));
        }
        for (std::size_t turn = 0; turn < c.landedByTurn.size(); ++turn) {
            SCOPED_TRACE(turn);
            // Compared before events are processed, as the first entry describes the state right
            // after the start. Swapping the two lines would shift every expectation by one turn.
            EXPECT_EQ(landed, c.landedByTurn[turn]);
            QCoreApplication::processEvents();
        }
    }
}

// A row has the date and then the requested metrics in the order of the query. hrv and confidence
// were given but not asked for and stay out, as does wellness.unknown, which is no known factor.
TEST_F(MetricQueryEngineTest, WellnessRowsCarryTheRequestedFactors)
{
    auto readiness = std::make_shared<FakeReadiness>();
    readiness->scores = {
        {.date = DateTime::local(2024, 5, 5, 13), .score = 71, .hrv = 0.5, .confidence = 0.8}};
    registry.put<ReadinessSource>(readiness);
    const Rows rows = query({.metrics = {QStringLiteral("wellness.readiness_sleep"),
                                         QStringLiteral("wellness.readiness_score"),
                                         QStringLiteral("wellness.unknown")},
                             .performDateCombining = false});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().keys(),
              (QStringList{QStringLiteral("date"),
                           QStringLiteral("wellness.readiness_sleep"),
                           QStringLiteral("wellness.readiness_score")}));
    // The score was calculated at 13:00; the row carries the start of that local day, so it can be
    // combined with other domains.
    EXPECT_EQ(rows.front().value(u"date"), Value(DateTime::local(2024, 5, 5)));
    // A requested factor without a value keeps its key and is null, so that the columns do not
    // depend on the data.
    EXPECT_TRUE(rows.front().value(u"wellness.readiness_sleep").isNull());
    EXPECT_EQ(rows.front().value(u"wellness.readiness_score"), Value(71.0));
}

TEST_F(MetricQueryEngineTest, HugeSampleExpansionIsRefused)
{
    // One sample above the limit, in a single source row: what counts is the number of rows after
    // the expansion, not the number fetched.
    ValueList samples(maxExpandedSampleRows + 1, Value(Row{{QStringLiteral("hr"), 60}}));
    addSource(QStringLiteral("activity"),
              {Row{{QStringLiteral("activity.day"), DateTime::local(2024, 5, 5)},
                   {QStringLiteral("activity.hr_samples"), samples}}});
    // Averaging by second needs each sample as a row of its own, which triggers the expansion. It
    // ends in a MetricQueryError, not in a shortened result.
    const MetricQueryParameters parameters{.metrics = {QStringLiteral("activity.hr_samples")},
                                           .range = range,
                                           .rollupType = RollupType::Avg,
                                           .rollupTimeframe = RollupTimeframe::Second};
    EXPECT_THROW(query(parameters), MetricQueryError);
}

} // namespace
} // namespace tavrolo::metric_query_engine

namespace tavrolo::metric_query_engine {
namespace {

// Sends 2500 sessions through the date combining. They are 17 hours apart, less than a day, so no
// day is left out: 2499 steps of 17 hours cover about 1770 days, and several sessions share a day.
// The result must stay above 1000 rows. The dates begin in 2015, before the fixture's range, and
// still arrive because the fake source ignores the range.
TEST_F(MetricQueryEngineTest, LargeRowSetsArePostProcessedToo)
{
    Rows rows;
    for (int i = 0; i < 2500; ++i)
        rows.push_back(
            trainingRow("s", DateTime::local(2015, 1, 1, 8).add(std::chrono::hours(17 * i)), 1));
    addSource(QStringLiteral("training"), rows);
    const Rows combined = query({.metrics = {QStringLiteral("training.distance")}});
    EXPECT_GT(combined.size(), 1000u);
}

} // namespace
} // namespace tavrolo::metric_query_engine
