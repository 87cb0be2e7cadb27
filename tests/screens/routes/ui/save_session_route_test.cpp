/*
 * Checks how a recorded training session becomes a saved route, from its default name and its
 * points with elevations to the stored rows and the two small forms in front of them. Helper
 * functions build sessions in memory; the fixture's cases save them through a database and a
 * sample store and read both back, while the form cases replace storage with lambdas or a counting
 * saver. Coroutines are run to their result by awaitTask, so an expectation sees finished work.
 * Ids come from a counting generator that SetUp registers, which is why tests can ask for "id-1"
 * by name.
 */
#include "screens/routes/ui/save_session_route.h"

#include "data/database/route_session_matches_table.h"
#include "features/routes/route_hash.h"
#include "runtime/service_registry.h"
#include "screens/routes/ui/my_routes_controller.h"
#include "screens/routes/ui/session_route_forms.h"
#include "tests/features/routes/route_store_fixture.h"
#include "tests/features/routes/route_test_sessions.h"

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

namespace tavrolo::routes {
namespace {

using tavrolo::testing::awaitTask;
using testing::east;
using testing::lapOf;
using testing::sessionOf;
using testing::trackSession;

/// A lap with positions at the listed seconds and altitudes at their own seconds.
training::Lap lapAt(const std::vector<std::pair<double, training::Coordinate>> &positions,
                    const std::vector<std::pair<double, double>> &altitudes = {})
{
    // Seconds become whole microseconds, so 2.0 is stored as 2'000'000 and anything finer is cut
    // off by the cast. Samples go in exactly as the caller lists them, and several cases list them
    // out of time order, so sorting here would change what those cases test.
    training::PositionSeries::Builder track;
    for (const auto &[second, position] : positions)
        track.insert(testing::sessionStart.add(
                         common::Microseconds(static_cast<std::int64_t>(second * 1'000'000))),
                     position);
    training::RealSeries::Builder heights;
    for (const auto &[second, meters] : altitudes)
        heights.insert(testing::sessionStart.add(
                           common::Microseconds(static_cast<std::int64_t>(second * 1'000'000))),
                       meters);
    training::LapOptions options;
    // build() is called on an rvalue, so treat both builders as spent from here on and insert
    // nothing more into them.
    options.positionSamples = std::move(track).build();
    options.altitudeSamples = std::move(heights).build();
    return training::Lap(
        QStringLiteral("lap"), testing::sessionStart, testing::sessionStart, {}, options);
}

// A session for cases that look only at the type and the start: it is given no laps, one time
// fills all three time arguments and the Microseconds value is zero.
training::TrainingSession startingAt(const QString &type, const common::DateTime &start)
{
    training::TrainingSessionOptions options;
    return training::TrainingSession(QStringLiteral("s"),
                                     type,
                                     QStringLiteral("garmin"),
                                     start,
                                     start,
                                     start,
                                     common::Microseconds{},
                                     options);
}

// The first letter is raised and the rest lowered, so "tRAIL_run" gives "Trail_run" with its
// underscore kept. Month and day are padded to two digits. An empty type still gets the separator,
// which leaves a name that starts with a space.
TEST(SessionRouteNameTest, TypeCapitalisedThenTheStartDate)
{
    const auto fifthOfMarch = common::DateTime::utc(2025, 3, 5, 10);
    const std::vector<std::pair<QString, QString>> cases{
        {"running", "Running - 2025-03-05"},
        {"tRAIL_run", "Trail_run - 2025-03-05"},
        {"", " - 2025-03-05"},
    };
    for (const auto &[type, name] : cases)
        EXPECT_EQ(defaultRouteNameForSession(startingAt(type, fifthOfMarch)), name);
}

TEST(SessionRoutePointsTest, AltitudesWithinFiveSecondsOfAPosition)
{
    // Each pair holds the altitude's distance in seconds from the position at second 10 and the
    // elevation expected for it. The limit is inclusive and is not rounded to whole seconds: 5.0
    // still matches, 5.001 does not. The offset -3.0 puts the altitude at second 7, so a sample
    // before the position counts as well.
    const std::vector<std::pair<double, std::optional<double>>> cases{
        {0.0, 12.0},
        {3.0, 12.0},
        {5.0, 12.0},
        {5.001, std::nullopt},
        {5.999, std::nullopt},
        {6.0, std::nullopt},
        {-3.0, 12.0},
    };
    for (const auto &[offset, elevation] : cases) {
        const auto session = sessionOf({{lapAt({{10.0, east(0)}}, {{10.0 + offset, 12.0}})}});
        const auto points = sessionRoutePoints(session);
        // An assertion and not an expectation, because reading points[0] of an empty vector would
        // be undefined behaviour.
        ASSERT_EQ(points.size(), 1U);
        EXPECT_EQ(points[0].elevation, elevation) << offset;
    }
    // Equally near: the first altitude sample met wins; a later lap replaces a value in place.
    const auto tie = sessionOf({{lapAt({{10.0, east(0)}}, {{12.0, 1.0}, {8.0, 2.0}})}});
    // Both altitudes lie 2 seconds from the position. The one at second 12 was inserted first, so
    // its 1.0 is taken although second 8 comes earlier in time.
    EXPECT_EQ(sessionRoutePoints(tie)[0].elevation, 1.0);
    // The second lap writes 5.0 over the 1.0 at second 12, but that sample keeps its place behind
    // the one at second 8. The tie therefore still goes to 2.0; a replacement that moved to the
    // front would give 5.0.
    const auto replaced = sessionOf(
        {{lapAt({{10.0, east(0)}}, {{8.0, 2.0}, {12.0, 1.0}}), lapAt({}, {{12.0, 5.0}})}});
    EXPECT_EQ(sessionRoutePoints(replaced)[0].elevation, 2.0);
}

// Adds predictable ids and an open sample store to the shared store fixture, with short wrappers
// that each run one coroutine and hand back its result.
class SaveSessionRouteTest : public testing::RouteStoresTest
{
protected:
    void SetUp() override
    {
        // The registry behind instance() is shared by the whole process, so the generator would
        // outlast this test if TearDown did not take it out again.
        runtime::ServiceRegistry::instance().put<training::UuidGenerator>(m_uuid);
        openSampleStore();
    }

