// The route editor with an imported track of 10,000 points as its waypoints: the distance
// after a waypoint moved, a tap's hit test on the routed line, a drag step repainted on the
// map, and the route map's nearest point to a tap on 20,000 points.
#include "bench/support/qt_benchmark_main.h"
#include "screens/routes/ui/route_editor_controller.h"
#include "screens/routes/ui/route_editor_geometry.h"
#include "screens/routes/ui/route_editor_page.h"
#include "screens/routes/ui/route_map_layers.h"
#include "ui_kit/maps/map_camera.h"
#include "ui_kit/maps/tile_map_widget.h"
#include "ui_kit/maps/tile_provider.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

using namespace tavrolo;
using routes::RoutePointInput;

/// A ride round Helsinki: about 10 m a point with gentle turns and rolling elevation.
std::vector<RoutePointInput> track(int count)
{
    // The fixed seed gives the same track on every call, so the points at indices such as 5000 and
    // 7321 don't move between calls.
    std::mt19937 random(42);
    std::normal_distribution<double> turn(0.0, 0.08);
    std::vector<RoutePointInput> points;
    RoutePointInput at{60.17, 24.94, 20.0};
    double heading = 0.3;
    for (int i = 0; i < count; ++i) {
        // The turns add up, so the direction wanders gradually. Their spread of 0.08 radians is
        // about 4.6 degrees a point.
        heading += turn(random);
        // A heading of 0 points east and a quarter turn points north. The longitude factor is
        // twice the latitude factor because a degree of longitude is about half as long at 60
        // degrees north; both come to about 10 m.
        at.latitude += 0.00009 * std::sin(heading);
        at.longitude += 0.00018 * std::cos(heading);
        at.elevation = 20.0 + 15.0 * std::sin(i / 150.0);
        points.push_back(at);
    }
    return points;
}

/// Tiles that never arrive: the map paints its background.
class NoTiles final : public maps::TileProvider
{
public:
    // Ignoring the request keeps network and image decoding out of the repaint times.
    void request(const maps::TileId &) override {}

    void cancel(const maps::TileId &) override {}
};

std::unique_ptr<routes::RouteEditorController> editorWith(std::vector<RoutePointInput> points)
{
    auto editor = std::make_unique<routes::RouteEditorController>(
        routes::RouteEditorController::Dependencies{});
    editor->setInitialPoints(std::move(points));
    return editor;
}

void BM_DistanceAfterAMove(benchmark::State &state)
{
    auto editor = editorWith(track(10'000));
    // The drag is opened once before the loop, and the updates in the loop then move this waypoint
    // in the middle of the track.
    editor->startPointDrag(5000);
    double shift = 0.0;
    for (auto _ : state) {
        // Alternates between 0.00001 and 0, so each update differs from the one before and no
        // iteration repeats an unchanged position.
        shift = shift == 0.0 ? 0.00001 : 0.0;
        editor->updatePointDrag(60.2 + shift, 24.9);
        benchmark::DoNotOptimize(editor->totalDistanceMeters());
    }
}

BENCHMARK(BM_DistanceAfterAMove)->Unit(benchmark::kMillisecond);

void BM_TapHitTestOnARoutedLine(benchmark::State &state)
{
    const std::vector<RoutePointInput> line = track(10'000);
    std::vector<RoutePointInput> waypoints;
    // Every 500th point becomes a waypoint, 20 in all from index 0 to 9500, while the line keeps
    // its 10,000 points.
    for (std::size_t i = 0; i < line.size(); i += 500)
        waypoints.push_back(line[i]);
    const routes::WaypointTapInput input{waypoints, line, true};
    const maps::MapCamera camera{{60.2, 25.0}, 12.0, 3, 18};
    const QSizeF view(1000, 700);
    // The projection captures the camera and the view size by reference, so both must outlive each
    // call to it.
    const routes::ScreenProjection project = [&](const RoutePointInput &point) {
        return maps::geoToScreen(camera, view, {point.latitude, point.longitude});
    };
    // The tap lands 3 pixels right of and 3 below point 7321, about 4.2 pixels off. That point
    // lies between the waypoints taken from 7000 and 7500, well into the line, so a search from
    // its start has far to go.
    const QPointF onLine = project(line[7321]) + QPointF(3, 3);
    for (auto _ : state)
        benchmark::DoNotOptimize(routes::waypointSegmentNear(input, project, onLine));
}

BENCHMARK(BM_TapHitTestOnARoutedLine)->Unit(benchmark::kMillisecond);

/// One drag step: the waypoint moves, the page syncs, and when `paint` the map is painted.
void dragSteps(benchmark::State &state, bool paint)
{
    routes::RouteEditorPageServices services;
    // The fixed window width and the tiles that never load make the page independent of the
    // machine's screen and network.
    services.tiles = [] { return new NoTiles; };
    services.windowWidth = [] { return 1200; };
    routes::RouteEditorPage page(
        {.initialName = QStringLiteral("Ride"), .initialPoints = track(10'000)},
        std::move(services));
    page.resize(1200, 800);
    page.show();
    // Pending show and layout events are handled first, so the map has its real size when the
    // frame is allocated from it.
    QApplication::processEvents();
    page.map()->moveTo({60.2, 25.0}, 12.0);
    QImage frame(page.map()->size(), QImage::Format_ARGB32_Premultiplied);
    routes::RouteEditorController &editor = page.controller();
    editor.startPointDrag(5000);
    double shift = 0.0;
    for (auto _ : state) {
        // Moves the waypoint back and forth between two latitudes, so every step is a real change
        // for the page to sync.
        shift = shift == 0.0 ? 0.0001 : 0.0;
        editor.updatePointDrag(60.2 + shift, 24.95);
        // Without painting, the loop times the sync alone; the difference between the two
        // benchmarks is the cost of drawing the map.
        if (paint)
            page.map()->render(&frame);
    }
    editor.endPointDrag();
}

void BM_DragStepSync(benchmark::State &state)
{
    dragSteps(state, false);
}

BENCHMARK(BM_DragStepSync)->Unit(benchmark::kMillisecond);

void BM_DragStepRepaint(benchmark::State &state)
{
    dragSteps(state, true);
}

BENCHMARK(BM_DragStepRepaint)->Unit(benchmark::kMillisecond);

void BM_NearestPointToATap(benchmark::State &state)
{
    std::vector<maps::GeoPoint> points;
    for (const RoutePointInput &point : track(20'000))
        points.push_back({point.latitude, point.longitude});
    std::mt19937 random(5);
    // Both bounds are inclusive, hence size() - 1; a bound of size() could pick an index past the
    // end.
    std::uniform_int_distribution<std::size_t> pick(0, points.size() - 1);
    for (auto _ : state) {
        // The tap is set 0.0001 degrees, about 11 m, north of a random point, so it seldom hits a
        // point exactly and the answers are spread over the whole track.
        const maps::GeoPoint near = points[pick(random)];
        benchmark::DoNotOptimize(
            routes::nearestRoutePointIndex(points, {near.latitude + 0.0001, near.longitude}));
    }
}

BENCHMARK(BM_NearestPointToATap)->Unit(benchmark::kMillisecond);

} // namespace

// The drag benchmarks create widgets, which need a QApplication rather than a core application.
int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QApplication>(argc, argv);
}
