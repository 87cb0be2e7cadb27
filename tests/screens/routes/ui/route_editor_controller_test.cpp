/*
 * Tests the route editor controller: editing waypoints, selection and undo, measuring, following
 * trails through a path builder, and saving. Time comes from a manual clock, so a delayed build
 * starts when a test advances the clock, and settleEvents() then lets its result arrive. A fake
 * router records the requests and can hold a build at a gate, which lets a test change the editor
 * while the build is running. The usual path is make(), set points, choose a mode, advance,
 * settle, then compare the published state.
 */
#include "screens/routes/ui/route_editor_controller.h"

#include "features/routes/route_data_access.h"
#include "runtime/clock.h"
#include "support/event_turns.h"
#include "tests/features/routes/route_store_fixture.h"

#include <gtest/gtest.h>

#include <coroutine>
#include <numbers>

namespace tavrolo::routes {
namespace {

using tavrolo::testing::awaitTask;
using Mode = RouteEditorPathMode;

/// Holds path builds until released.
struct Gate
{
    /// Awaits the gate through a pointer: an awaited object may be copied.
    struct Awaiter
    {
        Gate *gate;

        // Never ready, so a held build is suspended each time, even if the gate was released
        // before.
        bool await_ready() const noexcept { return false; }

        // Keeps the handle without resuming it; a build stays suspended until release() is called.
        void await_suspend(std::coroutine_handle<> handle) { gate->waiting.push_back(handle); }

        void await_resume() const noexcept {}
    };

    std::vector<std::coroutine_handle<>> waiting;

    // Takes the list out before resuming anything, because a resumed coroutine may reach the gate
    // again and add to `waiting`, which would upset a loop over that same list.
    void release()
    {
        auto handles = std::exchange(waiting, {});
        for (auto handle : handles)
            handle.resume();
    }
};

/// Routes through a midpoint of every leg, optionally held at the gate.
class FakeRouter final : public RoutePathBuilder
{
public:
    QCoro::Task<RoutePathBuildOutcome> buildPath(QString sportType,
                                                 std::vector<RoutePointInput> waypoints) override
    {
        // Recorded before the wait, so tests can count a build that is still held.
        requests.push_back(waypoints);
        sports.push_back(sportType);
        if (held)
            co_await Gate::Awaiter{&gate};
        // Read after the wait, so the outcome can still be changed while the build is held.
        if (fails)
            co_return common::Failure{RoutePathBuildError{QStringLiteral("offline")}};
        RoutePathBuildResult result;
        result.source = RoutePathBuildSource::OpenRouteService;
        // Puts one extra point between neighbours, so n waypoints give 2n - 1 coordinates: 3
        // become 5 and 6 become 11. The added 0.001 degree of longitude keeps the extra point off
        // the straight leg, so a routed path cannot be mistaken for the waypoints.
        for (std::size_t i = 0; i < waypoints.size(); ++i) {
            if (i > 0)
                result.coordinates.push_back(
                    {(waypoints[i - 1].latitude + waypoints[i].latitude) / 2,
                     (waypoints[i - 1].longitude + waypoints[i].longitude) / 2 + 0.001,
                     std::nullopt});
            result.coordinates.push_back(waypoints[i]);
        }
        co_return result;
    }

    std::vector<std::vector<RoutePointInput>> requests;
    std::vector<QString> sports;
    bool held = false;
    bool fails = false;
    Gate gate;
};

/// Longitude steps along the equator, where the geodesic is a·Δλ.
double equatorDegrees(double meters)
{
    // Arc length divided by the radius gives radians, which are then turned into degrees; 1000.4 m
    // comes to about 0.00899 degrees.
    return meters / 6378137.0 * 180.0 / std::numbers::pi;
}

// Three points, called A, B and C in the case names below, without elevations. They share one
// longitude, so the latitude alone identifies a point.
const std::vector<RoutePointInput> abc{{60.0, 24.0}, {60.01, 24.0}, {60.02, 24.0}};

class RouteEditorControllerTest : public testing::RouteStoresTest
{
protected:
    // Passes on the router and sample store as they are at the time of the call. A test that
    // replaces the router or needs the store must do so before calling this. Without `existing`
    // the editor starts a new route.
    std::unique_ptr<RouteEditorController> make(bool routing = true,
                                                std::optional<database::SavedRoute> existing = {})
    {
        return std::make_unique<RouteEditorController>(
            RouteEditorController::Dependencies{.database = database(),
                                                .sampleStore = m_sampleStore,
                                                .existingRoute = std::move(existing),
                                                .pathBuilder = m_router,
                                                .trailRoutingAvailable = routing,
                                                .clock = m_clock});
    }

