/*
 * Checks that saving a training session also matches it to a saved route, and that the matcher
 * remembers whether any route exists. The first two tests go through the real save use case, with
 * route services registered in a service registry, and look at the stored match, the session row
 * and the log. The last two call SessionRouteMatcher directly. They tell a remembered answer from
 * a fresh read by inserting routes behind the back of the database's watchers and sending change
 * notices by hand.
 */
#include "features/routes/session_route_matcher.h"

#include "data/database/training_sessions_table.h"
#include "features/routes/route_geometry.h"
#include "features/routes/route_hash.h"
#include "features/training/data/save_training_session_use_case.h"
#include "features/training/data/session_fixture.h"
#include "route_store_fixture.h"
#include "runtime/service_registry.h"

namespace tavrolo::routes {
namespace {

using tavrolo::testing::awaitTask;

class SessionRouteMatcherTest : public testing::RouteStoresTest
{
protected:
    void SetUp() override
    {
        // The sample store is opened before it is handed to the registry that the save use case
        // receives.
        openSampleStore();
        m_registry.put<samplestore::AbstractDuckDbService>(m_sampleStore);
        m_registry.put<training::UuidGenerator>(std::make_shared<testing::CountingUuid>());
        registerRouteServices(m_registry);
    }

    // Folds the outcome into a bool: true for success, false for a reported
    // SaveTrainingSessionFailure. An exception would still escape and fail the test.
    bool save(const training::TrainingSession &session)
    {
        training::SaveTrainingSessionUseCase useCase(m_database, m_registry);
        return awaitTask(useCase.call({session}))
            .when([] { return true; },
                  [](const training::SaveTrainingSessionFailure &) { return false; });
    }

    bool sessionStored(const QString &id)
    {
        return awaitTask(m_database.selectFirst(
                             database::TrainingSessionsTable{},
                             {.where = database::equals(&database::TrainingSessionEntity::id, id)}))
            .has_value();
    }

    runtime::ServiceRegistry m_registry;
};

TEST_F(SessionRouteMatcherTest, ASavedSessionOnARouteIsMatchedOnce)
{
    const auto session = training::testsessions::session("s1");
    // The route's hash is generated from the session's own positions, so both sides agree exactly
    // and the score is 1.0.
    addRoute(QStringLiteral("r1"),
             QStringLiteral("cycling"),
             1,
             generateRouteHashFromPoints(sessionPositions(session)));
    ASSERT_TRUE(save(session));
    const auto match = awaitTask(getMatchForSession(m_database, QStringLiteral("s1")));
    ASSERT_TRUE(match.has_value());
    EXPECT_EQ(match->routeId, QStringLiteral("r1"));
    EXPECT_EQ(match->similarityScore, 1.0);
    EXPECT_TRUE(messages(logging::LogLevel::Info)
                    .contains(QStringLiteral("Matched session s1 to route \"Route r1\" (1.00)")));

    // Saving the same session again succeeds, but matching stops at the match already stored for
    // s1.
    ASSERT_TRUE(save(session));
    EXPECT_TRUE(messages(logging::LogLevel::Debug)
                    .contains(QStringLiteral("Session s1 already matched to route r1")));
}

TEST_F(SessionRouteMatcherTest, AStorageErrorInMatchingStillSavesTheSession)
{
    // Matching reads the stored match only while some route is saved.
    addRoute(QStringLiteral("r1"), QStringLiteral("cycling"), 1);
    // With the table gone, matching fails on its first access to stored matches. The save must
    // still report success and leave the session row behind.
    awaitTask(m_database.customStatement(QStringLiteral("DROP TABLE route_session_matches")));
    ASSERT_TRUE(save(training::testsessions::session("s1")));
    EXPECT_TRUE(sessionStored(QStringLiteral("s1")));
    EXPECT_TRUE(messages(logging::LogLevel::Error)
                    .contains(QStringLiteral("Failed to match session s1 to routes")));
}

// A route written without telling the database's watchers: only a read of the table finds it.
void insertRouteUnannounced(database::TavroloDatabase &database, const QString &id)
{
    awaitTask(database.customStatement(
        QStringLiteral(
            "INSERT INTO saved_routes (id, name, sport_type, route_hash, created_at, updated_at) "
            "VALUES (?, 'Unannounced', 'cycling', '', 1750000000, 1750000000)"),
        {id}));
}

TEST_F(SessionRouteMatcherTest, WhetherARouteIsSavedIsReadAgainOnlyAfterTheRoutesChange)
{
    // A new matcher has nothing remembered, so its first call has to read the table, which is
    // still empty.
    SessionRouteMatcher matcher;
    EXPECT_FALSE(awaitTask(matcher.hasSavedRoutes(m_database)));
    // Kept: neither a write the watchers do not hear of nor a commit to another table reads it
    // again.
    insertRouteUnannounced(m_database, QStringLiteral("r0"));
    // A notice for another table must not discard the remembered answer. By now r0 is in the
    // table, so a fresh read would return true and fail the next check.
    m_database.notifyUpdates({{QStringLiteral("training_sessions"), database::UpdateKind::Insert}});
    EXPECT_FALSE(awaitTask(matcher.hasSavedRoutes(m_database)));
    // A saved route is seen at once.
    addRoute(QStringLiteral("r1"), QStringLiteral("cycling"), 1);
    EXPECT_TRUE(awaitTask(matcher.hasSavedRoutes(m_database)));
}

TEST_F(SessionRouteMatcherTest, AReadOvertakenByAChangeOfTheRoutesIsNotKept)
{
    SessionRouteMatcher matcher;
    auto reading = matcher.hasSavedRoutes(m_database);
    // The routes change while the read is on its way: what it finds may be out of date.
    m_database.notifyUpdates({{QStringLiteral("saved_routes"), database::UpdateKind::Insert}});
    EXPECT_FALSE(awaitTask(std::move(reading)));
    // No notice follows this insert, so the true below can come only from a new read. Had the
    // overtaken false been kept, it would be returned again.
    insertRouteUnannounced(m_database, QStringLiteral("r1"));
    EXPECT_TRUE(awaitTask(matcher.hasSavedRoutes(m_database)));
}

} // namespace
} // namespace tavrolo::routes
