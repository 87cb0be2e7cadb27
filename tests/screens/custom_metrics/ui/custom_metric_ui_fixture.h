/*
 * Sets up a real store in a temporary folder, registers the custom metric services in the
 * process-wide registry and offers a window to show views in, so tests run views against real
 * saves and loads. SetUp registers and TearDown takes the same services out again, after the
 * window is gone. Much of the work is asynchronous, so the helpers either await a task or run the
 * event loop before they return.
 */
#pragma once

#include "core/usecases/storage_sync_policy.h"
#include "data/database/custom_metric_manual_input_values_table.h"
#include "data/database/tavrolo_database.h"
#include "features/custom_metrics/custom_metric_manual_input_values.h"
#include "features/custom_metrics/custom_metric_repository.h"
#include "features/custom_metrics/custom_metric_use_cases.h"
#include "features/custom_metrics/custom_metrics_notifier.h"
#include "features/custom_metrics/sqlite_custom_metric_repository.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/scoped_time.h"
#include "support/temp_app_folder.h"
#include "support/themed_test.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <memory>

namespace tavrolo::custom_metrics_ui::testing {

/// Runs the event loop until the condition holds, at most about five seconds.
inline bool waitUntil(const std::function<bool()> &condition)
{
    // 500 turns of 10 milliseconds make the five seconds. The condition is tested before each
    // wait, so one that already holds costs no time.
    for (int turn = 0; turn < 500; ++turn) {
        if (condition())
            return true;
        tavrolo::testing::runFor(10);
    }
    // One last test, for a condition that became true during the final wait.
    return condition();
}

/// A relational store in a temporary folder with the custom metric use cases, the app-wide
/// notifier and a window to show views in, registered as the application does.
class CustomMetricUiTest : public tavrolo::testing::ThemedTest
{
protected:
    void SetUp() override
    {
        ThemedTest::SetUp();
        auto &registry = runtime::ServiceRegistry::instance();
        using namespace tavrolo::custom_metrics;
        registry.put<database::TavroloDatabase>(m_database);
        registry.put<AbstractCustomMetricRepository>(m_store);
        // One policy object is shared by the three use cases, which get the store for both of
        // their repository parameters.
        const auto policy = std::make_shared<const usecases::StorageSyncPolicy>(nullptr, nullptr);
        registry.put(std::make_shared<SaveCustomMetricUseCase>(m_store, m_store, policy));
        registry.put(std::make_shared<UpdateCustomMetricUseCase>(m_store, m_store, policy));
        registry.put(std::make_shared<DeleteCustomMetricUseCase>(m_store, m_store, policy));
        // Takes the registry itself, so it is made after the store and the use cases have been
        // entered there.
        m_notifier = std::make_shared<CustomMetricsNotifier>(m_store, registry);
        registry.put<CustomMetricsNotifier>(m_notifier);
        m_window = std::make_unique<QWidget>();
        m_window->resize(900, 900);
    }

    void TearDown() override
    {
        // Overlays go first, while the window they belong to exists. The events that follow let
        // closing dialogs finish.
        if (m_window)
            kit::OverlayHost::of(m_window.get())->dismissAll();
        tavrolo::testing::settleEvents();
        // Destroys the window and the views in it before the services go, since a view may still
        // use them as it is torn down.
        m_window.reset();
        auto &registry = runtime::ServiceRegistry::instance();
        using namespace tavrolo::custom_metrics;
        // The registry outlives the test, so each service put in by SetUp is removed; otherwise
        // the next test could find this one's store.
        registry.remove<CustomMetricsNotifier>();
        registry.remove<SaveCustomMetricUseCase>();
        registry.remove<UpdateCustomMetricUseCase>();
        registry.remove<DeleteCustomMetricUseCase>();
        registry.remove<AbstractCustomMetricRepository>();
        registry.remove<database::TavroloDatabase>();
        m_notifier->dispose();
        ThemedTest::TearDown();
    }

    /// The stored metrics, read from the store.
    std::vector<custom_metrics::CustomMetric> stored()
    {
        return tavrolo::testing::awaitTask(m_store->getCustomMetrics());
    }

    // Writes directly to the repository, past the save use case and its checks. A test that needs
    // the metric in the notifier as well should call notifierHolds afterwards.
    void store(custom_metrics::CustomMetric metric)
    {
        tavrolo::testing::awaitTask(m_store->saveCustomMetric(std::move(metric)));
    }

    std::vector<custom_metrics::CustomMetricManualInputValueModel> values(QStringList names)
    {
        return tavrolo::testing::awaitTask(
            custom_metrics::getCustomMetricManualInputValues(m_database, std::move(names)));
    }

    /// Reads the notifier's list and waits until it holds that many metrics.
    bool notifierHolds(std::size_t count)
    {
        (void)m_notifier->customMetrics();
        return waitUntil([this, count] { return m_notifier->customMetrics().size() == count; });
    }

    /// Shows the view in the window and lets it settle.
    template<typename View>
    View *show(View *view)
    {
        // Hands ownership to the window. Changing the parent also hides a widget, so it has to be
        // shown again below.
        view->setParent(m_window.get());
        view->move(20, 20);
        // At least 600 wide: a hint of 450 gives 600, one of 720 stays 720.
        view->resize(std::max(view->sizeHint().width(), 600), view->sizeHint().height());
        m_window->show();
        view->show();
        tavrolo::testing::settleEvents();
        return view;
    }

    // Gives null if no overlay child has that name; press turns this into a failed test.
    QWidget *overlayChild(const QString &name) const
    {
        return kit::OverlayHost::of(m_window.get())->findChild<QWidget *>(name);
    }

    static void press(QWidget *button)
    {
        ASSERT_NE(button, nullptr);
        auto *clickable = qobject_cast<QAbstractButton *>(button);
        ASSERT_NE(clickable, nullptr);
        // Clicks through the button's own method, which does nothing on a disabled button, then
        // runs the events it caused.
        clickable->click();
        tavrolo::testing::settleEvents();
    }

    // Members are created in this order and destroyed in reverse. The zone is fixed before
    // anything else is made, and the store needs the folder and the database above it.
    tavrolo::testing::ScopedTimeZone m_zone{"Europe/Helsinki"};
    tavrolo::testing::TempAppFolder m_folder;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    std::shared_ptr<custom_metrics::SqliteCustomMetricRepository> m_store =
        std::make_shared<custom_metrics::SqliteCustomMetricRepository>(m_database, m_folder.path());
    std::shared_ptr<custom_metrics::CustomMetricsNotifier> m_notifier;
    std::unique_ptr<QWidget> m_window;
};

} // namespace tavrolo::custom_metrics_ui::testing
