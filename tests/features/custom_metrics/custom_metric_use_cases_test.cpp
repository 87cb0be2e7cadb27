/*
 * Runs the save, update, delete and sync use cases against a real store and watches two side
 * effects: what happens to the shared query cache and what is logged. The fixture publishes the
 * cache in the process-wide service registry, because the use cases are not handed it when they
 * are built. A test fills the cache, awaits one use case and reads the cache size at once, so a
 * drop that came later would show up as a failure.
 */
#include "features/custom_metrics/custom_metric_use_cases.h"

#include "core/metric_query/metric_query_cache.h"
#include "core/metric_query/metric_query_cache_key.h"
#include "custom_metric_store_fixture.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"

#include <gtest/gtest.h>

namespace tavrolo::custom_metrics::custom_metric_use_cases_test {
namespace {

using logging::LogLevel;
using tavrolo::testing::awaitTask;

CustomMetric metric(const char *id, const char *name)
{
    return {.id = QString::fromUtf8(id),
            .name = QString::fromUtf8(name),
            .expression = QStringLiteral("a")};
}

/// The store whose writes check whether the cache was already dropped when they finish.
class CustomMetricUseCasesTest : public SqliteCustomMetricStoreTest
{
protected:
    // The members are initialised before this body runs, so m_cache already exists when it is
    // published.
    CustomMetricUseCasesTest()
    {
        runtime::ServiceRegistry::instance().put<metric_query::MetricQueryCache>(m_cache);
    }

    // The registry instance outlives the fixture. Without the removal, this test's cache would
    // still be registered when the next test in the process starts.
    ~CustomMetricUseCasesTest() override
    {
        (void)runtime::ServiceRegistry::instance().remove<metric_query::MetricQueryCache>();
    }

    /// A cached result, so that the test sees when it goes.
    void cacheSomething()
    {
        // The parameters are the same on each call, so a refill after a drop brings the size back
        // to exactly 1. The ASSERT leaves only this helper when it fails; the calling test carries
        // on.
        metric_query::MetricQueryParameters parameters;
        parameters.metrics = {QStringLiteral("custom.mood")};
        m_cache->putResult(
            metric_query::MetricQueryCacheKey::from(parameters), {{}}, m_cache->revision());
        ASSERT_EQ(m_cache->size(), 1);
    }

    std::shared_ptr<runtime::ManualClock> m_clock = std::make_shared<runtime::ManualClock>();
    // Declared after m_clock because members are initialised in declaration order and the cache
    // takes the clock.
    std::shared_ptr<metric_query::MetricQueryCache> m_cache =
        std::make_shared<metric_query::MetricQueryCache>(m_clock);
    // The one store fills both repository parameters of each use case, so what one use case writes
    // is what the others read.
    SaveCustomMetricUseCase m_save{m_store, m_store, m_policy};
    UpdateCustomMetricUseCase m_update{m_store, m_store, m_policy};
    DeleteCustomMetricUseCase m_delete{m_store, m_store, m_policy};
    SyncCustomMetricsUseCase m_sync{m_store, m_store, m_policy};
};

TEST_F(CustomMetricUseCasesTest, EveryLocalWriteDropsTheCachedQueriesBeforeItReturns)
{
    cacheSomething();
    ASSERT_TRUE(awaitTask(m_save.call({metric("m1", "custom.mood")})));
    EXPECT_EQ(m_cache->size(), 0);
    // The save has just emptied the cache. Without a refill, the next size check would pass even
    // if the update dropped nothing.
    cacheSomething();
    ASSERT_TRUE(
        awaitTask(m_update.call({metric("m1", "custom.mood"), metric("m1", "custom.feel")})));
    EXPECT_EQ(m_cache->size(), 0);
    cacheSomething();
    // The stored metric has the id m1, yet this one has no id: the name alone is enough to find
    // it, as the empty list below shows.
    ASSERT_TRUE(awaitTask(m_delete.call({metric("", "custom.feel")})));
    EXPECT_EQ(m_cache->size(), 0);
    EXPECT_TRUE(awaitTask(m_store->getCustomMetrics()).empty());

    // The update's line carries the new name, custom.feel, and not the name it replaced.
    const QStringList debug = m_home.log.messages(LogLevel::Debug);
    for (const char *line : {"SaveCustomMetricUseCase: Saved metric to local: custom.mood",
                             "UpdateCustomMetricUseCase: Updated metric in local: custom.feel",
                             "DeleteCustomMetricUseCase: Deleted metric from local: custom.feel"})
        EXPECT_TRUE(debug.contains(QString::fromLatin1(line))) << line;
}

TEST_F(CustomMetricUseCasesTest, FailuresCarryTheStoresReasonAndLeaveTheCache)
{
    cacheSomething();
    const QString nameMessage = QStringLiteral(
        "Metric name must contain only alphanumeric characters, hyphens, and underscores");
    const auto saved = awaitTask(m_save.call({metric("m1", "custom.bad name")}));
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().message, QStringLiteral("Failed to save metric: ") + nameMessage);
    // custom.a was never saved, but the error is about the bad new name and not about a missing
    // metric.
    const auto updated =
        awaitTask(m_update.call({metric("m1", "custom.a"), metric("m1", "custom.bad name")}));
    ASSERT_FALSE(updated);
    EXPECT_EQ(updated.error().message, QStringLiteral("Failed to update metric: ") + nameMessage);
    EXPECT_TRUE(m_home.log.messages(LogLevel::Error)
                    .contains(u"SaveCustomMetricUseCase: Local write failed"));
    // One entry was cached at the start and two writes have failed since, so a size of 1 shows
    // that neither touched the cache. This is checked before the database is closed.
    EXPECT_EQ(m_cache->size(), 1);

    // A closed database makes the last two use cases fail below the name check. The reason then
    // comes from the database layer, so only the prefix each use case adds is compared.
    m_home.database->close();
    const auto deleted = awaitTask(m_delete.call({metric("m1", "custom.a")}));
    ASSERT_FALSE(deleted);
    EXPECT_TRUE(deleted.error().message.startsWith(u"Failed to delete metric: "));
    const auto synced = awaitTask(m_sync.call({}));
    ASSERT_FALSE(synced);
    EXPECT_TRUE(synced.error().message.startsWith(u"Sync failed: "));
}

TEST_F(CustomMetricUseCasesTest, SyncCountsTheLocalMetrics)
{
    ASSERT_TRUE(awaitTask(m_save.call({metric("m1", "custom.a")})));
    ASSERT_TRUE(awaitTask(m_save.call({metric("m2", "custom.b")})));
    const auto synced = awaitTask(m_sync.call({}));
    // Has to be an ASSERT, since the lines below dereference the result.
    ASSERT_TRUE(synced);
    EXPECT_FALSE((*synced).fromCloud);
    EXPECT_EQ((*synced).count, 2);
    const QStringList debug = m_home.log.messages(LogLevel::Debug);
    EXPECT_TRUE(debug.contains(u"SyncCustomMetricsUseCase: Loaded 2 local metrics"));
    EXPECT_TRUE(
        debug.contains(u"SyncCustomMetricsUseCase: Cloud sync disabled, using local data only"));
}

} // namespace
} // namespace tavrolo::custom_metrics::custom_metric_use_cases_test
