#include "bench/support/qt_benchmark_main.h"
#include "core/widget_spec/tavrolo_variable_keys.h"
#include "ui_kit/chart_core/basic_graph_preparation.h"
#include "ui_kit/chart_core/basic_graph_tooltip.h"
#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/chart_core/chart_x_values.h"
#include "ui_kit/chart_core/row_json.h"
#include "ui_kit/charts/basic_graph_widget.h"
#include "ui_kit/charts/chart_canvas.h"
#include "ui_kit/charts/chart_trackball_overlay.h"

#include <QApplication>
#include <QDate>
#include <QFontMetricsF>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using tavrolo::chart_core::BasicGraphOptions;
using tavrolo::chart_core::GraphConfiguration;
using tavrolo::chart_core::TavroloVariableWithData;
using tavrolo::widget_spec::GraphType;
using tavrolo::widget_spec::Json;
using tavrolo::widget_spec::TavroloVariable;

constexpr int dailyRows = 1'826; // five years

// Five years of daily raw rows for each of two bar and three line series; one line has a trend
// and a moving average, one sits on the right-hand axis.
std::vector<TavroloVariableWithData> fiveSeries()
{
    const GraphType types[] = {
        GraphType::Bar, GraphType::Bar, GraphType::Line, GraphType::SmoothLine, GraphType::Line};
    std::vector<TavroloVariableWithData> series;
    const QDate first(2020, 1, 1);
    for (int s = 0; s < 5; ++s) {
        TavroloVariable variable;
        variable.key = QStringLiteral("s%1").arg(s);
        variable.metric = QStringLiteral("metric%1").arg(s);
        variable.type = types[s];
        variable.color = {0xFF3B82F6U + static_cast<std::uint32_t>(s) * 0x1020U};
        variable.showLinearTrend = s == 2;
        variable.showMovingAverage = s == 2;
        if (s == 4)
            variable.yAxisSide = tavrolo::widget_spec::YAxisSide::Right;
        TavroloVariableWithData data{.variable = variable};
        const std::string metric = variable.metric.toStdString();
        for (int day = 0; day < dailyRows; ++day) {
            // The bars skip every third day, so the slots come from several series.
            if (types[s] == GraphType::Bar && day % 3 == s)
                continue;
            data.data.push_back(tavrolo::chart_core::rowFromJson(
                Json{{"date", first.addDays(day).toString(Qt::ISODate).toStdString()},
                     {metric, 50 + 40 * std::sin(day / (20.0 + s)) + s * 10}}));
        }
        series.push_back(std::move(data));
    }
    return series;
}

GraphConfiguration dailyChart()
{
    GraphConfiguration configuration;
    configuration.xAxisType = tavrolo::widget_spec::XAxisType::Date;
    return configuration;
}

// The axis labels measured in the chart's label font.
const tavrolo::chart_core::BasicGraphLabelStyle &measuredLabels()
{
    static const QFontMetricsF metrics(tavrolo::charts::ChartCanvas::labelFont());
    static const tavrolo::chart_core::BasicGraphLabelStyle style{
        .measureText = [](const QString &text) { return metrics.horizontalAdvance(text); }};
    return style;
}

// A wide chart of the five series, prepared, without transitions.
void showFiveSeries(tavrolo::charts::BasicGraphWidget &chart)
{
    chart.resize(1280, 400);
    chart.setAnimate(false);
    chart.setData(dailyChart(), fiveSeries());
}

// Bundles, overlays, re-indexing into slots, axis ranges and the measured labels of processed
// series: what the chart does once per change of data beyond the series processor.
void BM_PrepareFiveDailySeries(benchmark::State &state)
{
    const auto processed = tavrolo::chart_core::processBasicGraphSeries(dailyChart(), fiveSeries());
    const BasicGraphOptions options{.configuration = dailyChart()};
    for (auto _ : state) {
        // The chart hands its freshly processed series over; the copy is not its work.
        state.PauseTiming();
        auto input = processed;
        state.ResumeTiming();
        auto prepared = tavrolo::chart_core::prepareBasicGraph(std::move(input), options);
        benchmark::DoNotOptimize(
            tavrolo::chart_core::layoutBasicGraph(prepared, QSizeF(1280, 400), measuredLabels()));
    }
}

BENCHMARK(BM_PrepareFiveDailySeries)->Unit(benchmark::kMillisecond);

// The same with the series processor's bucketing of the raw rows.
void BM_ProcessAndPrepareFiveDailySeries(benchmark::State &state)
{
    const auto series = fiveSeries();
    const BasicGraphOptions options{.configuration = dailyChart()};
    for (auto _ : state) {
        auto prepared = tavrolo::chart_core::prepareBasicGraph(
            tavrolo::chart_core::processBasicGraphSeries(dailyChart(), series), options);
        benchmark::DoNotOptimize(
            tavrolo::chart_core::layoutBasicGraph(prepared, QSizeF(1280, 400), measuredLabels()));
    }
}

