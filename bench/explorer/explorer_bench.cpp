// The explorer's costs: loading workbench records with their positions, resolving one hover
// over a long route, and normalising and sorting a large explorer list.
#include "bench/support/blocking_wait.h"
#include "bench/support/qt_benchmark_main.h"
#include "config/app_directory.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "features/training/data/save_session.h"
#include "features/training/model/training_session.h"
#include "runtime/service_registry.h"
#include "screens/explorer/training/explorer_session_query_service.h"
#include "screens/explorer/training/session_explorer_workbench_widget.h"
#include "screens/explorer/training/training_session_workbench_data.h"
#include "screens/explorer/training/workbench_hover_link.h"
#include "tests/support/temp_app_folder.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace tavrolo;

// Shared origin of the fixtures' clocks. hoverTimeToPosition counts its queried times from this
// instant just as longRoute counts its points, so the two must keep using the same base or the
// queries miss the route.
const common::DateTime first = common::DateTime::utc(2024, 5, 1, 7);

// An hour of one-second positions in six laps.
training::TrainingSession sessionWithRoute(int index)
{
    // Sessions lie one calendar day apart, so sessions 0 to 19 never overlap in time.
    const common::DateTime start = first.addCalendarDays(index);
    const QString id = QStringLiteral("s%1").arg(index);
    std::vector<training::Lap> laps;
    for (int l = 0; l < 6; ++l) {
        training::PositionSeries::Builder positions;
        const common::DateTime lapStart = start.add(std::chrono::seconds(l * 600));
        // Both ends are included, so a lap has 601 points and the second at a boundary belongs to
        // two laps: second 600 of lap 0 and second 0 of lap 1 carry the same time and the same
        // latitude. Six laps insert 3,606 points.
        for (int s = 0; s <= 600; ++s)
            positions.insert(lapStart.add(std::chrono::seconds(s)),
                             training::Coordinate{60.0 + (l * 600 + s) * 1e-5, 24.9});
        training::LapFields f;
        f.id = id + QStringLiteral("-lap-%1").arg(l);
        // Must equal the id given to the sub-session below, which is how the lap names its parent.
        f.subSessionId = id + QStringLiteral("-sub");
        f.startTime = lapStart;
        f.endTime = lapStart.add(std::chrono::seconds(600));
        f.duration = std::chrono::seconds(600);
        f.type = QStringLiteral("Running");
        f.positionSamples = std::move(positions).build();
        laps.emplace_back(std::move(f));
    }
    training::TrainingSubSessionFields sub;
    sub.id = id + QStringLiteral("-sub");
    sub.type = QStringLiteral("running");
    sub.startTime = start;
    sub.endTime = start.add(std::chrono::seconds(3600));
    sub.duration = std::chrono::seconds(3600);
    sub.laps = std::move(laps);
    training::TrainingSessionFields f;
    f.id = id;
    f.type = QStringLiteral("Running");
    f.integration = QStringLiteral("garmin");
    f.startTime = start;
    // Read from the sub-session before it is moved into the list below; after the move its fields
    // can't be relied on.
    f.endTime = sub.endTime;
    f.date = start;
    f.duration = std::chrono::seconds(3600);
    f.sessions.emplace_back(std::move(sub));
    return training::TrainingSession(std::move(f));
}

// Saves twenty sessions first, then times just the loading of all twenty by id. The records are
// counted inside the loop, which also makes use of the loaded result.
void twentySessionsWithPositions(benchmark::State &state)
{
    // Declared outside the inner block so that it is destroyed last, after the database, the
    // registry and the sample store have gone.
    const tavrolo::testing::TempAppFolder folder;
    {
        database::TavroloDatabase database;
        runtime::ServiceRegistry registry;
        auto store = std::make_shared<samplestore::DuckDBService>();
        bench::blockingWait(store->initialize());
        // Registered before the first save, because saving and loading are both handed this
        // registry instead of the store itself.
        registry.put<samplestore::AbstractDuckDbService>(store);
        QStringList ids;
        for (int i = 0; i < 20; ++i) {
            // Waits for one save to finish before the next begins, so all the data is written
            // before timing starts. The id listed below has to match the one sessionWithRoute
            // builds from the same number.
            bench::blockingWait(training::saveTrainingSession(
                database, registry, sessionWithRoute(i), {.shouldOverride = true}));
            ids << QStringLiteral("s%1").arg(i);
        }
        std::size_t samples = 0;
        for (auto _ : state) {
            const auto records = bench::blockingWait(
                explorer::getTrainingSessionsForWorkbench(database, registry, ids));
            // Starts again from zero in each iteration, so the counter reports the positions of
            // one load and not a sum that grows with the iteration count.
            samples = 0;
            for (const auto &record : records)
                for (const auto &lap : record.laps)
                    samples += lap.positionSamples.size();
        }
        state.counters["positions"] = static_cast<double>(samples);
        bench::blockingWait(store->close());
        database.close();
    }
}

// Builds one session of 20 laps with 1,000 points each, a second apart without a gap between laps:
// point s of lap l is at second l * 1000 + s. The walk's position lives outside the lap loop, so a
// lap starts where the previous one stopped. The fixed seed gives repeated runs the same route.
std::vector<explorer::TrainingSessionWorkbenchData> longRoute()
{
    explorer::TrainingSessionWorkbenchData session;
    session.id = QStringLiteral("s");
    std::mt19937 random(3);
    std::uniform_real_distribution<double> step(-2e-5, 2e-5);
    training::Coordinate at{60.17, 24.94};
    for (int l = 0; l < 20; ++l) {
        training::PositionSeries::Builder positions;
        for (int s = 0; s < 1000; ++s) {
            at = {at.latitude + step(random), at.longitude + step(random)};
            positions.insert(first.add(std::chrono::seconds(l * 1000 + s)), at);
        }
        explorer::WorkbenchSessionLap lap;
        lap.positionSamples = std::move(positions).build();
        session.laps.push_back(std::move(lap));
    }
    return {session};
}

