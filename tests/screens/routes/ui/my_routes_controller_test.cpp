/*
 * Drives a MyRoutesController against test stores and checks what it publishes: the route list,
 * the selection, the selected route's points and the match counts. A test fills the stores, awaits
 * a load or a selection, then reads the values, where the first call of `routes()()` gets the
 * observable and the second its value. The fixture counts how often the controller asks for the
 * sample store, so tests can tell points kept in memory from points read again.
 */
#include "screens/routes/ui/my_routes_controller.h"

#include "tests/features/routes/route_store_fixture.h"

#include <gtest/gtest.h>

namespace tavrolo::routes {
namespace {

using tavrolo::testing::awaitTask;

// The two lists differ in length and values, so a comparison shows whose points are on display.
const std::vector<training::Coordinate> coastPoints{{60.1, 24.9}, {60.2, 25.0}};
const std::vector<training::Coordinate> editedPoints{{61.0, 23.0}, {61.1, 23.1}, {61.2, 23.2}};
const QString running = QStringLiteral("running");

class MyRoutesControllerTest : public testing::RouteStoresTest
{
protected:
    void addMatch(const QString &routeId, const QString &sessionId)
    {
        awaitTask(insertRouteSessionMatch(
            m_database,
            RouteSessionMatch{
                routeId, sessionId, 1.0, common::DateTime::fromSecondsSinceEpoch(1)}));
    }

    // Declared before the controller, so it is initialised before anything that could call the
    // lambda below.
    int m_storeLookups = 0;
    // The lambda reads m_sampleStore at each call, so a store opened after the controller was
    // built is still found.
    MyRoutesController m_controller{database(), [this] {
                                        ++m_storeLookups;
                                        return m_sampleStore;
                                    }};
};

TEST_F(MyRoutesControllerTest, NoRoutesLeaveNothingSelected)
{
    EXPECT_TRUE(m_controller.isLoading()());
    awaitTask(m_controller.loadRoutes());
    EXPECT_TRUE(m_controller.routes()().empty());
    EXPECT_FALSE(m_controller.selectedRouteId()().has_value());
    EXPECT_TRUE(m_controller.selectedRoutePoints()().empty());
    EXPECT_FALSE(m_controller.isLoading()());
    EXPECT_TRUE(m_controller.errorMessage()().isEmpty());
}

TEST_F(MyRoutesControllerTest, AReloadSelectsTheNewestRouteAndCountsMatches)
{
    openSampleStore();
    addRoute(QStringLiteral("old"), running, 1, {}, coastPoints);
    addRoute(QStringLiteral("new"), running, 2, {}, editedPoints);
    addMatch(QStringLiteral("old"), QStringLiteral("s1"));
    addMatch(QStringLiteral("old"), QStringLiteral("s2"));

    awaitTask(m_controller.loadRoutes());
    // Moves the selection off the newest route, so the reload below has something to change back.
    awaitTask(m_controller.selectRoute(QStringLiteral("old")));
    EXPECT_EQ(m_controller.selectedRoutePoints()(), coastPoints);
    awaitTask(m_controller.loadRoutes());

    ASSERT_EQ(m_controller.routes()().size(), 2U);
    EXPECT_EQ(m_controller.routes()()[0].id, QStringLiteral("new"));
    EXPECT_EQ(m_controller.selectedRouteId()(), QStringLiteral("new"));
    EXPECT_EQ(m_controller.selectedRoutePoints()(), editedPoints);
    // A route without matches still gets an entry, with count 0.
    EXPECT_EQ(m_controller.matchCounts()(),
              (std::map<QString, int>{{QStringLiteral("new"), 0}, {QStringLiteral("old"), 2}}));
    EXPECT_FALSE(m_controller.isLoadingPoints()());
}

TEST_F(MyRoutesControllerTest, EmptyPointsAreCachedOnlyFromAnOpenStore)
{
    addRoute(QStringLiteral("r"), running, 1);
    // No sample store is open yet, so this empty result must not be remembered; otherwise the same
    // selection below would still show no points.
    awaitTask(m_controller.selectRoute(QStringLiteral("r")));
    EXPECT_TRUE(m_controller.selectedRoutePoints()().empty());

    openSampleStore();
    writePoints(QStringLiteral("r"), coastPoints);
    awaitTask(m_controller.selectRoute(QStringLiteral("r")));
    EXPECT_EQ(m_controller.selectedRoutePoints()(), coastPoints);

    addRoute(QStringLiteral("bare"), running, 2);
    awaitTask(m_controller.selectRoute(QStringLiteral("bare")));
    // Taken after both routes were read from the open store, so neither selection below may add a
    // lookup, not even for the route whose known result is empty.
    const int lookups = m_storeLookups;
    awaitTask(m_controller.selectRoute(QStringLiteral("r")));
    awaitTask(m_controller.selectRoute(QStringLiteral("bare")));
    EXPECT_TRUE(m_controller.selectedRoutePoints()().empty());
    EXPECT_EQ(m_storeLookups, lookups);
}

TEST_F(MyRoutesControllerTest, AnEditedRouteShowsItsNewPointsAfterALoad)
{
    openSampleStore();
    addRoute(QStringLiteral("r"), running, 1, {}, coastPoints);
    awaitTask(m_controller.loadRoutes());
    EXPECT_EQ(m_controller.selectedRoutePoints()(), coastPoints);

    // Removes the stored points behind the controller's back while the route itself stays.
    awaitTask(m_sampleStore->executeWithConnection([](samplestore::Connection &connection) {
        (void)connection.prepare("DELETE FROM route_points").execute();
    }));
    writePoints(QStringLiteral("r"), editedPoints);
    // The route is the same as before, so the new points appear only if loading discards what the
    // first load kept.
    awaitTask(m_controller.loadRoutes());
    EXPECT_EQ(m_controller.selectedRoutePoints()(), editedPoints);
}

TEST_F(MyRoutesControllerTest, SelectingTheShownRouteReadsNothing)
{
    openSampleStore();
    addRoute(QStringLiteral("r"), running, 1, {}, coastPoints);
    awaitTask(m_controller.loadRoutes());
    const int lookups = m_storeLookups;
    awaitTask(m_controller.selectRoute(QStringLiteral("r")));
    EXPECT_EQ(m_storeLookups, lookups);
}

} // namespace
} // namespace tavrolo::routes
