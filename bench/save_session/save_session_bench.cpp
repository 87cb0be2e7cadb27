// Saving sessions the way every importer does, through the save use case: recorded FIT/TCX
// files and a generated history of one-hour sessions with 1 Hz samples, into a file-backed
// database and sample store.
//   save_session_bench [--app-folder=DIR] [FILE.fit|FILE.tcx ...] [benchmark options]
// Without --app-folder a temporary folder is used. Reports sessions per second, and after a
// generated history the sample store's bytes per stored sample beside those of the same rows
// loaded in one statement into the same table and of a plain copy made by the statement.
// The CPU column is the whole process's: both stores and the workers run on threads of their own.
#include "bench/support/app_composition.h"
#include "bench/support/blocking_wait.h"
#include "bench/support/generated_session.h"
#include "config/app_directory.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/training/staged_rows_file.h"
#include "data/samplestore/training/training_samples.h"
#include "data/samplestore/training/training_samples_writer.h"
#include "features/training/data/queries/get_sessions.h"
#include "features/training/data/save_training_session_use_case.h"
#include "features/training/fit_parser/fit_parser.h"
#include "features/training/model/training_session.h"
#include "features/training/tcx/tcx_parser.h"
#include "runtime/service_registry.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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
constexpr int samplesPerSession = bench::generatedHourSamples;

std::vector<QString> &filePaths()
{
    static std::vector<QString> paths;
    return paths;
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
    const QString id = QStringLiteral("bench-%1").arg(index);
    return bench::generatedHourOfTraining(
        {.id = id,
         .start = DateTime::utc(2020, 1, 1, 7)
                      .add(std::chrono::hours(static_cast<std::int64_t>(index) * 20)),
         .lapType = QStringLiteral("Running"),
         .subSessionType = QStringLiteral("running"),
         .sessionType = QStringLiteral("Running"),
         .totalDistance = 10'800.0,
         .heartRateAt = [](int i) -> std::int64_t { return 130 + (i / 60) % 30; },
         .speedAt = [](int i) { return 3.0 + std::sin(i / 100.0); },
         .powerAt = [](int i) { return 220.0 + 40.0 * std::sin(i / 50.0); }});
}

QCoro::Task<bool> initializeStore(std::shared_ptr<samplestore::DuckDBService> store)
{
    co_await store->initialize();
    co_return true;
}

QCoro::Task<bool> closeStore(std::shared_ptr<samplestore::DuckDBService> store)
{
    co_await store->close();
    co_return true;
}

/// The size of the sample store's file in the application folder.
double sampleStoreFileBytes()
{
    return static_cast<double>(QFileInfo(config::sampleStoreFilePath()).size());
}

/// A bare sample store in the application folder, initialised: the baselines' store, without
/// the application's registrations.
std::shared_ptr<samplestore::DuckDBService> openBareStore()
{
    auto store = std::make_shared<samplestore::DuckDBService>();
    bench::blockingWait(initializeStore(store));
    return store;
}

/// Closes the store with the timer running (its last checkpoint belongs to the write) and
/// measures its file with the timer paused.
double closeAndMeasureStore(benchmark::State &state,
                            const std::shared_ptr<samplestore::DuckDBService> &store)
{
    bench::blockingWait(closeStore(store));
    state.PauseTiming();
    const double bytes = sampleStoreFileBytes();
    state.ResumeTiming();
    return bytes;
}

/// Points the application folder at a new folder beside the given one while it lives.
class RunFolder final
{
public:
    RunFolder()
        : m_appFolder(config::tavroloAppDirectory())
        , m_folder(m_appFolder + QStringLiteral("/run-XXXXXX"))
    {
        config::setTavroloAppDirectoryOverride(m_folder.path());
    }

    ~RunFolder() { config::setTavroloAppDirectoryOverride(m_appFolder); }

    RunFolder(const RunFolder &) = delete;
    RunFolder &operator=(const RunFolder &) = delete;

private:
    QString m_appFolder;
    QTemporaryDir m_folder;
};

/// The application's stores and registrations over the app folder, started as the application
/// starts them, for one run. The baselines (the bulk load, the writer alone) open a bare sample
/// store instead.
struct Storage
{
    bench::AppComposition app;
    database::TavroloDatabase &database = app.database();
    runtime::ServiceRegistry &registry = app.registry();
};

