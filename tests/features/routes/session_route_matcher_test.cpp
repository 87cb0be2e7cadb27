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
        openSampleStore();
        m_registry.put<samplestore::AbstractDuckDbService>(m_sampleStore);
        m_registry.put<training::UuidGenerator>(std::make_shared<testing::CountingUuid>());
        registerRouteServices(m_registry);
    }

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

    ASSERT_TRUE(save(session));
    EXPECT_TRUE(messages(logging::LogLevel::Debug)
                    .contains(QStringLiteral("Session s1 already matched to route r1")));
}

TEST_F(SessionRouteMatcherTest, AStorageErrorInMatchingStillSavesTheSession)
{
    awaitTask(m_database.customStatement(QStringLiteral("DROP TABLE route_session_matches")));
    ASSERT_TRUE(save(training::testsessions::session("s1")));
    EXPECT_TRUE(sessionStored(QStringLiteral("s1")));
    EXPECT_TRUE(messages(logging::LogLevel::Error)
                    .contains(QStringLiteral("Failed to match session s1 to routes")));
}

} // namespace
} // namespace tavrolo::routes
