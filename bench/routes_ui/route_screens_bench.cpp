// The saved-routes page over 1,000 routes with three matched sessions each: the load of the
// routes and their counts (one grouped count, not a query per route) and the page built over
// the loaded list. The route page's load of a route with 10,000 points, 20 sections and 2,000
// efforts (read in one select).
#include "bench/support/blocking_wait.h"
#include "bench/support/qt_benchmark_main.h"
#include "config/app_directory.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/duckdb_service.h"
#include "features/routes/route_data_access.h"
#include "screens/routes/ui/my_routes_controller.h"
#include "screens/routes/ui/my_routes_list_page.h"
#include "screens/routes/ui/route_detail_controller.h"
#include "tests/support/temp_app_folder.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace tavrolo;
using bench::blockingWait;

// Both the fill loop and the check in BM_LoadThousandRoutes use this count.
constexpr int routeCount = 1000;

/// A relational store in a temporary folder with the routes and their matches, and a sample
/// store that is not open (the preview reads no points).
struct SavedRoutes
{
    tavrolo::testing::TempAppFolder folder;
    std::shared_ptr<database::TavroloDatabase> database;
    std::shared_ptr<samplestore::DuckDBService> sampleStore;

    // Every write is waited for, so the routes and their matches are all stored when the
    // constructor returns. The sample store is only created here; LongRoute initializes it later.
    SavedRoutes()
    {
        database = std::make_shared<database::TavroloDatabase>();
        sampleStore = std::make_shared<samplestore::DuckDBService>();
        for (int i = 0; i < routeCount; ++i) {
            database::SavedRoute route;
            route.id = QStringLiteral("route-%1").arg(i);
            route.name = QStringLiteral("Route %1").arg(i);
            // Even indices are cycling and odd ones running, so the list mixes two sports half and
            // half.
            route.sportType = i % 2 ? QStringLiteral("running") : QStringLiteral("cycling");
            route.totalDistance = 1000.0 + i * 37.0;
            route.elevationGain = i % 7 * 12.0;
            route.createdAt = common::DateTime::fromSecondsSinceEpoch(1'750'000'000 + i);
            blockingWait(database->upsert(database::SavedRoutesCompanion::wholeRow(route)));
            // The session ids combine route and match number, such as session-12-2, so no session
            // is matched to two routes and each route's count is exactly 3.
            for (int session = 0; session < 3; ++session) {
                blockingWait(routes::insertRouteSessionMatch(
                    *database,
                    {route.id,
                     QStringLiteral("session-%1-%2").arg(i).arg(session),
                     0.9,
                     common::DateTime::fromSecondsSinceEpoch(1'750'000'000 + i)}));
            }
        }
    }

    // Releases this handle before any member is destroyed. LongRoute holds another, but its static
    // object finishes construction after this one and so is destroyed earlier.
    ~SavedRoutes() { database.reset(); }

    // Each call makes a new controller over the same stores, so loaded state isn't carried from
    // one to the next. The sample store is given as a function that returns the shared handle.
    [[nodiscard]] std::shared_ptr<routes::MyRoutesController> controller() const
    {
        return std::make_shared<routes::MyRoutesController>(
            database, [store = sampleStore] { return store; });
    }
};

SavedRoutes &savedRoutes()
{
    // Filled on the first call and then kept until the program exits. The library may call a
    // benchmark function several times, and the slow fill must not be repeated.
    static SavedRoutes routes;
    return routes;
}

void BM_LoadThousandRoutes(benchmark::State &state)
{
    // Fetched before the loop, so that filling the database is not timed if this is the first use.
    const auto controller = savedRoutes().controller();
    for (auto _ : state) {
        blockingWait(controller->loadRoutes());
        benchmark::DoNotOptimize(controller->matchCounts()().size());
    }
    // The route count must match exactly. LongRoute adds one more route to the same database, so
    // this holds because its benchmark is registered last and benchmarks run in registration
    // order.
    if (controller->routes()().size() != routeCount
        || controller->matchCounts()().at(QStringLiteral("route-0")) != 3)
        state.SkipWithError("the routes or their counts were not loaded");
}

BENCHMARK(BM_LoadThousandRoutes)->Unit(benchmark::kMillisecond);

void BM_MyRoutesPageWithThousandRoutes(benchmark::State &state)
{
    for (auto _ : state) {
        // A new controller for each iteration makes every page start from an unloaded list. The
        // load is therefore part of this time, along with building and showing the page.
        const auto controller = savedRoutes().controller();
        blockingWait(controller->loadRoutes());
        auto page = std::make_unique<routes::MyRoutesListPage>(
            std::function<void()>{},
            routes::MyRoutesPageServices{.controller = controller,
                                         .windowWidth = [] { return 1000; }});
        page->resize(1000, 800);
        page->show();
        // show() leaves work in the event queue; handling it here brings that layout and painting
        // into the measured time.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(page->previewMap());
        // Closing the page is not what is measured.
        state.PauseTiming();
        page.reset();
        // Events left over from closing are handled while the clock is stopped, so they don't
        // spill into the next iteration.
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_MyRoutesPageWithThousandRoutes)->Unit(benchmark::kMillisecond);

/// A route of 10,000 points with 20 sections of 100 efforts each.
struct LongRoute
{
    // These initializers run before the constructor body, so the shared stores are already filled
    // when the long route is added to them.
    std::shared_ptr<database::TavroloDatabase> database = savedRoutes().database;
    std::shared_ptr<samplestore::DuckDBService> sampleStore = savedRoutes().sampleStore;
    database::SavedRoute route;

    LongRoute()
    {
        route.id = QStringLiteral("long");
        route.name = QStringLiteral("Long");
        route.sportType = QStringLiteral("running");
        route.createdAt = common::DateTime::fromSecondsSinceEpoch(1'700'000'000);
        blockingWait(database->upsert(database::SavedRoutesCompanion::wholeRow(route)));
        // The sample store must be initialized before a connection is used on it, and SavedRoutes
        // leaves that undone.
        blockingWait(sampleStore->initialize());
        blockingWait(sampleStore->executeWithConnection([](samplestore::Connection &connection) {
            for (int i = 0; i < 10'000; ++i) {
                // The route id is written into the SQL as 'long' and must stay equal to route.id,
                // or the page would find no points. Only the other five columns are bound,
                // numbered from 1.
                auto statement = connection.prepare(
                    "INSERT INTO route_points (route_id, sequence, latitude, longitude, elevation, "
                    "distance_from_start) VALUES ('long', ?, ?, ?, ?, ?)");
                statement.bindInt64(1, i)
                    .bindDouble(2, 60.0 + i * 0.0001)
                    .bindDouble(3, 24.0)
                    .bindDouble(4, 20.0 + i % 50)
                    .bindDouble(5, i * 10.0);
                (void)statement.execute();
            }
        }));
        for (int s = 0; s < 20; ++s) {
            database::RouteSection section;
            section.id = QStringLiteral("section-%1").arg(s);
            section.routeId = route.id;
            section.name = QStringLiteral("Section %1").arg(s);
            // Sections are 300 points long with 100 between them. The last runs from 7600 to 7900,
            // so all indices stay inside the 10,000 points.
            section.startIndex = s * 400;
            section.endIndex = s * 400 + 300;
            section.sortOrder = s;
            section.createdAt = route.createdAt;
            blockingWait(routes::insertRouteSection(*database, section));
            for (int e = 0; e < 100; ++e) {
                database::SectionEffort effort;
                effort.id = QStringLiteral("effort-%1-%2").arg(s).arg(e);
                effort.sectionId = section.id;
                // The same 100 session ids recur in every section, as if each session had ridden
                // the whole route; the effort id includes the section and so stays unique.
                effort.sessionId = QStringLiteral("session-%1").arg(e);
                // Spreads the durations over 300 to 499 seconds in unsorted order: effort 6 gets
                // 300 + 222 % 200 = 322. No two efforts of a section are equal, because 37 and 200
                // share no factor.
                effort.durationSeconds = 300 + (e * 37) % 200;
                effort.createdAt = route.createdAt;
                blockingWait(routes::insertSectionEffort(*database, effort));
            }
        }
    }
};

void BM_RoutePageLoadsALongRoute(benchmark::State &state)
{
    // Static so that repeated calls by the library reuse the rows instead of inserting them all
    // again. Its construction is also finished before the timed loop.
    static LongRoute longRoute;
    // One controller serves all iterations, so those after the first measure a reload over data it
    // already holds.
    routes::RouteDetailController controller(
        longRoute.route, {.database = longRoute.database, .sampleStore = longRoute.sampleStore});
    for (auto _ : state)
        blockingWait(controller.load());
    const auto &loaded = controller.current();
    // The points are tested for presence before their size is read. Checking once after the loop
    // confirms that the last load brought in points, sections and efforts without adding to the
    // time.
    if (!loaded.routePoints || loaded.routePoints->size() != 10'000 || loaded.sections.size() != 20
        || loaded.effortsBySection.at(QStringLiteral("section-0")).size() != 100)
        state.SkipWithError("the route was not loaded whole");
}

BENCHMARK(BM_RoutePageLoadsALongRoute)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QApplication>(argc, argv);
}
