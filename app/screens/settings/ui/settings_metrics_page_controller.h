#pragma once

#include "features/custom_metrics/custom_metric.h"
#include "runtime/service_registry.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::custom_metrics {
class AbstractCustomMetricRepository;
}

namespace tavrolo::settings_ui {

/// The custom metric page's state: the stored metrics as the store's stream gives them, the
/// first load, and which metric the editor is open for.
class SettingsMetricsPageController final : public QObject, public runtime::Lifecycle
{
    Q_OBJECT

public:
    /// The store is the registry's, looked up now; none leaves the list empty.
    explicit SettingsMetricsPageController(runtime::ServiceRegistry &registry);
    ~SettingsMetricsPageController() override;

    [[nodiscard]] const std::vector<custom_metrics::CustomMetric> &metrics() const
    {
        return m_metrics;
    }

    [[nodiscard]] bool isLoading() const { return m_loading; }

    [[nodiscard]] const std::optional<custom_metrics::CustomMetric> &editingMetric() const
    {
        return m_editing;
    }

    [[nodiscard]] bool isAdding() const { return m_adding; }

    [[nodiscard]] bool isEditorOpen() const { return m_editing.has_value() || m_adding; }

    void startEditing(custom_metrics::CustomMetric metric);
    void startAdding();
    void cancelEditing();

    /// Starts the first load without waiting for it.
    void onInit() override;
    /// Ends the subscription to the store.
    void onClose() override;

signals:
    void changed();

private:
    /// The guard tells whether the controller still lives when the read answers.
    static QCoro::Task<void>
    load(std::weak_ptr<bool> alive,
         SettingsMetricsPageController *controller,
         std::shared_ptr<custom_metrics::AbstractCustomMetricRepository> store);
    void subscribe();

    std::shared_ptr<custom_metrics::AbstractCustomMetricRepository> m_store;
    std::vector<custom_metrics::CustomMetric> m_metrics;
    std::optional<custom_metrics::CustomMetric> m_editing;
    std::shared_ptr<void> m_subscription;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_loading = false;
    bool m_adding = false;
};

} // namespace tavrolo::settings_ui