    /// A controller in follow-trails mode with a routed path built for abc.
    std::unique_ptr<RouteEditorController> routed()
    {
        auto editor = make();
        editor->setInitialPoints(abc);
        editor->setPathMode(Mode::followTrails);
        // Enough to make the delayed build due; the quick-click test below shows the delay is more
        // than 200 ms and at most 600 ms.
        m_clock->advance(std::chrono::milliseconds(600));
        tavrolo::testing::settleEvents();
        EXPECT_TRUE(editor->showsRoutedPath());
        return editor;
    }

    std::shared_ptr<runtime::ManualClock> m_clock = std::make_shared<runtime::ManualClock>();
    std::shared_ptr<FakeRouter> m_router = std::make_shared<FakeRouter>();
};

TEST_F(RouteEditorControllerTest, EachOperationNotifiesOnceAndNothingWhenItCannotApply)
{
    auto editor = make();
    int notifications = 0;
    QObject::connect(&editor->state(), &runtime::RxNotifier::changed, [&] { ++notifications; });

    struct Step
    {
        const char *what;
        std::function<void()> run;
        int notifies;
    };

    // The steps share one editor and build on each other, so their order matters: reversing has no
    // effect while there is just the one added point, and the insert then supplies the second.
    const Step steps[] = {
        {"delete without a selection", [&] { editor->deleteSelectedPoint(); }, 0},
        {"clear with no points", [&] { editor->clearPoints(); }, 0},
        {"undo with no history", [&] { editor->undo(); }, 0},
        {"add", [&] { editor->addPoint(60.0, 24.0); }, 1},
        {"reverse one point", [&] { editor->reverseRoute(); }, 0},
        {"insert outside the segments appends",
         [&] { editor->insertPointInSegment(5, 60.1, 24.1); },
         1},
        {"move the first earlier",
         [&] {
             // Two calls but one notification: the selection changes, while the first point has no
             // earlier place to go.
             editor->selectPoint(0);
             editor->moveSelectedPointEarlier();
         },
         1},
        {"drag an invalid index", [&] { editor->startPointDrag(7); }, 0},
        {"update without a drag", [&] { editor->updatePointDrag(1, 1); }, 0},
        {"rename", [&] { editor->setRouteName(QStringLiteral("Loop")); }, 1},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        // Reset for each step, so a count never includes notifications from the step before.
        notifications = 0;
        step.run();
        EXPECT_EQ(notifications, step.notifies);
    }
    // One point from "add" and one from the insert with an index outside the segments; the steps
    // that cannot apply left no points behind.
    EXPECT_EQ(editor->waypoints().size(), 2U);
}

TEST_F(RouteEditorControllerTest, HistoryKeepsFiftySnapshotsAndUndoWalksThemBack)
{
    auto editor = make();
    // The 51 adds take snapshots of 0 to 50 points, one more than the history holds.
    for (int i = 0; i < 51; ++i)
        editor->addPoint(60.0, 24.0 + i * 0.001);
    EXPECT_EQ(editor->current().history.size(), 50U);
    // The oldest (empty) snapshot was dropped: the first kept one holds one point.
    EXPECT_EQ(editor->current().history.front().size(), 1U);
    // Fifty undos use up the history and end at its oldest snapshot, so one point remains and the
    // route cannot return to empty.
    for (int i = 0; i < 50; ++i)
        editor->undo();
    EXPECT_FALSE(editor->canUndo());
    EXPECT_EQ(editor->waypoints().size(), 1U);
    EXPECT_EQ(editor->current().selectedIndex, 0);
}

TEST_F(RouteEditorControllerTest, SelectionFollowsDeletesReversalsAndMoves)
{
    struct Case
    {
        const char *what;
        int selected;
        std::function<void(RouteEditorController &)> act;
        std::vector<double> latitudes;
        std::optional<int> selection;
    };

    // Deleting keeps the index, which then names the next point, unless the last was deleted, when
    // it steps back by one. Reversing mirrors it: in three points, 0 becomes 2 and 1 stays 1.
    // Moving takes the selection along with the point, and at the end of the list nothing changes.
    const Case cases[] = {
        {"delete the last of three", 2, [](auto &e) { e.deleteSelectedPoint(); }, {60.0, 60.01}, 1},
        {"delete the middle", 1, [](auto &e) { e.deleteSelectedPoint(); }, {60.0, 60.02}, 1},
        {"reverse with B selected", 1, [](auto &e) { e.reverseRoute(); }, {60.02, 60.01, 60.0}, 1},
        {"reverse with A selected", 0, [](auto &e) { e.reverseRoute(); }, {60.02, 60.01, 60.0}, 2},
        {"move B earlier",
         1,
         [](auto &e) { e.moveSelectedPointEarlier(); },
         {60.01, 60.0, 60.02},
         0},
        {"move B later", 1, [](auto &e) { e.moveSelectedPointLater(); }, {60.0, 60.02, 60.01}, 2},
        {"move the last later",
         2,
         [](auto &e) { e.moveSelectedPointLater(); },
         {60.0, 60.01, 60.02},
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new editor for every case, so neither points nor selection carry over.
        auto editor = make();
        editor->setInitialPoints(abc);
        editor->selectPoint(c.selected);
        c.act(*editor);
        std::vector<double> latitudes;
        for (const auto &point : editor->waypoints())
            latitudes.push_back(point.latitude);
        EXPECT_EQ(latitudes, c.latitudes);
        EXPECT_EQ(editor->current().selectedIndex, c.selection);
    }
    auto single = make();
    single->addPoint(60.0, 24.0);
    single->deleteSelectedPoint();
    // With no points left the selection is empty, not 0.
    EXPECT_EQ(single->current().selectedIndex, std::nullopt);
}

TEST_F(RouteEditorControllerTest, ADragWithoutAMoveLeavesHistoryAsItWas)
{
    auto editor = make();
    editor->setInitialPoints(abc);
    // A copy, so it can be compared after the editor's own history has changed.
    const auto history = editor->current().history;
    editor->startPointDrag(2);
    editor->endPointDrag();
    EXPECT_EQ(editor->current().history, history);
    // The drag leaves no history entry, but it does select the point.
    EXPECT_EQ(editor->current().selectedIndex, 2);

    editor->startPointDrag(1);
    editor->updatePointDrag(61.0, 25.0);
    editor->updatePointDrag(61.5, 25.5);
    editor->endPointDrag();
    // Both updates belong to one drag and add a single snapshot, so one undo below returns to the
    // position before the drag.
    EXPECT_EQ(editor->current().history.size(), history.size() + 1);
    EXPECT_EQ(editor->waypoints()[1], (RoutePointInput{61.5, 25.5, std::nullopt}));
    editor->undo();
    EXPECT_EQ(editor->waypoints(), abc);
}

TEST_F(RouteEditorControllerTest, DistanceAndProfileAfterEachEditMatchAFreshMeasure)
{
    const std::vector<RoutePointInput> start{
        {60.0, 24.0, 10.0}, {60.01, 24.0, 12.0}, {60.02, 24.01, 15.0}, {60.03, 24.0, 11.0}};
    auto editor = make();
    editor->setInitialPoints(start);
    // Measures once before any edit, so the later figures come from an editor that had already
    // measured, unlike the new one it is compared with.
    static_cast<void>(editor->totalDistanceMeters());
    // Gives the current waypoints to a new editor and compares both results exactly, leaving no
    // room for drift. The size assertion ends just this lambda when it fails, which still prevents
    // reading past the shorter profile.
    const auto expectFresh = [this, &editor](const char *step) {
        auto fresh = make();
        fresh->setInitialPoints(editor->waypoints());
        EXPECT_EQ(editor->totalDistanceMeters(), fresh->totalDistanceMeters()) << step;
        const auto &kept = editor->elevationProfilePoints();
        const auto &measured = fresh->elevationProfilePoints();
        ASSERT_EQ(kept.size(), measured.size()) << step;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(kept[i].latitude, measured[i].latitude) << step;
            EXPECT_EQ(kept[i].distanceFromStart, measured[i].distanceFromStart) << step;
        }
    };
    editor->startPointDrag(1);
    editor->updatePointDrag(60.015, 24.02);
    // Checked while the drag is still going on, since the figures must be right before it ends.
    expectFresh("a middle point dragged");
    editor->updatePointDrag(60.012, 23.99);
    expectFresh("dragged again");
    editor->endPointDrag();
    // Moving the first point changes the distance from the start of every point after it.
    editor->startPointDrag(0);
    editor->updatePointDrag(59.99, 24.0);
    editor->endPointDrag();
    expectFresh("the first point dragged");
    editor->addPoint(60.04, 24.02);
    expectFresh("a point added");
    editor->selectPoint(2);
    editor->deleteSelectedPoint();
    expectFresh("a point deleted");
    editor->reverseRoute();
    expectFresh("reversed");
}

TEST_F(RouteEditorControllerTest, DistanceRoundsEachLegAndGainSkipsMissingElevations)
{
    auto editor = make();
    const double first = equatorDegrees(1000.4);
    // Just past the half, so floating error cannot round the leg down.
    const double second = equatorDegrees(1000.5 + 1e-6);
    editor->setInitialPoints({{0.0, 0.0, 100.0}, {0.0, first}, {0.0, first + second, 120.0}});
    // The legs round to 1000 and 1001 m before they are added.
    EXPECT_EQ(editor->totalDistanceMeters(), 2001.0);

    editor->setInitialPoints({{0.0, 0.0, 100.0},
                              {0.0, 0.01},
                              {0.0, 0.02, 120.0},
                              {0.0, 0.03, 110.0},
                              {0.0, 0.04, 130.0}});
    // Only a leg with elevations at both ends counts. 100 to 120 is broken by the point without
    // one, 120 to 110 falls, and 110 to 130 gives the 20.
    EXPECT_EQ(editor->elevationGainMeters(), 20.0);
    const auto &profile = editor->elevationProfilePoints();
    ASSERT_EQ(profile.size(), 5U);
    EXPECT_EQ(profile[0].distanceFromStart, 0.0);
    // A point without an elevation stays in the profile with an empty value, so sequence numbers
    // still match the waypoints.
    EXPECT_EQ(profile[1].elevation, std::nullopt);
    EXPECT_EQ(profile[4].sequence, 4);
    EXPECT_EQ(profile[4].distanceFromStart, editor->totalDistanceMeters());

    editor->setInitialPoints(abc);
    // With no elevation on any point there is no profile, and a single point gives none either,
    // even with its elevation.
    EXPECT_TRUE(editor->elevationProfilePoints().empty());
    editor->setInitialPoints({{0.0, 0.0, 100.0}});
    EXPECT_EQ(editor->totalDistanceMeters(), 0.0);
    EXPECT_TRUE(editor->elevationProfilePoints().empty());
}

TEST_F(RouteEditorControllerTest, PathModeMessagesAndStaleRoutes)
{
    // Trail routing is marked unavailable here, so choosing the mode gives a message instead of a
    // path; going back to manual clears it.
    auto offline = make(false);
    offline->setPathMode(Mode::followTrails);
    EXPECT_EQ(offline->current().statusMessage,
              QString::fromLatin1(trailRoutingUnavailableMessage));
    offline->setPathMode(Mode::manual);
    EXPECT_EQ(offline->current().statusMessage, std::nullopt);
    // No waypoints exist yet: the result is empty and the reason goes into the status message.
    const auto tooFew = awaitTask(offline->generateRoutedPath());
    EXPECT_TRUE(tooFew.coordinates.empty());
    EXPECT_EQ(offline->current().statusMessage, QString::fromLatin1(tooFewWaypointsWarning));

    // A routed path from before turns stale in manual mode; the waypoints are measured.
    auto editor = routed();
    editor->setPathMode(Mode::manual);
    EXPECT_FALSE(editor->showsRoutedPath());
    editor->startPointDrag(1);
    editor->updatePointDrag(60.01, 24.01);
    editor->endPointDrag();
    // The edit, not the mode change alone, is what this message follows: the path was routed for
    // waypoints that have since moved.
    EXPECT_EQ(editor->current().statusMessage, QString::fromLatin1(staleTrailRouteMessage));
    EXPECT_EQ(editor->displayPoints(), editor->waypoints());
    // Still the one request made by routed(); editing in manual mode starts no build.
    EXPECT_EQ(m_router->requests.size(), 1U);
}

TEST_F(RouteEditorControllerTest, FollowTrailsRoutesOnceAfterQuickClicks)
{
    auto editor = routed();
    ASSERT_EQ(m_router->requests.size(), 1U);
    // Each click comes 200 ms after the last, so the delay keeps starting over and no build begins
    // between clicks.
    for (int click = 0; click < 3; ++click) {
        editor->addPoint(60.03 + click * 0.01, 24.0);
        EXPECT_EQ(editor->current().statusMessage, std::nullopt);
        // Straight segments at once, until the new routed path arrives.
        EXPECT_EQ(editor->displayPoints(), editor->waypoints());
        m_clock->advance(std::chrono::milliseconds(200));
    }
    EXPECT_EQ(m_router->requests.size(), 1U);
    // Brings the quiet time after the last click to 600 ms, which is enough for one build.
    m_clock->advance(std::chrono::milliseconds(400));
    tavrolo::testing::settleEvents();
    ASSERT_EQ(m_router->requests.size(), 2U);
    // The three original waypoints plus three clicks, all sent in a single request.
    EXPECT_EQ(m_router->requests[1].size(), 6U);
    EXPECT_TRUE(editor->showsRoutedPath());
    // Six waypoints and a midpoint for each of the five legs.
    EXPECT_EQ(editor->displayPoints().size(), 11U);

    editor->undo();
    // Undo drops the routed path altogether, so there is nothing left to be called stale.
    EXPECT_TRUE(editor->current().generatedPoints.empty());
    EXPECT_FALSE(editor->current().generatedRouteStale);
}

TEST_F(RouteEditorControllerTest, ABuildForChangedWaypointsIsDroppedAndRescheduled)
{
    struct Case
    {
        const char *what;
        std::function<void(RouteEditorController &)> change;
    };

    // Each case makes the running build's answer unfit for the editor. The last one leaves the
    // waypoints alone, so comparing waypoints would not be enough: the sport has to match too.
    const Case cases[] = {
        {"a moved waypoint", [](auto &e) { e.addPoint(60.05, 24.0); }},
        {"reversed waypoints", [](auto &e) { e.reverseRoute(); }},
        {"a reordered waypoint",
         [](auto &e) {
             e.selectPoint(1);
             e.moveSelectedPointLater();
         }},
        {"replaced waypoints",
         [](auto &e) {
             e.setInitialPoints({{61.0, 25.0}, {61.1, 25.0}});
         }},
        {"another sport", [](auto &e) { e.setSportType(QStringLiteral("running")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Replaced before make(), which passes the router on; this also restarts the request count
        // for each case.
        m_router = std::make_shared<FakeRouter>();
        m_router->held = true;
        auto editor = make();
        editor->setInitialPoints(abc);
        editor->setPathMode(Mode::followTrails);
        m_clock->advance(std::chrono::milliseconds(600));
        ASSERT_EQ(m_router->requests.size(), 1U);
        EXPECT_TRUE(editor->current().isGeneratingRoute);
        // Happens while the build for the old waypoints is suspended at the gate.
        c.change(*editor);
        // The timer waits while the build runs.
        m_clock->advance(std::chrono::milliseconds(600));
        EXPECT_EQ(m_router->requests.size(), 1U);
        // The late answer arrives here. It belongs to the old request, so the checks below expect
        // no generated points although the build itself succeeded.
        m_router->gate.release();
        tavrolo::testing::settleEvents();
        EXPECT_FALSE(editor->current().isGeneratingRoute);
        EXPECT_TRUE(editor->current().generatedPoints.empty());
        // The next build must run through; left held, it would wait at the gate and no routed path
        // would appear.
        m_router->held = false;
        m_clock->advance(std::chrono::milliseconds(1200));
        tavrolo::testing::settleEvents();
        ASSERT_EQ(m_router->requests.size(), 2U);
        // The second request uses the waypoints as they are now, not those the first build started
        // with.
        EXPECT_EQ(m_router->requests[1], editor->waypoints());
        EXPECT_EQ(m_router->sports.back(), editor->current().sportType);
        EXPECT_TRUE(editor->showsRoutedPath());
    }
}

TEST_F(RouteEditorControllerTest, AFailedBuildKeepsTheWaypointsAsTheRoute)
{
    m_router->fails = true;
    auto editor = make();
    editor->setInitialPoints(abc);
    editor->setPathMode(Mode::followTrails);
    // Asks for the path directly without moving the clock, so the delayed build does not
    // interfere.
    const auto result = awaitTask(editor->generateRoutedPath());
    // A failure still returns a usable route: the waypoints themselves, marked as manual.
    EXPECT_EQ(result.source, RoutePathBuildSource::Manual);
    EXPECT_EQ(result.coordinates, abc);
    EXPECT_EQ(editor->current().statusMessage, QString::fromLatin1(trailRouteFailedMessage));
    EXPECT_FALSE(editor->current().isGeneratingRoute);
    EXPECT_EQ(editor->displayPoints(), abc);
}

TEST_F(RouteEditorControllerTest, ADisposedEditorIgnoresItsTimerAndLateBuilds)
{
    m_router->held = true;
    auto editor = make();
    editor->setInitialPoints(abc);
    editor->setPathMode(Mode::followTrails);
    m_clock->advance(std::chrono::milliseconds(600));
    // Asks for another build while the first is held, so both a timer and a late answer are
    // outstanding when the editor is disposed.
    editor->addPoint(60.05, 24.0);
    // Must come before the release and the clock advance; the test is about what arrives after
    // disposal.
    editor->dispose();
    m_router->gate.release();
    m_clock->advance(std::chrono::milliseconds(1200));
    tavrolo::testing::settleEvents();
    EXPECT_EQ(m_router->requests.size(), 1U);
    EXPECT_TRUE(editor->current().generatedPoints.empty());
    // The editor's timer is removed, not just ignored when it fires.
    EXPECT_EQ(m_clock->pendingTimers(), 0);
}

TEST_F(RouteEditorControllerTest, SavingNeedsANameASportAndTwoPoints)
{
    // Comes before make(), which copies the store pointer; saving needs the store for the route's
    // points.
    openSampleStore();
    auto editor = make();
    editor->setInitialPoints(abc);
    // Spaces alone do not count as a name.
    editor->setRouteName(QStringLiteral("   "));
    EXPECT_FALSE(editor->canSave());
    // Called although canSave() is false, because save() must refuse by itself with an error
    // value.
    const auto refused = awaitTask(editor->save());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, QString::fromLatin1(routeEditorIncompleteMessage));

    editor->setRouteName(QStringLiteral("  Coast  "));
    editor->setSportType(QStringLiteral("running"));
    const auto saved = awaitTask(editor->save());
    ASSERT_TRUE(saved);
    // The name is stored without the surrounding spaces.
    EXPECT_EQ(saved.value().name, QStringLiteral("Coast"));
    EXPECT_FALSE(editor->current().isSaving);

    // A copy of a saved route is a second route; the first keeps its points.
    auto edit = make(true, saved.value());
    edit->setRouteName(QStringLiteral("Coast copy"));
    edit->setInitialPoints({{61.0, 25.0}, {61.1, 25.0}});
    // The `true` asks for a copy, so the editor's existing route is not overwritten even though it
    // was opened from that route.
    const auto copy = awaitTask(edit->save(true));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.value().id, saved.value().id);
    const auto routes = awaitTask(getAllSavedRoutes(m_database));
    EXPECT_EQ(routes.size(), 2U);
    const samplestore::RoutePointStore store(m_sampleStore);
    const auto firstPoints = awaitTask(store.getRoutePoints(saved.value().id));
    // The copy was saved with two points, so finding three here shows that the first route's
    // points were left alone.
    EXPECT_EQ(firstPoints.size(), 3U);
    awaitTask(m_sampleStore->close());
}

} // namespace
} // namespace tavrolo::routes
