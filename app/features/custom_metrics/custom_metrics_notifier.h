#pragma once

#include "features/custom_metrics/custom_metric.h"
#include "runtime/runtime_fwd.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace tavrolo::custom_metrics {

class AbstractCustomMetricRepository;

/// An add, update or delete that its use case refused; the message is the use case's.
class CustomMetricOperationError final : public std::runtime_error
{
public:
    explicit CustomMetricOperationError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {}

    [[nodiscard]] const QString &message() const { return m_message; }

private:
    QString m_message;
};

/// The app-wide list of the user's custom metrics that screens offer and observe. Nothing is
/// loaded at creation: the first read schedules one load on the event loop; later changes
/// come through the refresh that add, update and delete run. Writes go through the use cases
/// of the registry, looked up at each call (the store directly when none is registered).
class CustomMetricsNotifier final : public QObject
{
    Q_OBJECT

public:
    /// The registry must outlive the notifier.
    explicit CustomMetricsNotifier(std::shared_ptr<AbstractCustomMetricRepository> store,
                                   runtime::ServiceRegistry &registry,
                                   QObject *parent = nullptr);
    ~CustomMetricsNotifier() override;

    /// The current list. The first read (neither loaded nor loading) schedules the one lazy
    /// load after a zero delay; reads before it runs schedule nothing more.
    [[nodiscard]] const std::vector<CustomMetric> &customMetrics();

    [[nodiscard]] bool isLoading() const { return m_loading; }

    [[nodiscard]] bool isLoaded() const { return m_loaded; }

    /// Reloads the list and notifies; a failure is logged and keeps the list as it was.
    QCoro::Task<void> refreshCustomMetrics();
    /// Throws CustomMetricOperationError with the use case's message when it fails (nothing
    /// refreshed then), or the store's error when no use case is registered; refreshes after.
    QCoro::Task<void> addCustomMetric(CustomMetric metric);
    QCoro::Task<void> updateCustomMetric(CustomMetric oldMetric, CustomMetric newMetric);
    QCoro::Task<void> deleteCustomMetric(CustomMetric metric);

    /// Releases the store's stream; the notifier notifies no more.
    void dispose();

signals:
    void changed();

private:
    QCoro::Task<void> loadMetricsLazily();

    std::shared_ptr<AbstractCustomMetricRepository> m_store;
    runtime::ServiceRegistry &m_registry;
    std::vector<CustomMetric> m_customMetrics;
    bool m_loading = false;
    bool m_loaded = false;
    bool m_loadScheduled = false;
    bool m_disposed = false;
};

} // namespace tavrolo::custom_metrics
