// The session page of a ten-hour ride: its figures, the page built and laid out, a hover, the
// trim view's cut, a slider frame and each figure section landing in its slot as the figures
// arrive. The page, the hover and the slider frame are the
// application's roads: the ride is saved into the stores of its own start-up, read back as the
// page opens it and shown over the services it registers (the worker pool and the athlete's
// settings among them), with a local tile source so that no tile request leaves the machine.
// The figures, the cut, the landing sections and the page alone over a registry holding only
// that tile source are component figures.
#include "bench/support/app_composition.h"
#include "bench/support/blocking_wait.h"
#include "bench/support/qt_benchmark_main.h"
#include "config/app_directory.h"
#include "data/database/tavrolo_database.h"
#include "features/training/data/athlete_settings.h"
#include "features/training/data/queries/get_sessions.h"
#include "features/training/data/save_session.h"
#include "features/training/model/training_session.h"
#include "features/training/session_trimmer/session_trimmer.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "screens/training/details_view/quick_trim_controller.h"
#include "screens/training/details_view/quick_trim_view.h"
#include "screens/training/details_view/session_analysis_slots.h"
#include "screens/training/details_view/session_figure_sections.h"
#include "screens/training/details_view/session_figures.h"
#include "screens/training/details_view/session_map_header.h"
#include "screens/training/details_view/training_session_details.h"
#include "tests/support/temp_app_folder.h"
#include "ui_kit/kit/range/range_slider.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/maps/generated_tile_provider.h"

#include <QApplication>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <stdexcept>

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
        // As the importers give it: the laps name their sub-session, which storage keeps.
        lap.subSessionId = sub.id;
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

void putLocalTiles(tavrolo::runtime::ServiceRegistry &registry)
{
    registry.put<SessionMapTiles>(std::make_shared<SessionMapTiles>(
        SessionMapTiles{[] { return new tavrolo::maps::GeneratedTileProvider; }}));
}

// None stored: the page's controller takes the defaults.
class NoSettings final : public AbstractAthleteSettingsRepository
{
public:
    QCoro::Task<std::optional<AthleteSettings>> getSettings() override { co_return std::nullopt; }

    QCoro::Task<AthleteSettings> saveSettings(AthleteSettings value) override { co_return value; }
};

// The page alone: no worker pool, no stores, the athlete's settings from a repository that
// holds none.
tavrolo::runtime::ServiceRegistry &pageRegistry()
{
    static tavrolo::runtime::ServiceRegistry registry;
    static const bool ready = [] {
        registry.put<AbstractAthleteSettingsRepository>(std::make_shared<NoSettings>());
        putLocalTiles(registry);
        return true;
    }();
    (void)ready;
    return registry;
}

/// The application's composition over a new application folder, the ride saved into its
/// stores and read back as the page opens a stored session.
class StoredRide final
{
public:
    StoredRide()
    {
        m_app = std::make_unique<tavrolo::bench::AppComposition>();
        putLocalTiles(registry());
        const TrainingSession ride = tenHourRide();
        tavrolo::bench::blockingWait(saveTrainingSession(m_app->database(), registry(), ride));
        auto stored = tavrolo::bench::blockingWait(
            getTrainingSessionById({m_app->database(), registry()}, ride.id()));
        if (!stored) {
            throw std::runtime_error("the saved ride did not read back");
        }
        m_ride = std::make_unique<TrainingSession>(std::move(*stored));
    }

    ~StoredRide()
    {
        // The stores close before their folder goes.
        m_app.reset();
    }

    StoredRide(const StoredRide &) = delete;
    StoredRide &operator=(const StoredRide &) = delete;

    [[nodiscard]] tavrolo::runtime::ServiceRegistry &registry() const { return m_app->registry(); }

    [[nodiscard]] const TrainingSession &ride() const { return *m_ride; }

private:
    tavrolo::testing::TempAppFolder m_folder;
    std::unique_ptr<tavrolo::bench::AppComposition> m_app;
    std::unique_ptr<TrainingSession> m_ride;
};

/// Made on first use, closed in main while the application object still runs.
std::unique_ptr<StoredRide> &storedRideSlot()
{
    static std::unique_ptr<StoredRide> slot;
    return slot;
}

StoredRide &storedRide()
{
    if (!storedRideSlot()) {
        storedRideSlot() = std::make_unique<StoredRide>();
    }
    return *storedRideSlot();
}

