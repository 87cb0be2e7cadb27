/*
 * Times how one hover event travels through the hover bus from the active chart to the others.
 * Recording controllers stand in for the charts, and all share one axis type and the same hour.
 * Publishing queues a call, so the loop also delivers it before an iteration ends.
 */
#include "screens/common_components/graph/chart_hover_bus_service.h"
#include "tests/screens/common_components/graph/recording_hover_controller.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using tavrolo::common::DateTime;
using tavrolo::testing::RecordingHoverController;
using tavrolo::training_providers::ChartAxisType;
using tavrolo::training_providers::ChartHoverEvent;
using tavrolo::training_providers::ChartSubscription;

constexpr int receivingCharts = 12;

// One pointer move over the active session chart, forwarded to the 12 other charts of the
// page (elapsed axis, clamped into each chart's hour), the queued call included. Target 1 ms.
void BM_HoverForwardedToTwelveCharts(benchmark::State &state)
{
    tavrolo::graph::ChartHoverBusService bus;
    const DateTime start = DateTime::utc(2025, 1, 1, 10);
    const DateTime end = start.add(std::chrono::hours(1));
    std::vector<std::shared_ptr<RecordingHoverController>> charts;
    // Runs to 12 inclusive and makes 13 charts: chart 0 is the active sender, the rest receive.
    for (int i = 0; i <= receivingCharts; ++i) {
        charts.push_back(std::make_shared<RecordingHoverController>());
        bus.subscribe(ChartSubscription{
            QStringLiteral("chart %1").arg(i), ChartAxisType::Elapsed, charts.back(), start, end});
    }
    const QString active = QStringLiteral("chart 0");
    bus.setActiveChart(active);
    std::int64_t step = 0;
    for (auto _ : state) {
        bus.publishHover(ChartHoverEvent{
            active, ChartAxisType::Elapsed, std::chrono::milliseconds(step++ % 3'600'000), 1.0});
        // Delivers the queued call now; otherwise the forwarding would not be timed.
        QCoreApplication::sendPostedEvents(&bus, QEvent::MetaCall);
        // Emptied so that the recordings don't grow with the iteration count.
        for (const auto &chart : charts)
            chart->shown.clear();
    }
}

} // namespace

BENCHMARK(BM_HoverForwardedToTwelveCharts)->Unit(benchmark::kMicrosecond);
