// Start-up to the first screen: an empty profile (a new application folder each time), the
// real relational database and sample store, and a backend that does not answer.
#include "authentication/demo_auth_repository.h"
#include "config/app_directory.h"
#include "data/database/tavrolo_database.h"
#include "data/duckdb/duckdb_service.h"
#include "http/http_client.h"
#include "http/request_log_provider.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "shell/app_runtime_disposables.h"
#include "shell/tavrolo_app.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

using namespace tavrolo;

void registerEarlyServices()
{
    auto &registry = runtime::ServiceRegistry::instance();
    registry.put<http::RequestLogProvider>(std::make_shared<http::RequestLogProvider>(), {}, true);
    registry.put<authentication::AuthRepository>(
        std::make_shared<authentication::DemoAuthRepository>(), {}, true);
    http::HttpClientOptions unreachable;
    unreachable.baseUrl = QUrl(QStringLiteral("http://127.0.0.1:9"));
    registry.put<http::HttpClient>(std::make_shared<http::HttpClient>(unreachable), {}, true);
    // An empty profile: no stored preferences either.
    registry.put<platform::PreferencesStore>(
        std::make_shared<platform::InMemoryPreferencesStore>());
}

bool waitUntilStarted(shell::TavroloApp *app)
{
    if (app->hasStarted())
        return true;
    QEventLoop loop;
    QObject::connect(app, &shell::TavroloApp::started, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return app->hasStarted();
}

QCoro::Task<void> closeSampleStore(std::shared_ptr<samplestore::AbstractDuckDbService> store,
                                   bool *done)
{
    if (store)
        co_await store->close();
    *done = true;
}

// The files of the profile must be closed before its folder goes.
void closeStores()
{
    auto &registry = runtime::ServiceRegistry::instance();
    bool done = false;
    auto task = closeSampleStore(registry.tryFind<samplestore::AbstractDuckDbService>(), &done);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (const auto database = registry.tryFind<database::TavroloDatabase>())
        database->close();
}

void BM_StartUpToFirstScreen(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        config::setTavroloAppDirectoryOverride(folder.path());
        registerEarlyServices();
        state.ResumeTiming();

        auto app =
            std::make_unique<shell::TavroloApp>(std::nullopt, nlohmann::ordered_json::object());
        if (!waitUntilStarted(app.get()))
            state.SkipWithError("start-up did not finish");

        state.PauseTiming();
        app.reset();
        closeStores();
        runtime::ServiceRegistry::instance().deleteAll();
        shell::AppRuntimeDisposables::instance().clear();
        config::setTavroloAppDirectoryOverride({});
        state.ResumeTiming();
    }
}

BENCHMARK(BM_StartUpToFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