// The page of the session up to its first laid-out frame, figures included (with the reads
// they make of the stores).
void pageBuildsAndLaysOut(benchmark::State &state,
                          const TrainingSession &ride,
                          tavrolo::runtime::ServiceRegistry &registry)
{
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

// The application's road: the stored ride, its figures computed on the worker pool. The ride
// reads back with its time in the athlete's heart-rate zones, which the page shows.
void BM_PageBuildsAndLaysOut(benchmark::State &state)
{
    const StoredRide &stored = storedRide();
    pageBuildsAndLaysOut(state, stored.ride(), stored.registry());
    std::int64_t zoneSeconds = 0;
    for (const auto zone : {stored.ride().hrZone1(),
                            stored.ride().hrZone2(),
                            stored.ride().hrZone3(),
                            stored.ride().hrZone4(),
                            stored.ride().hrZone5()}) {
        zoneSeconds += zone.value_or(0);
    }
    state.counters["hr_zone_seconds"] = static_cast<double>(zoneSeconds);
}

BENCHMARK(BM_PageBuildsAndLaysOut)->Unit(benchmark::kMillisecond);

// The page alone, the figures computed on this thread.
void BM_PageAloneBuildsAndLaysOut(benchmark::State &state)
{
    const TrainingSession ride = tenHourRide();
    pageBuildsAndLaysOut(state, ride, pageRegistry());
}

BENCHMARK(BM_PageAloneBuildsAndLaysOut)->Unit(benchmark::kMillisecond);

// A hover on the stored ride's page moves the marker and the cursors and repaints; no section
// is computed again. The application's road.
void BM_HoverRepaint(benchmark::State &state)
{
    const StoredRide &stored = storedRide();
    TrainingSessionDetails page(stored.ride(), stored.registry());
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

// One slider step of the trim view over the stored ride: the slider, its labels and the
// after-trim figures follow and repaint; the chart and the cut wait for their timers, which
// this clock never fires. The application's road.
void BM_TrimSliderFrame(benchmark::State &state)
{
    const StoredRide &stored = storedRide();
    const auto clock = std::make_shared<tavrolo::runtime::ManualClock>();
    QuickTrimView view(stored.ride(), {.clock = clock}, stored.registry());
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

// The figures the ride's sections show once they land, with what the stores add: a trend of
// 30 sessions, a split, predictions and a detected race (as a run's would be).
std::shared_ptr<const SessionFigures> landedFigures()
{
    SessionFigures figures = computeSessionFigures(tenHourRide(), athlete);
    std::vector<tavrolo::efficiency_trend::EfficiencyTrendPoint> trend;
    for (int i = 0; i < 30; ++i) {
        trend.push_back({at(-86'400 * (30 - i)), 1.2 + 0.01 * (i % 7)});
    }
    tavrolo::split_analysis::SplitAnalysis split;
    split.firstHalfDuration = std::chrono::hours(5);
    split.secondHalfDuration = std::chrono::hours(5);
    split.firstHalfAvgSpeed = 8.1;
    split.secondHalfAvgSpeed = 7.9;
    split.splitType = tavrolo::split_analysis::SplitType::Positive;
    split.differencePercent = -2.5;
    figures = withEfficiencyReads(std::move(figures), std::move(trend), split);
    figures.racePredictions = tavrolo::race::predictStandardRaces(std::chrono::hours(1), 12'000.0);
    figures.raceDetection =
        tavrolo::race::detectRaceFromSession(175.0, std::chrono::minutes(50), 185.0, 10'000.0);
    return std::make_shared<const SessionFigures>(std::move(figures));
}

// One part of the shown page as the ride's figures land: its slot replaced, the section built
// into it, shown, laid out and painted under the application's style sheet (which restyles a
// subtree each time it is put in a new parent). The turn the page gives the part.
void figureSectionLands(benchmark::State &state, SessionSection section)
{
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    const tavrolo::kit::ThemeService theme(false);
    const TrainingSession ride = tenHourRide();
    const auto figures = landedFigures();
    tavrolo::runtime::ServiceRegistry registry;
    SessionAnalysisSlots analysisSlots(registry);
    QWidget window;
    window.resize(1200, 2400);
    auto *column = new QVBoxLayout(&window);
    column->addStretch();
    window.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        auto *slot = new QWidget;
        (new QVBoxLayout(slot))->setContentsMargins(0, 0, 0, 0);
        slot->hide();
        column->insertWidget(0, slot);
        QWidget *built = buildFigureSection(section, {ride, figures}, slot);
        if (!built) {
            built = analysisSlots.buildSection(section, ride, figures, slot);
        }
        if (!built) {
            state.SkipWithError("the section showed nothing");
            break;
        }
        slot->layout()->addWidget(built);
        slot->show();
        window.repaint();
        state.PauseTiming();
        delete slot;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    application->setStyleSheet({});
}

void BM_EfficiencySectionLands(benchmark::State &state)
{
    figureSectionLands(state, SessionSection::efficiency);
}

BENCHMARK(BM_EfficiencySectionLands)->Unit(benchmark::kMillisecond);

void BM_EffortSectionLands(benchmark::State &state)
{
    figureSectionLands(state, SessionSection::effort);
}

BENCHMARK(BM_EffortSectionLands)->Unit(benchmark::kMillisecond);

void BM_AnalysisSectionLands(benchmark::State &state)
{
    figureSectionLands(state, SessionSection::analysis);
}

BENCHMARK(BM_AnalysisSectionLands)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QApplication>(
        argc, argv, [] { storedRideSlot().reset(); });
}
