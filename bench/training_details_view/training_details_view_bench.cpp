#include "bench/support/qt_benchmark_main.h"
#include "features/training/data/athlete_settings.h"
#include "features/training/details_view/quick_trim_controller.h"
#include "features/training/details_view/quick_trim_view.h"
#include "features/training/details_view/session_figures.h"
#include "features/training/details_view/session_map_header.h"
#include "features/training/details_view/training_session_details.h"
#include "features/training/model/training_session.h"
#include "features/training/session_trimmer/session_trimmer.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"
#include "tavrolo_ui_library/kit/range/range_slider.h"
#include "tavrolo_ui_library/maps/generated_tile_provider.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using tavrolo::common::DateTime;
using namespace tavrolo::training;
using namespace tavrolo::training_details_view;

constexpr int lapCount = 100;
constexpr int samplesPerLap = 360; // 10 h at 1 Hz in all
constexpr std::int64_t startMs = 1'777'888'800'000;

DateTime at(int second)
{
    return DateTime::fromMillisecondsSinceEpoch(startMs + second * 1000LL, true);
}

template<typename V, typename F>
TimeSeries<V> seriesOf(int first, F value)
{
    typename TimeSeries<V>::Builder builder;
    builder.reserve(samplesPerLap);
    for (int i = first; i < first + samplesPerLap; ++i) {
        builder.insert(at(i), value(i));
    }
    return std::move(builder).build();
}

// Ten hours of a ride at 1 Hz in 100 laps: heart rate, power, speed, cadence, altitude,
// positions, effort scores and pedalling dynamics.
TrainingSession tenHourRide()
{
    TrainingSubSessionFields sub;
    sub.id = QStringLiteral("sub");
    sub.type = QStringLiteral("Cycling");
    for (int lapIndex = 0; lapIndex < lapCount; ++lapIndex) {
        const int first = lapIndex * samplesPerLap;
        LapFields lap;
        lap.id = QStringLiteral("lap-%1").arg(lapIndex);
        lap.startTime = at(first);
        lap.endTime = at(first + samplesPerLap);
        lap.duration = std::chrono::seconds(samplesPerLap);
        lap.hrSamples = seriesOf<std::int64_t>(
            first, [](int i) { return static_cast<std::int64_t>(140 + 20 * std::sin(i / 300.0)); });
        lap.powerSamples =
            seriesOf<double>(first, [](int i) { return 220 + 60 * std::sin(i / 47.0) + i % 13; });
        lap.speedSamples = seriesOf<double>(first, [](int i) { return 8 + std::sin(i / 90.0); });
        lap.cadenceSamples = seriesOf<double>(first, [](int i) { return 85 + i % 7; });
        lap.altitudeSamples =
            seriesOf<double>(first, [](int i) { return 100 + 30 * std::sin(i / 900.0); });
        lap.positionSamples = seriesOf<Coordinate>(first, [](int i) {
            return Coordinate{60.1 + i * 1e-5, 24.9 + std::sin(i / 500.0) * 0.01};
        });
        lap.effortScoreSamples =
            seriesOf<double>(first, [first](int i) { return (i - first) * 0.1; });
        lap.leftRightBalanceSamples = seriesOf<double>(first, [](int i) { return 49 + i % 3; });
        lap.leftTorqueEffectivenessSamples = seriesOf<double>(first, [](int) { return 70.0; });
        lap.rightTorqueEffectivenessSamples = seriesOf<double>(first, [](int) { return 68.0; });
        lap.totalDistance = 2880.0;
        lap.hrAverage = 140;
        lap.hrMax = 160;
        lap.powerAverage = 220.0;
        lap.powerMax = 290.0;
        sub.laps.emplace_back(std::move(lap));
    }
    TrainingSessionFields fields;
    fields.id = QStringLiteral("ride");
    fields.type = QStringLiteral("Cycling");
    fields.startTime = at(0);
    fields.endTime = at(lapCount * samplesPerLap);
    fields.duration = std::chrono::hours(10);
    fields.sessions.emplace_back(std::move(sub));
    return TrainingSession(std::move(fields));
}

constexpr FigureSettings athlete{.maxHeartRate = 185, .ftp = 250};

void BM_EfficiencyFiguresOfTenHours(benchmark::State &state)
{
    const TrainingSession ride = tenHourRide();
    for (auto _ : state) {
        benchmark::DoNotOptimize(computeEfficiencyFigures(ride, athlete));
    }
}

