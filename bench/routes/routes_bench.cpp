/*
 * Times route work on synthetic rides: hashing, matching a session to saved routes, computing
 * section efforts, saving a drawn route and parsing GPX text. Coordinates are generated first and
 * then wrapped either as a training session, with one sample a second, or as route points with
 * elevations. The benchmarks that need storage create their own stores and fill them before the
 * timed loop, waiting for each write so that the data is there when the loop starts. Where an
 * iteration leaves rows behind that would change the next one, they are removed with the clock
 * paused. Benchmarks with costly iterations run a fixed number of times.
 */
#include "bench/support/blocking_wait.h"
#include "bench/support/file_stores.h"
#include "bench/support/qt_benchmark_main.h"
#include "config/app_directory.h"
#include "data/database/session.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/duckdb_service.h"
#include "features/routes/gpx_route_parser.h"
#include "features/routes/gpx_route_writer.h"
#include "features/routes/route_data_access.h"
#include "features/routes/route_hash.h"
#include "features/routes/route_matching.h"
#include "features/routes/save_route.h"
#include "features/routes/section_efforts.h"
#include "features/training/capacity/uuid_generator.h"
#include "features/training/model/training_session.h"

#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

using tavrolo::common::DateTime;
using tavrolo::training::Coordinate;

// Time of the first sample in each session built here, and the creation time of the drawn route.
const DateTime start = DateTime::utc(2025, 7, 1, 6);

using tavrolo::bench::blockingWait;

/// A ten-hour ride at 1 Hz winding through Helsinki, about 8 m a second.
std::vector<Coordinate> tenHourRide()
{
    std::vector<Coordinate> positions;
    positions.reserve(36'000);
    for (int second = 0; second < 36'000; ++second) {
        // The fraction of the ride done, from 0 up to just under 1. It drives a steady drift of
        // 0.08 degrees north and 0.6 degrees east, on which the sine and cosine lay the bends.
        const double t = second / 36'000.0;
        positions.push_back({60.15 + 0.08 * t + 0.004 * std::sin(second / 90.0),
                             24.90 + 0.6 * t + 0.004 * std::cos(second / 130.0)});
    }
    return positions;
}

// Wraps the positions in one lap of one sub-session. Lap, sub-session and session are all given
// `start` for each of their times, so the ride's length shows only in its samples.
tavrolo::training::TrainingSession sessionOf(const std::vector<Coordinate> &positions)
{
    tavrolo::training::PositionSeries::Builder track;
    tavrolo::training::IntSeries::Builder heartRates;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // The index serves as the second: position 0 is at 06:00:00 UTC and position 3,600 at
        // 07:00:00. Times therefore rise strictly and no two samples share one.
        const DateTime time = start.add(std::chrono::seconds(static_cast<std::int64_t>(i)));
        track.insert(time, positions[i]);
        heartRates.insert(time, 140);
    }
    tavrolo::training::LapOptions lap;
    // build() is called on the moved builder, which is not used again afterwards.
    lap.positionSamples = std::move(track).build();
    lap.hrSamples = std::move(heartRates).build();
    tavrolo::training::TrainingSubSessionOptions sub;
    sub.laps = {tavrolo::training::Lap(QStringLiteral("lap"), start, start, {}, lap)};
    tavrolo::training::TrainingSessionOptions options;
    options.sessions = {
        tavrolo::training::TrainingSubSession(QStringLiteral("sub"), start, start, {}, sub)};
    return tavrolo::training::TrainingSession(QStringLiteral("ride"),
                                              QStringLiteral("cycling"),
                                              QStringLiteral("garmin"),
                                              start,
                                              start,
                                              start,
                                              {},
                                              options);
}

void hashOfATenHourRide(benchmark::State &state)
{
    // The session is built once outside the loop, so only the hashing is timed.
    const auto session = sessionOf(tenHourRide());
    for (auto _ : state)
        benchmark::DoNotOptimize(tavrolo::routes::generateRouteHash(session));
}

BENCHMARK(hashOfATenHourRide)->Unit(benchmark::kMillisecond);

