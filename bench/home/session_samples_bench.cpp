// The dashboard's session-samples widget: three stored three-hour sessions at 1 Hz read for
// four variables in one call, their reduction to 240 points per line, and five lines of 240
// points painted by the shared chart. The read is the application's road: the runs are saved
// and read back through the services its own start-up registers. The reduction and the paint
// are the widget's own work.
#include "bench/support/app_composition.h"
#include "bench/support/blocking_wait.h"
#include "bench/support/qt_benchmark_main.h"
#include "config/app_directory.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "features/training/data/queries/get_session_samples_by_variable.h"
#include "features/training/data/save_session.h"
#include "features/training/model/training_session.h"
#include "runtime/service_registry.h"
#include "screens/home/dashboard_widget/session_samples_chart.h"
#include "screens/home/dashboard_widget/session_samples_loader.h"
#include "tests/support/temp_app_folder.h"
#include "ui_kit/charts/chart_canvas.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <optional>

namespace {

using namespace tavrolo;
using common::DateTime;

constexpr int sessionCount = 3;
// Three hours at one sample a second, 10,800 in all. The lap's length in seconds is taken from the
// same constant, so the two cannot drift apart.
constexpr int samplesPerSession = 3 * 3600;

// Calls value(i) for each second i and stores the result as V. The two columns have equal length,
// and entry i of one belongs to entry i of the other.
template<typename V, typename F>
training::TimeSeries<V> seriesOf(const DateTime &start, F value)
{
    std::vector<std::int64_t> micros(samplesPerSession);
    std::vector<V> values(samplesPerSession);
    for (int i = 0; i < samplesPerSession; ++i) {
        // The LL suffix makes the product 64-bit. The last index, 10,799, gives 10,799,000,000
        // microseconds, which a 32-bit int cannot hold.
        micros[static_cast<std::size_t>(i)] = start.microsecondsSinceEpoch() + i * 1'000'000LL;
        values[static_cast<std::size_t>(i)] = value(i);
    }
    return training::TimeSeries<V>::fromColumns(std::move(micros), std::move(values), true);
}

// Builds from the inside out: one lap in one sub-session in one session, all three with the same
// start, end and duration. Index 0 runs from 08:00 to 11:00 UTC on 1 March 2025, and each further
// index is a day later, so runs never overlap and their ids differ.
training::TrainingSession threeHourRun(int index)
{
    const DateTime start = DateTime::utc(2025, 3, 1 + index, 8);
    // The end lies one second after the last sample, which is at 10,799 seconds.
    const DateTime end = start.add(std::chrono::seconds(samplesPerSession));
    training::LapFields lap;
    lap.id = QStringLiteral("lap-%1").arg(index);
    lap.subSessionId = QStringLiteral("sub-%1").arg(index);
    lap.startTime = start;
    lap.endTime = end;
    lap.duration = std::chrono::seconds(samplesPerSession);
    // The formulas are fixed, so every run of the benchmark stores the same data: heart rate
    // cycles through 130 to 159, speed stays within 2 to 4, pace within 310 to 350, and power
    // cycles through 240 to 289.
    lap.hrSamples = seriesOf<std::int64_t>(start, [](int i) { return 130 + i % 30; });
    lap.speedSamples = seriesOf<double>(start, [](int i) { return 3 + std::sin(i / 60.0); });
    lap.paceSamples = seriesOf<double>(start, [](int i) { return 330 + 20 * std::sin(i / 90.0); });
    lap.powerSamples = seriesOf<double>(start, [](int i) { return 240.0 + i % 50; });
    training::TrainingSubSessionFields sub;
    sub.id = lap.subSessionId;
    sub.type = QStringLiteral("running");
    sub.startTime = start;
    sub.endTime = end;
    sub.duration = lap.duration;
    // The lap is moved away here, so its id and duration have to be read above this line. The same
    // holds for sub.duration and the move of sub below.
    sub.laps = {training::Lap(std::move(lap))};
    training::TrainingSessionFields fields;
    fields.id = QStringLiteral("run-%1").arg(index);
    fields.type = QStringLiteral("running");
    fields.startTime = start;
    fields.endTime = end;
    fields.duration = sub.duration;
    fields.sessions = {training::TrainingSubSession(std::move(sub))};
    return training::TrainingSession(std::move(fields));
}

/// The application's composition over a new application folder, the three runs saved into
/// its stores as an import saves them (the athlete's settings from its own repository).
struct StoredRuns
{
    tavrolo::testing::TempAppFolder folder;
    std::unique_ptr<bench::AppComposition> app;
    // In index order; reduceThreeRuns relies on it to pair ids[i] with the start of run i.
    QStringList ids;

