/*
 * Keeps the in-memory list of custom metrics in step with the store and tells observers when it
 * changes. The first read schedules a lazy load, which runs the sync use case and then reads the
 * store; a refresh takes the same two steps. Add, update and delete write first, through a
 * registered use case or directly to the store, and refresh once the write has succeeded. The
 * coroutines copy what they need before suspending and check a QPointer before touching members
 * again, because the notifier may be destroyed while they wait.
 */
#include "features/custom_metrics/custom_metrics_notifier.h"

#include "features/custom_metrics/custom_metric_repository.h"
#include "features/custom_metrics/custom_metric_use_cases.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <QPointer>
#include <QTimer>

namespace tavrolo::custom_metrics {

namespace {

QString origin(const SyncResult &result)
{
    return result.fromCloud ? QStringLiteral("cloud") : QStringLiteral("local");
}

/// Runs the registered sync use case, when there is one, and logs its outcome under `prefix`.
QCoro::Task<void>
runSync(std::shared_ptr<SyncCustomMetricsUseCase> sync, QString prefix, QString failurePrefix)
{
    // No registered sync use case is not an error: the caller goes on to read the store.
    if (!sync)
        co_return;
    auto task = sync->call(common::NoParams{});
    const auto result = co_await std::move(task);
    if (result) {
        // Three metrics from the local list log "CustomMetricsNotifier: Synced 3 metrics from
        // local".
        logging::getLogger().debug(
            prefix + QStringLiteral(": Synced %1 metrics from ").arg((*result).count)
            + origin(*result));
        co_return;
    }
    // A failed result ends as a warning and is not thrown, so the caller still loads from the
    // store.
    logging::getLogger().warning(prefix + failurePrefix + result.error().message);
}

// Turns a use case's failed result into an exception. The arguments are taken by value so that the
// coroutine frame keeps the use case alive while the call is suspended, even if the registry lets
// go of it.
template<typename UseCase, typename Params>
QCoro::Task<void> runWrite(std::shared_ptr<UseCase> useCase, Params params, QString logPrefix)
{
    auto task = useCase->call(std::move(params));
    const auto result = co_await std::move(task);
    if (result)
        co_return;
    const QString message = result.error().message;
    logging::getLogger().error(logPrefix + message);
    // Surfaces at the co_await in add, update or delete, which then leaves before its refresh.
    throw CustomMetricOperationError(message);
}

} // namespace

CustomMetricsNotifier::CustomMetricsNotifier(std::shared_ptr<AbstractCustomMetricRepository> store,
                                             runtime::ServiceRegistry &registry,
                                             QObject *parent)
    : QObject(parent)
    , m_store(std::move(store))
    , m_registry(registry)
{}

CustomMetricsNotifier::~CustomMetricsNotifier() = default;

// Returns a reference to the live member: a later load or refresh replaces the contents, so
// iterators and element references must not be kept across a return to the event loop.
const std::vector<CustomMetric> &CustomMetricsNotifier::customMetrics()
{
    // The flags cover successive stages: scheduled until the timer fires, loading until the store
    // has answered, loaded from then on.
    if (!m_loaded && !m_loading && !m_loadScheduled && !m_disposed) {
        // Reads during one turn of the event loop share the one load.
        m_loadScheduled = true;
        // With this as the context object, Qt drops the call if the notifier is destroyed before
        // the timer fires.
        QTimer::singleShot(0, this, [this] {
            m_loadScheduled = false;
            runtime::fireAndForget(loadMetricsLazily(), QStringLiteral("custom metrics load"));
        });
    }
    return m_customMetrics;
}

QCoro::Task<void> CustomMetricsNotifier::loadMetricsLazily()
{
    // Checked again because the notifier may have been disposed between scheduling and running.
    if (m_loading || m_loaded || m_disposed)
        co_return;
    const QPointer<CustomMetricsNotifier> self(this);
    const auto store = m_store;
    // Looked up before the first suspension, while the registry reference held by the notifier can
    // still be reached.
    auto sync = m_registry.tryFind<SyncCustomMetricsUseCase>();
    // Set before the signal, so that a slot which reads customMetrics() in response does not
    // schedule a second load.
    m_loading = true;
    emit changed();
    std::exception_ptr failure;
    std::vector<CustomMetric> metrics;
    try {
        // A sync that returns a failure still lets the store be read; one that throws skips the
        // read and ends in the catch block.
        auto syncTask = runSync(std::move(sync),
                                QStringLiteral("CustomMetricsNotifier"),
                                QStringLiteral(": Sync failed, will try loading from local: "));
        co_await std::move(syncTask);
        auto loadTask = store->getCustomMetrics();
        metrics = co_await std::move(loadTask);
    } catch (...) {
        failure = std::current_exception();
        logging::getLogger().error(QStringLiteral("Error loading custom metrics lazily"),
                                   runtime::errorMessage(failure));
    }
    // Only destruction stops the coroutine here. After dispose() the list and flags are still set,
    // and just the signal is held back.
    if (!self)
        co_return;
    // A failed load still ends loaded, with an empty list; a later refresh fills it.
    m_customMetrics = failure ? std::vector<CustomMetric>() : std::move(metrics);
    m_loaded = true;
    m_loading = false;
    if (!m_disposed)
        emit changed();
}

// Leaves the load flags alone: a refresh before the first load does not make isLoaded() true, and
// the next read still schedules that load.
QCoro::Task<void> CustomMetricsNotifier::refreshCustomMetrics()
{
    const QPointer<CustomMetricsNotifier> self(this);
    const auto store = m_store;
    auto sync = m_registry.tryFind<SyncCustomMetricsUseCase>();
    try {
        auto syncTask = runSync(std::move(sync),
                                QStringLiteral("CustomMetricsNotifier.refresh"),
                                QStringLiteral(": Sync failed: "));
        co_await std::move(syncTask);
        // The sync result carries a count and no metrics, so the list itself is read from the
        // store.
        auto loadTask = store->getCustomMetrics();
        std::vector<CustomMetric> metrics = co_await std::move(loadTask);
        // Unlike the lazy load, a refresh that finishes after dispose() leaves the list untouched.
        if (!self || m_disposed)
            co_return;
        m_customMetrics = std::move(metrics);
        emit changed();
    } catch (...) {
        // Errors of the sync or the read stop here, so a write that succeeded is not reported as
        // failed because the list could not be reloaded.
        const QString text = runtime::errorMessage();
        logging::getLogger().error(QStringLiteral("Error refreshing custom metrics: ") + text,
                                   text);
    }
}

QCoro::Task<void> CustomMetricsNotifier::addCustomMetric(CustomMetric metric)
{
    const QPointer<CustomMetricsNotifier> self(this);
    if (auto useCase = m_registry.tryFind<SaveCustomMetricUseCase>()) {
        auto task = runWrite(std::move(useCase),
                             SaveCustomMetricParams{std::move(metric)},
                             QStringLiteral("Failed to add custom metric: "));
        co_await std::move(task);
    } else {
        // The local copy keeps the store alive during the write even if the notifier is destroyed
        // meanwhile.
        const auto store = m_store;
        auto task = store->saveCustomMetric(std::move(metric));
        co_await std::move(task);
    }
    // The write has completed at this point; without a notifier there is no list left to refresh.
    if (!self)
        co_return;
    auto refresh = refreshCustomMetrics();
    co_await std::move(refresh);
}

QCoro::Task<void> CustomMetricsNotifier::updateCustomMetric(CustomMetric oldMetric,
                                                            CustomMetric newMetric)
{
    const QPointer<CustomMetricsNotifier> self(this);
    if (auto useCase = m_registry.tryFind<UpdateCustomMetricUseCase>()) {
        auto task = runWrite(std::move(useCase),
                             UpdateCustomMetricParams{std::move(oldMetric), std::move(newMetric)},
                             QStringLiteral("Failed to update custom metric: "));
        co_await std::move(task);
    } else {
        const auto store = m_store;
        auto task = store->updateCustomMetric(std::move(oldMetric), std::move(newMetric));
        co_await std::move(task);
    }
    if (!self)
        co_return;
    auto refresh = refreshCustomMetrics();
    co_await std::move(refresh);
}

QCoro::Task<void> CustomMetricsNotifier::deleteCustomMetric(CustomMetric metric)
{
    const QPointer<CustomMetricsNotifier> self(this);
    if (auto useCase = m_registry.tryFind<DeleteCustomMetricUseCase>()) {
        auto task = runWrite(std::move(useCase),
                             DeleteCustomMetricParams{std::move(metric)},
                             QStringLiteral("Failed to delete custom metric: "));
        co_await std::move(task);
    } else {
        const auto store = m_store;
        auto task = store->deleteCustomMetric(std::move(metric));
        co_await std::move(task);
    }
    if (!self)
        co_return;
    auto refresh = refreshCustomMetrics();
    co_await std::move(refresh);
}

void CustomMetricsNotifier::dispose()
{
    // Set before the store is called, so it holds even when the store is null or its dispose()
    // throws. The store pointer is kept.
    m_disposed = true;
    if (!m_store)
        return;
    try {
        m_store->dispose();
    } catch (...) {
        // Disposal of the store is best effort: the notifier goes either way.
    }
}

} // namespace tavrolo::custom_metrics