/// A copy of the sessions to save, made with the timer paused: an importer's sessions are
/// parsed, not copied.
std::vector<training::TrainingSession>
copyUntimed(benchmark::State &state, const std::vector<training::TrainingSession> &sessions)
{
    state.PauseTiming();
    std::vector<training::TrainingSession> copy = sessions;
    state.ResumeTiming();
    return copy;
}

/// Opens the stores with the timer paused, as the bulk load opens its store; closing them (the
/// last merge and checkpoint) is timed, as the bulk load's close is.
std::unique_ptr<Storage> openUntimed(benchmark::State &state, double &openSeconds)
{
    state.PauseTiming();
    const auto start = std::chrono::steady_clock::now();
    auto storage = std::make_unique<Storage>();
    openSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.ResumeTiming();
    return storage;
}

bool succeeded(const training::SaveTrainingSessionUseCase::Outcome &outcome)
{
    return outcome.when([] { return true; },
                        [](const training::SaveTrainingSessionFailure &) { return false; });
}

std::int64_t zoneSecondsOf(const training::TrainingSession &session)
{
    std::int64_t seconds = 0;
    for (const auto zone : {session.hrZone1(),
                            session.hrZone2(),
                            session.hrZone3(),
                            session.hrZone4(),
                            session.hrZone5()})
        seconds += zone.value_or(0);
    return seconds;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// One measured run of each argument, in milliseconds of real time and of the process's CPU
/// time (the saves run on worker threads): a run saves a whole history.
void oneLongRun(benchmark::internal::Benchmark *registered)
{
    registered->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
}

/// Parses and saves every file given, the stores opened once beforehand; parse and save are
/// timed apart.
void BM_SaveFiles(benchmark::State &state)
{
    if (filePaths().empty()) {
        state.SkipWithError("no activity files given");
        return;
    }
    Storage storage;
    training::SaveTrainingSessionUseCase useCase(storage.database, storage.registry);
    double parseSeconds = 0;
    double saveSeconds = 0;
    std::int64_t files = 0;
    for (auto _ : state) {
        for (const QString &path : filePaths()) {
            const auto parseStart = std::chrono::steady_clock::now();
            const auto session = parseFile(path);
            parseSeconds += secondsSince(parseStart);
            if (!session) {
                continue;
            }
            const auto saveStart = std::chrono::steady_clock::now();
            if (!succeeded(bench::blockingWait(useCase.call({*session})))) {
                state.SkipWithError("a save failed");
                return;
            }
            saveSeconds += secondsSince(saveStart);
            ++files;
        }
    }
    // Read back as the session page reads them: the sessions with heart rate carry their time
    // in the athlete's zones.
    int withHeartRate = 0;
    int withZoneSeconds = 0;
    for (const QString &path : filePaths()) {
        const auto parsed = parseFile(path);
        if (!parsed || !parsed->hasHrSamples())
            continue;
        ++withHeartRate;
        const auto stored = bench::blockingWait(
            training::getTrainingSessionById({storage.database, storage.registry}, parsed->id()));
        if (stored && zoneSecondsOf(*stored) > 0)
            ++withZoneSeconds;
    }
    state.counters["sessions_with_hr"] = withHeartRate;
    state.counters["of_them_with_zone_seconds"] = withZoneSeconds;
    const double perFile = files > 0 ? 1000.0 / static_cast<double>(files) : 0.0;
    state.counters["files"] = static_cast<double>(files);
    state.counters["parse_ms_per_file"] = parseSeconds * perFile;
    state.counters["save_ms_per_file"] = saveSeconds * perFile;
}

BENCHMARK(BM_SaveFiles)->Apply(oneLongRun);

std::vector<training::TrainingSession> generatedHistory()
{
    std::vector<training::TrainingSession> sessions;
    sessions.reserve(generatedSessions);
    for (int i = 0; i < generatedSessions; ++i) {
        sessions.push_back(generatedSession(i));
    }
    return sessions;
}

/// Saves the sessions in imports of `importSize` (1: each session by itself, as a sync of one
/// new recording does). Each session is handed over, as an importer hands over what it parsed.
bool saveInImports(training::SaveTrainingSessionUseCase &useCase,
                   std::vector<training::TrainingSession> sessions,
                   std::size_t importSize)
{
    for (std::size_t first = 0; first < sessions.size(); first += importSize) {
        const std::size_t end = std::min(sessions.size(), first + importSize);
        if (importSize == 1) {
            if (!succeeded(bench::blockingWait(useCase.call({std::move(sessions[first])})))) {
                return false;
            }
            continue;
        }
        std::vector<training::SaveTrainingSessionParams> batch;
        for (std::size_t i = first; i < end; ++i) {
            batch.push_back({std::move(sessions[i])});
        }
        for (const auto &outcome : bench::blockingWait(useCase.callBatch(std::move(batch)))) {
            if (!succeeded(outcome)) {
                return false;
            }
        }
    }
    return true;
}

/// Saves the sessions in imports of `importSize` through a save use case over the storage's
/// stores; the use case is gone when it returns, before the caller closes the stores.
bool saveThroughUseCase(Storage &storage,
                        std::vector<training::TrainingSession> sessions,
                        std::size_t importSize)
{
    training::SaveTrainingSessionUseCase useCase(storage.database, storage.registry);
    return saveInImports(useCase, std::move(sessions), importSize);
}

/// The size of a new store file holding the saved rows, copied in one statement: into the same
/// table (its constraints included) or, with `plainCopy`, into a table made by the copy.
double copiedFileBytes(const QString &savedPath, const QString &copyPath, bool plainCopy)
{
    {
        samplestore::Database database(copyPath);
        samplestore::Connection connection(database);
        QString saved = savedPath;
        saved.replace(u'\'', QStringLiteral("''"));
        connection.execute(("ATTACH '" + saved.toStdString() + "' AS saved (READ_ONLY)").c_str());
        if (plainCopy) {
            connection.execute(
                "CREATE TABLE training_samples AS SELECT * FROM saved.training_samples");
        } else {
            auto schema = connection.query("SELECT sql FROM duckdb_tables() WHERE database_name "
                                           "= 'saved' AND table_name = 'training_samples'");
            const auto chunk = schema.nextChunk();
            connection.execute(std::string(chunk.column(0).textAt(0)).c_str());
            connection.execute("INSERT INTO training_samples SELECT * FROM saved.training_samples");
        }
        connection.execute("DETACH saved");
    }
    return static_cast<double>(QFileInfo(copyPath).size());
}

/// The side file of the staged training rows, its log included.
double stagedFileBytes()
{
    const QString side = samplestore::StagedRowsFile::pathBeside(config::sampleStoreFilePath());
    double bytes = 0;
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        bytes += static_cast<double>(QFileInfo(side + suffix).size());
    }
    return bytes;
}

