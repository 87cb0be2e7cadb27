/*
 * Runs the route query end to end against a stored database and sample store: sessions are saved
 * with samples, a tag is linked, and the records that come back are checked for selection, order
 * and content. The SQL narrows by range, equality filters and limit; sessions without a track and
 * those failing the remaining filters then drop out. Each test starts from the same freshly saved
 * data, and the last two take away a service or the database. A failed query surfaces as an empty
 * list plus a log entry.
 */
#include "features/training/session_routes/sessions_with_routes.h"

#include "data/database/abstract_tags_table.h"
#include "data/database/tags_table.h"
#include "features/training/data/session_samples_store.h"
#include "features/training/session_routes/session_tags.h"
#include "route_filters.h"
#include "support/log_capture.h"
#include "support/texts_of.h"
#include "tests/features/training/data/stored_sessions_fixture.h"

#include <gtest/gtest.h>

namespace tavrolo::session_routes {
namespace {

using tavrolo::testing::awaitTask;
using testing::filterOn;
using training::testrows::at;
using widget_spec::QuerableItemFilterComparison;
using widget_spec::TavroloFilter;

training::TrainingSession
storedSession(const char *id, std::int64_t start, const char *type, std::int64_t calories)
{
    // Starts from the shared fixture session, which supplies the integration, distance, duration
    // and track, and replaces only type and calories.
    training::TrainingSessionFields fields = training::testsessions::session(id, start).fields();
    fields.type = QString::fromLatin1(type);
    fields.caloriesTotal = calories;
    return training::TrainingSession(std::move(fields));
}

QStringList idsOf(const std::vector<TrainingSessionWithRoute> &sessions)
{
    return tavrolo::testing::textsOf(sessions, &TrainingSessionWithRoute::id);
}

// Within the range: s2 (newest), s3 (cycling), s5 (no positions), s1 (oldest, tagged);
// s4 starts after it.
class SessionsWithRoutesTest : public training::testing::StoredSessionsTest
{
protected:
    void SetUp() override
    {
        StoredSessionsTest::SetUp();
        // Opened before the saves, as they are the only step here that gives the sessions the
        // tracks read back later.
        openSampleStore();
        save(storedSession("s1", 0, "Running", 410));
        save(storedSession("s2", 7200, "Running", 0));
        save(storedSession("s3", 3600, "Cycling", 350));
        save(storedSession("s4", 100'000, "Running", 0));
        save(storedSession("s5", 1800, "Running", 0));
        // s5 keeps its row but loses its samples, so the SQL still selects it and it uses up a
        // place in a limit, though it has no track to show.
        awaitTask(training::deleteTrainingSessionSamples(m_store, QStringLiteral("s5")));
        // Both tags cover 0 to 3600 s, the same span as s1, so only the session id decides that t1
        // belongs to s1 and t2 to none.
        addTag("t1", "s1", "Race day", "comment one");
        addTag("t2", std::nullopt, "Unlinked", std::nullopt);
    }

    void addTag(const char *id,
                std::optional<QString> sessionId,
                const char *name,
                std::optional<QString> comment)
    {
        // The name is held by the abstract tag and the link to a session by the tag; the two are
        // joined by the abstract tag's id, a-t1 for t1.
        database::AbstractTag abstractTag{.id = QStringLiteral("a-") + QString::fromLatin1(id),
                                          .tagTypeCode = QStringLiteral("custom"),
                                          .customName = QString::fromLatin1(name),
                                          .integration = QStringLiteral("tavrolo"),
                                          .color = QStringLiteral("#00ff00")};
        database::Tag tag{.id = QString::fromLatin1(id),
                          .abstractTagId = abstractTag.id,
                          .startTime = at(0),
                          .endTime = at(3600),
                          .startDay = common::DateTime::local(2024, 3, 5),
                          .endDay = common::DateTime::local(2024, 3, 5),
                          .sessionId = std::move(sessionId),
                          .comment = std::move(comment),
                          .integration = QStringLiteral("tavrolo")};
        // The abstract tag goes in first, so the row that the tag refers to exists by then.
        awaitTask(m_database.upsert(abstractTag));
        awaitTask(m_database.upsert(tag));
    }

    std::vector<TrainingSessionWithRoute> query(std::vector<TavroloFilter> filters,
                                                std::optional<int> limit = std::nullopt)
    {
        // The range begins exactly on the start of s1 and ends exactly on that of s2, so both
        // bounds must be inclusive for the two to appear.
        return awaitTask(getSessionsWithRoutesForMap(
            m_database,
            m_registry,
            {.start = at(0), .end = at(7200), .filters = std::move(filters), .limit = limit}));
    }
};

TEST_F(SessionsWithRoutesTest, FiltersLimitAndTracksDecideTheSessions)
{
    struct Case
    {
        const char *name;
        std::vector<TavroloFilter> filters;
        std::optional<int> limit;
        QStringList ids;
    };

    // The limit of 3 picks the newest rows s2, s3 and s5; s5 then drops out for lack of a track,
    // and s1 is not brought in to fill the gap. The calories case keeps 410 and 350 and drops the
    // 0 of s2. The tag case needs the tags to be loaded before filtering, as their names are not
    // among the selected columns.
    const Case cases[] = {
        {"rangeBoundsIncludedNewestFirst", {}, std::nullopt, {"s2", "s3", "s1"}},
        {"limitCountsSessionsWithoutTrack", {}, 3, {"s2", "s3"}},
        {"typeEqualsIgnoringCase", {filterOn("training.type", {"running"})}, {}, {"s2", "s1"}},
        {"typeNotEqual",
         {filterOn("training.type", {"running"}, QuerableItemFilterComparison::NotEqual)},
         {},
         {"s3"}},
        {"otherIntegration", {filterOn("integration", {"garmin"})}, {}, {}},
        {"ownIntegration", {filterOn("integration", {"polar"})}, {}, {"s2", "s3", "s1"}},
        {"tagsAreSeenByTheFilter", {filterOn("training.tags", {"race DAY"})}, {}, {"s1"}},
        {"extraColumn",
         {filterOn("training.calories", {300}, QuerableItemFilterComparison::MoreThan)},
         {},
         {"s3", "s1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(idsOf(query(c.filters, c.limit)), c.ids);
    }
}

TEST_F(SessionsWithRoutesTest, RecordsCarryTrackHashTagsAndExtraValues)
{
    const auto sessions =
        query({filterOn("training.calories", {300}, QuerableItemFilterComparison::MoreThan)});
    // Stops the test when the list differs, since index 1 below could otherwise lie past its end.
    ASSERT_EQ(idsOf(sessions), QStringList({"s3", "s1"}));
    const TrainingSessionWithRoute &s1 = sessions[1];
    EXPECT_EQ(s1.type, "running"); // types are stored lower-cased
    EXPECT_EQ(s1.integration, "polar");
    EXPECT_EQ(s1.startTime.secondsSinceEpoch(), at(0).secondsSinceEpoch());
    EXPECT_EQ(s1.endTime.secondsSinceEpoch(), at(3600).secondsSinceEpoch());
    EXPECT_EQ(s1.totalDistance, 6000.0);
    EXPECT_EQ(s1.durationSeconds, 3600);
    ASSERT_EQ(s1.routePoints.size(), 1U);
    EXPECT_EQ(s1.routePoints[0].first, "s1");
    ASSERT_FALSE(s1.routePoints[0].second.empty());
    EXPECT_EQ(s1.routePoints[0].second.front(), (training::Coordinate{60.1, 24.9}));
    // The first position with five decimals. s3 has the same fixture track and therefore the same
    // hash, so a hash groups sessions by start and does not identify one.
    EXPECT_EQ(s1.routeHash, "60.10000_24.90000");
    EXPECT_EQ(sessions[0].routeHash, s1.routeHash);
    ASSERT_EQ(s1.tags.size(), 1U);
    EXPECT_EQ(s1.tags[0].displayName(), "Race day");
    EXPECT_EQ(s1.tags[0].abstractTagId, "a-t1");
    // t1 was saved with a comment, but the records leave it out; getTagsForSessions returns it.
    EXPECT_FALSE(s1.tags[0].comment.has_value());
    EXPECT_TRUE(sessions[0].tags.empty());
    // The filter on calories added this column to the query; without it the records would carry no
    // extra data.
    ASSERT_EQ(s1.extraData.size(), 1U);
    EXPECT_EQ(s1.extraData[0].first, "calories_total");
    EXPECT_EQ(s1.extraData[0].second.toInt(), 410);
}

TEST_F(SessionsWithRoutesTest, TagsForSessionsKeepTheirCommentsAndSkipOtherSessions)
{
    // s2 has no tag and adds nothing, and t2 has no session and so matches neither id. An empty id
    // list gives an empty result.
    const auto tags = awaitTask(getTagsForSessions(m_database, {"s1", "s2"}));
    ASSERT_EQ(tags.size(), 1U);
    EXPECT_EQ(tags[0].id, "t1");
    EXPECT_EQ(tags[0].comment, "comment one");
    EXPECT_EQ(tags[0].sessionId, "s1");
    EXPECT_TRUE(awaitTask(getTagsForSessions(m_database, {})).empty());
}

TEST_F(SessionsWithRoutesTest, WithoutAnOpenSampleStoreNoSessionHasATrack)
{
    // The database still works, so rows are found, but no track can be read and each session is
    // dropped as if it had none.
    m_registry.remove<samplestore::AbstractDuckDbService>();
    EXPECT_TRUE(query({}).empty());
}

TEST_F(SessionsWithRoutesTest, AFailingStatementIsLoggedAndGivesNothing)
{
    // Capturing starts before the database is closed, so the error logged during the query is not
    // missed.
    tavrolo::testing::LogCapture log;
    m_database.close();
    EXPECT_TRUE(query({}).empty());
    const QStringList errors = log.messages(logging::LogLevel::Error);
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(errors.first().startsWith("Error querying sessions with routes: "));
}

} // namespace
} // namespace tavrolo::session_routes