    void TearDown() override
    {
        runtime::ServiceRegistry::instance().remove<training::UuidGenerator>();
        RouteStoresTest::TearDown();
    }

    // Saves under the fixed name "Loop". A refused save comes back inside the Result, so callers
    // check it before they read the route.
    common::Result<SavedRoute, RouteSaveError> save(const training::TrainingSession &session)
    {
        return awaitTask(saveRouteFromSession(m_database, m_sampleStore, "Loop", session));
    }

    // Reads through a store object of its own over the same service, so a test sees what was
    // really written and not what the save returned.
    std::vector<RoutePoint> storedPoints(const QString &id)
    {
        return awaitTask(samplestore::RoutePointStore(m_sampleStore).getRoutePoints(id));
    }

    std::vector<RouteSessionMatch> matches(const QString &routeId)
    {
        return awaitTask(getMatchesForRoute(m_database, routeId));
    }

    // gtest builds a new fixture object for each test, so the count starts again and the first
    // route saved in a test is expected to be "id-1".
    std::shared_ptr<testing::CountingUuid> m_uuid = std::make_shared<testing::CountingUuid>();
};

// The list page reads the routes once; a route saved from a session's page shows there at once.
TEST_F(SaveSessionRouteTest, ARouteSavedFromASessionShowsInTheMyRoutesList)
{
    runtime::ServiceRegistry registry;
    // m_database belongs to the fixture, so this shared pointer gets a deleter that does nothing.
    // The default one would delete an object it does not own.
    const std::shared_ptr<database::TavroloDatabase> database(&m_database,
                                                              [](database::TavroloDatabase *) {});
    registry.put<database::TavroloDatabase>(database);
    registry.put<samplestore::AbstractDuckDbService>(m_sampleStore);
    const auto routes =
        std::make_shared<MyRoutesController>(database, [store = m_sampleStore] { return store; });
    registry.put<MyRoutesController>(routes);
    // The list is read while it is still empty and is not loaded again below, so the route can
    // only appear because the save itself passed it on to the controller.
    awaitTask(routes->loadRoutes());
    ASSERT_TRUE(routes->routes()().empty());

    const auto saved = awaitTask(saveRouteFromSessionAndList(
        registry, QStringLiteral("Loop"), trackSession({east(0), east(1)}, QStringLiteral("r"))));
    ASSERT_TRUE(saved);
    ASSERT_EQ(routes->routes()().size(), 1U);
    EXPECT_EQ(routes->routes()().front().name, QStringLiteral("Loop"));
    // The session the route was made from already counts as its first match.
    EXPECT_EQ(routes->matchCounts()().at(saved.value().id), 1);

    // With no services registered the call reports a failed result; it does not throw.
    runtime::ServiceRegistry empty;
    EXPECT_FALSE(awaitTask(saveRouteFromSessionAndList(
        empty, QStringLiteral("Loop"), trackSession({east(0)}, QStringLiteral("r")))));
}

TEST_F(SaveSessionRouteTest, OnePositionIsAOnePointRouteWithThePlainHash)
{
    const auto session = trackSession({east(0)}, QStringLiteral("run-7"));
    const auto saved = save(session);
    ASSERT_TRUE(saved) << saved.error().message.toStdString();
    EXPECT_EQ(saved->id, "id-1");
    EXPECT_EQ(saved->totalDistance, 0.0);
    EXPECT_EQ(saved->startLat, saved->endLat);
    EXPECT_EQ(saved->startLon, saved->endLon);
    // The stored hash must equal the one computed straight from the session, so that the two can
    // be compared later.
    EXPECT_EQ(saved->routeHash, generateRouteHash(session));
    EXPECT_TRUE(saved->routeHash.contains(u','));
    EXPECT_EQ(saved->sourceSessionId, "run-7");
    EXPECT_EQ(saved->sportType, "running");
    EXPECT_FALSE(saved->elevationGain);
    EXPECT_EQ(storedPoints("id-1").size(), 1U);
    const auto stored = matches("id-1");
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(stored[0].sessionId, "run-7");
    // The source session is stored as a match with score 1.0, in contrast to a session added by
    // hand, which gets 0.0 in the adding test below.
    EXPECT_EQ(stored[0].similarityScore, 1.0);
    EXPECT_TRUE(messages(logging::LogLevel::Info)
                    .contains(QStringLiteral("Saved route \"Loop\" (id-1) from session run-7")));
}

TEST_F(SaveSessionRouteTest, PositionsAreSavedInTimeOrderWithWholeMetreDistances)
{
    // The positions arrive as seconds 2 and 0 in one lap and second 1 in the next, and are saved
    // as 0, 1, 2. Distances of 100.2 and 200.4 metres come out as 100 and 200. The elevations then
    // read 10, 9, 14, which is 1 down and 5 up, as the loss and gain below expect.
    const auto session =
        sessionOf({{lapAt({{2.0, east(200.4)}, {0.0, east(0)}}, {{0.0, 10.0}, {2.0, 14.0}}),
                    lapAt({{1.0, east(100.2)}}, {{1.0, 9.0}})}});
    const auto saved = save(session);
    ASSERT_TRUE(saved);
    const auto points = storedPoints(saved->id);
    ASSERT_EQ(points.size(), 3U);
    for (std::size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(points[i].sequence, static_cast<std::int64_t>(i));
    // The middle point comes from the second lap, so laps are merged by time and not simply put
    // one after the other.
    EXPECT_NEAR(points[1].longitude, east(100.2).longitude, 1e-12);
    EXPECT_EQ(points[1].distanceFromStart, 100.0);
    EXPECT_EQ(points[2].distanceFromStart, 200.0);
    EXPECT_EQ(saved->totalDistance, 200.0);
    EXPECT_EQ(saved->elevationGain, 5.0);
    EXPECT_EQ(saved->elevationLoss, 1.0);
}

TEST_F(SaveSessionRouteTest, AFlatRouteOrOneWithoutNearAltitudesHasNoClimb)
{
    // The number serves as a time shift and as a height difference. With 0.0 both altitudes are 50
    // and the route is flat. With 6.0 they climb from 50 to 56 but sit at seconds 6 and 26, six
    // seconds from the nearest positions at 0 and 20, so they are too far away to be used.
    for (const double altitudeSecond : {0.0, 6.0}) {
        const auto session = sessionOf(
            {{lapAt({{0.0, east(0)}, {20.0, east(100)}},
                    {{altitudeSecond, 50.0}, {20.0 + altitudeSecond, 50.0 + altitudeSecond}})}});
        const auto saved = save(session);
        ASSERT_TRUE(saved);
        EXPECT_FALSE(saved->elevationGain) << altitudeSecond;
        EXPECT_FALSE(saved->elevationLoss) << altitudeSecond;
    }
}

TEST_F(SaveSessionRouteTest, ASessionWithoutPositionsFailsAndWritesNothing)
{
    // The lap exists but holds no positions, so the save has to look at the samples and not just
    // at the number of laps.
    const auto saved = save(sessionOf({{lapAt({})}}, QStringLiteral("indoor")));
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().message,
              "Session \"indoor\" has no GPS data and cannot be saved as a route.");
    EXPECT_TRUE(awaitTask(getAllSavedRoutes(m_database)).empty());
}

TEST_F(SaveSessionRouteTest, ARefusedMatchLeavesNeitherRowNorPoints)
{
    // The trigger makes the insert of the match row fail. In SQLite, ABORT undoes only the
    // statement that failed and leaves earlier ones of the same transaction in place, so removing
    // the route row is up to the save.
    awaitTask(m_database.customStatement(
        QStringLiteral("CREATE TRIGGER refuse_match BEFORE INSERT ON route_session_matches "
                       "BEGIN SELECT RAISE(ABORT, 'match refused'); END")));
    const auto saved = save(trackSession({east(0), east(100)}));
    ASSERT_FALSE(saved);
    EXPECT_TRUE(saved.error().message.contains(QStringLiteral("match refused")));
    EXPECT_TRUE(awaitTask(getAllSavedRoutes(m_database)).empty());
    // Points live in the separate sample store, which a rollback of the database does not reach,
    // so they need a check of their own.
    EXPECT_TRUE(storedPoints("id-1").empty());
}

TEST_F(SaveSessionRouteTest, AddingStoresAZeroScoreMatchReplacingTheEarlierOne)
{
    addRoute(QStringLiteral("r1"), QStringLiteral("running"), 0);
    const auto session = trackSession({east(0), east(100)}, QStringLiteral("run-9"));
    // An earlier match of the same route and session with score 0.7. Adding the session must end
    // with a single row at 0.0, neither a second row nor the old score.
    awaitTask(insertRouteSessionMatch(
        m_database, {QStringLiteral("r1"), QStringLiteral("run-9"), 0.7, testing::sessionStart}));
    const auto route = awaitTask(getSavedRouteById(m_database, QStringLiteral("r1")));
    ASSERT_TRUE(route);
    awaitTask(addSessionToRoute(m_database, session, *route));
    const auto stored = matches(QStringLiteral("r1"));
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(stored[0].similarityScore, 0.0);
}

/// Saves after a short wait, counting the calls.
struct SlowSaver
{
    // Held by pointer so that copies of the saver share one count, and so that the const call
    // operator can still raise it.
    std::shared_ptr<int> calls = std::make_shared<int>(0);
    // When set, the saver fails with this text instead of returning a route.
    std::optional<QString> failure;

