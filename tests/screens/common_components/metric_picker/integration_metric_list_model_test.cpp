/*
 * Checks which metrics are listed for one integration and when they are marked as available. The
 * list itself comes from the catalogue and needs no provider, while the marks depend on a provider
 * that loads asynchronously and then makes the model emit changed.
 */
#include "screens/common_components/metric_picker/integration_metric_list_model.h"

#include "core/metric_query/queryable_metric_catalogue.h"
#include "core/metric_query_engine/queryable_metrics_provider.h"
#include "data/database/tavrolo_database.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/temp_app_folder.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tavrolo::metric_picker {
namespace {

TEST(IntegrationMetricListModelTest, ListsTheIntegrationsCatalogueEntriesInOrder)
{
    const auto &catalogue = metric_query::kQueryableMetrics().entries();
    IntegrationMetricListModel garmin(QStringLiteral("garmin"), nullptr);
    ASSERT_FALSE(garmin.supportedMetrics().empty());
    // The search for each metric starts where the last one was found. A metric listed out of
    // catalogue order would lie behind that point, so the search would run to the end and fail.
    auto from = catalogue.begin();
    for (const auto &metric : garmin.supportedMetrics()) {
        EXPECT_TRUE(metric.supportedIntegrations.contains(QStringLiteral("garmin")));
        from = std::find(from, catalogue.end(), metric);
        EXPECT_NE(from, catalogue.end()) << metric.variable.toStdString();
    }
    // An unknown integration gives an empty list, not an error.
    IntegrationMetricListModel unknown(QStringLiteral("no-such-integration"), nullptr);
    EXPECT_TRUE(unknown.supportedMetrics().empty());
    EXPECT_EQ(IntegrationMetricListModel::noMetricsText(),
              QStringLiteral("No metrics available for this integration."));
}

TEST(IntegrationMetricListModelTest, MarksAppearWhenTheProviderNotifies)
{
    // Declaration order matters for teardown: the model goes first, then the provider it points
    // to, then the registry and the folder.
    tavrolo::testing::TempAppFolder folder;
    runtime::ServiceRegistry registry;
    registry.put<database::TavroloDatabase>(std::make_shared<database::TavroloDatabase>());
    metric_query_engine::QueryableMetricsProvider provider(registry);
    const auto &catalogue = metric_query::kQueryableMetrics().entries();
    // Picks a body metric from the catalogue at run time, so the test needs no fixed variable or
    // integration name.
    const auto body = std::find_if(catalogue.begin(), catalogue.end(), [](const auto &m) {
        return m.variable.startsWith(QLatin1String("body.")) && !m.supportedIntegrations.isEmpty();
    });
    // Must stop the test here, since the next line dereferences the iterator.
    ASSERT_NE(body, catalogue.end());
    IntegrationMetricListModel list(body->supportedIntegrations.first(), &provider);
    QSignalSpy changes(&list, &IntegrationMetricListModel::changed);
    EXPECT_FALSE(list.isAvailable(body->variable));     // before the first evaluation
    tavrolo::testing::awaitTask(provider.initialize()); // joins the load the list started
    // Asks for at least one signal, as the number of notifications during a load is not part of
    // the contract.
    EXPECT_GE(changes.count(), 1);
    EXPECT_TRUE(list.isAvailable(body->variable));
    EXPECT_FALSE(list.isAvailable(QStringLiteral("no.such_metric")));
}

} // namespace
} // namespace tavrolo::metric_picker