// Holds its own id and points instead of references, so it doesn't depend on the caller's
// variables staying alive while the store runs it.
struct WritePoints
{
    QString routeId;
    std::vector<Coordinate> points;

    void operator()(tavrolo::samplestore::Connection &connection) const
    {
        // One transaction covers all the points; without it each INSERT would commit on its own,
        // which makes filling 50 routes far slower.
        connection.execute("BEGIN TRANSACTION");
        for (std::size_t i = 0; i < points.size(); ++i) {
            // Placeholders are bound from 1 in the order of the column list. The sequence value is
            // the vector index from 0, and it is what preserves the order of the points in the
            // table.
            auto statement = connection.prepare("INSERT INTO route_points (route_id, sequence, "
                                                "latitude, longitude) VALUES (?, ?, ?, ?)");
            statement.bindText(1, routeId)
                .bindInt64(2, static_cast<std::int64_t>(i))
                .bindDouble(3, points[i].latitude)
                .bindDouble(4, points[i].longitude);
            (void)statement.execute();
        }
        connection.execute("COMMIT");
    }
};

// 50 same-sport routes of 2,000 points, none by hash: every route's points are loaded and compared.
void matchingAgainstFiftyRoutes(benchmark::State &state)
{
    tavrolo::bench::FileStores stores;
    std::vector<Coordinate> session;
    // A straight line heading north-east. It serves both as the ride and as the base from which
    // every stored route is shifted.
    for (int i = 0; i < 2000; ++i)
        session.push_back({60.15 + 0.00005 * i, 24.90 + 0.00002 * i});
    for (int r = 0; r < 50; ++r) {
        tavrolo::database::SavedRoute route;
        route.id = QStringLiteral("route-%1").arg(r);
        route.name = route.id;
        // Must equal the sport that sessionOf gives the ride, so that the routes are of the same
        // sport as the session.
        route.sportType = QStringLiteral("cycling");
        route.createdAt = DateTime::fromSecondsSinceEpoch(1'750'000'000 + r);
        blockingWait(
            stores.database->upsert(tavrolo::database::SavedRoutesCompanion::wholeRow(route)));
        std::vector<Coordinate> points = session;
        // Route r lies r * 0.00001 degrees east of the ride. Route 0 coincides with it, and route
        // 49 is 0.00049 degrees away, about 27 m at this latitude, so the candidates are all
        // close.
        for (Coordinate &point : points)
            point.longitude += 0.00001 * r;
        blockingWait(stores.store->executeWithConnection(WritePoints{route.id, points}));
    }
    const auto ride = sessionOf(session);
    for (auto _ : state)
        benchmark::DoNotOptimize(blockingWait(
            tavrolo::routes::matchSessionToRoutes(*stores.database, stores.store, ride)));
}

// The count is fixed at five, so the library doesn't call the function again with its costly setup
// to find a suitable number of iterations.
BENCHMARK(matchingAgainstFiftyRoutes)->Unit(benchmark::kMillisecond)->Iterations(5);

/// Lets every effort be computed again.
struct DeleteEfforts
{
    void operator()(tavrolo::database::Session &session) const
    {
        // The empty condition matches every row, so the whole table is cleared.
        session.deleteWhere<tavrolo::database::SectionEfforts>({});
    }
};

// 20 sections along a ten-hour ride: the closest approaches are searched among 36,000 points.
void effortsOnTwentySections(benchmark::State &state)
{
    tavrolo::bench::FileStores stores;
    const auto positions = tenHourRide();
    tavrolo::database::SavedRoute route;
    route.id = QStringLiteral("r1");
    blockingWait(stores.database->upsert(tavrolo::database::SavedRoutesCompanion::wholeRow(route)));
    for (int s = 0; s < 20; ++s) {
        tavrolo::database::RouteSection section;
        section.id = QStringLiteral("section-%1").arg(s);
        section.routeId = route.id;
        // Each section covers 800 seconds of the ride, with 900 seconds between one and the next.
        // Section 0 runs from position 100 to 900 and section 19 from 32,400 to 33,200, which
        // stays inside the 36,000 positions; more sections or a wider step must keep to that
        // limit.
        const Coordinate from = positions[static_cast<std::size_t>(s * 1700 + 100)];
        const Coordinate to = positions[static_cast<std::size_t>(s * 1700 + 900)];
        // The ends are copied from the ride's own positions, so each has a point on the track at
        // distance zero.
        section.startLat = from.latitude;
        section.startLon = from.longitude;
        section.endLat = to.latitude;
        section.endLon = to.longitude;
        section.sortOrder = s;
        blockingWait(tavrolo::routes::insertRouteSection(*stores.database, section));
    }
    const auto ride = sessionOf(positions);
    const auto uuid = std::make_shared<tavrolo::training::UuidGenerator>();
    for (auto _ : state) {
        blockingWait(
            tavrolo::routes::computeSectionEffortsForMatch(*stores.database, route.id, ride, uuid));
        // The cleanup is a database transaction of its own, so the clock is stopped for it and
        // only the computation is counted.
        state.PauseTiming();
        blockingWait(stores.database->transaction(DeleteEfforts{}));
        state.ResumeTiming();
    }
}

BENCHMARK(effortsOnTwentySections)->Unit(benchmark::kMillisecond)->Iterations(5);

// Adds a smooth elevation between 5 and 35 to each position; one full wave takes about 2,500
// points. The order and number of positions are kept.
std::vector<tavrolo::routes::RoutePointInput>
routePointsOf(const std::vector<Coordinate> &positions)
{
    std::vector<tavrolo::routes::RoutePointInput> points;
    points.reserve(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i)
        points.push_back({positions[i].latitude,
                          positions[i].longitude,
                          20.0 + 15.0 * std::sin(static_cast<double>(i) / 400.0)});
    return points;
}

// A drawn ten-hour route saved again: distances, hash, the points replaced through the
// appender and the row written.
void savingARouteOfThirtySixThousandPoints(benchmark::State &state)
{
    tavrolo::bench::FileStores stores;
    const auto points = routePointsOf(tenHourRide());
    // The id stays the same through all iterations, so each save targets one route instead of
    // adding another. This row isn't stored beforehand, so the first save finds no earlier points
    // and the later ones replace those of the save before.
    tavrolo::database::SavedRoute existing;
    existing.id = QStringLiteral("drawn");
    existing.createdAt = start;
    for (auto _ : state) {
        auto saved = blockingWait(tavrolo::routes::saveRouteFromPoints(*stores.database,
                                                                       stores.store,
                                                                       existing,
                                                                       QStringLiteral("Ride"),
                                                                       points,
                                                                       QStringLiteral("cycling")));
        // A failed save would otherwise count as a very fast one.
        if (!saved)
            state.SkipWithError("save failed");
    }
}

BENCHMARK(savingARouteOfThirtySixThousandPoints)->Unit(benchmark::kMillisecond)->Iterations(10);

// A GPX track of 100,000 points with elevations, as the writer makes it.
void parsingAHundredThousandPointGpx(benchmark::State &state)
{
    std::vector<Coordinate> positions;
    // The sine of the index adds a small uneven shift to the longitude, so the steps between
    // points are not all alike.
    for (int i = 0; i < 100'000; ++i)
        positions.push_back({60.15 + 0.000001 * i, 24.90 + 0.0000013 * i + 0.00001 * std::sin(i)});
    // The text is written once before the loop, so the cost of the writer is not in the result.
    const QString text =
        tavrolo::routes::writeGpxRoute(QStringLiteral("Long"), routePointsOf(positions));
    for (auto _ : state) {
        auto route = tavrolo::routes::parseGpxRoute(text);
        // The parse result is tested first, because value() may only be read on success. The count
        // check then catches a parse that dropped or added points.
        if (!route || route.value().points.size() != positions.size())
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(route);
    }
}

BENCHMARK(parsingAHundredThousandPointGpx)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication(argc, argv);
}
