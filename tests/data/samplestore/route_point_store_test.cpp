/*
 * Checks that a route's points are read back in sequence order whatever order they were written
 * in, and that replacing them is all or nothing. Rows are put in by plain SQL or by a replace and
 * then read through RoutePointStore, so the reader is also tested apart from the writer. Each test
 * opens its own store in a temporary folder, which lets it fill route_points without clearing it.
 * A store that is null or was never initialised counts as having no points.
 */
#include "data/samplestore/routes/route_point_store.h"

#include "sample_store_fixture.h"

#include <cmath>

namespace tavrolo::samplestore {
namespace {

using tavrolo::testing::awaitTask;

class RoutePointStoreTest : public testing::SampleStoreTest
{};

TEST_F(RoutePointStoreTest, AnIdWithAQuoteReadsItsOwnPointsInSequenceOrder)
{
    // The doubled quote is SQL's escape, so the id is o'brien. The ids "o" and "brien" are the
    // pieces around the quote and would be hit if the id were split there.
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
    // An id without points gets no entry, so three ids asked for give two.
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

TEST_F(RoutePointStoreTest, AReplaceWritesInSequenceOrderAndHandsBackTheOldPoints)
{
    execute("INSERT INTO route_points VALUES ('r1', 0, 1, 1, NULL, NULL), "
            "('r1', 1, 2, 2, NULL, NULL), ('r1', 2, 3, 3, NULL, NULL), "
            "('r2', 0, 9, 9, NULL, NULL)");
    const RoutePointStore points(store());
    // Sequence 1 is listed before 0; the read below must return them swapped.
    const std::vector<RoutePoint> replacement{{1, 60.2, 24.2, std::nullopt, 150.5},
                                              {0, 60.1, 24.1, 12.5, 0.0}};
    const auto previous = awaitTask(points.replaceRoutePoints(QStringLiteral("r1"), replacement));
    EXPECT_EQ(previous.size(), 3U);
    EXPECT_EQ(awaitTask(points.getRoutePoints(QStringLiteral("r1"))),
              (std::vector<RoutePoint>{replacement[1], replacement[0]}));

    // An empty replacement deletes the route's points and returns the two written above; r2 must
    // keep its own.
    EXPECT_EQ(awaitTask(points.replaceRoutePoints(QStringLiteral("r1"), {})).size(), 2U);
    EXPECT_TRUE(awaitTask(points.getRoutePoints(QStringLiteral("r1"))).empty());
    EXPECT_EQ(awaitTask(points.getRoutePoints(QStringLiteral("r2"))).size(), 1U);
}

TEST_F(RoutePointStoreTest, AFailedReplaceKeepsTheStoredPoints)
{
    execute("INSERT INTO route_points VALUES ('r1', 0, 1, 1, NULL, NULL)");
    const RoutePointStore points(store());
    // Two points share sequence 0, and the NaN latitude below is refused too. Neither failure may
    // lose the old point, although a replace has to remove it.
    const std::vector<RoutePoint> duplicateSequence{{0, 2, 2, std::nullopt, std::nullopt},
                                                    {0, 3, 3, std::nullopt, std::nullopt}};
    EXPECT_ANY_THROW(awaitTask(points.replaceRoutePoints(QStringLiteral("r1"), duplicateSequence)));
    const std::vector<RoutePoint> noLatitude{{0, std::nan(""), 2, std::nullopt, std::nullopt}};
    EXPECT_ANY_THROW(awaitTask(points.replaceRoutePoints(QStringLiteral("r1"), noLatitude)));
    EXPECT_EQ(awaitTask(points.getRoutePoints(QStringLiteral("r1"))),
              (std::vector<RoutePoint>{{0, 1, 1, std::nullopt, std::nullopt}}));
    // Without an open store the same duplicates raise nothing, and there are no old points to hand
    // back.
    EXPECT_TRUE(awaitTask(RoutePointStore(std::make_shared<DuckDBService>())
                              .replaceRoutePoints(QStringLiteral("r1"), duplicateSequence))
                    .empty());
}

} // namespace
} // namespace tavrolo::samplestore
