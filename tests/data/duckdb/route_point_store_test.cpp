/*
 * Reads route points back from a sample store after plain SQL has inserted them, once for a single
 * route and once for several routes in one call. The fixture opens its store on first use, so a
 * test needs no setup of its own. The second test passes an uninitialised store and a null one
 * instead and expects an empty result from both.
 */
#include "data/duckdb/routes/route_point_store.h"

#include "sample_store_fixture.h"

namespace tavrolo::samplestore {
namespace {

using tavrolo::testing::awaitTask;

class RoutePointStoreTest : public testing::SampleStoreTest
{};

TEST_F(RoutePointStoreTest, AnIdWithAQuoteReadsItsOwnPointsInSequenceOrder)
{
    // Doubled quotes in SQL stand for one, so the id is o'brien. Sequence 1 goes in before 0, so
    // insertion order would not pass.
    execute("INSERT INTO route_points VALUES "
            "('o''brien', 1, 60.2, 24.2, NULL, 150.5), "
            "('o''brien', 0, 60.1, 24.1, 12.5, 0), "
            "('o', 0, 1, 1, NULL, NULL), "
            "('brien', 0, 2, 2, NULL, NULL)");
    const RoutePointStore points(store());
    EXPECT_EQ(awaitTask(points.getRoutePoints(QStringLiteral("o'brien"))),
              (std::vector<RoutePoint>{{0, 60.1, 24.1, 12.5, 0.0},
                                       {1, 60.2, 24.2, std::nullopt, 150.5}}));
    EXPECT_TRUE(awaitTask(points.getRoutePoints(QStringLiteral("nobody"))).empty());

    const auto byRoute = awaitTask(points.getRoutePointsOf({"o'brien", "o", "nobody"}));
    ASSERT_EQ(byRoute.size(), 2U);
    EXPECT_EQ(byRoute.at(QStringLiteral("o'brien")).size(), 2U);
    EXPECT_EQ(byRoute.at(QStringLiteral("o")).front().latitude, 1.0);
}

TEST_F(RoutePointStoreTest, AStoreThatIsNotOpenHasNoPoints)
{
    EXPECT_TRUE(
        awaitTask(
            RoutePointStore(std::make_shared<DuckDBService>()).getRoutePoints(QStringLiteral("r1")))
            .empty());
    EXPECT_TRUE(awaitTask(RoutePointStore(nullptr).getRoutePoints(QStringLiteral("r1"))).empty());
}

} // namespace
} // namespace tavrolo::samplestore
