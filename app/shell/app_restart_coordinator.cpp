/*
 * Tears down the running services in a fixed order and then rebuilds the widget tree inside the
 * same process. softRestart finds the RestartWidget around the caller, takes shared pointers to
 * the services that must outlast the registry's clearing, stops what uses the stores, closes the
 * stores, runs the collected disposers, empties the registry and puts the kept services back. The
 * pool, the cache and the stores are looked up in the registry at the moment of their step, which
 * is why it is cleared after them. A failure in one of those steps is logged and the next step
 * still runs.
 */
#include "shell/app_restart_coordinator.h"

#include "app_update/app_update_service.h"
#include "authentication/auth_repository.h"
#include "core/metric_query/metric_query_cache.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "features/integrations/running_syncs.h"
#include "http/http_client.h"
#include "http/request_log_provider.h"
#include "logging/log_manager.h"
#include "platform/deep_link_channel.h"
#include "platform/instance_link.h"
#include "platform/secure_store.h"
#include "platform/window_frame.h"
#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"
#include "shell/app_runtime_disposables.h"
#include "shell/internal/error_text.h"
#include "shell/restart_widget.h"
#include "ui_kit/kit/notice/notifier.h"

#include <QPointer>
#include <QWidget>

namespace tavrolo::shell {

namespace {
using internal::currentErrorText;

// The search starts at the context itself, so a RestartWidget passed directly is its own match,
// and the nearest one wins when several are nested. A null context falls through to null.
RestartWidget *enclosingRestartWidget(QWidget *context)
{
    for (QWidget *widget = context; widget; widget = widget->parentWidget()) {
        if (auto *restart = qobject_cast<RestartWidget *>(widget))
            return restart;
    }
    return nullptr;
}

// A running sync writes to the stores until it ends: it is cancelled and awaited first.
QCoro::Task<void> stopRunningSyncs(runtime::ServiceRegistry &registry)
{
    // A lookup that throws leaves this null and counts as an absent service: there is nothing to
    // wait for.
    std::shared_ptr<integrations::RunningSyncs> running;
    try {
        running = registry.tryFind<integrations::RunningSyncs>();
    } catch (...) {
    }
    if (!running || running->runningCount() == 0)
        co_return;
    logging::getLogger().info(QStringLiteral("Soft restart: stopping running syncs"));
    auto stopped = running->cancelAllAndWait();
    co_await std::move(stopped);
}

// Turns a throwing lookup into null, so that one service that cannot be resolved does not keep
// Survivors::capture from taking the others.
template<typename T>
std::shared_ptr<T> survivor(runtime::ServiceRegistry &registry)
{
    try {
        return registry.tryFind<T>();
    } catch (...) {
        return nullptr;
    }
}

// The services the entry made before the view tree existed; each absent when not registered.
// The window's frame and the notices of services belong to the window, which a restart keeps.
struct Survivors
{
    std::shared_ptr<authentication::AuthRepository> authRepository;
    std::shared_ptr<http::RequestLogProvider> requestLog;
    std::shared_ptr<app_update::AppUpdateService> updateService;
    std::shared_ptr<http::HttpClient> httpClient;
    std::shared_ptr<platform::WindowFrame> windowFrame;
    std::shared_ptr<kit::Notifier> notifier;
    // The secrets' store and the links other instances forward belong to the process.
    std::shared_ptr<platform::SecureStore> secureStore;
    std::shared_ptr<platform::DeepLinkChannel> deepLinks;
    std::shared_ptr<platform::InstanceLink> instanceLink;

    // Must run before clearRegistry: the shared pointers taken here keep the services alive while
    // the registry drops its entries. The initialisers follow the order in which the fields are
    // declared, so a new field needs its lookup at the same position.
    static Survivors capture(runtime::ServiceRegistry &registry)
    {
        return {survivor<authentication::AuthRepository>(registry),
                survivor<http::RequestLogProvider>(registry),
                survivor<app_update::AppUpdateService>(registry),
                survivor<http::HttpClient>(registry),
                survivor<platform::WindowFrame>(registry),
                survivor<kit::Notifier>(registry),
                survivor<platform::SecureStore>(registry),
                survivor<platform::DeepLinkChannel>(registry),
                survivor<platform::InstanceLink>(registry)};
    }

