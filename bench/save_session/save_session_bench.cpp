// Saving sessions the way every importer does, through the save use case: recorded FIT/TCX
// files and a generated history of one-hour sessions with 1 Hz samples, into a file-backed
// database and sample store.
//   save_session_bench [--app-folder=DIR] [FILE.fit|FILE.tcx ...] [benchmark options]
// Without --app-folder a temporary folder is used. Reports sessions per second.
#include "config/app_directory.h"
#include "data/database/tavrolo_database.h"
#include "data/duckdb/duckdb_service.h"
#include "features/training/data/save_training_session_use_case.h"
#include "features/training/fit_parser/fit_parser.h"
#include "features/training/model/training_session.h"
#include "features/training/tcx/tcx_parser.h"
#include "features/training/usecases/training_session_metric_steps.h"
#include "runtime/service_registry.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using namespace tavrolo;
using common::DateTime;

constexpr int generatedSessions = 1'000;
constexpr int samplesPerSession = 3'600;

template<typename T>
QCoro::Task<void> finish(QCoro::Task<T> task, std::optional<T> &result, QEventLoop &loop)
{
    result.emplace(co_await std::move(task));
    loop.quit();
}

template<typename T>
T wait(QCoro::Task<T> task)
{
    QEventLoop loop;
    std::optional<T> result;
    auto runner = finish(std::move(task), result, loop);
    if (!result) {
        loop.exec();
    }
    return std::move(*result);
}

std::vector<training::TrainingSession> &fileSessions()
{
    static std::vector<training::TrainingSession> sessions;
    return sessions;
}

std::optional<training::TrainingSession> parseFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray data = file.readAll();
    if (path.endsWith(QStringLiteral(".tcx"), Qt::CaseInsensitive)) {
        auto result = tcx::parseTcx(data);
        return result ? *result : std::nullopt;
    }
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(data.constData());
    auto result = fit_parser::parseFit(fit::ByteView(bytes, static_cast<std::size_t>(data.size())));
    return result ? *result : std::nullopt;
}

/// One hour of running with heart rate, speed, power and position every second.
training::TrainingSession generatedSession(int index)
{
    const DateTime start =
        DateTime::utc(2020, 1, 1, 7).add(std::chrono::hours(static_cast<std::int64_t>(index) * 20));
    std::vector<std::int64_t> micros(samplesPerSession);
    std::vector<std::int64_t> heartRate(samplesPerSession);
    std::vector<double> speed(samplesPerSession);
    std::vector<double> power(samplesPerSession);
    std::vector<training::Coordinate> positions(samplesPerSession);
    for (int i = 0; i < samplesPerSession; ++i) {
        const auto u = static_cast<std::size_t>(i);
        micros[u] = start.microsecondsSinceEpoch() + std::int64_t{i} * 1'000'000;
        heartRate[u] = 130 + (i / 60) % 30;
        speed[u] = 3.0 + std::sin(i / 100.0);
        power[u] = 220.0 + 40.0 * std::sin(i / 50.0);
        positions[u] = training::Coordinate{60.1 + i * 1e-5, 24.9 + i * 1e-5};
    }
    const QString id = QStringLiteral("bench-%1").arg(index);
    training::LapFields lap;
    lap.id = id + QStringLiteral("-lap");
    lap.subSessionId = id + QStringLiteral("-sub");
    lap.startTime = start;
    lap.endTime = start.add(std::chrono::hours(1));
    lap.duration = std::chrono::hours(1);
    lap.type = QStringLiteral("Running");
    lap.totalDistance = 10'800.0;
    lap.hrSamples = training::IntSeries::fromColumns(micros, heartRate, true);
    lap.speedSamples = training::RealSeries::fromColumns(micros, speed, true);
    lap.powerSamples = training::RealSeries::fromColumns(micros, power, true);
    lap.positionSamples = training::PositionSeries::fromColumns(micros, positions, true);
    training::TrainingSubSessionFields sub;
    sub.id = lap.subSessionId;
    sub.type = QStringLiteral("running");
    sub.startTime = lap.startTime;
    sub.endTime = lap.endTime;
    sub.duration = lap.duration;
    sub.laps.emplace_back(std::move(lap));
    training::TrainingSessionFields f;
    f.id = id;
    f.type = QStringLiteral("Running");
    f.integration = QStringLiteral("garmin");
    f.startTime = sub.startTime;
    f.endTime = sub.endTime;
    f.date = start.toLocal();
    f.duration = sub.duration;
    f.totalDistance = 10'800.0;
    f.sessions.emplace_back(std::move(sub));
    return training::TrainingSession(std::move(f));
}

/// The database and sample store of the app folder, opened for one run.
struct Storage
{
    Storage()
    {
        training::registerTrainingSessionMetricSteps(registry);
        store = std::make_shared<samplestore::DuckDBService>();
        wait(initialize(store));
        registry.put<samplestore::AbstractDuckDbService>(store);
    }

    ~Storage() { wait(close(store)); }

    static QCoro::Task<bool> initialize(std::shared_ptr<samplestore::DuckDBService> store)
    {
        co_await store->initialize();
        co_return true;
    }

    static QCoro::Task<bool> close(std::shared_ptr<samplestore::DuckDBService> store)
    {
        co_await store->close();
        co_return true;
    }

    database::TavroloDatabase database;
    runtime::ServiceRegistry registry;
    std::shared_ptr<samplestore::DuckDBService> store;
};

void saveAll(benchmark::State &state, const std::vector<training::TrainingSession> &sessions)
{
    std::int64_t saved = 0;
    for (auto _ : state) {
        Storage storage;
        training::SaveTrainingSessionUseCase useCase(storage.database, storage.registry);
        for (const training::TrainingSession &session : sessions) {
            const auto result = wait(useCase.call({session}));
            if (!result.when([] { return true; },
                             [](const training::SaveTrainingSessionFailure &) { return false; })) {
                state.SkipWithError("a save failed");
                return;
            }
        }
        saved += static_cast<std::int64_t>(sessions.size());
    }
    state.counters["sessions/s"] =
        benchmark::Counter(static_cast<double>(saved), benchmark::Counter::kIsRate);
}

void BM_SaveFiles(benchmark::State &state)
{
    if (fileSessions().empty()) {
        state.SkipWithError("no activity files given");
        return;
    }
    saveAll(state, fileSessions());
}

BENCHMARK(BM_SaveFiles)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_SaveGeneratedHistory(benchmark::State &state)
{
    std::vector<training::TrainingSession> sessions;
    sessions.reserve(generatedSessions);
    for (int i = 0; i < generatedSessions; ++i) {
        sessions.push_back(generatedSession(i));
    }
    saveAll(state, sessions);
}

BENCHMARK(BM_SaveGeneratedHistory)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::vector<char *> benchmarkArgs{argv[0]};
    QString appFolder;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg.starts_with("--app-folder=")) {
            appFolder = QString::fromUtf8(arg.substr(std::string_view("--app-folder=").size()));
        } else if (arg.starts_with("--")) {
            benchmarkArgs.push_back(argv[i]);
        } else if (auto session = parseFile(QString::fromLocal8Bit(argv[i]))) {
            fileSessions().push_back(std::move(*session));
        } else {
            std::fprintf(stderr, "skipped (no activity): %s\n", argv[i]);
        }
    }
    QTemporaryDir temporary;
    config::setTavroloAppDirectoryOverride(appFolder.isEmpty() ? temporary.path() : appFolder);
    int benchmarkArgc = static_cast<int>(benchmarkArgs.size());
    benchmark::Initialize(&benchmarkArgc, benchmarkArgs.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
