/*
 * Checks how a session's samples are cut into two halves by count and how the halves' durations
 * decide the split type. Each test writes laps to a real sample store through the fixture's save()
 * and reads the analysis back through the repository, singly or for several ids at once. The last
 * tests separate two ways of getting no result: without an open store it stays silent, while a
 * failing query is logged as an error.
 */
#include "features/training/split_analysis/split_analysis_repository.h"

#include "data/samplestore/training/training_samples_writer.h"
#include "tests/data/samplestore/sample_store_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace tavrolo::split_analysis {
namespace {

using common::DateTime;
using common::SampleChannel;
using samplestore::LapSamples;
using tavrolo::testing::awaitTask;
using namespace std::chrono_literals;

const DateTime start = DateTime::utc(2025, 8, 2, 6);

class SplitAnalysisRepositoryTest : public samplestore::testing::SampleStoreTest
{
protected:
    /// Samples at the given seconds from the start, speed 3 in the first `fastCount` and 2
    /// after; handed over out of time order to show the store orders them.
    void save(const QString &id, std::vector<int> seconds, std::size_t fastCount = 0)
    {
        // Speed and heart rate share each timestamp, and the expected halves count that timestamp
        // once, not once per channel.
        LapSamples lap;
        // The decrement happens inside the condition, so the unsigned index runs from the last
        // element to 0 without wrapping, and an empty list adds no samples.
        for (std::size_t i = seconds.size(); i-- > 0;) {
            lap.add(SampleChannel::Speed,
                    start.add(std::chrono::seconds(seconds[i])),
                    i < fastCount ? 3.0 : 2.0);
            lap.add(SampleChannel::Hr, start.add(std::chrono::seconds(seconds[i])), 140);
        }
        // Waits for the write to finish, so that a query made right after save() sees the samples.
        awaitTask(samplestore::saveTrainingSessionSamplesToDuckDB(store(), {id, {lap}}));
    }

    std::optional<SplitAnalysis> splitOf(const QString &id)
    {
        // The repository is a temporary, which lives until the end of this full expression and
        // therefore until the awaited task is done.
        return awaitTask(SplitAnalysisRepository(store()).getSplitForSession(id));
    }
};

TEST_F(SplitAnalysisRepositoryTest, HalvesByCountCompareTheirDurations)
{
    struct Case
    {
        const char *name;
        std::vector<int> seconds;
        // Empty when no analysis is expected; the two durations below are then not compared.
        std::optional<SplitType> type;
        common::Microseconds first;
        common::Microseconds second;
    };

    // A half lasts from its first to its last sample, so the second between 600 and 601 belongs to
    // neither. A 6 s difference on 600 s is still even, while 7 s tips the result: negative when
    // the second half is shorter, positive when it is longer. In the odd case, putting the middle
    // sample into the first half would give 300 s and 300 s, an even split, so the row really
    // tells the two rules apart.
    const Case cases[] = {
        // Halves [0, 600] and [601, 1195]: 600 s and 594 s.
        {"600 and 594 s is even", {0, 600, 601, 1195}, SplitType::Even, 600s, 594s},
        {"600 and 593 s is negative", {0, 600, 601, 1194}, SplitType::Negative, 600s, 593s},
        {"600 and 607 s is positive", {0, 600, 601, 1208}, SplitType::Positive, 600s, 607s},
        // Odd count: the middle sample (300) opens the second half.
        {"odd count", {0, 100, 300, 400, 700}, SplitType::Positive, 100s, 400s},
        {"one sample", {0}, std::nullopt, 0s, 0s},
        {"two samples: both halves take no time", {0, 60}, std::nullopt, 0s, 0s},
    };
    int session = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case writes to the same store, so each needs an id of its own to keep its samples
        // apart.
        const QString id = QStringLiteral("session %1").arg(++session);
        save(id, c.seconds);
        const auto split = splitOf(id);
        // Asserted so that the optional type is read only when both sides hold a value.
        ASSERT_EQ(split.has_value(), c.type.has_value());
        if (split) {
            EXPECT_EQ(split->sessionId, id);
            EXPECT_EQ(split->splitType, *c.type);
            EXPECT_EQ(split->firstHalfDuration, c.first);
            EXPECT_EQ(split->secondHalfDuration, c.second);
        }
    }
}