    StoredRuns()
    {
        app = std::make_unique<bench::AppComposition>();
        for (int i = 0; i < sessionCount; ++i) {
            const auto run = threeHourRun(i);
            // A constructor cannot be a coroutine, so each save is waited for here. All three runs
            // are stored by the time a benchmark reads them.
            bench::blockingWait(training::saveTrainingSession(app->database(), registry(), run));
            ids << run.id();
        }
    }

    ~StoredRuns()
    {
        // The stores close before their folder goes.
        app.reset();
    }

    StoredRuns(const StoredRuns &) = delete;
    StoredRuns &operator=(const StoredRuns &) = delete;

    [[nodiscard]] runtime::ServiceRegistry &registry() const { return app->registry(); }
};

// One name for each sample series that threeHourRun fills. "hr" is also the key reduceThreeRuns
// looks up in the result.
const QStringList variables{
    QStringLiteral("hr"), QStringLiteral("speed"), QStringLiteral("pace"), QStringLiteral("power")};

void readThreeRuns(benchmark::State &state)
{
    // Saving the runs happens before the loop and is not timed.
    StoredRuns runs;
    std::size_t samples = 0;
    for (auto _ : state) {
        const auto read = bench::blockingWait(
            training::getMultipleSessionsSamplesByVariable(runs.registry(), runs.ids, variables));
        // Counts the top-level entries of the result, reported below as "sessions", not the
        // individual samples.
        samples = read.size();
        benchmark::DoNotOptimize(read);
    }
    state.counters["sessions"] = static_cast<double>(samples);
}

void reduceThreeRuns(benchmark::State &state)
{
    StoredRuns runs;
    // Read once, ahead of the loop, so the timed part works only on data already in memory.
    const auto read = bench::blockingWait(
        training::getMultipleSessionsSamplesByVariable(runs.registry(), runs.ids, variables));
    std::vector<home::SampledSession> sessions;
    for (int i = 0; i < sessionCount; ++i) {
        // Repeats the start formula of threeHourRun; change one and the other must follow, or the
        // sessions no longer begin where their samples do.
        sessions.push_back({runs.ids[i], DateTime::utc(2025, 3, 1 + i, 8)});
    }
    widget_spec::TrainingSessionSamplesPresentation presentation;
    std::size_t points = 0;
    for (auto _ : state) {
        const auto series = home::buildSessionSamplesSeries(sessions, read, presentation);
        // The length of the first session's heart rate line stands for all of them. front() needs
        // at least one series to come back.
        points = series.front().spotsOf(QStringLiteral("hr")).size();
        benchmark::DoNotOptimize(series);
    }
    state.counters["points"] = static_cast<double>(points);
}

void paintFiveLines(benchmark::State &state)
{
    std::vector<home::SessionSamplesSeries> series;
    for (int s = 0; s < 5; ++s) {
        std::vector<home::SamplePoint> points;
        for (int i = 0; i < 240; ++i) {
            // The step of 45 is 10,800 / 240, so the points run from 0 to 10,755, about the span
            // of a stored run. Adding s shifts the phase of the wave, so that the five lines do
            // not lie on top of each other.
            points.push_back({i * 45.0, 140 + 10 * std::sin(i / 12.0 + s)});
        }
        series.push_back({DateTime::utc(2025, 3, 1 + s, 8), {{QStringLiteral("hr"), points}}});
    }
    charts::ChartCanvas canvas;
    canvas.resize(600, 220);
    // The result is dereferenced unchecked, so the input must yield a chart. The size passed here
    // repeats the canvas size set above, and the two have to change together.
    canvas.showData(*home::sessionSamplesChartData(
        series, QStringLiteral("hr"), true, QSizeF(600, 220), QColor(0x3B82F6), Qt::black));
    QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Wipes the previous frame, so that each iteration draws on the same background instead of
        // over its own earlier lines.
        image.fill(Qt::white);
        canvas.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}

// Real time is used because the default measure is the main thread's CPU time, which would leave
// out time spent waiting for the read or work done on other threads.
BENCHMARK(readThreeRuns)
    ->Name("SessionSamples/read/3x3h/4vars")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(reduceThreeRuns)->Name("SessionSamples/reduce/3x3h/4vars")->Unit(benchmark::kMillisecond);
BENCHMARK(paintFiveLines)->Name("SessionSamples/paint/5x240")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QApplication>(argc, argv);
}
