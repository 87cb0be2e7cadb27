/*
 * Tests saving a route from edited points, which writes the points to the sample store and the row
 * to the database. The save takes its id and its time from process-wide services, so the fixture
 * installs a counting generator and a manual clock before each test and removes them afterwards.
 * Tests then read both stores directly and compare them with the returned route. Several of them
 * make one side fail and check that neither store is left with half a save.
 */
#include "features/routes/save_route.h"

#include "data/samplestore/sample_store_lookup.h"
#include "features/routes/route_hash.h"
#include "route_store_fixture.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"

#include <QDateTime>

namespace tavrolo::routes {
namespace {

using tavrolo::testing::awaitTask;

const QDateTime firstSave = QDateTime::fromSecsSinceEpoch(1'750'000'000);

class SaveRouteTest : public testing::RouteStoresTest
{
protected:
    void SetUp() override
    {
        // The save is not handed a generator or clock as arguments, so both must be in place
        // before it is called.
        runtime::ServiceRegistry::instance().put<training::UuidGenerator>(m_uuid);
        runtime::Clock::setShared(m_clock);
        m_clock->setNow(firstSave);
    }

    // The registry and the shared clock outlive the test, so they are reset for the tests that
    // follow. The base version must be called explicitly, since this override replaces it and the
    // sample store would otherwise stay open.
    void TearDown() override
    {
        runtime::ServiceRegistry::instance().remove<training::UuidGenerator>();
        runtime::Clock::setShared(nullptr);
        RouteStoresTest::TearDown();
    }

    // Without `existing` the save creates a route with a fresh id; with it, the save edits that
    // route. The result carries either the stored route or an error with a message.
    common::Result<SavedRoute, RouteSaveError> save(std::vector<RoutePointInput> points,
                                                    std::optional<SavedRoute> existing = {},
                                                    const QString &name = QStringLiteral("Loop"))
    {
        return awaitTask(saveRouteFromPoints(
            m_database, m_sampleStore, std::move(existing), name, std::move(points), "Running"));
    }

    std::vector<RoutePoint> storedPoints(const QString &id)
    {
        return awaitTask(samplestore::RoutePointStore(m_sampleStore).getRoutePoints(id));
    }

    std::optional<SavedRoute> storedRoute(const QString &id)
    {
        return awaitTask(getSavedRouteById(m_database, id));
    }

    // Makes the database reject each later write to the route table while reads go on working.
    // Both triggers are needed because saving a row may insert it or update it. `arg` fills both
    // places of %1, giving for example "refuse_INSERT BEFORE INSERT".
    void refuseRouteRows()
    {
        for (const char *when : {"INSERT", "UPDATE"}) {
            awaitTask(m_database.customStatement(
                QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON saved_routes BEGIN "
                               "SELECT RAISE(ABORT, 'row refused'); END")
                    .arg(QLatin1String(when))));
        }
    }

    std::shared_ptr<testing::CountingUuid> m_uuid = std::make_shared<testing::CountingUuid>();
    std::shared_ptr<runtime::ManualClock> m_clock = std::make_shared<runtime::ManualClock>();
};

const std::vector<RoutePointInput> helsinkiLoop{
    {60.1699, 24.9384, 10.0}, {60.1710, 24.9400, 12.0}, {60.1720, 24.9420, 11.0}};

TEST(RouteElevationTest, RisesAndDropsSkipMissingElevations)
{
    // Each case lists elevations, then gain, then loss. In the first, the gap is skipped and 90 is
    // compared with 100, a drop of 10, after which 95 is a rise of 5. A single known elevation has
    // nothing to be compared with, so both totals are 0.
    const std::vector<std::tuple<std::vector<std::optional<double>>, double, double>> cases{
        {{100.0, std::nullopt, 90.0, 95.0}, 5.0, 10.0},
        {{100.0, 100.0}, 0.0, 0.0},
        {{std::nullopt, std::nullopt}, 0.0, 0.0},
        {{std::nullopt, 7.0}, 0.0, 0.0},
    };
    for (const auto &[elevations, gain, loss] : cases) {
        std::vector<RoutePointInput> points;
        for (const auto &elevation : elevations)
            points.push_back({60.0, 24.0 + 0.001 * static_cast<double>(points.size()), elevation});
        const ElevationTotals totals = elevationTotals(points);
        EXPECT_DOUBLE_EQ(totals.gain, gain);
        EXPECT_DOUBLE_EQ(totals.loss, loss);
    }
}

TEST(RouteElevationTest, NinePointsHashAsTextTenAsDigest)
{
    std::vector<RoutePointInput> points;
    // Latitudes run from 60.000 to 60.009. Once the last point is removed the route ends at
    // 60.008, which is the second pair in the expected text.
    for (int i = 0; i < 10; ++i)
        points.push_back({60.0 + 0.001 * i, 24.0, std::nullopt});
    const QString ten = generateRouteHashFromPoints(points);
    points.pop_back();
    const QString nine = generateRouteHashFromPoints(points);
    EXPECT_TRUE(nine.startsWith(QStringLiteral("60.0000,24.0000|60.0080,24.0000|")))
        << nine.toStdString();
    // From ten points on, the hash is a 16-character digest without separators, while nine points
    // still give readable text.
    EXPECT_EQ(ten.size(), 16);
    EXPECT_FALSE(ten.contains(u'|'));
    EXPECT_EQ(generateRouteHashFromPoints(std::vector<RoutePointInput>{}), QString());
}

TEST_F(SaveRouteTest, ANewRouteStoresItsRowAndPoints)
{
    openSampleStore();
    // The second point has no elevation, so the totals come from 100, 90 and 95: a loss of 10 and
    // a gain of 5.
    const auto saved = save({{60.0, 24.0, 100.0},
                             {60.001, 24.0, std::nullopt},
                             {60.002, 24.0, 90.0},
                             {60.003, 24.0, 95.0}});
    ASSERT_TRUE(saved) << saved.error().message.toStdString();
    const SavedRoute &route = saved.value();
    EXPECT_EQ(route.id, QStringLiteral("id-1"));
    EXPECT_EQ(route.elevationGain, 5.0);
    EXPECT_EQ(route.elevationLoss, 10.0);
    EXPECT_EQ(route.startLat, 60.0);
    EXPECT_EQ(route.endLat, 60.003);
    // The route carries local time, so the clock's value is converted the same way before
    // comparing.
    EXPECT_EQ(route.createdAt, common::DateTime::fromQDateTime(firstSave).toLocal());
    EXPECT_EQ(route.updatedAt, route.createdAt);
    EXPECT_EQ(route.sportType, QStringLiteral("Running"));
    // The row read back must equal the returned route in full, so the caller can use the result
    // without reloading it.
    EXPECT_EQ(storedRoute(route.id), route);

    const std::vector<RoutePoint> points = storedPoints(route.id);
    ASSERT_EQ(points.size(), 4U);
    EXPECT_EQ(points[1].elevation, std::nullopt);
    EXPECT_EQ(points[0].distanceFromStart, 0.0);
    // Whole-metre legs of about 111 m each.
    EXPECT_EQ(points[1].distanceFromStart, 111.0);
    // Distances are cumulative, so the last point's value is the length of the route.
    EXPECT_EQ(route.totalDistance, points[3].distanceFromStart);
    // The hash must be reproducible from the points as stored, not just from the input.
    EXPECT_EQ(route.routeHash, generateRouteHashFromPoints(routePointsToLatLng(points)));
    EXPECT_TRUE(messages(logging::LogLevel::Debug)
                    .contains(QStringLiteral("Saved 4 route points for route id-1")));
}

TEST_F(SaveRouteTest, ShortLegsAndFlatRoutesStoreNoneForZero)
{
    openSampleStore();
    // At 60 degrees north, 0.000007 degrees of longitude is about 0.4 m, which comes to 0 in whole
    // metres. The total distance is then stored as 0, whereas a zero gain or loss is stored as no
    // value.
    const auto saved = save({{60.0, 24.0, 100.0}, {60.0, 24.000007, 100.0}});
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved.value().totalDistance, 0.0);
    EXPECT_EQ(saved.value().elevationGain, std::nullopt);
    EXPECT_EQ(saved.value().elevationLoss, std::nullopt);
    for (const RoutePoint &point : storedPoints(saved.value().id))
        EXPECT_EQ(point.distanceFromStart, 0.0);
}

TEST_F(SaveRouteTest, AnEditKeepsIdentityAndReplacesEveryPoint)
{
    openSampleStore();
    const auto first = save(helsinkiLoop);
    ASSERT_TRUE(first);
    SavedRoute existing = first.value();
    // Gives the stored route a course and a source session, so that the edit below has links to
    // drop.
    existing.garminCourseId = QStringLiteral("course-9");
    existing.sourceSessionId = QStringLiteral("session-3");
    awaitTask(insertSavedRoute(m_database, existing));

    // An hour passes, so that the new update time can be told apart from the unchanged creation
    // time.
    m_clock->setNow(firstSave.addSecs(3600));
    const auto edited =
        save({{61.0, 25.0, std::nullopt}, {61.001, 25.0, std::nullopt}}, existing, "Renamed");
    ASSERT_TRUE(edited);
    const SavedRoute &route = edited.value();
    EXPECT_EQ(route.id, existing.id);
    EXPECT_EQ(route.createdAt, existing.createdAt);
    EXPECT_EQ(route.updatedAt, common::DateTime::fromQDateTime(firstSave.addSecs(3600)).toLocal());
    EXPECT_EQ(route.garminCourseId, std::nullopt);
    EXPECT_EQ(route.sourceSessionId, std::nullopt);
    EXPECT_EQ(storedRoute(route.id), route);
    const std::vector<RoutePoint> points = storedPoints(route.id);
    // The route had three points and now has two, so a leftover third would show here.
    ASSERT_EQ(points.size(), 2U);
    EXPECT_EQ(points[0].latitude, 61.0);
    EXPECT_EQ(awaitTask(getAllSavedRoutes(m_database)).size(), 1U);
}

TEST_F(SaveRouteTest, AnIdWithAQuoteIsStoredAndReplaced)
{
    openSampleStore();
    SavedRoute existing;
    // The id contains quotes and a condition that is true for each row. It has to be handled as
    // one plain value: as part of the statement text it could also match the point of "other",
    // which is stored for that reason.
    existing.id = QStringLiteral("o'brien') OR ('1'='1");
    existing.createdAt = common::DateTime::fromQDateTime(firstSave);
    awaitTask(m_sampleStore->executeWithConnection(
        testing::WriteRoutePoints{QStringLiteral("other"), testing::routePointsOf({{1, 1}})}));
    ASSERT_TRUE(save(helsinkiLoop, existing));
    // The second save with the same id must replace the three points with two.
    ASSERT_TRUE(save({{1.0, 2.0, std::nullopt}, {1.001, 2.0, std::nullopt}}, existing));
    EXPECT_EQ(storedPoints(existing.id).size(), 2U);
    EXPECT_EQ(storedPoints(QStringLiteral("other")).size(), 1U);
    EXPECT_TRUE(storedRoute(existing.id));
}

TEST_F(SaveRouteTest, FewerThanTwoPointsWriteNothing)
{
    openSampleStore();
    // One point is below the minimum of two, and the refusal comes before a row is written.
    const auto saved = save({{60.0, 24.0, std::nullopt}});
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().message, QStringLiteral("Route must contain at least 2 points."));
    EXPECT_TRUE(awaitTask(getAllSavedRoutes(m_database)).empty());
}

