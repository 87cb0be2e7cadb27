// Start-up to the first screen: an empty profile (a new application folder each time), the
// real relational database and sample store, and a backend that does not answer.
//   shell_startup_bench [--profile=DIR] [benchmark options]
// With --profile, a second run starts over a copy of that application folder (say, the history
// save_session_bench --app-folder=DIR leaves), copied afresh before each start, and a third
// times only the relational store's opening check over that copy.
#include "authentication/demo_auth_repository.h"
#include "config/app_directory.h"
#include "config/tavrolo_config.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "http/http_client.h"
#include "http/request_log_provider.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "shell/app_runtime_disposables.h"
#include "shell/tavrolo_app.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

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
    // An empty profile past its first run: only the onboarding flag is stored, so the start
    // ends on the home as before the first-run wizard.
    auto preferences = std::make_shared<platform::InMemoryPreferencesStore>();
    preferences->setValue(config::namespacedStorageName(QStringLiteral("onboarding_completed")),
                          true);
    registry.put<platform::PreferencesStore>(std::move(preferences));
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

QString &profileFolder()
{
    static QString folder;
    return folder;
}

bool copyFolder(const QString &from, const QString &to)
{
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(source));
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(source, target))
            return false;
    }
    return true;
}

// Each start gets a fresh application folder: empty, or a copy of the profile.
void startUpToFirstScreen(benchmark::State &state, const QString &profile)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        if (!profile.isEmpty() && !copyFolder(profile, folder.path()))
            state.SkipWithError("the profile could not be copied");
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

void BM_StartUpToFirstScreen(benchmark::State &state)
{
    startUpToFirstScreen(state, {});
}

BENCHMARK(BM_StartUpToFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StartUpOverProfile(benchmark::State &state)
{
    if (profileFolder().isEmpty()) {
        state.SkipWithError("no --profile given");
        return;
    }
    startUpToFirstScreen(state, profileFolder());
}

BENCHMARK(BM_StartUpOverProfile)->Unit(benchmark::kMillisecond)->Iterations(5);

QCoro::Task<void> openAndCheck(database::TavroloDatabase &database, bool *done)
{
    co_await database.openAndCheck();
    *done = true;
}

// What start-up adds to tell a damaged file from a good one: the opening and its first query.
void BM_OpenAndCheckOverProfile(benchmark::State &state)
{
    if (profileFolder().isEmpty()) {
        state.SkipWithError("no --profile given");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        if (!copyFolder(profileFolder(), folder.path()))
            state.SkipWithError("the profile could not be copied");
        config::setTavroloAppDirectoryOverride(folder.path());
        state.ResumeTiming();

        auto database = std::make_unique<database::TavroloDatabase>();
        bool done = false;
        auto task = openAndCheck(*database, &done);
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);

        state.PauseTiming();
        database->close();
        database.reset();
        config::setTavroloAppDirectoryOverride({});
        state.ResumeTiming();
    }
}

BENCHMARK(BM_OpenAndCheckOverProfile)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<char *> benchmarkArgs{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg.starts_with("--profile="))
            profileFolder() = QString::fromUtf8(arg.substr(std::string_view("--profile=").size()));
        else
            benchmarkArgs.push_back(argv[i]);
    }
    int benchmarkArgc = static_cast<int>(benchmarkArgs.size());
    benchmark::Initialize(&benchmarkArgc, benchmarkArgs.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