void reportStoreSize(benchmark::State &state, std::int64_t storedSamples)
{
    const QString saved = config::sampleStoreFilePath();
    const double samples = static_cast<double>(std::max<std::int64_t>(storedSamples, 1));
    const double bytes = sampleStoreFileBytes();
    QTemporaryDir copies;
    const double bulk =
        copiedFileBytes(saved, copies.filePath(QStringLiteral("bulk.duckdb")), false);
    const double plain =
        copiedFileBytes(saved, copies.filePath(QStringLiteral("plain.duckdb")), true);
    state.counters["store_MB"] = bytes / 1e6;
    state.counters["bytes_per_sample"] = bytes / samples;
    state.counters["bulk_bytes_per_sample"] = bulk / samples;
    state.counters["keyless_bytes_per_sample"] = plain / samples;
    state.counters["size_vs_bulk"] = bulk > 0 ? bytes / bulk : 0.0;
    state.counters["staged_file_MB"] = stagedFileBytes() / 1e6;
}

void BM_SaveGeneratedHistory(benchmark::State &state)
{
    const std::vector<training::TrainingSession> sessions = generatedHistory();
    const auto importSize = static_cast<std::size_t>(state.range(0));
    // Each run starts from empty stores in a folder of its own, beside the given one.
    RunFolder folder;
    std::int64_t saved = 0;
    double openSeconds = 0;
    for (auto _ : state) {
        auto storage = openUntimed(state, openSeconds);
        if (!saveThroughUseCase(*storage, copyUntimed(state, sessions), importSize)) {
            state.SkipWithError("a save failed");
            return;
        }
        storage.reset();
        saved += static_cast<std::int64_t>(sessions.size());
    }
    state.counters["open_ms"] = openSeconds * 1000.0 / static_cast<double>(state.iterations());
    state.counters["sessions/s"] =
        benchmark::Counter(static_cast<double>(saved), benchmark::Counter::kIsRate);
    reportStoreSize(state, std::int64_t{generatedSessions} * samplesPerSession);
}