    // Puts the captured instances themselves back, not new ones, so the state they hold carries
    // over the restart. A null pointer is skipped: a service that was absent before stays absent
    // instead of being registered as null.
    void registerAgain(runtime::ServiceRegistry &registry) const
    {
        if (authRepository)
            registry.put<authentication::AuthRepository>(authRepository, {}, true);
        if (requestLog)
            registry.put<http::RequestLogProvider>(requestLog, {}, true);
        if (updateService)
            registry.put<app_update::AppUpdateService>(updateService, {}, true);
        if (httpClient)
            registry.put<http::HttpClient>(httpClient);
        if (windowFrame)
            registry.put<platform::WindowFrame>(windowFrame, {}, true);
        if (notifier)
            registry.put<kit::Notifier>(notifier, {}, true);
        if (secureStore)
            registry.put<platform::SecureStore>(secureStore, {}, true);
        if (deepLinks)
            registry.put<platform::DeepLinkChannel>(deepLinks, {}, true);
        if (instanceLink)
            registry.put<platform::InstanceLink>(instanceLink, {}, true);
    }
};

// A missing pool counts as done. An exception ends here as a warning, because the stores still
// have to be closed after a failed shutdown.
void shutDownWorkerPool(runtime::ServiceRegistry &registry)
{
    try {
        const auto pool = registry.tryFind<runtime::WorkerPool>();
        if (!pool)
            return;
        pool->shutdown();
        logging::getLogger().info(QStringLiteral("Soft restart: worker pool shut down"));
    } catch (...) {
        logging::getLogger().warning(
            QStringLiteral("Soft restart: failed to shut down worker pool"), currentErrorText());
    }
}

// Disposed explicitly rather than left to clearRegistry, which comes only after the stores are
// closed.
void disposeMetricQueryCache(runtime::ServiceRegistry &registry)
{
    try {
        const auto cache = registry.tryFind<metric_query::MetricQueryCache>();
        if (!cache)
            return;
        cache->dispose();
        logging::getLogger().info(QStringLiteral("Soft restart: metric query cache disposed"));
    } catch (...) {
        logging::getLogger().warning(
            QStringLiteral("Soft restart: failed to dispose metric query cache"),
            currentErrorText());
    }
}

// Closes the shared instance itself, so whoever else still holds a pointer to it has a closed
// database from here on.
void closeDatabase(runtime::ServiceRegistry &registry)
{
    try {
        const auto database = registry.tryFind<database::TavroloDatabase>();
        if (!database)
            return;
        database->close();
        logging::getLogger().info(QStringLiteral("Soft restart: SQLite closed"));
    } catch (...) {
        logging::getLogger().warning(QStringLiteral("Soft restart: failed to close SQLite"),
                                     currentErrorText());
    }
}

// A failure here is only logged; the kept services are put back and the tree is rebuilt
// regardless.
void clearRegistry(runtime::ServiceRegistry &registry)
{
    try {
        registry.deleteAll();
    } catch (...) {
        logging::getLogger().warning(
            QStringLiteral("Soft restart: failed to clear the service registry"),
            currentErrorText());
    }
}
} // namespace

// A default-constructed control carries two empty functions, which stopHttpApiServer takes to mean
// that there is no server to stop.
AppRestartCoordinator::AppRestartCoordinator(HttpApiServerControl httpApiServer)
    : m_httpApiServer(std::move(httpApiServer))
{}

QCoro::Task<void> AppRestartCoordinator::softRestart(QWidget *context, AppRestartReturnTo returnTo)
{
    logging::getLogger().info(QStringLiteral("AppRestartCoordinator: beginning soft restart"));
    // Held weakly because the awaits below can hand control back to the event loop, where the
    // widget may be destroyed before the rebuild.
    const QPointer<RestartWidget> restartWidget = enclosingRestartWidget(context);
    // Tested before anything is stopped, so a call from outside a restart tree leaves the running
    // services untouched.
    if (!restartWidget) {
        logging::getLogger().error(
            QStringLiteral("AppRestartCoordinator: no RestartWidget ancestor; aborting restart"));
        co_return;
    }
    auto &registry = runtime::ServiceRegistry::instance();
    const Survivors survivors = Survivors::capture(registry);

    // Strictly in this order: nothing may use a store while it closes, and the disposers run
    // only once both stores are closed.
    co_await stopHttpApiServer();
    co_await stopRunningSyncs(registry);
    shutDownWorkerPool(registry);
    disposeMetricQueryCache(registry);
    co_await closeStores(registry);
    // The registry is still filled while the disposers run, but the stores found in it have been
    // through their close by then.
    co_await AppRuntimeDisposables::instance().disposeAll();
    clearRegistry(registry);
    survivors.registerAgain(registry);

    // Set ahead of the rebuild, so that the value is already in place when the new tree is built.
    RestartWidget::setPendingReturn(returnTo);
    logging::getLogger().info(QStringLiteral("Soft restart: rebuilding app subtree"));
    // Tested a second time because the widget may have gone during the awaits; the teardown is
    // then finished without a rebuild.
    if (restartWidget)
        restartWidget->rebuild();
    logging::getLogger().info(QStringLiteral("AppRestartCoordinator: key swap triggered"));
}

QCoro::Task<void> AppRestartCoordinator::stopHttpApiServer()
{
    // Calling an empty std::function throws std::bad_function_call, so both members are tested
    // before either is used.
    if (!m_httpApiServer.isRunning || !m_httpApiServer.stop)
        co_return;
    try {
        if (!m_httpApiServer.isRunning())
            co_return;
        co_await m_httpApiServer.stop();
        logging::getLogger().info(QStringLiteral("Soft restart: HTTP API server stopped"));
    } catch (...) {
        logging::getLogger().warning(QStringLiteral("Soft restart: failed to stop HTTP API server"),
                                     currentErrorText());
    }
}

QCoro::Task<void> AppRestartCoordinator::closeStores(runtime::ServiceRegistry &registry)
{
    // The sample store closes before the relational database.
    try {
        // An absent sample store is passed over and a failed close is logged; both paths go on to
        // closeDatabase, which stands outside this try block.
        if (const auto store = registry.tryFind<samplestore::AbstractDuckDbService>()) {
            co_await store->close();
            logging::getLogger().info(QStringLiteral("Soft restart: DuckDB closed"));
        }
    } catch (...) {
        logging::getLogger().warning(QStringLiteral("Soft restart: failed to close DuckDB"),
                                     currentErrorText());
    }
    closeDatabase(registry);
}

} // namespace tavrolo::shell
