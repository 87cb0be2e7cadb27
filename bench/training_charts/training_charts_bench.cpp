/*
 * Measures the training charts from data preparation to widgets: building rows from a session,
 * painting canvas layers, moving the hover, driving a full stack of rows over the hover bus, and
 * working on ten sessions at once. The samples come from small formulas evaluated once per second
 * over ten hours, so no files or stores are read. Setup runs ahead of each timing loop, and two
 * benchmarks check afterwards that the path they measured behaved as intended, reporting an error
 * if not. Painting goes to an off-screen image, but widgets still need an application object,
 * which is why main starts the run with QApplication.
 */
#include "bench/support/qt_benchmark_main.h"
#include "features/training/model/training_session.h"
#include "features/training/providers/training_charts_sync_service.h"
#include "runtime/service_registry.h"
#include "screens/common_components/graph/chart_hover_bus_service.h"
#include "screens/training/charts/chart_rows.h"
#include "screens/training/charts/graph_settings_notifier.h"
#include "screens/training/charts/metric_chart_row.h"
#include "screens/training/charts/multi_session_series_data.h"
#include "screens/training/charts/single_chart_model.h"
#include "screens/training/charts/training_multi_session_graph_provider.h"
#include "screens/training/charts/training_multi_value_multi_graph.h"
#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/charts/chart_canvas_painter.h"
#include "ui_kit/charts/chart_trackball_overlay.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using tavrolo::common::DateTime;
using tavrolo::training_charts::bottomAxisSize;
using tavrolo::training_charts::buildChartRows;
using tavrolo::training_charts::layerCanvasData;
using tavrolo::training_charts::LayerInputs;
using tavrolo::training_charts::leftAxisSize;
using tavrolo::training_charts::planLayers;
using tavrolo::training_charts::rightAxisSize;
using tavrolo::training_charts::rightInset;
using tavrolo::training_charts::rowXValues;
using tavrolo::training_charts::seriesConfigs;
using tavrolo::training_charts::tooltipAt;
using tavrolo::training_charts::YAxisSide;

constexpr int tenHoursAtOneHertz = 36'000;
// Common time origin: sample i lies at startMs + i * 1000. The hover benchmark over the bus
// computes its x values from the same formula, so both have to change together.
constexpr std::int64_t startMs = 1'777'888'800'000;

// Evaluates the formula at 0 to 35,999 and casts each result to V. With an integer V the fraction
// is cut off: heartRate(300) is about 156.83 and is stored as 156.
template<typename V>
tavrolo::training::TimeSeries<V> seriesOf(double (*value)(int))
{
    typename tavrolo::training::TimeSeries<V>::Builder builder;
    builder.reserve(tenHoursAtOneHertz);
    for (int i = 0; i < tenHoursAtOneHertz; ++i) {
        builder.insert(DateTime::fromMillisecondsSinceEpoch(startMs + i * 1000LL, true),
                       static_cast<V>(value(i)));
    }
    // build() consumes the moved builder, so nothing may be inserted after this.
    return std::move(builder).build();
}

double heartRate(int i)
{
    return 140 + 20 * std::sin(i / 300.0);
}

// The remainder adds a sawtooth of 0 to 12 on top of the slow sine, so neighbouring samples differ
// sharply and the curve stays jagged.
double watts(int i)
{
    return 220 + 60 * std::sin(i / 47.0) + (i % 13);
}

double metresPerSecond(int i)
{
    return 8 + std::sin(i / 90.0);
}

// The speed formula stays between 7 and 9, so the divisor can't reach zero. At i = 0 the speed is
// 8 and the result 125.
double secondsPerKilometre(int i)
{
    return 1000.0 / metresPerSecond(i);
}

// Uses the mean speed of 8 rather than summing the speed samples, which keeps the distance
// strictly rising.
double metresFromStart(int i)
{
    return 8.0 * i;
}

// Wraps the lap in one sub-session and one session, moving the samples along instead of copying
// them. The times are set on the lap alone, not on the two outer levels.
tavrolo::training::TrainingSession sessionOfLap(tavrolo::training::LapFields lap)
{
    tavrolo::training::TrainingSubSessionFields sub;
    sub.id = QStringLiteral("sub");
    sub.laps.emplace_back(std::move(lap));
    tavrolo::training::TrainingSessionFields fields;
    fields.id = QStringLiteral("ride");
    fields.sessions.emplace_back(std::move(sub));
    return tavrolo::training::TrainingSession(std::move(fields));
}

