/*
 * Checks when the notifier loads its list, how often it signals a change and how it reports failed
 * writes. The loading tests use an in-memory store that counts reads, with an empty registry, and
 * turn the event loop by hand to separate asking for the list from loading it. The writing tests
 * use the relational store and put the use cases in a registry of their own, so an add or delete
 * runs through use case, store and refresh.
 */
#include "features/custom_metrics/custom_metrics_notifier.h"

#include "custom_metric_store_fixture.h"
#include "features/custom_metrics/custom_metric_repository.h"
#include "features/custom_metrics/custom_metric_use_cases.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavrolo::custom_metrics::custom_metrics_notifier_test {
namespace {

using logging::LogLevel;
using tavrolo::testing::awaitTask;
using tavrolo::testing::settleEvents;

/// A store that counts its list reads and fails them on request.
class CountingStore final : public AbstractCustomMetricRepository
{
public:
    // This is a coroutine, so the exception reaches whoever awaits the task. The count goes up
    // before the throw, which means a failed read counts as one too.
    QCoro::Task<std::vector<CustomMetric>> getCustomMetrics() override
    {
        ++reads;
        if (failReads)
            throw std::runtime_error("disk gone");
        co_return metrics;
    }

    // Both listeners are ignored and the handle is null, so a notifier over this store learns of
    // metrics only by reading the list.
    std::shared_ptr<void> customMetricsStream(MetricsListener, ErrorListener) override
    {
        return nullptr;
    }

    QCoro::Task<void> saveCustomMetric(CustomMetric metric) override
    {
        metrics.push_back(std::move(metric));
        co_return;
    }

    // These two change nothing; the co_return is what makes the bodies coroutines that finish at
    // once.
    QCoro::Task<void> updateCustomMetric(CustomMetric, CustomMetric) override { co_return; }

    QCoro::Task<void> deleteCustomMetric(CustomMetric) override { co_return; }

    // Starts with one metric, so a finished load can be told apart from the empty list shown
    // before it.
    std::vector<CustomMetric> metrics{
        {.id = QStringLiteral("m1"), .name = QStringLiteral("custom.mood")}};
    int reads = 0;
    bool failReads = false;
};

TEST(CustomMetricsNotifierTest, ReadsBeforeTheLoopTurnsShareOneLoadThatNotifiesTwice)
{
    runtime::ServiceRegistry registry;
    auto store = std::make_shared<CountingStore>();
    CustomMetricsNotifier notifier(store, registry);
    int notified = 0;
    QObject::connect(&notifier, &CustomMetricsNotifier::changed, [&notified] { ++notified; });

    // Reading the list before it is loaded gives an empty list at once and only asks for a load.
    // The read count stays 0 until the event loop turns.
    EXPECT_TRUE(notifier.customMetrics().empty());
    EXPECT_TRUE(notifier.customMetrics().empty());
    EXPECT_EQ(store->reads, 0);
    settleEvents();

    EXPECT_EQ(store->reads, 1);
    // Both signals belong to the single load, as the store was read only once.
    EXPECT_EQ(notified, 2);
    ASSERT_TRUE(notifier.isLoaded());
    ASSERT_EQ(notifier.customMetrics().size(), 1U);
    EXPECT_EQ(notifier.customMetrics()[0].name, QStringLiteral("custom.mood"));
    // The reads above came after the load. Another round of events gives a wrongly scheduled
    // second load the chance to run and be counted.
    settleEvents();
    EXPECT_EQ(store->reads, 1);
}

TEST(CustomMetricsNotifierTest, AFailingLoadEndsLoadedWithAnEmptyListAndIsNotRetried)
{
    tavrolo::testing::LogCapture log;
    runtime::ServiceRegistry registry;
    auto store = std::make_shared<CountingStore>();
    store->failReads = true;
    CustomMetricsNotifier notifier(store, registry);

    (void)notifier.customMetrics();
    settleEvents();
    // A failure still counts as loaded. If it did not, each later read of the empty list would ask
    // for another load, and a broken store would be read again and again.
    EXPECT_TRUE(notifier.isLoaded());
    EXPECT_FALSE(notifier.isLoading());
    EXPECT_TRUE(notifier.customMetrics().empty());
    EXPECT_TRUE(log.messages(LogLevel::Error)
                    .contains(QStringLiteral("Error loading custom metrics lazily")));
    // The customMetrics() call above would have scheduled any retry; after these events the count
    // is still the 1 of the failed read.
    settleEvents();
    EXPECT_EQ(store->reads, 1);

    // A later refresh fills it.
    store->failReads = false;
    // An explicit refresh reads the store again even though the list counts as loaded, and it
    // works here with no use case registered.
    awaitTask(notifier.refreshCustomMetrics());
    EXPECT_EQ(notifier.customMetrics().size(), 1U);
}

/// The notifier over the relational store with the registered use cases, as at start-up.
class CustomMetricsNotifierWritesTest : public SqliteCustomMetricStoreTest
{
protected:
    // This body runs after m_notifier has been built, so the notifier has to look the use cases up
    // when it is called, not in its constructor. No update use case is registered, as these tests
    // call only add and delete.
    CustomMetricsNotifierWritesTest()
    {
        m_registry.put<SaveCustomMetricUseCase>(
            std::make_shared<SaveCustomMetricUseCase>(m_store, m_store, m_policy));
        m_registry.put<DeleteCustomMetricUseCase>(
            std::make_shared<DeleteCustomMetricUseCase>(m_store, m_store, m_policy));
        m_registry.put<SyncCustomMetricsUseCase>(
            std::make_shared<SyncCustomMetricsUseCase>(m_store, m_store, m_policy));
    }