    // The name is taken by value because the coroutine is suspended before it uses it; a reference
    // could outlive the caller's string.
    QCoro::Task<common::Result<SavedRoute, RouteSaveError>> operator()(QString name) const
    {
        ++*calls;
        // The wait keeps the first save unfinished long enough for a second one to be started on
        // the same form.
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        if (failure)
            co_return common::Failure{RouteSaveError{*failure}};
        SavedRoute route;
        route.name = name;
        co_return route;
    }
};

TEST(SaveAsRouteFormTest, ConfirmingTwiceSavesOnce)
{
    SlowSaver saver;
    auto form = std::make_shared<SaveAsRouteForm>(trackSession({east(0)}), saver);
    form->name = QStringLiteral("  Loop ");
    // The task is kept without being awaited. It has already run as far as the saver's wait, so
    // the form reports that it is saving, and the second call gives nullopt without reaching the
    // saver. The spaces around the name are gone from the final message.
    auto first = SaveAsRouteForm::save(form);
    EXPECT_TRUE(form->isSaving());
    EXPECT_EQ(awaitTask(SaveAsRouteForm::save(form)), std::nullopt);
    EXPECT_EQ(awaitTask(std::move(first)),
              (SessionRouteOutcome{true, "Route saved: \"Loop\" saved to My Routes"}));
    EXPECT_EQ(*saver.calls, 1);
}

TEST(SaveAsRouteFormTest, BlankNamesDoNothingAndFailuresAllowAnotherTry)
{
    SlowSaver saver{.failure = QStringLiteral("disk full")};
    auto form = std::make_shared<SaveAsRouteForm>(trackSession({east(0)}), saver);
    // The default name only fills an empty field: the second call below leaves the typed "Mine"
    // alone.
    form->applyDefaultName();
    EXPECT_EQ(form->name, "Running - 2025-06-01");
    form->name = QStringLiteral("Mine");
    form->applyDefaultName();
    EXPECT_EQ(form->name, "Mine");
    // A name made of spaces counts as no name, so the saver is not called and there is no outcome
    // to show.
    form->name = QStringLiteral("   ");
    EXPECT_EQ(awaitTask(SaveAsRouteForm::save(form)), std::nullopt);
    EXPECT_EQ(*saver.calls, 0);
    form->name = QStringLiteral("Mine");
    EXPECT_EQ(awaitTask(SaveAsRouteForm::save(form)),
              (SessionRouteOutcome{false, "Could not save route: disk full"}));
    // The flag has to drop after a failure too, otherwise the form would take the next try for a
    // double confirmation.
    EXPECT_FALSE(form->isSaving());
}

TEST(AddToRouteFormTest, AddIsOfferedOnlyOnceARouteIsPicked)
{
    SavedRoute coast;
    coast.id = QStringLiteral("r1");
    coast.name = QStringLiteral("Coast");
    std::vector<QString> added;
    auto form = std::make_shared<AddToRouteForm>(
        trackSession({east(0)}),
        [coast]() -> QCoro::Task<std::vector<SavedRoute>> { co_return std::vector{coast}; },
        [&added](SavedRoute route) -> QCoro::Task<void> {
            added.push_back(route.id);
            co_return;
        });
    // A form is in the Loading state from the start, even before load() is called, so a view has
    // something to show at once.
    EXPECT_EQ(form->routesState(), AddToRouteForm::RoutesState::Loading);
    awaitTask(AddToRouteForm::load(form));
    EXPECT_EQ(form->routesState(), AddToRouteForm::RoutesState::Listed);
    EXPECT_FALSE(form->canAdd());
    // Calling add() with nothing picked is harmless: it gives nullopt and does not run the add
    // function.
    EXPECT_EQ(awaitTask(AddToRouteForm::add(form)), std::nullopt);
    EXPECT_TRUE(added.empty());
    form->select(QStringLiteral("r1"));
    EXPECT_TRUE(form->canAdd());
    EXPECT_EQ(awaitTask(AddToRouteForm::add(form)),
              (SessionRouteOutcome{true, "Session added: \"running\" session added to Coast"}));
    EXPECT_EQ(added, std::vector<QString>{"r1"});
}

TEST(AddToRouteFormTest, ReadAndAddFailuresAreShown)
{
    auto failing = std::make_shared<AddToRouteForm>(
        trackSession({east(0)}),
        []() -> QCoro::Task<std::vector<SavedRoute>> {
            throw std::runtime_error("locked");
            // This line is not reached, but a co_return is what makes the lambda a coroutine.
            // Without it the exception would leave the call itself and not the task that load()
            // awaits. The throwing add function below relies on the same thing.
            co_return {};
        },
        [](SavedRoute) -> QCoro::Task<void> { co_return; });
    awaitTask(AddToRouteForm::load(failing));
    EXPECT_EQ(failing->routesState(), AddToRouteForm::RoutesState::Failed);
    EXPECT_EQ(failing->loadError(), "Error loading routes: locked");

    SavedRoute coast;
    coast.id = QStringLiteral("r1");
    auto form = std::make_shared<AddToRouteForm>(
        trackSession({east(0)}),
        [coast]() -> QCoro::Task<std::vector<SavedRoute>> { co_return std::vector{coast}; },
        [](SavedRoute) -> QCoro::Task<void> {
            throw std::runtime_error("no section");
            co_return;
        });
    awaitTask(AddToRouteForm::load(form));
    form->select(QStringLiteral("r1"));
    EXPECT_EQ(awaitTask(AddToRouteForm::add(form)),
              (SessionRouteOutcome{false, "Could not add session to route: no section"}));
    // The picked route is kept after a failed add, so the user can try again without choosing it
    // anew.
    EXPECT_TRUE(form->canAdd());
}

} // namespace
} // namespace tavrolo::routes