BENCHMARK(BM_ProcessAndPrepareFiveDailySeries)->Unit(benchmark::kMillisecond);

// A hover moving to the next slot on the prepared chart: the hovered group lit, the line
// indicators set and the canvas given its new data.
void BM_HoverChange(benchmark::State &state)
{
    tavrolo::charts::BasicGraphWidget chart;
    showFiveSeries(chart);
    auto &hover = chart.hoverController();
    const auto slotCount = static_cast<int>(chart.slotValues().size());
    int i = 0;
    for (auto _ : state)
        hover.showAtX(static_cast<double>(i++ % slotCount));
}

BENCHMARK(BM_HoverChange)->Unit(benchmark::kMillisecond);

// The hover change with the repaint of the chart it causes.
void BM_HoverChangeAndPaint(benchmark::State &state)
{
    tavrolo::charts::BasicGraphWidget chart;
    showFiveSeries(chart);
    auto &hover = chart.hoverController();
    auto *canvas = chart.findChild<tavrolo::charts::ChartCanvas *>();
    const auto slotCount = static_cast<int>(chart.slotValues().size());
    QImage image(1280, 400, QImage::Format_ARGB32_Premultiplied);
    int i = 0;
    for (auto _ : state) {
        hover.showAtX(static_cast<double>(i++ % slotCount));
        image.fill(Qt::white);
        canvas->render(&image);
    }
}

BENCHMARK(BM_HoverChangeAndPaint)->Unit(benchmark::kMillisecond);

constexpr int spotsPerSeries = 36'000;

// Five processed series of 36k minutes each, every hundredth row tagged.
tavrolo::chart_core::BasicGraphPreparation fiveDenseSeries()
{
    tavrolo::chart_core::BasicGraphPreparation preparation{
        .xValueMapper =
            tavrolo::chart_core::graphXValueMapper(tavrolo::widget_spec::XAxisType::Date)};
    for (int s = 0; s < 5; ++s) {
        TavroloVariable variable;
        variable.key = QStringLiteral("s%1").arg(s);
        variable.name = variable.key;
        variable.metric = QStringLiteral("metric%1").arg(s);
        TavroloVariableWithData data{.variable = variable};
        const std::string key =
            tavrolo::widget_spec::tavroloVariableSeriesValueKey(variable).toStdString();
        for (int i = 0; i < spotsPerSeries; ++i) {
            Json row{{"date", std::int64_t{1'700'000'000'000} + i * 60'000LL},
                     {key, 50 + s + i % 7}};
            if (i % 100 == 0)
                row["tag.tag"] = "interval";
            data.seriesData.push_back(std::move(row));
        }
        data.data = tavrolo::chart_core::rowsFromJson(data.seriesData);
        preparation.processedSeries.push_back(std::move(data));
    }
    return preparation;
}

// One hover change over 5 × 36k spots: the card's content with its tags, and the trackball
// overlay painted.
void BM_TooltipAndTrackballHover(benchmark::State &state)
{
    const auto preparation = fiveDenseSeries();
    const tavrolo::chart_core::ChartTagIndex tags(
        preparation.processedSeries, tavrolo::widget_spec::XAxisType::Date, std::nullopt);
    GraphConfiguration configuration = dailyChart();
    configuration.showTags = true;
    configuration.fillBetweenPeriodOverPeriod = true;
    tavrolo::chart_core::ChartHoverController hover;
    tavrolo::charts::ChartTrackballOverlay overlay(hover);
    overlay.resize(1280, 400);
    const double firstX = 1'700'000'000'000.0;
    const double lastX = firstX + (spotsPerSeries - 1) * 60'000.0;
    overlay.setFrame(
        {.minX = firstX, .maxX = lastX, .leftInset = 40, .rightInset = 40, .bottomInset = 30});
    overlay.setTooltipBuilder([&] {
        return tavrolo::chart_core::buildBasicGraphTooltip(
            preparation, configuration, {.tags = &tags}, hover.hoveredX());
    });
    QImage image(1280, 400, QImage::Format_ARGB32_Premultiplied);
    int i = 0;
    for (auto _ : state) {
        hover.showAtX(firstX + ((i++ * 997) % spotsPerSeries) * 60'000.0);
        image.fill(Qt::white);
        overlay.render(&image);
    }
}

BENCHMARK(BM_TooltipAndTrackballHover)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QApplication>(argc, argv);
}
