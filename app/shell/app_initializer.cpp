#include "shell/app_initializer.h"

#include "authentication/auth_notifier.h"
#include "data/database/tavrolo_database.h"
#include "data/duckdb/duckdb_service.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"
#include "shell/app_runtime_disposables.h"
#include "shell/dependencies.h"
#include "shell/internal/error_text.h"

namespace tavrolo::shell {

namespace {
using authentication::AuthNotifier;
using internal::currentErrorText;

logging::Logger &log()
{
    return logging::getLogger();
}

runtime::ServiceRegistry &registry()
{
    return runtime::ServiceRegistry::instance();
}

StartupSteps withDefaults(StartupSteps steps)
{
    if (!steps.createDatabase)
        steps.createDatabase = [] { return std::make_shared<database::TavroloDatabase>(); };
    if (!steps.createSampleStore)
        steps.createSampleStore = [] { return std::make_shared<samplestore::DuckDBService>(); };
    if (!steps.createWorkerPool)
        steps.createWorkerPool = [] { return std::make_shared<runtime::WorkerPool>(); };
    if (!steps.initializeDependencies)
        steps.initializeDependencies = &initializeDependencies;
    if (!steps.createAuthNotifier) {
        steps.createAuthNotifier = [](std::shared_ptr<authentication::AuthRepository> repository) {
            return std::make_shared<AuthNotifier>(std::move(repository));
        };
    }
    if (!steps.prepareDefaults)
        steps.prepareDefaults = [](runtime::ServiceRegistry &) {};
    return steps;
}
} // namespace

AppInitializer::AppInitializer(StartupSteps steps)
    : m_steps(withDefaults(std::move(steps)))
{}

QCoro::Task<AppInitializationData> AppInitializer::initializeApp()
{
    // The disposers of an earlier run have been run by the soft restart already.
    AppRuntimeDisposables::instance().clear();
    try {
        co_return co_await initializeNormally();
    } catch (...) {
        log().error(QStringLiteral("Critical error during app initialization"), currentErrorText());
    }
    log().warning(QStringLiteral("Using default initialization data due to error"));
    co_return defaultData();
}

QCoro::Task<AppInitializationData> AppInitializer::initializeNormally()
{
    log().info(QStringLiteral("Starting app initialization..."));

    registry().put<database::TavroloDatabase>(m_steps.createDatabase());
    log().info(QStringLiteral("SQLite database initialized"));

    co_await initializeSampleStore();
    startWorkerPool();

    co_await m_steps.initializeDependencies(registry());
    log().info(QStringLiteral("Dependencies initialized"));

    AppInitializationData data;
    data.authNotifier = co_await initializeAuthentication();

    log().info(QStringLiteral("App initialization completed successfully"));
    registerInitDataDisposers(data);
    co_return data;
}

QCoro::Task<void> AppInitializer::initializeSampleStore()
{
    try {
        auto store = m_steps.createSampleStore();
        co_await store->initialize();
        if (!store->isInitialized()) {
            log().warning(QStringLiteral(
                "DuckDB not initialized (platform not supported) - skipping service registration"));
            co_return;
        }
        registry().put<samplestore::AbstractDuckDbService>(store);
        log().info(QStringLiteral("DuckDB initialized successfully - isInitialized: true"));
    } catch (...) {
        log().error(QStringLiteral("Error initializing DuckDB - service will not be registered"),
                    currentErrorText());
    }
}

void AppInitializer::startWorkerPool()
{
    try {
        registry().put<runtime::WorkerPool>(m_steps.createWorkerPool());
        log().info(QStringLiteral("Worker pool running with %1 workers")
                       .arg(runtime::WorkerPool::workerCount));
    } catch (...) {
        log().error(QStringLiteral("Background worker pool is off; decoding runs inline instead"),
                    currentErrorText());
    }
}

QCoro::Task<std::shared_ptr<AuthNotifier>> AppInitializer::initializeAuthentication()
{
    try {
        auto notifier =
            m_steps.createAuthNotifier(registry().find<authentication::AuthRepository>());
        co_await notifier->initialize();
        registry().remove<AuthNotifier>();
        registry().put<AuthNotifier>(notifier);
        log().info(QStringLiteral("Authentication initialized successfully"));
        co_return notifier;
    } catch (...) {
        log().error(QStringLiteral("Error initializing authentication"), currentErrorText());
    }
    co_return std::shared_ptr<AuthNotifier>();
}

AppInitializationData AppInitializer::defaultData()
{
    m_steps.prepareDefaults(registry());
    AppInitializationData data;
    data.usesDefaults = true;
    registerInitDataDisposers(data);
    return data;
}

void registerInitDataDisposers(const AppInitializationData &data)
{
    auto &disposables = AppRuntimeDisposables::instance();
    if (data.authNotifier)
        disposables.addSync([notifier = data.authNotifier] { notifier->dispose(); });
}

} // namespace tavrolo::shell
