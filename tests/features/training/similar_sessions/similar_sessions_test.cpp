/*
 * Follows the search for similar sessions through its stages: selecting candidates by type and
 * positions, pre-filtering them by distance and duration, then scoring, ranking and attaching
 * tags. The stage tests call each function directly with hand-made sessions, so a failure points
 * to one stage. The fixture tests at the end run the whole search as an awaited task on stored
 * sessions, once with the database passed in and once with it taken from the registry.
 */
#include "features/training/similar_sessions/similar_sessions.h"

#include "similar_session_builders.h"
#include "support/log_capture.h"
#include "support/texts_of.h"
#include "tests/features/training/data/stored_sessions_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavrolo::similar_sessions {
namespace {

using testing::makeSession;
using testing::SessionSpec;
using training::TrainingSession;

// Reduces sessions to their ids in result order, so one comparison checks both membership and
// ranking.
QStringList idsOf(const std::vector<TrainingSession> &sessions)
{
    return tavrolo::testing::textsOf(sessions, &TrainingSession::id);
}

QStringList idsOf(const std::vector<session_routes::TrainingSessionWithTags> &sessions)
{
    return tavrolo::testing::textsOf(sessions,
                                     [](const session_routes::TrainingSessionWithTags &session) {
                                         return session.trainingSession().id();
                                     });
}

TEST(SelectCandidatesTest, SameExactTypeWithPositionsAndNeverTheTarget)
{
    const std::vector<TrainingSession> all = {
        makeSession({.id = "target"}),
        makeSession({.id = "same"}),
        makeSession({.id = "capital", .type = "Running"}),
        makeSession({.id = "noGps", .track = {}}),
        makeSession({.id = "cycling", .type = "cycling"}),
    };
    // The type must match in case here, so "Running" is left out, although the scorer itself
    // treats both spellings as equal.
    EXPECT_EQ(idsOf(selectCandidates(makeSession({.id = "target"}), all)), QStringList({"same"}));
    // An empty target type switches off the type condition alone: the session without positions
    // and the target's own id stay excluded.
    EXPECT_EQ(idsOf(selectCandidates(makeSession({.id = "target", .type = ""}), all)),
              QStringList({"same", "capital", "cycling"}));
    // A target without positions is still searched.
    EXPECT_EQ(idsOf(selectCandidates(makeSession({.id = "target", .track = {}}), all)),
              QStringList({"same"}));
}

TEST(PreFilterTest, DistanceAndDurationLimitsAreInclusive)
{
    struct Case
    {
        const char *name;
        SessionSpec target;
        SessionSpec candidate;
        bool kept;
    };

    // The limits are 10% of the target's distance and 30% of its duration. For the default target
    // that is 1,000 m, so 11,000 m passes and 11,000.1 m does not, and 1,080 s, so 2,520 s and
    // 4,680 s both pass. With a zero target duration there is no percentage to take: an equal zero
    // is kept and one second is dropped. The scorer differs here, giving two zero durations a
    // score of 0.
    const Case cases[] = {
        {"distanceAtLimit", {}, {.id = "c", .distance = 11'000.0}, true},
        {"distanceBeyondLimit", {}, {.id = "c", .distance = 11'000.1}, false},
        {"distanceFarBelow", {}, {.id = "c", .distance = 7'900.0}, false},
        {"durationAtLimit", {}, {.id = "c", .durationSeconds = 4680}, true},
        {"durationBeyondLimit", {}, {.id = "c", .durationSeconds = 4681}, false},
        {"durationShorterAtLimit", {}, {.id = "c", .durationSeconds = 2520}, true},
        {"bothDurationsZero", {.durationSeconds = 0}, {.id = "c", .durationSeconds = 0}, true},
        {"zeroTargetDuration", {.durationSeconds = 0}, {.id = "c", .durationSeconds = 1}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto kept = preFilterCandidates(makeSession(c.target), {makeSession(c.candidate)});
        EXPECT_EQ(kept.size(), c.kept ? 1U : 0U);
    }
}

TEST(PreFilterTest, DropsAreLoggedWithTheirDifferences)
{
    // Has to exist before the call, as the messages are read back from it afterwards.
    tavrolo::testing::LogCapture log;
    (void)preFilterCandidates(makeSession({}),
                              {makeSession({.id = "far", .distance = 12'000.0}),
                               makeSession({.id = "long", .durationSeconds = 7200})});
    const QStringList lines = log.messages(logging::LogLevel::Debug);
    // Distance is reported in metres and duration in percent of the target: 7,200 s against 3,600
    // s is 100% off. The closing summary line is expected even when nothing remains.
    EXPECT_TRUE(lines.contains("[getSimilarSessions] Filtered out far: distance diff 2000.0m > "
                               "1000.0m"));
    EXPECT_TRUE(lines.contains("[getSimilarSessions] Filtered out long: duration diff 100.0% > "
                               "30.0%"));
    EXPECT_TRUE(
        lines.contains("[getSimilarSessions] After distance/duration pre-filter: 0 sessions "
                       "remaining"));
}

TEST(RankSimilarSessionsTest, BestTwentyAboveThresholdWithAllScoresKept)
{
    const TrainingSession target = makeSession({});
    std::vector<TrainingSession> candidates;
    // 25 identical matches (score 1.0) starting at increasing times, one below the threshold and
    // one good match that the full twenty push out.
    for (int i = 0; i < 25; ++i) {
        const QByteArray id = "match-" + QByteArray::number(i);
        // The spec only borrows the bytes of id, so the array must outlive this statement;
        // makeSession copies them into the session.
        candidates.push_back(makeSession({.id = id.constData(), .start = i * 100}));
    }
    // Ranking applies neither the type selection nor the pre-filter, so this session does get
    // scored. Type, distance and heart rate give 0, which leaves at most (1 + 1.5) / 6.5, about
    // 0.38, from duration and route.
    candidates.push_back(makeSession({.id = "weak",
                                      .type = "cycling",
                                      .durationSeconds = 4600,
                                      .distance = 12'500.0,
                                      .hrAverage = 200}));
    // Being 600 m off costs part of the distance score, so it stays below the 1.0 of the matches.
    // Its start is the latest of all, which shows that the start time decides only between equal
    // scores.
    candidates.push_back(makeSession({.id = "good", .start = 99'999, .distance = 10'600.0}));

    session_routes::TagModel tag;
    tag.id = QStringLiteral("t1");
    tag.sessionId = QStringLiteral("match-24");
    // Has no session id, so it must not turn up on any result.
    session_routes::TagModel unlinked;
    unlinked.id = QStringLiteral("t2");

    const SimilarSessionsResult result = rankSimilarSessions(target, candidates, {tag, unlinked});

    ASSERT_EQ(result.sessions.size(), 20U);
    // Equal scores: the later start first.
    EXPECT_EQ(result.sessions.front().trainingSession().id(), "match-24");
    // Starts grow with the index, so the twenty places run from match-24 down to match-5, and
    // match-4 to match-0 are cut.
    EXPECT_EQ(result.sessions.back().trainingSession().id(), "match-5");
    EXPECT_FALSE(idsOf(result.sessions).contains("good"));
    ASSERT_EQ(result.sessions.front().tags().size(), 1U);
    EXPECT_EQ(result.sessions.front().tags()[0].id, "t1");
    EXPECT_TRUE(result.sessions[1].tags().empty());

    // Scores cover all 27 candidates in input order, including the weak one and those cut by the
    // limit of twenty. That is why match-0 comes first here while match-24 leads the sessions.
    ASSERT_EQ(result.scores.size(), 27U);
    EXPECT_EQ(result.scores[0].first, "match-0");
    EXPECT_DOUBLE_EQ(result.scores[0].second, 1.0);
    EXPECT_EQ(result.scores[25].first, "weak");
    EXPECT_LT(result.scores[25].second, 0.5);
    EXPECT_EQ(result.scores[26].first, "good");
    EXPECT_LT(result.scores[26].second, 1.0);
}

TEST(RankSimilarSessionsTest, LowerScoresFollowAndTheTargetIsNeverScored)
{
    const TrainingSession target = makeSession({});
    const SimilarSessionsResult result =
        rankSimilarSessions(target,
                            {makeSession({.id = "good", .distance = 10'600.0}),
                             makeSession({.id = "target"}),
                             makeSession({.id = "best", .start = -500})},
                            {});
    // "best" has the earliest start and still leads, because its score is higher. The scores keep
    // the input order without the target, which was passed in as a candidate too.
    EXPECT_EQ(idsOf(result.sessions), QStringList({"best", "good"}));
    ASSERT_EQ(result.scores.size(), 2U);
    EXPECT_EQ(result.scores[0].first, "good");
    EXPECT_EQ(result.scores[1].first, "best");
}

// Adds nothing to its base; it gives the tests their suite name together with the base's database,
// registry and save helpers.
class GetSimilarSessionsTest : public training::testing::StoredSessionsTest
{};

TEST_F(GetSimilarSessionsTest, StoredRepeatIsFoundAndAnUnknownIdFails)
{
    openSampleStore();
    save(training::testsessions::session("s1", 0));
    save(training::testsessions::session("s2", 86'400));
    // Takes the fields of a ready-made session and changes the type, so s3 is ruled out by its
    // type.
    training::TrainingSessionFields cycling = training::testsessions::session("s3", 3600).fields();
    cycling.type = QStringLiteral("Cycling");
    save(TrainingSession(std::move(cycling)));

    const SimilarSessionsResult result = tavrolo::testing::awaitTask(
        getSimilarSessions(m_database, m_registry, QStringLiteral("s1")));
    EXPECT_EQ(idsOf(result.sessions), QStringList({"s2"}));
    // With a single score, s3 must have been dropped before scoring, not merely ranked out.
    ASSERT_EQ(result.scores.size(), 1U);
    EXPECT_EQ(result.scores[0].first, "s2");
    EXPECT_NEAR(result.scores[0].second, 1.0, 1e-12);

    // Written as try and catch because the message is checked too: it has to carry the requested
    // id. The exception must pass through the awaited task with its type intact.
    try {
        (void)tavrolo::testing::awaitTask(
            getSimilarSessions(m_database, m_registry, QStringLiteral("missing")));
        FAIL() << "an unknown session was searched";
    } catch (const std::invalid_argument &error) {
        EXPECT_STREQ(error.what(), "Session with ID missing not found");
    }
}

TEST_F(GetSimilarSessionsTest, TaggingSearchUsesTheRegisteredDatabase)
{
    // Must run before the database is registered. No session is stored yet either, so the error
    // type also shows that the service lookup comes before the search for the session.
    EXPECT_THROW((void)tavrolo::testing::awaitTask(
                     fetchSimilarSessionsForTagging(m_registry, QStringLiteral("s1"))),
                 runtime::ServiceNotFound);

    openSampleStore();
    save(training::testsessions::session("s1", 0));
    save(training::testsessions::session("s2", 86'400));
    // The fixture owns the database; the registry only borrows it.
    m_registry.put<database::TavroloDatabase>(std::shared_ptr<database::TavroloDatabase>(
        &m_database, [](database::TavroloDatabase *) {}));
    const SimilarSessionsResult result = tavrolo::testing::awaitTask(
        fetchSimilarSessionsForTagging(m_registry, QStringLiteral("s2")));
    // The target is now the session saved last, so the search also finds a session stored before
    // it.
    EXPECT_EQ(idsOf(result.sessions), QStringList({"s1"}));
}

} // namespace
} // namespace tavrolo::similar_sessions
