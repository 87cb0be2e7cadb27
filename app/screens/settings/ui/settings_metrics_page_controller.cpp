/*
 * Holds the metric list and the editor's state, and emits changed after each update so that a view
 * can read them again. onInit starts one read, and the subscription to the store's stream follows
 * only after that read has ended, so the two do not compete to fill the list. Asynchronous answers
 * check the shared m_alive flag before they touch the controller.
 */
#include "screens/settings/ui/settings_metrics_page_controller.h"

#include "features/custom_metrics/custom_metric_repository.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

namespace tavrolo::settings_ui {

SettingsMetricsPageController::SettingsMetricsPageController(runtime::ServiceRegistry &registry)
    : m_store(registry.tryFind<custom_metrics::AbstractCustomMetricRepository>())
{}

SettingsMetricsPageController::~SettingsMetricsPageController()
{
    *m_alive = false;
}

void SettingsMetricsPageController::startEditing(custom_metrics::CustomMetric metric)
{
    // Editing and adding exclude each other, so each of these methods sets both fields before it
    // signals.
    m_editing = std::move(metric);
    m_adding = false;
    emit changed();
}

void SettingsMetricsPageController::startAdding()
{
    m_editing.reset();
    m_adding = true;
    emit changed();
}

void SettingsMetricsPageController::cancelEditing()
{
    m_editing.reset();
    m_adding = false;
    emit changed();
}

void SettingsMetricsPageController::onInit()
{
    if (!m_store)
        return;
    m_loading = true;
    emit changed();
    // The coroutine holds the store itself but only a weak hold on the flag, so a pending read
    // does not keep the controller's flag alive.
    runtime::fireAndForget(load(m_alive, this, m_store), QStringLiteral("settings custom metrics"));
}

void SettingsMetricsPageController::onClose()
{
    *m_alive = false;
    m_subscription.reset();
}

QCoro::Task<void> SettingsMetricsPageController::load(
    std::weak_ptr<bool> alive,
    SettingsMetricsPageController *controller,
    std::shared_ptr<custom_metrics::AbstractCustomMetricRepository> store)
{
    // Stays empty if the read throws; the old list is then kept, loading still ends and the
    // subscription is still made.
    std::optional<std::vector<custom_metrics::CustomMetric>> metrics;
    try {
        auto read = store->getCustomMetrics();
        metrics = co_await std::move(read);
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Error in custom metrics stream"),
                                   runtime::errorMessage());
    }
    // The lock fails after the controller is destroyed, and the flag is false after onClose;
    // either way the raw pointer must not be used.
    const auto guard = alive.lock();
    if (!guard || !*guard)
        co_return;
    if (metrics)
        controller->m_metrics = std::move(*metrics);
    controller->m_loading = false;
    emit controller->changed();
    controller->subscribe();
}

void SettingsMetricsPageController::subscribe()
{
    const std::weak_ptr<bool> alive = m_alive;
    m_subscription = m_store->customMetricsStream(
        [this, alive](std::vector<custom_metrics::CustomMetric> metrics) {
            const auto guard = alive.lock();
            if (!guard || !*guard)
                return;
            m_metrics = std::move(metrics);
            m_loading = false;
            emit changed();
        },
        [this, alive](const QString &error) {
            logging::getLogger().error(QStringLiteral("Error in custom metrics stream"), error);
            // The error is logged first because that needs no member; the metrics already shown
            // stay in place.
            const auto guard = alive.lock();
            if (!guard || !*guard)
                return;
            m_loading = false;
            emit changed();
        });
}

} // namespace tavrolo::settings_ui