TEST_F(SplitAnalysisRepositoryTest, SpeedsAreTheHalvesMeans)
{
    // Three fast samples out of six fill the first half exactly. As save() hands them over last to
    // first, a split in arrival order would swap the two means.
    save(QStringLiteral("run"), {0, 100, 200, 300, 400, 500}, 3);
    const auto split = splitOf(QStringLiteral("run"));
    ASSERT_TRUE(split.has_value());
    EXPECT_DOUBLE_EQ(*split->firstHalfAvgSpeed, 3.0);
    EXPECT_DOUBLE_EQ(*split->secondHalfAvgSpeed, 2.0);
}

TEST_F(SplitAnalysisRepositoryTest, SeveralSessionsAtOnce)
{
    save(QStringLiteral("it's mine"), {0, 600, 601, 1194});
    save(QStringLiteral("b"), {0, 600, 601, 1208});
    save(QStringLiteral("single"), {0});
    // The list mixes a repeated id, a session too short to analyse, an unknown id and one full of
    // SQL punctuation. The result is keyed by id, so the repeat collapses into one entry, and ids
    // without an analysis are simply absent.
    const auto splits = awaitTask(
        SplitAnalysisRepository(store()).getSplitsForSessions({QStringLiteral("it's mine"),
                                                               QStringLiteral("b"),
                                                               QStringLiteral("it's mine"),
                                                               QStringLiteral("single"),
                                                               QStringLiteral("unknown"),
                                                               QStringLiteral("') OR 1=1 --")}));
    ASSERT_EQ(splits.size(), 2U);
    EXPECT_EQ(splits.at(QStringLiteral("it's mine")).splitType, SplitType::Negative);
    EXPECT_EQ(splits.at(QStringLiteral("b")).splitType, SplitType::Positive);
    // An id with a quote is looked up exactly.
    EXPECT_TRUE(splitOf(QStringLiteral("it's mine")).has_value());
    // The part before the quote is a different id and must not match the longer one.
    EXPECT_FALSE(splitOf(QStringLiteral("it")).has_value());
    EXPECT_TRUE(awaitTask(SplitAnalysisRepository(store()).getSplitsForSessions({})).empty());
}

TEST_F(SplitAnalysisRepositoryTest, WithoutAnOpenStoreThereIsNoAnalysis)
{
    EXPECT_FALSE(awaitTask(SplitAnalysisRepository(nullptr).getSplitForSession(QStringLiteral("x")))
                     .has_value());
    // A service that was never opened has to behave like a null store.
    const auto closed = std::make_shared<samplestore::DuckDBService>();
    EXPECT_TRUE(
        awaitTask(SplitAnalysisRepository(closed).getSplitsForSessions({QStringLiteral("x")}))
            .empty());
    // A missing store counts as a normal state, so nothing may be logged as an error, unlike a
    // failed query.
    EXPECT_TRUE(messages(logging::LogLevel::Error).isEmpty());
}

TEST_F(SplitAnalysisRepositoryTest, QueryFailuresAreLoggedAndGiveNone)
{
    save(QStringLiteral("run"), {0, 600, 601, 1194});
    // Dropping the table after saving makes the queries themselves fail, although the session was
    // stored. Callers get the same empty result as for an unknown id, so only the log tells the
    // two apart. The single and the batch call each leave two messages, and the exact list
    // comparison also rejects extra ones.
    execute("DROP TABLE session_mapping");
    EXPECT_FALSE(splitOf(QStringLiteral("run")).has_value());
    EXPECT_TRUE(
        awaitTask(SplitAnalysisRepository(store()).getSplitsForSessions({QStringLiteral("run")}))
            .empty());
    // The store logs its own failed job first.
    EXPECT_EQ(messages(logging::LogLevel::Error),
              (QStringList{QStringLiteral("DuckDB operation failed"),
                           QStringLiteral("Failed to get split analysis for session run"),
                           QStringLiteral("DuckDB operation failed"),
                           QStringLiteral("Failed to get split analysis for sessions")}));
}

} // namespace
} // namespace tavrolo::split_analysis