TEST_F(SaveRouteTest, WithoutAnOpenSampleStoreOnlyTheRowIsWritten)
{
    // A sample store that was simply never opened is no error: the save succeeds with the row
    // alone. It is opened afterwards only to show that no points were written.
    const auto saved = save(helsinkiLoop);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(storedRoute(saved.value().id));
    openSampleStore();
    EXPECT_TRUE(storedPoints(saved.value().id).empty());
}

TEST_F(SaveRouteTest, ASampleStoreThatDidNotOpenRefusesTheSaveByName)
{
    auto &registry = runtime::ServiceRegistry::instance();
    // A registered failure differs from a store that is just closed: the save is refused, and the
    // message names the path and then the reason.
    registry.put<samplestore::SampleStoreFailure>(std::make_shared<samplestore::SampleStoreFailure>(
        samplestore::SampleStoreFailure{QStringLiteral("not a valid DuckDB database file"),
                                        QStringLiteral("/data/tavrolo-duckdb.duckdb")}));

    const auto saved = save(helsinkiLoop);
    // Removed before the assertions, because a failing ASSERT leaves the test at once and the
    // entry would stay for later tests.
    registry.remove<samplestore::SampleStoreFailure>();

    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().message,
              QStringLiteral("The sample store could not be opened (/data/tavrolo-duckdb.duckdb): "
                             "not a valid DuckDB database file"));
    EXPECT_TRUE(awaitTask(getAllSavedRoutes(m_database)).empty());
}