void hoverTimeToPosition(benchmark::State &state)
{
    const auto sessions = longRoute();
    int index = 0;
    for (auto _ : state) {
        // 7919 shares no factor with 20,000, so the index passes through all 20,000 seconds before
        // it repeats, while jumping between distant laps: 7919, 15838, 3757 and so on.
        // Neighbouring queries therefore don't favour a lookup that starts near the last answer.
        index = (index + 7919) % 20'000;
        // The extra 400 ms puts the time between two recorded seconds, so an exact match is never
        // available.
        benchmark::DoNotOptimize(explorer::resolveTimestampToPosition(
            sessions,
            QStringLiteral("s"),
            first.add(std::chrono::milliseconds(index * 1000 + 400))));
    }
}

void hoverPositionToTime(benchmark::State &state)
{
    const auto sessions = longRoute();
    std::size_t index = 0;
    for (auto _ : state) {
        index = (index + 7919) % 20'000;
        // Splits the running index into lap and point, 7919 being point 919 of lap 7. The 1000 has
        // to stay equal to the points per lap in longRoute, or valueAt is asked for the wrong
        // point.
        const auto &lap = sessions.front().laps[index / 1000];
        const auto point = lap.positionSamples.valueAt(index % 1000);
        // Shifts the queried point about two metres north of a recorded one, so the lookup has to
        // find a near point instead of an equal one.
        benchmark::DoNotOptimize(explorer::resolvePositionToTimestamp(
            sessions, QStringLiteral("s"), {point.latitude + 2e-5, point.longitude}));
    }
}

void normaliseAndSortFiveThousandRows(benchmark::State &state)
{
    metric_query::Rows raw;
    std::mt19937 random(5);
    std::uniform_int_distribution<int> day(0, 3650);
    for (int i = 0; i < 5'000; ++i) {
        metric_query::Row row{{"training.id", QStringLiteral("s%1").arg(i)},
                              {"training.type", "Running"},
                              {"training.distance", 10'000.0 + i},
                              {"training.duration", 3600},
                              {"training.hr_average", 140},
                              {"tags", metric_query::ValueList{"Race"}}};
        // Rows 0, 50, 100 and so on get no start time, which gives the sort 100 undated rows to
        // place. The other 4,900 fall on at most 3,651 different days, so equal start times are
        // certain to occur as well.
        if (i % 50 != 0)
            row.set(QStringLiteral("garmin.training.start_time"),
                    first.addCalendarDays(day(random)));
        raw.push_back(std::move(row));
    }
    for (auto _ : state) {
        // Rebuilt in each iteration because the sort reorders its argument; sorting the same list
        // again would time an already ordered one. The raw rows stay unchanged.
        metric_query::Rows rows;
        rows.reserve(raw.size());
        for (const auto &row : raw)
            rows.push_back(explorer::normalizeExplorerRow(row));
        explorer::sortExplorerRowsNewestFirst(rows);
        benchmark::DoNotOptimize(rows.data());
    }
}

// A notification that changes nothing on a full workbench: ten sessions of six series of
// 10,000 samples each; the screen compares the fingerprint and builds no graph input.
void unchangedWorkbenchResync(benchmark::State &state)
{
    std::vector<explorer::TrainingSessionWorkbenchData> sessions;
    QHash<QString, widget_spec::ArgbColor> colours;
    for (int i = 0; i < 10; ++i) {
        explorer::TrainingSessionWorkbenchData session;
        session.id = QStringLiteral("session-%1").arg(i);
        training::VariableSamples samples;
        for (int v = 0; v < 6; ++v) {
            std::vector<std::int64_t> micros(10000);
            std::vector<double> values(10000);
            for (int k = 0; k < 10000; ++k) {
                // Session i starts at second i * 100,000 and lasts 10,000 seconds, so sessions
                // don't overlap. The LL factors force 64-bit arithmetic, as the microsecond values
                // don't fit in 32 bits.
                micros[static_cast<std::size_t>(k)] = (i * 100000LL + k) * 1000000LL;
                values[static_cast<std::size_t>(k)] = k * 0.5 + v;
            }
            samples.emplace_back(
                QStringLiteral("series_%1").arg(v),
                training::RealSeries::fromColumns(std::move(micros), std::move(values), true));
        }
        session.cachedSamples = std::move(samples);
        // Uses the session's id, so it has to come before the session is moved into the list. The
        // colours differ in their lowest byte: session 3 gets 0xFF000003.
        colours.insert(session.id,
                       widget_spec::ArgbColor{0xFF000000U + static_cast<std::uint32_t>(i)});
        sessions.push_back(std::move(session));
    }
    // Taken once before timing from the same inputs the loop uses, so the loop measures the case
    // where nothing has changed.
    const std::uint64_t shown = explorer::workbenchGraphFingerprint(sessions, colours);
    for (auto _ : state) {
        const bool changed = explorer::workbenchGraphFingerprint(sessions, colours) != shown;
        benchmark::DoNotOptimize(changed);
    }
}

// Wall-clock time is used because the loads are waited for, and CPU time of the benchmark thread
// would leave out work done on other threads.
BENCHMARK(twentySessionsWithPositions)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(hoverTimeToPosition)->Unit(benchmark::kMicrosecond);
BENCHMARK(hoverPositionToTime)->Unit(benchmark::kMicrosecond);
BENCHMARK(normaliseAndSortFiveThousandRows)->Unit(benchmark::kMillisecond);
BENCHMARK(unchangedWorkbenchResync)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication(argc, argv);
}
