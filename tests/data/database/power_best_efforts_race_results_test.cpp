/*
 * Runs the power best-effort and race-result tables against a test database and checks what is
 * stored, refused and returned. Both fixtures build on TrainingTablesTest and share its
 * m_database, and awaitTask completes one operation before the next starts, so a read sees the
 * writes above it. Efforts go in through a replacing transaction or a plain insert and come back
 * as lists of ids; race results start from one prepared companion and come back as whole rows. A
 * session has to be inserted before an effort can name it, whereas a race result keeps its session
 * id after the session is gone.
 */
#include "data/database/database_errors.h"
#include "data/database/power_best_effort_storage.h"
#include "data/database/power_best_efforts_table.h"
#include "data/database/race_results_table.h"
#include "data/database/training_sessions_table.h"
#include "table_test_values.h"
#include "training_tables_fixture.h"

#include <chrono>

namespace tavrolo::database {
namespace {

using test_values::utcAt;

using common::DateTime;
using tavrolo::testing::awaitTask;

// The effort start is derived from the session start: with the default 0 the effort starts at
// utcAt(60). The creation time is the same for all efforts built here, so it cannot decide an
// order between them.
PowerBestEffortsCompanion powerEffort(const char *id,
                                      const char *sessionId,
                                      const char *sport,
                                      std::int64_t duration,
                                      double watts,
                                      std::int64_t sessionStart = 0)
{
    return PowerBestEffortsCompanion::insert(QString::fromLatin1(id),
                                             QString::fromLatin1(sessionId),
                                             QString::fromLatin1(sport),
                                             duration,
                                             watts,
                                             utcAt(sessionStart + 60),
                                             utcAt(sessionStart),
                                             Value<DateTime>(utcAt(10'000)));
}

class PowerBestEffortsTest : public TrainingTablesTest
{
protected:
    void SetUp() override
    {
        TrainingTablesTest::SetUp();
        // Efforts are refused for an unknown session, so the sessions the tests name must exist
        // before the first write.
        for (const char *id : {"s1", "s2", "s3", "s4"})
            insertSession(id);
    }

    // Writes through the transaction body, which first clears the session's old efforts. The
    // efforts must carry the same session id as the one passed here.
    void replace(const char *sessionId, std::vector<PowerBestEffortsCompanion> efforts)
    {
        const ReplacePowerBestEfforts body{QString::fromLatin1(sessionId), std::move(efforts)};
        awaitTask(m_database.transaction(body));
    }

    // Keeps the order in which the rows arrive, so a test of ranking sees the order made by the
    // query itself.
    std::vector<QString> ids(Query query)
    {
        std::vector<QString> result;
        for (const PowerBestEffort &row :
             awaitTask(m_database.select(PowerBestEffortsTable{}, std::move(query))))
            result.push_back(row.id);
        return result;
    }

    std::vector<QString> idsOf(const char *sessionId)
    {
        // Sorting by id makes the expected lists independent of the order of insertion.
        return ids({.where = equals(&PowerBestEffort::sessionId, QString::fromLatin1(sessionId)),
                    .orderBy = {orderBy(&PowerBestEffort::id)}});
    }
};

TEST_F(PowerBestEffortsTest, ReplacingTouchesOnlyTheSessionAndKeepsTheLaterOfTwinEfforts)
{
    replace("s1", {powerEffort("a", "s1", "cycling", 60, 300)});
    replace("s2", {powerEffort("b", "s2", "cycling", 60, 280)});
    // The second call for s1 removes "a". Of the new efforts "c" and "d" share session, sport and
    // duration, so only "d", the last in the list, remains; "e" differs in sport and is kept
    // beside it.
    replace("s1",
            {powerEffort("c", "s1", "cycling", 60, 310),
             powerEffort("d", "s1", "cycling", 60, 320),
             powerEffort("e", "s1", "running", 60, 250)});
    EXPECT_EQ(idsOf("s1"), (std::vector<QString>{QStringLiteral("d"), QStringLiteral("e")}));
    EXPECT_EQ(idsOf("s2"), std::vector<QString>{QStringLiteral("b")});

    // An empty list still clears the session and leaves s2 alone.
    replace("s1", {});
    EXPECT_TRUE(idsOf("s1").empty());
    EXPECT_EQ(idsOf("s2"), std::vector<QString>{QStringLiteral("b")});
}

TEST_F(PowerBestEffortsTest, APlainInsertOfATwinEffortIsRefused)
{
    awaitTask(m_database.insert(powerEffort("a", "s1", "cycling", 60, 300)));
    // Unlike the replacing transaction, a plain insert does not push out the row with the same
    // session, sport and duration: it throws and "a" stays. The next insert differs in its
    // session, which does not exist, and is refused too.
    EXPECT_THROW(awaitTask(m_database.insert(powerEffort("b", "s1", "cycling", 60, 310))),
                 DatabaseException);
    EXPECT_THROW(awaitTask(m_database.insert(powerEffort("c", "nope", "cycling", 60, 310))),
                 DatabaseException);
    EXPECT_EQ(idsOf("s1"), std::vector<QString>{QStringLiteral("a")});
}

TEST_F(PowerBestEffortsTest, AnEffortWithoutCreationTimeGetsTheInsertTime)
{
    PowerBestEffortsCompanion companion = powerEffort("a", "s1", "cycling", 60, 300);
    // Absent is not the same as null: an absent creation time passes validation and is filled in
    // on insert. The stored time is compared in whole seconds with the clock read just before and
    // just after.
    companion.unset(&PowerBestEffort::createdAt);
    EXPECT_TRUE(PowerBestEffortsTable::validateIntegrity(companion, true).isValid());
    const std::int64_t before = DateTime::now().secondsSinceEpoch();
    awaitTask(m_database.insert(companion));
    const std::int64_t after = DateTime::now().secondsSinceEpoch();
    const auto stored = awaitTask(m_database.selectFirst(PowerBestEffortsTable{}));
    ASSERT_TRUE(stored.has_value());
    EXPECT_GE(stored->createdAt.secondsSinceEpoch(), before);
    EXPECT_LE(stored->createdAt.secondsSinceEpoch(), after);
    EXPECT_TRUE(stored->effortStartAt.isAtSameMomentAs(utcAt(60)));
}

TEST_F(PowerBestEffortsTest, RankingOrdersByPowerThenLaterSessionThenSessionId)
{
    replace("s1", {powerEffort("s1-60", "s1", "cycling", 60, 300, 300)});
    replace("s2",
            {powerEffort("s2-60", "s2", "cycling", 60, 300, 200),
             powerEffort("s2-300", "s2", "cycling", 300, 400, 200)});
    replace("s3",
            {powerEffort("s3-60", "s3", "cycling", 60, 300, 200),
             powerEffort("s3-run", "s3", "running", 60, 900, 200)});
    replace("s4", {powerEffort("s4-60", "s4", "cycling", 60, 350, 0)});

    // s4 leads with 350 although its session is the earliest. The other three tie at 300: s1
    // started at 300, later than the 200 of s2 and s3, and those two fall back to the session id.
    // The 400 at duration 300 and the 900 for running are filtered out.
    EXPECT_EQ(ids(powerBestEffortRanking(QStringLiteral("cycling"), 60)),
              (std::vector<QString>{QStringLiteral("s4-60"),
                                    QStringLiteral("s1-60"),
                                    QStringLiteral("s2-60"),
                                    QStringLiteral("s3-60")}));
}

TEST_F(PowerBestEffortsTest, RankingHoldsAtMostTwentyFive)
{
    for (int i = 0; i < 30; ++i) {
        const QByteArray id = QByteArrayLiteral("r") + QByteArray::number(i);
        insertSession(id.constData());
        replace(id.constData(),
                {powerEffort(id.constData(), id.constData(), "cycling", 60, 100.0 + i)});
    }
    // Powers run from 100 for r0 to 129 for r29. The best 25 are 129 down to 105, hence r29 first
    // and r5 last.
    const std::vector<QString> ranked = ids(powerBestEffortRanking(QStringLiteral("cycling"), 60));
    ASSERT_EQ(ranked.size(), 25u);
    EXPECT_EQ(ranked.front(), QStringLiteral("r29"));
    EXPECT_EQ(ranked.back(), QStringLiteral("r5"));
}

class RaceResultsTest : public TrainingTablesTest
{
protected:
    // Sets all the columns, the optional ones to an explicit null, so a test changes or unsets
    // just what it is about.
    static RaceResultsCompanion result(const char *id, std::optional<QString> linkedSession = {})
    {
        RaceResultsCompanion companion;
        companion.set(&RaceResultEntity::id, QString::fromLatin1(id))
            .set(&RaceResultEntity::name, std::nullopt)
            .set(&RaceResultEntity::distanceMeters, 42'195.0)
            .set(&RaceResultEntity::timeSeconds, 12'307)
            .set(&RaceResultEntity::date, DateTime::fromSecondsSinceEpoch(1'700'000'000))
            .set(&RaceResultEntity::overallRank, std::nullopt)
            .set(&RaceResultEntity::ageGroupRank, std::nullopt)
            .set(&RaceResultEntity::fieldSize, std::nullopt)
            .set(&RaceResultEntity::linkedSessionId, std::move(linkedSession))
            .set(&RaceResultEntity::source, RaceResultSourceEntity::Manual)
            .set(&RaceResultEntity::createdAt, DateTime::fromSecondsSinceEpoch(1'700'000'100));
        return companion;
    }

    std::vector<RaceResultEntity> results()
    {
        return awaitTask(m_database.select(RaceResultsTable{}));
    }
};

TEST_F(RaceResultsTest, TheFinishingTimeIsStoredInWholeSeconds)
{
    using namespace std::chrono;
    // 10,800 + 1,500 + 7.6 seconds make 12,307.6; the fraction is cut off, since rounding would
    // give 12,308.
    EXPECT_EQ(RaceResults::timeSecondsOf(hours(3) + minutes(25) + milliseconds(7'600)), 12'307);
    EXPECT_EQ(RaceResults::timeSecondsOf(milliseconds(999)), 0);
}

TEST_F(RaceResultsTest, SavingTwiceKeepsOneRowWithTheSecondValues)
{
    awaitTask(m_database.upsert(result("r1")));
    RaceResultsCompanion second = result("r1");
    second.set(&RaceResultEntity::name, QStringLiteral("Helsinki City Marathon"))
        .set(&RaceResultEntity::overallRank, std::int64_t{12})
        .set(&RaceResultEntity::source, RaceResultSourceEntity::AutoDetected)
        .set(&RaceResultEntity::createdAt, DateTime::fromSecondsSinceEpoch(1'700'000'200));
    // The id is the same, so the existing row takes over the new values, its creation time
    // included.
    awaitTask(m_database.upsert(second));

    const auto rows = results();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, QStringLiteral("Helsinki City Marathon"));
    EXPECT_EQ(rows[0].overallRank, 12);
    EXPECT_EQ(rows[0].source, RaceResultSourceEntity::AutoDetected);
    EXPECT_EQ(rows[0].createdAt, DateTime::fromSecondsSinceEpoch(1'700'000'200));
}

TEST_F(RaceResultsTest, NullFieldsAreLeftOutOfTheRowColumns)
{
    awaitTask(m_database.insert(result("r1")));
    const auto rows = results();
    ASSERT_EQ(rows.size(), 1u);
    std::vector<QString> names;
    for (const auto &[name, value] : toColumns(rows[0], true))
        names.push_back(name);
    // Of eleven fields five are null here: the name, both ranks, the field size and the linked
    // session.
    EXPECT_EQ(names,
              (std::vector<QString>{QStringLiteral("id"),
                                    QStringLiteral("distance_meters"),
                                    QStringLiteral("time_seconds"),
                                    QStringLiteral("date"),
                                    QStringLiteral("source"),
                                    QStringLiteral("created_at")}));
    EXPECT_EQ(toJson(rows[0])["source"], 0);
}

TEST_F(RaceResultsTest, ALinkedSessionIsKeptAfterTheSessionIsDeleted)
{
    insertSession("s1");
    awaitTask(m_database.insert(result("r1", QStringLiteral("s1"))));
    // An empty condition matches all sessions. The link is neither cleared nor does it block the
    // deletion.
    awaitTask(m_database.deleteWhere(TrainingSessionsTable{}, Where{}));
    EXPECT_EQ(results().at(0).linkedSessionId, QStringLiteral("s1"));
}

TEST_F(RaceResultsTest, TheSourceIsReadByIndexAndAMissingOneIsRefusedByTheDatabase)
{
    RaceResultsCompanion withoutSource = result("r1");
    withoutSource.unset(&RaceResultEntity::source).unset(&RaceResultEntity::createdAt);
    const VerificationContext context = RaceResultsTable::validateIntegrity(withoutSource, true);
    // Both values are missing, but validation reports only the creation time. The missing source
    // gets through and is stopped by the insert itself.
    ASSERT_EQ(context.failures.size(), 1u);
    EXPECT_EQ(context.failures[0].first, QStringLiteral("createdAt"));
    withoutSource.set(&RaceResultEntity::createdAt, DateTime::now());
    EXPECT_THROW(awaitTask(m_database.insert(withoutSource)), DatabaseException);

    awaitTask(m_database.insert(result("r1")));
    execute("UPDATE race_results SET source = 1");
    EXPECT_EQ(results().at(0).source, RaceResultSourceEntity::AutoDetected);
    // Raw SQL can store an index that no source has; the error then comes when the row is read.
    execute("UPDATE race_results SET source = 2");
    EXPECT_THROW(results(), DatabaseException);
}

} // namespace
} // namespace tavrolo::database