BENCHMARK(BM_EfficiencyFiguresOfTenHours)->Unit(benchmark::kMillisecond);

void BM_AllFiguresOfTenHours(benchmark::State &state)
{
    const TrainingSession ride = tenHourRide();
    for (auto _ : state) {
        benchmark::DoNotOptimize(computeSessionFigures(ride, athlete));
    }
}

BENCHMARK(BM_AllFiguresOfTenHours)->Unit(benchmark::kMillisecond);

class NoSettings final : public AbstractAthleteSettingsRepository
{
public:
    QCoro::Task<std::optional<AthleteSettings>> getSettings() override { co_return std::nullopt; }

    QCoro::Task<AthleteSettings> saveSettings(AthleteSettings value) override { co_return value; }
};

void fillPageRegistry(tavrolo::runtime::ServiceRegistry &registry)
{
    registry.put<AbstractAthleteSettingsRepository>(std::make_shared<NoSettings>());
    registry.put<SessionMapTiles>(std::make_shared<SessionMapTiles>(
        SessionMapTiles{[] { return new tavrolo::maps::GeneratedTileProvider; }}));
}

tavrolo::runtime::ServiceRegistry &pageRegistry()
{
    static tavrolo::runtime::ServiceRegistry registry;
    static const bool ready = [] {
        fillPageRegistry(registry);
        return true;
    }();
    (void)ready;
    return registry;
}

// As the application has it: the figures are computed on its worker pool.
tavrolo::runtime::ServiceRegistry &pooledPageRegistry()
{
    static tavrolo::runtime::ServiceRegistry registry;
    static const bool ready = [] {
        fillPageRegistry(registry);
        registry.put<tavrolo::runtime::WorkerPool>(
            std::make_shared<tavrolo::runtime::WorkerPool>());
        return true;
    }();
    (void)ready;
    return registry;
}

// The page of the loaded session up to its first laid-out frame, figures included; without a
// pool they are computed on this thread too.
void BM_PageBuildsAndLaysOut(benchmark::State &state)
{
    auto &registry = state.range(0) ? pooledPageRegistry() : pageRegistry();
    const TrainingSession ride = tenHourRide();
    for (auto _ : state) {
        TrainingSessionDetails page(ride, registry);
        page.resize(1000, 1000);
        page.show();
        while (!page.figures()) {
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(page.grab());
    }
}

BENCHMARK(BM_PageBuildsAndLaysOut)->ArgName("pool")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A hover moves the marker and the cursors and repaints; no section is computed again.
void BM_HoverRepaint(benchmark::State &state)
{
    const TrainingSession ride = tenHourRide();
    TrainingSessionDetails page(ride, pageRegistry());
    page.resize(1000, 1000);
    page.show();
    while (!page.figures() || page.controller().isLoading()) {
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    const auto figures = page.figures();
    int second = 0;
    for (auto _ : state) {
        second = (second + 97) % (lapCount * samplesPerLap);
        page.controller().updateCurrentTime(at(second));
        page.repaint();
    }
    if (page.figures() != figures) {
        state.SkipWithError("a hover computed the figures again");
    }
}

BENCHMARK(BM_HoverRepaint)->Unit(benchmark::kMillisecond);

// The cut the trim view makes 300 ms after the slider stops: an hour out of ten.
void BM_TrimTenHours(benchmark::State &state)
{
    const TrainingSession ride = tenHourRide();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            tavrolo::session_trimmer::trimTrainingSession(ride, at(3600), at(7200)));
    }
}

BENCHMARK(BM_TrimTenHours)->Unit(benchmark::kMillisecond);

// One slider step of the trim view: the slider, its labels and the after-trim figures follow
// and repaint; the chart and the cut wait for their timers, which this clock never fires.
void BM_TrimSliderFrame(benchmark::State &state)
{
    const TrainingSession ride = tenHourRide();
    const auto clock = std::make_shared<tavrolo::runtime::ManualClock>();
    QuickTrimView view(ride, {.clock = clock}, pageRegistry());
    view.resize(900, 900);
    view.show();
    QCoreApplication::processEvents();
    double start = 0.0;
    for (auto _ : state) {
        start = std::fmod(start + 0.013, 0.5);
        view.controller().setRange(start, 1.0 - start / 2);
        view.repaint();
    }
}

BENCHMARK(BM_TrimSliderFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QApplication>(argc, argv);
}
