// Saved routes: made from a GPX file and from a ride with GPS, with the ride's sport and distance.
#include "data/database/tavrolo_database.h"
#include "runtime/service_registry.h"
#include "screens/routes/ui/route_list_tile.h"
#include "support/await_task.h"
#include "support/file_dialogs.h"
#include "support/fixtures.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/e2e_environment.h"
#include "tests/e2e/journey_steps.h"
#include "tests/e2e/recorded_files.h"

#include <QDate>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace tavrolo::e2e {
namespace {

TEST_F(Journey, AGpxFileAndASessionWithGpsBecomeSavedRoutes)
{
    const QString gpx = QStringLiteral("gpxpy/korita-zbevnica.gpx");
    TAVROLO_REQUIRE_FIXTURE(gpx);
    ASSERT_TRUE(openMyRoutes()) << sidebarEntries().join(u',').toStdString();
    shoot(QStringLiteral("05-my-routes-empty"));
    clickWhenShown(QStringLiteral("importGpxButton"));
    ASSERT_TRUE(testing::typeIntoFileDialog(testing::fixturePath(gpx)));
    // The file's points open in the route editor, named after the file's first track.
    ASSERT_NE(waitForWidget(QStringLiteral("routeEditorPage")), nullptr) << describeVisible();
    shoot(QStringLiteral("05-gpx-in-the-editor"));
    clickWhenShown(QStringLiteral("saveRoute"));
    // Saved, the editor closes on the list, which shows the route.
    ASSERT_TRUE(waitUntil([] { return !visibleWidget(QStringLiteral("routeEditorPage")); }));
    ASSERT_TRUE(waitUntil([] { return routeTile(QStringLiteral("001")); }))
        << routeNames().join(u',').toStdString();
    openRoute(routeTile(QStringLiteral("001")));
    ASSERT_NE(waitForWidget(QStringLiteral("routeDetailPage")), nullptr) << describeVisible();
    shoot(QStringLiteral("05-route-detail"));

    closeDetailWindows();

    // A ride with GPS of its own, imported and opened from the palette's search, saved as a route.
    // A ride on a saved route's track offers that route instead: the routes an earlier run saved
    // from the recorded ride are taken out of the store first (the application deletes none).
    const auto database = runtime::ServiceRegistry::instance().find<database::TavroloDatabase>();
    (void)tavrolo::testing::awaitTask(database->customStatement(
        QStringLiteral("DELETE FROM route_session_matches WHERE route_id IN (SELECT id FROM "
                       "saved_routes WHERE name = 'Evening loop')"),
        {}));
    (void)tavrolo::testing::awaitTask(database->customStatement(
        QStringLiteral("DELETE FROM saved_routes WHERE name = 'Evening loop'"), {}));
    const QDate rideDay = dayWithNoStoredSession(QDate::currentDate().addDays(-1));
    ASSERT_TRUE(importNewSession(recordedFitMovedTo(
        recordedRide, rideDay, homeFolder() + QStringLiteral("/route-ride.fit"))));
    dismissOverlays();
    ASSERT_NE(openStoredRide(rideDay), nullptr) << describeVisible();
    QWidget *save = waitForWidget(QStringLiteral("Save as My Route"));
    ASSERT_NE(save, nullptr) << shoot(QStringLiteral("05-failed")).toStdString();
    click(save);
    QWidget *routeName = waitForWidget(QStringLiteral("route-name-field"));
    ASSERT_NE(routeName, nullptr) << describeVisible();
    typeInto(routeName, QStringLiteral("Evening loop"));
    shoot(QStringLiteral("05-save-session-as-route"));
    const NoticeRecorder notices;
    clickWhenShown(QStringLiteral("route-save-confirm"));
    ASSERT_TRUE(notices.waitFor(QStringLiteral("Route saved: \"Evening loop\" saved to My Routes")))
        << notices.notices().join(u'\n').toStdString();
    closeDetailWindows();
    ASSERT_TRUE(openMyRoutes());
    EXPECT_TRUE(waitUntil([] { return routeTile(QStringLiteral("Evening loop")); }))
        << routeNames().join(u',').toStdString();
    shoot(QStringLiteral("05-my-routes"));
}

// The route saved from the ride reads the ride's sport and, within the
// track's own length, its 41.34 km; its page shows both.
TEST_F(Journey, TheRouteSavedFromTheRideHasItsSportAndDistance)
{
    ASSERT_TRUE(haveEveningLoopRoute());
    ASSERT_TRUE(openMyRoutes());
    routes::RouteListTile *tile = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (tile = routeTile(QStringLiteral("Evening loop"))); }))
        << routeNames().join(u',').toStdString();
    EXPECT_EQ(tile->route().sportType, QStringLiteral("cycling"));
    EXPECT_NEAR(tile->route().totalDistance.value_or(0.0), 41340.0, 0.03 * 41340.0);
    openRoute(tile);
    ASSERT_NE(waitForWidget(QStringLiteral("routeHeader")), nullptr) << describeVisible();
    shoot(QStringLiteral("10-route-from-the-ride"));
    closeDetailWindows();
}

} // namespace
} // namespace tavrolo::e2e
