/*
 * Checks a cache of query results that shares running computations, expires entries and drops them
 * after table writes. Each test asks `getOrCompute` for a key with a computation that counts its
 * runs, so a hit shows as an unchanged count and a miss as one more. Cache and computation share
 * one manual clock, which moves only when a test advances it, so timings are exact and need no
 * real waiting. Further tests cover the text that identifies a query and the reset of a cache
 * through the service registry.
 */
#include "core/metric_query/metric_query_cache.h"

#include "support/await_task.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavrolo::metric_query {
namespace {

using namespace std::chrono_literals;
using common::DateTime;

// The range is fixed, so two queries built here differ just by their metrics unless a test changes
// more.
MetricQueryParameters query(QStringList metrics)
{
    MetricQueryParameters parameters;
    parameters.metrics = std::move(metrics);
    parameters.range = {DateTime::local(2024, 1, 1), DateTime::local(2024, 2, 1)};
    return parameters;
}

MetricQueryCacheKey key(const char *metric = "training.distance")
{
    return MetricQueryCacheKey::from(query({QString::fromUtf8(metric)}));
}

// A computation that counts its runs and, when a delay is given, waits on the manual clock.
struct Source
{
    // Held by reference, so the clock must outlive the source and any computation still asleep on
    // it.
    runtime::ManualClock &clock;
    int runs = 0;
    std::size_t rowCount = 1;
    std::chrono::milliseconds delay{0};
    bool fail = false;
};

// Takes the source by reference, so it must stay alive until the coroutine ends. Each row carries
// the number of the run that made it, which lets a test tell a cached result from a fresh one.
QCoro::Task<Rows> computeRows(Source &source)
{
    // Counted before any wait or failure, so runs that are still going or that throw are included.
    const int run = ++source.runs;
    // Without a delay the coroutine does not wait on the clock, so `get` can finish without the
    // test advancing it.
    if (source.delay.count() > 0)
        co_await source.clock.sleep(source.delay);
    // Read after the sleep, so a failure reaches callers that joined while the computation was
    // running.
    if (source.fail)
        throw std::runtime_error("range query failed");
    co_return Rows(source.rowCount, Row{{"run", run}, {"list", ValueList{Row{{"x", 1}}}}});
}

// Members are built in declaration order: the clock must come first, because the cache and the
// source are both constructed from it.
class MetricQueryCacheTest : public ::testing::Test
{
protected:
    std::shared_ptr<runtime::ManualClock> clock = std::make_shared<runtime::ManualClock>();
    MetricQueryCache cache{clock};
    Source source{*clock};

    MetricQueryCache::Compute compute()
    {
        return [this] { return computeRows(source); };
    }