// Ten hours at 1 Hz with heart rate, power, speed, cadence and altitude in one lap.
tavrolo::training::LapFields longRideLap()
{
    tavrolo::training::LapFields lap;
    lap.id = QStringLiteral("lap");
    lap.startTime = DateTime::fromMillisecondsSinceEpoch(startMs, true);
    // The end is one second past the last sample, which lies at 35,999 seconds.
    lap.endTime = lap.startTime.add(std::chrono::hours(10));
    lap.hrSamples = seriesOf<std::int64_t>(heartRate);
    lap.powerSamples = seriesOf<double>(watts);
    lap.speedSamples = seriesOf<double>(metresPerSecond);
    // Cadence borrows the speed formula and altitude, below, the heart-rate one. Their values are
    // not realistic, but they give the charts full-length series to work on.
    lap.cadenceSamples = seriesOf<double>(metresPerSecond);
    lap.altitudeSamples = seriesOf<double>(heartRate);
    return lap;
}

tavrolo::training::TrainingSession longRide()
{
    return sessionOfLap(longRideLap());
}

// The long ride with pace and distance too: all seven chart variables.
tavrolo::training::TrainingSession longRideOfEveryVariable()
{
    auto lap = longRideLap();
    lap.paceSamples = seriesOf<double>(secondsPerKilometre);
    lap.distanceSamples = seriesOf<double>(metresFromStart);
    return sessionOfLap(std::move(lap));
}

void BM_ChartRowsOfTenHours(benchmark::State &state)
{
    const auto ride = longRide();
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildChartRows(ride));
    }
}

BENCHMARK(BM_ChartRowsOfTenHours)->Unit(benchmark::kMillisecond);

// Both layers of hr and cadence on the left, power and speed on the right at 1280 px.
void BM_RepaintTwoLayers(benchmark::State &state)
{
    const auto rows = buildChartRows(longRide());
    // Lists just the series that go to the right; hr and cadence have no entry and so stay on the
    // left.
    const QHash<QString, YAxisSide> sides{{QStringLiteral("power"), YAxisSide::Right},
                                          {QStringLiteral("speed"), YAxisSide::Right}};
    const auto configs = seriesConfigs(rows,
                                       {QStringLiteral("hr"),
                                        QStringLiteral("cadence"),
                                        QStringLiteral("power"),
                                        QStringLiteral("speed")},
                                       sides);
    const auto plans = planLayers(configs);
    // The x range comes from the first and last row, so the rows must not be empty.
    const LayerInputs inputs{.width = 1280,
                             .minX = rows.front().x(),
                             .maxX = rows.back().x(),
                             .rightInset = rightInset(configs)};
    // The layers are prepared once, outside the loop, so that the timing covers painting and not
    // the conversion of rows into canvas data.
    std::vector<tavrolo::chart_core::ChartCanvasData> layers;
    for (const auto &plan : plans) {
        layers.push_back(layerCanvasData(configs, plan, inputs));
    }
    QImage image(1280, 300, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Clearing is part of each pass: without it the antialiased lines would pile up over the
        // previous frame.
        image.fill(Qt::white);
        // The painter lives for a single pass and so has ended before the next fill touches the
        // image.
        QPainter painter(&image);
        for (const auto &layer : layers) {
            const QRectF plot =
                tavrolo::chart_core::chartPlotRect(QSizeF(1280, 300), layer.titles, layer.padding);
            tavrolo::charts::paintChartCanvas(painter,
                                              layer,
                                              {.plot = plot,
                                               .minX = layer.minX,
                                               .maxX = layer.maxX,
                                               .minY = layer.minY,
                                               .maxY = layer.maxY},
                                              {});
        }
    }
}

BENCHMARK(BM_RepaintTwoLayers)->Unit(benchmark::kMillisecond);