    // Declared before the notifier that is given it, so it is built first and destroyed last.
    runtime::ServiceRegistry m_registry;
    CustomMetricsNotifier m_notifier{m_store, m_registry};
};

TEST_F(CustomMetricsNotifierWritesTest, ARefusedAddFailsWithTheUseCasesMessageAndDoesNotRefresh)
{
    int notified = 0;
    QObject::connect(&m_notifier, &CustomMetricsNotifier::changed, [&notified] { ++notified; });
    QString message;
    // The use case returns its failure as a result, while the notifier throws it. If nothing is
    // thrown, message stays empty and the prefix check below fails.
    try {
        awaitTask(m_notifier.addCustomMetric(
            {.id = QStringLiteral("b"), .name = QStringLiteral("custom.bad name")}));
    } catch (const CustomMetricOperationError &error) {
        message = error.message();
    }
    EXPECT_TRUE(message.startsWith(u"Failed to save metric: ")) << message.toStdString();
    EXPECT_TRUE(message.endsWith(
        u"Metric name must contain only alphanumeric characters, hyphens, and underscores"))
        << message.toStdString();
    // A refused add leaves the list as it was, so listeners are not told of a change.
    EXPECT_EQ(notified, 0);
    EXPECT_TRUE(m_home.log.messages(LogLevel::Error)
                    .contains(QStringLiteral("Failed to add custom metric: ") + message));
    EXPECT_TRUE(awaitTask(m_store->getCustomMetrics()).empty());
}

TEST_F(CustomMetricsNotifierWritesTest, AddAndDeleteRefreshTheList)
{
    awaitTask(m_notifier.addCustomMetric(
        {.id = QStringLiteral("w"), .name = QStringLiteral("custom.weight")}));
    // No events are settled first: the refresh is part of the awaited add, so the list is already
    // current when the task ends.
    ASSERT_EQ(m_notifier.customMetrics().size(), 1U);
    EXPECT_EQ(m_notifier.customMetrics()[0].name, QStringLiteral("custom.weight"));
    EXPECT_TRUE(m_home.log.messages(LogLevel::Debug)
                    .contains(QStringLiteral(
                        "CustomMetricsNotifier.refresh: Synced 1 metrics from local")));

    // A copy, not a reference, because the delete refreshes the very list this element lives in.
    const CustomMetric stored = m_notifier.customMetrics()[0];
    awaitTask(m_notifier.deleteCustomMetric(stored));
    EXPECT_TRUE(m_notifier.customMetrics().empty());
}

} // namespace
} // namespace tavrolo::custom_metrics::custom_metrics_notifier_test