    Rows get(const MetricQueryCacheKey &k)
    {
        return tavrolo::testing::awaitTask(cache.getOrCompute(k, compute()));
    }
};

TEST_F(MetricQueryCacheTest, EqualConcurrentQueriesComputeOnceAndOwnTheirRows)
{
    // The delay keeps the first computation unfinished while the second request for the same key
    // arrives; with no delay the second could simply be a hit.
    source.delay = 10ms;
    auto first = cache.getOrCompute(key(), compute());
    auto second = cache.getOrCompute(key(), compute());
    clock->advance(10ms);
    Rows a = tavrolo::testing::awaitTask(std::move(first));
    Rows b = tavrolo::testing::awaitTask(std::move(second));
    EXPECT_EQ(source.runs, 1);
    EXPECT_EQ(a, b);

    // One caller's rows are changed at the top level and inside a nested list. Neither the other
    // caller's copy nor the stored entry may show it.
    a[0].set(QStringLiteral("run"), 99);
    *a[0].find(u"list") = ValueList{};
    EXPECT_EQ(b[0].value(u"run"), Value(1));
    EXPECT_EQ(b[0].value(u"list").toList().size(), 1U);
    EXPECT_EQ(get(key())[0].value(u"run"), Value(1));
    EXPECT_EQ(source.runs, 1);
}

TEST_F(MetricQueryCacheTest, EntriesLiveSixtySeconds)
{
    get(key());
    clock->advance(30s);
    get(key());
    EXPECT_EQ(source.runs, 1);
    // The entry is now 61 s old but was read 31 s ago. A second run therefore shows that age
    // counts from storing and that a read does not extend it.
    clock->advance(31s);
    EXPECT_EQ(get(key())[0].value(u"run"), Value(2));
}

TEST_F(MetricQueryCacheTest, ATableWriteEmptiesTheCacheOneSecondLater)
{
    get(key());
    clock->advance(500ms);
    cache.onTablesUpdated({QStringLiteral("training_session")});
    // The write came at 500 ms, so the bump is due at 1500 ms. This read at 800 ms still hits, and
    // the 700 ms below reach the due time exactly.
    clock->advance(300ms);
    get(key());
    EXPECT_EQ(source.runs, 1) << "still a hit before the bump";
    clock->advance(700ms);
    EXPECT_EQ(cache.size(), 0);
    EXPECT_EQ(cache.revision(), 1);
    get(key());
    EXPECT_EQ(source.runs, 2);
}

TEST_F(MetricQueryCacheTest, ABurstOfWritesBumpsOnceAfterTheLast)
{
    // Both ways of announcing a change restart the same one-second wait. With calls 500 ms apart
    // it does not run out, and after the loop the last call is 500 ms old: 499 ms more makes 999,
    // and one more fires it.
    for (int i = 0; i < 20; ++i) {
        i % 2 ? cache.onTablesUpdated({}) : cache.invalidateSoon();
        clock->advance(500ms);
    }
    EXPECT_EQ(cache.revision(), 0);
    clock->advance(499ms);
    EXPECT_EQ(cache.revision(), 0);
    clock->advance(1ms);
    EXPECT_EQ(cache.revision(), 1);
    // Shows that the earlier calls left no timers behind that would bump again.
    clock->advance(5s);
    EXPECT_EQ(cache.revision(), 1);
}

TEST_F(MetricQueryCacheTest, StoresAtMostTwentyThousandRows)
{
    // The limit is inclusive. A result of 20001 rows is still returned whole but not stored, so
    // the second read computes again.
    for (const std::size_t count : {std::size_t(20000), std::size_t(20001)}) {
        SCOPED_TRACE(count);
        source.runs = 0;
        source.rowCount = count;
        const auto k = key(count == 20000 ? "a.b" : "c.d");
        EXPECT_EQ(get(k).size(), count);
        get(k);
        EXPECT_EQ(source.runs, count == 20000 ? 1 : 2);
    }
}

TEST_F(MetricQueryCacheTest, TheFiftyFirstKeyEvictsTheLeastRecentlyUsed)
{
    std::vector<MetricQueryCacheKey> keys;
    // The bound is inclusive, giving one key more than the cache holds.
    for (int i = 0; i <= MetricQueryCache::maxEntries; ++i)
        keys.push_back(key(QStringLiteral("training.m%1").arg(i).toUtf8().constData()));
    for (int i = 0; i < MetricQueryCache::maxEntries; ++i)
        get(keys[static_cast<std::size_t>(i)]);
    get(keys[0]); // read again: key 1 is now the least recently used
    // Fifty first reads and no more: the repeated read of key 0 was a hit.
    EXPECT_EQ(source.runs, 50);
    get(keys[50]);
    EXPECT_EQ(cache.size(), 50);
    get(keys[0]);
    // Key 50 added the 51st run and pushed out key 1, so key 0 is still a hit and key 1 below
    // costs run 52.
    EXPECT_EQ(source.runs, 51);
    get(keys[1]);
    EXPECT_EQ(source.runs, 52);
}

TEST_F(MetricQueryCacheTest, AFailureReachesEveryWaiterAndIsNotStored)
{
    source.delay = 10ms;
    source.fail = true;
    auto first = cache.getOrCompute(key(), compute());
    auto second = cache.getOrCompute(key(), compute());
    clock->advance(10ms);
    EXPECT_THROW(tavrolo::testing::awaitTask(std::move(first)), std::runtime_error);
    // Looser than the check above: the second waiter must get an exception, but its exact type is
    // left open.
    EXPECT_THROW(tavrolo::testing::awaitTask(std::move(second)), std::exception);
    EXPECT_EQ(source.runs, 1);
    EXPECT_EQ(cache.size(), 0);
    source.fail = false;
    source.delay = 0ms;
    get(key());
    EXPECT_EQ(source.runs, 2);
}

TEST_F(MetricQueryCacheTest, AResultComputedAcrossABumpIsDroppedAtItsFirstRead)
{
    source.delay = 10ms;
    auto running = cache.getOrCompute(key(), compute());
    // The bump lands while the computation is asleep. Its result is still stored, hence the size
    // of 1, but it belongs to the earlier revision, so the next read discards it and computes
    // again.
    cache.bumpRevision();
    clock->advance(10ms);
    tavrolo::testing::awaitTask(std::move(running));
    EXPECT_EQ(cache.size(), 1);
    source.delay = 0ms;
    get(key());
    EXPECT_EQ(source.runs, 2);
}

TEST_F(MetricQueryCacheTest, PutResultAndDispose)
{
    cache.putResult(key(), {Row{{"fresh", true}}}, cache.revision());
    EXPECT_EQ(get(key())[0].value(u"fresh"), Value(true));
    // A result labelled one revision behind is not served, so reading it causes the single run
    // counted below.
    cache.putResult(key("x.y"), {Row{{"old", true}}}, cache.revision() - 1);
    get(key("x.y"));
    EXPECT_EQ(source.runs, 1);

    source.delay = 10ms;
    auto running = cache.getOrCompute(key("late.one"), compute());
    // Leaves a bump timer pending that `dispose` has to cancel. The running computation still
    // delivers its rows to its waiter, but they are not stored.
    cache.invalidateSoon();
    cache.dispose();
    EXPECT_EQ(clock->pendingTimers(), 1) << "only the computation's own sleep";
    clock->advance(10ms);
    EXPECT_EQ(tavrolo::testing::awaitTask(std::move(running)).size(), 1U);
    EXPECT_EQ(cache.size(), 0);
}

TEST(MetricQueryCacheKeyTest, KeyTextAndWhatMakesKeysEqual)
{
    auto parameters = query({QStringLiteral("sleep.duration"), QStringLiteral("activity.steps")});
    parameters.rollupType = RollupType::Avg;
    parameters.rollupTimeframe = RollupTimeframe::FiveMin;
    parameters.filters = std::vector{
        widget_spec::TavroloFilter{.metric = QStringLiteral("training.type"),
                                   .comparison = widget_spec::QuerableItemFilterComparison::Equal,
                                   .values = {nlohmann::ordered_json("running")},
                                   .id = QStringLiteral("id-1")}};
    const MetricQueryCacheKey k = MetricQueryCacheKey::from(parameters);
    // The filters sit in the key as a JSON text inside the JSON, hence the escaped quotes. Metrics
    // appear sorted, although the query listed sleep first.
    const QString expected =
        QStringLiteral(
            R"({"metrics":["activity.steps","sleep.duration"],"rangeStartMs":%1,"rangeEndMs":%2,)"
            R"("filters":"[{\"metric\":\"training.type\",\"dataField\":\"training.type\",)"
            R"(\"comparison\":\"=\",\"values\":[\"running\"],\"id\":\"id-1\"}]",)"
            R"("performDateCombining":true,"rollupType":"avg","rollupTimeframe":"fiveMin","limit":null,)"
            R"("orderBy":null,"orderDirection":"descending","expandSamples":true,"groupBy":null})")
            .arg(parameters.range.start.millisecondsSinceEpoch())
            .arg(parameters.range.end.millisecondsSinceEpoch());
    EXPECT_EQ(k.cacheKey(), expected);

    // Neither the order of metrics nor the wish to bypass the cache changes which entry a query
    // maps to.
    auto reordered = parameters;
    reordered.metrics = {QStringLiteral("activity.steps"), QStringLiteral("sleep.duration")};
    reordered.bypassCache = true;
    EXPECT_EQ(MetricQueryCacheKey::from(reordered).cacheKey(), k.cacheKey());

    // The id is part of the key, so filters that differ in nothing else get separate entries.
    auto otherId = parameters;
    (*otherId.filters)[0].id = QStringLiteral("id-2");
    EXPECT_NE(MetricQueryCacheKey::from(otherId).cacheKey(), k.cacheKey());

    auto noFilters = parameters;
    noFilters.filters = std::nullopt;
    auto emptyFilters = parameters;
    emptyFilters.filters = std::vector<widget_spec::TavroloFilter>{};
    EXPECT_EQ(MetricQueryCacheKey::from(noFilters).cacheKey(),
              MetricQueryCacheKey::from(emptyFilters).cacheKey());
    EXPECT_TRUE(MetricQueryCacheKey::from(noFilters).cacheKey().contains(u"\"filters\":\"[]\""));
}

TEST(MetricQueryCacheRegistryTest, InvalidateBumpsTheRegisteredCacheOnly)
{
    runtime::ServiceRegistry registry;
    invalidateMetricQueryCache(registry); // nothing registered: nothing happens
    auto cache = std::make_shared<MetricQueryCache>(std::make_shared<runtime::ManualClock>());
    registry.put(cache);
    // The bump happens at once; the clock is not advanced before the check.
    invalidateMetricQueryCache(registry);
    EXPECT_EQ(cache->revision(), 1);
}

} // namespace
} // namespace tavrolo::metric_query