// One hover move: the controller moves and only the trackball layer with its card repaints.
void BM_HoverMove(benchmark::State &state)
{
    const auto rows = buildChartRows(longRide());
    const auto configs = seriesConfigs(rows,
                                       {QStringLiteral("hr"), QStringLiteral("power")},
                                       {{QStringLiteral("power"), YAxisSide::Right}});
    // Declared before the overlay that is built on it, so it is destroyed after it.
    tavrolo::chart_core::ChartHoverController hover(rowXValues(rows));
    tavrolo::charts::ChartTrackballOverlay overlay(hover);
    overlay.resize(1280, 300);
    overlay.setFrame({.minX = rows.front().x(),
                      .maxX = rows.back().x(),
                      .leftInset = leftAxisSize,
                      .rightInset = rightAxisSize,
                      .bottomInset = bottomAxisSize});
    const auto start = rows.front().timestamp;
    // The builder captures by reference and reads the hovered x when it is called, so the card
    // follows the latest move. The captured locals have to outlive the loop.
    overlay.setTooltipBuilder([&] { return tooltipAt(configs, hover.hoveredX(), start); });
    QImage image(1280, 300, QImage::Format_ARGB32_Premultiplied);
    int i = 0;
    for (auto _ : state) {
        // The stride of 997 shares no factor with 36,000, so the hover jumps across the chart and
        // visits every row before repeating. Pass 36 hits row 35,892 and pass 37 wraps to row 889.
        hover.showAtX(rows[static_cast<std::size_t>((i++ * 997) % tenHoursAtOneHertz)].x());
        image.fill(Qt::white);
        // render() paints the widget straight into the image, so the overlay needs neither to be
        // shown nor to wait for a paint event.
        overlay.render(&image);
    }
}

BENCHMARK(BM_HoverMove)->Unit(benchmark::kMillisecond);

// Given to both the settings and the graph inputs, so the two agree on which variables are
// visible.
const QStringList everyVariable{QStringLiteral("hr"),
                                QStringLiteral("speed"),
                                QStringLiteral("pace"),
                                QStringLiteral("power"),
                                QStringLiteral("cadence"),
                                QStringLiteral("distance"),
                                QStringLiteral("altitude")};

/// Seven stacked rows of the long ride, their rows on the hover bus under "P_multi_<key>".
struct SevenRows
{
    // Members are destroyed in reverse order: the graph goes first, then the sync service, the
    // settings and last the registry. The graph is built from the other three, so keep this order.
    tavrolo::runtime::ServiceRegistry registry;
    tavrolo::training_charts::GraphSettingsNotifier settings{everyVariable};
    std::shared_ptr<tavrolo::training_providers::TrainingChartsSyncService> sync;
    std::unique_ptr<tavrolo::training_charts::TrainingMultiValueMultiGraph> graph;

    SevenRows()
    {
        // The bus is registered before the sync service and the graph are constructed, since both
        // are handed this registry.
        registry.put<tavrolo::training_providers::ChartHoverBus>(
            std::make_shared<tavrolo::graph::ChartHoverBusService>());
        const auto ride = longRideOfEveryVariable();
        const auto rows = tavrolo::training_charts::prepareChartData(ride);
        sync = std::make_shared<tavrolo::training_providers::TrainingChartsSyncService>(
            registry, rows->front().timestamp, rows->back().timestamp);
        // The syncChartId is the prefix of the row ids. The hover benchmark names its source
        // "P_multi_hr", so a changed prefix has to be changed there too.
        graph = std::make_unique<tavrolo::training_charts::TrainingMultiValueMultiGraph>(
            tavrolo::training_charts::MultiValueChartInputs{.rows = rows,
                                                            .startTime = rows->front().timestamp,
                                                            .session = ride,
                                                            .visibleVariables = everyVariable,
                                                            .chartsSyncService = sync,
                                                            .syncChartId =
                                                                QStringLiteral("P_multi")},
            settings,
            registry);
        graph->resize(1280, 1400);
        graph->show();
        // Works off the events that showing the graph has queued, so they don't fall into the
        // first timed pass.
        QCoreApplication::processEvents();
    }
};

// The whole stacked chart drawn anew (as after a change of the settings): seven rows of
// 36,000 samples each.
void BM_RepaintSevenStackedRows(benchmark::State &state)
{
    SevenRows seven;
    QImage image(1280, 1400, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        for (auto *row : seven.graph->rows()) {
            // The refresh belongs inside the loop, as it makes the row draw anew; without it later
            // passes could reuse earlier work.
            row->refresh(std::nullopt);
        }
        image.fill(Qt::white);
        seven.graph->render(&image);
    }
}

BENCHMARK(BM_RepaintSevenStackedRows)->Unit(benchmark::kMillisecond);