// Arg: sessions per import.
BENCHMARK(BM_SaveGeneratedHistory)->Arg(1)->Arg(100)->Arg(generatedSessions)->Apply(oneLongRun);

// The variants below share the rows a save stores: the generated history saved once through
// the use case into a folder of its own, and those rows read back.

/// The sample store file of the generated history as the save use case leaves it, made once.
const QString &savedHistoryStore()
{
    static const QString path = [] {
        static QTemporaryDir folder(config::tavroloAppDirectory()
                                    + QStringLiteral("/saved-XXXXXX"));
        const QString appFolder = config::tavroloAppDirectory();
        config::setTavroloAppDirectoryOverride(folder.path());
        const QString file = config::sampleStoreFilePath();
        {
            Storage storage;
            if (!saveThroughUseCase(storage, generatedHistory(), generatedSessions)) {
                std::fprintf(stderr, "saving the generated history failed\n");
            }
        }
        config::setTavroloAppDirectoryOverride(appFolder);
        return file;
    }();
    return path;
}

/// The stored rows of every session of the saved history, each session as one lap.
const std::vector<samplestore::TrainingSessionSamples> &savedHistorySamples()
{
    static const std::vector<samplestore::TrainingSessionSamples> sessions = [] {
        std::vector<samplestore::TrainingSessionSamples> result;
        samplestore::Database database(savedHistoryStore());
        samplestore::Connection connection(database);
        std::string columns;
        for (const auto &spec : samplestore::trainingColumnSpecs) {
            columns += std::string(", ts.") + spec.name;
        }
        const std::string sql = "SELECT sm.sqlite_session_id, ts.timestamp" + columns
                                + " FROM training_samples ts JOIN session_mapping sm"
                                  " USING (duckdb_session_id)"
                                  " ORDER BY ts.duckdb_session_id, ts.timestamp";
        auto rows = connection.query(sql.c_str());
        for (auto chunk = rows.nextChunk(); chunk.isValid(); chunk = rows.nextChunk()) {
            const auto ids = chunk.column(0);
            const auto times = chunk.column(1);
            std::vector<samplestore::ColumnView> values;
            for (std::size_t c = 0; c < samplestore::trainingColumnCount; ++c) {
                values.push_back(chunk.column(c + 2));
            }
            for (std::size_t row = 0; row < chunk.size(); ++row) {
                const QString id = QString::fromUtf8(ids.textAt(row));
                if (result.empty() || result.back().sessionId != id) {
                    result.push_back({id, {samplestore::LapSamples{}}});
                }
                const auto time = DateTime::fromMicrosecondsSinceEpoch(times.timestampAt(row));
                for (std::size_t c = 0; c < samplestore::trainingColumnCount; ++c) {
                    if (!values[c].isNull(row)) {
                        result.back().laps.front().add(static_cast<samplestore::TrainingColumn>(c),
                                                       time,
                                                       values[c].numberAt(row));
                    }
                }
            }
        }
        return result;
    }();
    return sessions;
}

/// The saved history's sample rows loaded into a new store in one statement, from a copy held
/// in memory: what the storage engine itself takes for the rows. Timed from the statement to
/// the store closed (its checkpoint included).
void BM_BulkLoadGeneratedHistory(benchmark::State &state)
{
    const QString source = savedHistoryStore();
    double bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RunFolder folder;
        auto store = openBareStore();
        bench::blockingWait(
            store->executeWithConnection([source](samplestore::Connection &connection) {
                QString quoted = source;
                quoted.replace(u'\'', QStringLiteral("''"));
                connection.execute(
                    ("ATTACH '" + quoted.toStdString() + "' AS saved (READ_ONLY)").c_str());
                connection.execute("ATTACH ':memory:' AS staged");
                connection.execute(
                    "CREATE TABLE staged.samples AS SELECT * FROM saved.training_samples "
                    "ORDER BY duckdb_session_id, timestamp");
                connection.execute("DETACH saved");
            }));
        state.ResumeTiming();
        bench::blockingWait(store->executeWithConnection([](samplestore::Connection &connection) {
            connection.execute("INSERT INTO training_samples SELECT * FROM staged.samples");
            connection.execute("DETACH staged");
        }));
        bytes = closeAndMeasureStore(state, store);
    }
    const double rows = static_cast<double>(generatedSessions) * samplesPerSession;
    state.counters["store_MB"] = bytes / 1e6;
    state.counters["bytes_per_sample"] = bytes / rows;
}

