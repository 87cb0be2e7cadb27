/*
 * Gives route tests both places a route lives in: its row in the SQLite database and its points in
 * the DuckDB sample store, all under a temporary application folder. The sample store starts
 * closed, and a test must open it before any points can be written. Asynchronous calls are awaited
 * inside the helpers, so their effects are complete when they return.
 */
#pragma once

#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/duckdb_service.h"
#include "features/routes/route_data_access.h"
#include "features/training/capacity/uuid_generator.h"
#include "support/await_task.h"
#include "support/log_capture.h"
#include "support/temp_app_folder.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::routes::testing {

/// Counts up: "id-1", "id-2", ...
class CountingUuid final : public training::UuidGenerator
{
public:
    // Increments before formatting, so the first id is "id-1".
    QString v4() override { return QStringLiteral("id-%1").arg(++m_count); }

private:
    int m_count = 0;
};

/// Writes a route's points (the test's stand-in for the route saving).
struct WriteRoutePoints
{
    // The route id and points are held by value, so the writer does not depend on the caller's
    // variables while it waits to run.
    QString routeId;
    std::vector<RoutePoint> points;

    void operator()(samplestore::Connection &connection) const
    {
        for (const RoutePoint &point : points) {
            // Parameters are numbered from 1, in the order of the column list.
            samplestore::PreparedStatement statement = connection.prepare(
                "INSERT INTO route_points (route_id, sequence, latitude, longitude, elevation, "
                "distance_from_start) VALUES (?, ?, ?, ?, ?, ?)");
            statement.bindText(1, routeId)
                .bindInt64(2, point.sequence)
                .bindDouble(3, point.latitude)
                .bindDouble(4, point.longitude);
            // A missing elevation or distance is stored as NULL, which stays distinct from a real
            // 0.
            point.elevation ? statement.bindDouble(5, *point.elevation) : statement.bindNull(5);
            point.distanceFromStart ? statement.bindDouble(6, *point.distanceFromStart)
                                    : statement.bindNull(6);
            (void)statement.execute();
        }
    }
};

// The index becomes the sequence, starting at 0; elevation and distance stay empty.
inline std::vector<RoutePoint> routePointsOf(const std::vector<training::Coordinate> &positions)
{
    std::vector<RoutePoint> points;
    for (std::size_t i = 0; i < positions.size(); ++i)
        points.push_back({static_cast<std::int64_t>(i),
                          positions[i].latitude,
                          positions[i].longitude,
                          std::nullopt,
                          std::nullopt});
    return points;
}

/// Both stores in a temporary application folder, with a recording logger.
class RouteStoresTest : public ::testing::Test
{
protected:
    // Some tests never open the sample store, so it is closed only if it was initialized.
    void TearDown() override
    {
        if (m_sampleStore->isInitialized())
            tavrolo::testing::awaitTask(m_sampleStore->close());
    }

    // Left to each test rather than done in a SetUp, so that behaviour with a closed store can be
    // tested as well.
    void openSampleStore() { tavrolo::testing::awaitTask(m_sampleStore->initialize()); }

    // `createdSecond` is an offset from a fixed base time, so a larger number means a later route.
    // The sample store must be open if points are given; without points the row alone is written
    // and a closed store will do.
    void addRoute(const QString &id,
                  const QString &sportType,
                  int createdSecond,
                  const QString &hash = {},
                  const std::vector<training::Coordinate> &points = {})
    {
        SavedRoute route;
        route.id = id;
        route.name = QStringLiteral("Route ") + id;
        route.sportType = sportType;
        route.routeHash = hash;
        route.createdAt = common::DateTime::fromSecondsSinceEpoch(1'750'000'000 + createdSecond);
        tavrolo::testing::awaitTask(
            m_database.upsert(database::SavedRoutesCompanion::wholeRow(route)));
        writePoints(id, points);
    }

    /// Writes the route's points to the open sample store; no points write nothing.
    void writePoints(const QString &id, const std::vector<training::Coordinate> &points)
    {
        if (!points.empty())
            tavrolo::testing::awaitTask(
                m_sampleStore->executeWithConnection(WriteRoutePoints{id, routePointsOf(points)}));
    }

    /// The test's database, shared without being owned.
    std::shared_ptr<database::TavroloDatabase> database()
    {
        // The deleter does nothing because the fixture owns the database as a plain member. The
        // returned pointer must therefore not be used after the test ends.
        return {&m_database, [](auto *) {}};
    }

    [[nodiscard]] QStringList messages(logging::LogLevel level) const
    {
        return m_log.messages(level);
    }

    // The folder is declared first, so it exists before both stores are made and is destroyed
    // after them.
    tavrolo::testing::TempAppFolder m_folder;
    tavrolo::testing::LogCapture m_log;
    database::TavroloDatabase m_database;
    std::shared_ptr<samplestore::DuckDBService> m_sampleStore =
        std::make_shared<samplestore::DuckDBService>();
};

} // namespace tavrolo::routes::testing