// One hover on the heart-rate row reaching the six other rows through the bus.
void BM_HoverReachesEveryRow(benchmark::State &state)
{
    SevenRows seven;
    const QString source = QStringLiteral("P_multi_hr");
    // The touch-down marks the heart-rate chart as the source before the first hover arrives under
    // the same id.
    seven.sync->handleChartTouchDown(source);
    // A reference to the live controller of a row other than the source, so it shows the effect of
    // each hover. It holds as long as the graph keeps its rows.
    const auto &last = seven.graph->rows().back()->hoverController();
    int i = 0;
    for (auto _ : state) {
        // Each x falls exactly on a sample: pass 1 gives startMs + 997,000. Values of this size
        // are whole numbers that a double holds exactly.
        const double x = static_cast<double>(startMs + ((i++ * 997) % tenHoursAtOneHertz) * 1000LL);
        seven.sync->handleChartHover(source, x, 0);
        // Queued work of the receiving rows is handled in the same pass, so it counts in the time
        // and does not pile up.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(last.hoveredX());
    }
    // Guards against a fast but meaningless figure: if the last row has no hovered x after the
    // loop, the run is reported as an error.
    if (!last.hoveredX()) {
        state.SkipWithError("the hover did not reach the last row");
    }
}

BENCHMARK(BM_HoverReachesEveryRow)->Unit(benchmark::kMicrosecond);

/// Ten workbench sessions of ten hours at 1 Hz, heart rate and speed, each an hour later.
std::vector<nlohmann::ordered_json> tenSessionMaps()
{
    std::vector<nlohmann::ordered_json> sessions;
    for (int s = 0; s < 10; ++s) {
        nlohmann::ordered_json session = {{"id", "session-" + std::to_string(s)},
                                          {"training.integration", "garmin"}};
        auto hr = nlohmann::ordered_json::array();
        auto speed = nlohmann::ordered_json::array();
        // Starts lie one hour apart while each session lasts ten, so the sessions overlap heavily;
        // even the first and the last share about an hour.
        const std::int64_t start = startMs + s * 3'600'000LL;
        for (int i = 0; i < tenHoursAtOneHertz; ++i) {
            // Times are stored as decimal strings of milliseconds, not as JSON numbers.
            const auto time = std::to_string(start + i * 1000LL);
            // The nested pairs become one object with the keys "time" and "value". Adding s shifts
            // the heart-rate curve by one sample per session, while the speed curve is equal in
            // all ten.
            hr.push_back({{"time", time}, {"value", heartRate(i + s)}});
            speed.push_back({{"time", time}, {"value", 5 + std::sin(i / 90.0)}});
        }
        session["garmin.training.hr_samples"] = std::move(hr);
        session["garmin.training.speed_samples"] = std::move(speed);
        sessions.push_back(std::move(session));
    }
    return sessions;
}

// A workbench rebuild handing over the same sessions again: only the fingerprint is taken.
void BM_MultiSessionInitializeUnchanged(benchmark::State &state)
{
    tavrolo::runtime::ServiceRegistry registry;
    tavrolo::training_charts::TrainingMultiSessionGraphProvider provider(registry);
    const auto sessions = tenSessionMaps();
    // The first call does the full work untimed. The generation is read after it, so a later
    // change can come only from the timed calls.
    provider.initialize(sessions, std::nullopt);
    const int generation = provider.generation();
    for (auto _ : state)
        provider.initialize(sessions, std::nullopt);
    // A changed generation would mean the loop timed a rebuild instead of the unchanged case.
    if (provider.generation() != generation)
        state.SkipWithError("the same sessions regenerated the series");
}

BENCHMARK(BM_MultiSessionInitializeUnchanged)->Unit(benchmark::kMillisecond);

// The average heart rate of ten sessions of 36,000 samples.
void BM_MultiSessionAverages(benchmark::State &state)
{
    tavrolo::training_charts::MultiSessionSeriesData data;
    data.sessions = tenSessionMaps();
    // Has to follow the assignment of the sessions it works on, and stays out of the timing.
    data.calculateEarliestTimestamps();
    for (auto _ : state) {
        // The result is released at the end of each pass, so allocating and freeing it are both
        // part of the time.
        auto average = data.averageSeriesData(QStringLiteral("hr"));
        benchmark::DoNotOptimize(average.data());
    }
}

BENCHMARK(BM_MultiSessionAverages)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QApplication>(argc, argv);
}