BENCHMARK(BM_BulkLoadGeneratedHistory)->Apply(oneLongRun);

/// The sample store's share of a save: the stored rows of each session written by the samples
/// writer alone, `importSize` sessions to a transaction.
void BM_WriteGeneratedSamples(benchmark::State &state)
{
    const auto &sessions = savedHistorySamples();
    const auto importSize = static_cast<std::size_t>(state.range(0));
    double bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RunFolder folder;
        auto store = openBareStore();
        state.ResumeTiming();
        for (std::size_t first = 0; first < sessions.size(); first += importSize) {
            const std::size_t end = std::min(sessions.size(), first + importSize);
            std::vector<samplestore::TrainingSessionSamples> batch(sessions.begin() + first,
                                                                   sessions.begin() + end);
            bench::blockingWait(
                samplestore::saveTrainingSessionsSamplesToDuckDB(store, std::move(batch)));
        }
        bytes = closeAndMeasureStore(state, store);
    }
    state.counters["store_MB"] = bytes / 1e6;
    state.counters["sessions/s"] = benchmark::Counter(
        static_cast<double>(sessions.size() * state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_WriteGeneratedSamples)->Arg(1)->Arg(100)->Arg(generatedSessions)->Apply(oneLongRun);

/// The relational side of a save (session, sub-session, lap and device rows, with the scores
/// computed before them): the use case with no sample store registered.
void BM_SaveGeneratedHistoryWithoutSamples(benchmark::State &state)
{
    const std::vector<training::TrainingSession> sessions = generatedHistory();
    const auto importSize = static_cast<std::size_t>(state.range(0));
    double openSeconds = 0;
    for (auto _ : state) {
        RunFolder folder;
        auto storage = openUntimed(state, openSeconds);
        storage->registry.remove<samplestore::AbstractDuckDbService>();
        if (!saveThroughUseCase(*storage, copyUntimed(state, sessions), importSize)) {
            state.SkipWithError("a save failed");
            return;
        }
        storage.reset();
    }
    state.counters["sessions/s"] = benchmark::Counter(
        static_cast<double>(sessions.size() * state.iterations()), benchmark::Counter::kIsRate);
    state.counters["open_ms"] = openSeconds * 1000.0 / static_cast<double>(state.iterations());
}

// Arg: sessions per import.
BENCHMARK(BM_SaveGeneratedHistoryWithoutSamples)->Arg(1)->Arg(100)->Apply(oneLongRun);

/// Every session saved once more (a re-import), `importSize` sessions to an import, after the
/// history was saved the same way: the store's size before and after.
void BM_ResaveGeneratedHistory(benchmark::State &state)
{
    const std::vector<training::TrainingSession> sessions = generatedHistory();
    const auto importSize = static_cast<std::size_t>(state.range(0));
    double before = 0;
    double after = 0;
    double staged = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RunFolder folder;
        {
            Storage storage;
            if (!saveThroughUseCase(storage, sessions, importSize)) {
                state.SkipWithError("a save failed");
                return;
            }
        }
        before = sampleStoreFileBytes();
        state.ResumeTiming();
        {
            Storage storage;
            if (!saveThroughUseCase(storage, copyUntimed(state, sessions), importSize)) {
                state.SkipWithError("a save failed");
                return;
            }
        }
        state.PauseTiming();
        after = sampleStoreFileBytes();
        staged = stagedFileBytes();
        state.ResumeTiming();
    }
    state.counters["first_MB"] = before / 1e6;
    state.counters["store_MB"] = after / 1e6;
    state.counters["growth"] = before > 0 ? after / before : 0.0;
    state.counters["staged_file_MB"] = staged / 1e6;
}

BENCHMARK(BM_ResaveGeneratedHistory)->Arg(1)->Arg(100)->Arg(generatedSessions)->Apply(oneLongRun);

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
        } else if (parseFile(QString::fromLocal8Bit(argv[i]))) {
            filePaths().push_back(QString::fromLocal8Bit(argv[i]));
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
