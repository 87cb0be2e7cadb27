// The session map's worst load: 500 routes of 5,000 points each, painted into a 1200 x 800
// frame and hit-tested under a hovering pointer. The projection and simplification of a zoom
// are built once, outside the timed loop, as the map keeps them between frames.
#include "bench/support/qt_benchmark_main.h"
#include "ui_kit/maps/polyline_layer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

using tavrolo::maps::GeoPoint;
using tavrolo::maps::MapCamera;
using tavrolo::maps::MapPolyline;
using tavrolo::maps::PolylineLayer;

constexpr int routeCount = 500;
constexpr int pointsPerRoute = 5000;
const QSizeF frame(1200, 800);
const MapCamera camera{{60.17, 24.94}, 12.3, 3, 18};

/// Runs round Helsinki sampled each second: about 3 m a step with 1 m of position noise.
PolylineLayer makeLayer()
{
    std::mt19937 random(42);
    std::normal_distribution<double> noise(0.0, 0.000009);
    std::normal_distribution<double> turn(0.0, 0.05);
    std::uniform_real_distribution<double> start(-0.05, 0.05);
    std::vector<MapPolyline> lines;
    for (int r = 0; r < routeCount; ++r) {
        MapPolyline line;
        GeoPoint at{60.17 + start(random), 24.94 + 2 * start(random)};
        double heading = start(random) * 60;
        for (int i = 0; i < pointsPerRoute; ++i) {
            heading += turn(random);
            at.latitude += 0.000027 * std::sin(heading);
            at.longitude += 0.000054 * std::cos(heading);
            line.points.push_back({at.latitude + noise(random), at.longitude + 2 * noise(random)});
        }
        line.color = QColor::fromHsv(r * 37 % 360, 200, 220);
        line.hitValue = r;
        lines.push_back(std::move(line));
    }
    PolylineLayer layer;
    layer.setPolylines(std::move(lines));
    return layer;
}

PolylineLayer &sharedLayer()
{
    static PolylineLayer layer = [] {
        PolylineLayer built = makeLayer();
        // Builds the zoom's projection, simplification and grid.
        benchmark::DoNotOptimize(built.hitTest(camera, frame, {600, 400}));
        return built;
    }();
    return layer;
}

/// Paints the layer once a round, moving the camera east by the step and alternating its zoom
/// by the zoom step each round.
void paintRounds(benchmark::State &state, double panStepDegrees, double zoomStep = 0.0)
{
    PolylineLayer &layer = sharedLayer();
    QImage image(frame.toSize(), QImage::Format_ARGB32_Premultiplied);
    MapCamera view = camera;
    {
        QPainter first(&image);
        layer.paint(first, view, frame);
    }
    for (auto _ : state) {
        view.center.longitude += panStepDegrees;
        view.zoom = view.zoom == camera.zoom ? camera.zoom + zoomStep : camera.zoom;
        image.fill(Qt::white);
        QPainter painter(&image);
        layer.paint(painter, view, frame);
    }
}

/// A repaint at an unchanged view (tiles arriving, overlays changing).
void BM_RepaintRoutes(benchmark::State &state)
{
    paintRounds(state, 0.0);
}

BENCHMARK(BM_RepaintRoutes)->Unit(benchmark::kMillisecond);

/// A pan of about 20 px a frame: the kept lines move, and are drawn again every 13th frame.
void BM_PaintRoutesWhilePanning(benchmark::State &state)
{
    paintRounds(state, 20.0 / (tavrolo::maps::worldSize(camera.zoom) / 360.0));
}

BENCHMARK(BM_PaintRoutesWhilePanning)->Unit(benchmark::kMillisecond);

/// Every frame at another zoom: all lines drawn again (a wheel zoom, a new emphasis).
void BM_RedrawAllRoutes(benchmark::State &state)
{
    paintRounds(state, 0.0, 0.01);
}

BENCHMARK(BM_RedrawAllRoutes)->Unit(benchmark::kMillisecond);

void BM_HoverHitTest(benchmark::State &state)
{
    PolylineLayer &layer = sharedLayer();
    std::mt19937 random(3);
    std::uniform_real_distribution<double> x(0, frame.width());
    std::uniform_real_distribution<double> y(0, frame.height());
    for (auto _ : state)
        benchmark::DoNotOptimize(layer.hitValues(camera, frame, {x(random), y(random)}));
}

BENCHMARK(BM_HoverHitTest)->Unit(benchmark::kMicrosecond);

/// The 12-hour track's projection for one zoom, as the worker pool makes it for a first paint.
void BM_ProjectTwelveHourTrack(benchmark::State &state)
{
    MapPolyline track;
    for (int i = 0; i < 43'200; ++i) {
        const double turn = i / 2'000.0;
        track.points.push_back({60.17 + 0.05 * std::sin(turn) + 0.0001 * std::sin(i / 7.0),
                                24.94 + 0.1 * std::cos(turn)});
    }
    const std::vector<MapPolyline> lines{track};
    for (auto _ : state)
        benchmark::DoNotOptimize(PolylineLayer::project(lines, 14));
}

BENCHMARK(BM_ProjectTwelveHourTrack)->Unit(benchmark::kMillisecond);

/// A hover over the 500 routes: the hovered one restyled with a halo of its points below it,
/// then the hit test under the pointer (which draws on the same projection).
void BM_HoverRestyleAndHitTest(benchmark::State &state)
{
    PolylineLayer &layer = sharedLayer();
    const std::vector<MapPolyline> plain = layer.polylines();
    std::vector<MapPolyline> hovered = plain;
    MapPolyline halo = hovered[7];
    halo.width += 6;
    hovered.insert(hovered.begin() + 7, halo);
    bool toggle = false;
    for (auto _ : state) {
        toggle = !toggle;
        layer.setPolylines(toggle ? hovered : plain);
        benchmark::DoNotOptimize(layer.hitValues(camera, frame, {600, 400}));
    }
    layer.setPolylines(plain);
}

BENCHMARK(BM_HoverRestyleAndHitTest)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QGuiApplication>(argc, argv);
}