TEST_F(SaveRouteTest, ARefusedRowPutsTheOldPointsBack)
{
    openSampleStore();
    const auto first = save(helsinkiLoop);
    ASSERT_TRUE(first);
    const std::vector<RoutePoint> before = storedPoints(first.value().id);
    // Installed after the first save, which needs to write its row.
    refuseRouteRows();

    // Points and row live in two databases, so no single transaction covers both. When the row is
    // refused, the earlier points have to be put back, and the old row must be unchanged.
    const auto edited =
        save({{61.0, 25.0, std::nullopt}, {61.001, 25.0, std::nullopt}}, first.value());
    ASSERT_FALSE(edited);
    EXPECT_TRUE(edited.error().message.contains(QStringLiteral("row refused")));
    EXPECT_EQ(storedPoints(first.value().id), before);
    EXPECT_EQ(storedRoute(first.value().id), first.value());

    const auto created = save(helsinkiLoop);
    ASSERT_FALSE(created);
    // A refused new route has no earlier points to restore, so none may remain under its id. That
    // id is "id-2", since the first save took "id-1" and the edit kept it.
    EXPECT_TRUE(storedPoints(QStringLiteral("id-2")).empty());
}

TEST_F(SaveRouteTest, AFailedPointWriteWritesNoRow)
{
    openSampleStore();
    // The NaN latitude is what fails here; with two points the minimum is met, so the refusal does
    // not come from the count. Neither the row nor the valid second point may remain.
    const auto saved = save({{std::nan(""), 24.0, std::nullopt}, {60.0, 24.0, std::nullopt}});
    ASSERT_FALSE(saved);
    EXPECT_TRUE(awaitTask(getAllSavedRoutes(m_database)).empty());
    EXPECT_TRUE(storedPoints(QStringLiteral("id-1")).empty());
}

} // namespace
} // namespace tavrolo::routes
