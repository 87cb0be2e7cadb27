/*
 * Checks how cumulative effort scores turn into effort per local day. Laps are saved through the
 * training samples writer, then the repository is asked for a range and gives a map from local
 * midnight to effort. A lap's share of a day is the score it reached that day less the score it
 * stood at before, so samples are placed around midnight, clock changes and the bounds of the
 * range. Expected days rest on the Helsinki time zone. The last tests cover the training load
 * call, a failing query and a closed store.
 */
#include "data/samplestore/training/training_load_repository.h"

#include "data/samplestore/sample_store_error.h"
#include "data/samplestore/training/training_samples_writer.h"
#include "sample_store_fixture.h"

#include <gmock/gmock.h>

namespace tavrolo::samplestore {
namespace {

using common::DateTime;
using common::SampleChannel;
using tavrolo::testing::awaitTask;
using namespace std::chrono_literals;

/// A cumulative effort series: one sample a minute from start, the score rising linearly to
/// the lap's final value, restarting at each lap.
LapSamples effortLap(const DateTime &start, int minutes, double finalScore)
{
    // The first sample comes one minute after start and already carries one step of the score; the
    // last falls at start plus minutes. A lap that begins where the previous one ended therefore
    // shares no instant with it, which matters because a session keeps one row per instant.
    LapSamples lap;
    for (int minute = 1; minute <= minutes; ++minute) {
        // Multiplying before dividing makes the last sample hit the final score exactly for the
        // small whole numbers used here: 40 * 60 / 60 is 40.
        lap.add(SampleChannel::EffortScore,
                start.add(std::chrono::minutes(minute)),
                finalScore * minute / minutes);
        lap.add(SampleChannel::Hr, start.add(std::chrono::minutes(minute)), 140);
    }
    return lap;
}

class TrainingLoadRepositoryTest : public testing::SampleStoreTest
{
protected:
    void save(const QString &id, std::vector<LapSamples> laps)
    {
        awaitTask(saveTrainingSessionSamplesToDuckDB(store(), {id, std::move(laps)}));
    }

    DailyEfforts efforts(const DateTime &start, const DateTime &end)
    {
        return awaitTask(TrainingLoadRepository(store()).getDailyEfforts(start, end));
    }
};

TEST_F(TrainingLoadRepositoryTest, SessionsOfOneDayAreSummed)
{
    save(QStringLiteral("morning"), {effortLap(DateTime::local(2025, 3, 10, 7), 60, 40)});
    save(QStringLiteral("evening"), {effortLap(DateTime::local(2025, 3, 10, 18), 30, 25)});
    save(QStringLiteral("next day"), {effortLap(DateTime::local(2025, 3, 11, 9), 30, 10)});

    const DailyEfforts result = efforts(DateTime::local(2025, 3, 1), DateTime::local(2025, 3, 31));

    // Only the final scores matter: 40 and 25 make 65 for the 10th. Days of the month without
    // effort have no entry.
    EXPECT_EQ(
        result,
        (DailyEfforts{{DateTime::local(2025, 3, 10), 65.0}, {DateTime::local(2025, 3, 11), 10.0}}));
}

TEST_F(TrainingLoadRepositoryTest, EveryLapOfASessionCounts)
{
    const DateTime start = DateTime::local(2025, 3, 10, 7);
    // The score restarts twice, so the day is 30 + 20 + 5 = 55. The highest score of the session
    // alone would give 30.
    save(QStringLiteral("intervals"),
         {effortLap(start, 20, 30),
          effortLap(start.add(20min), 20, 20),
          effortLap(start.add(40min), 10, 5)});

    const DailyEfforts result =
        efforts(DateTime::local(2025, 3, 10), DateTime::local(2025, 3, 10, 23));

    EXPECT_EQ(result, (DailyEfforts{{DateTime::local(2025, 3, 10), 55.0}}));
}

struct LocalDayCase
{
    const char *name;
    DateTime sample;
    DateTime expectedDay;
};

TEST_F(TrainingLoadRepositoryTest, SamplesCountForTheirOwnLocalDay)
{
    // Helsinki: UTC+2 in winter, UTC+3 from 30 March 2025 03:00 local.
    const LocalDayCase cases[] = {
        {"23:30 UTC on 1 March is 2 March in UTC+2",
         DateTime::utc(2025, 3, 1, 23, 30),
         DateTime::local(2025, 3, 2)},
        {"21:59 UTC on 1 March is still 1 March",
         DateTime::utc(2025, 3, 1, 21, 59),
         DateTime::local(2025, 3, 1)},
        {"21:30 UTC on 30 March is 31 March after the change to UTC+3",
         DateTime::utc(2025, 3, 30, 21, 30),
         DateTime::local(2025, 3, 31)},
        {"21:30 UTC on 26 October is still 26 October after the change back to UTC+2",
         DateTime::utc(2025, 10, 26, 21, 30),
         DateTime::local(2025, 10, 26)},
        {"21:30 UTC on 25 October is 26 October in UTC+3",
         DateTime::utc(2025, 10, 25, 21, 30),
         DateTime::local(2025, 10, 26)},
    };
    for (const LocalDayCase &c : cases) {
        SCOPED_TRACE(c.name);
        LapSamples lap;
        lap.add(SampleChannel::EffortScore, c.sample, 12);
        // The id is the same in each case, so a save replaces the sample of the case before and
        // the wide range finds one day only.
        save(QStringLiteral("s"), {lap});

        const DailyEfforts result =
            efforts(DateTime::local(2025, 2, 20), DateTime::local(2025, 12, 31));

        EXPECT_EQ(result, (DailyEfforts{{c.expectedDay, 12.0}}));
    }
}

TEST_F(TrainingLoadRepositoryTest, LapAcrossMidnightSplitsItsEffortBetweenTheDays)
{
    LapSamples lap;
    // The samples run from 23:00 to 00:50 with the minute as their score. The one at exactly 00:00
    // has score 60 and belongs to the new day, so the 10th ends at 50.
    const DateTime start = DateTime::local(2025, 3, 10, 23, 0);
    for (int minute = 0; minute < 120; minute += 10)
        lap.add(SampleChannel::EffortScore, start.add(std::chrono::minutes(minute)), minute);
    save(QStringLiteral("late"), {lap});

    const DailyEfforts result = efforts(DateTime::local(2025, 3, 10), DateTime::local(2025, 3, 12));

    // 0 to 50 before midnight, 60 to 110 after it: the session's 110 split as 50 and 60.
    EXPECT_EQ(
        result,
        (DailyEfforts{{DateTime::local(2025, 3, 10), 50.0}, {DateTime::local(2025, 3, 11), 60.0}}));
}

TEST_F(TrainingLoadRepositoryTest, TheDaysOfASessionAddUpToItsTotal)
{
    // Laps of 30, 20 (across midnight) and 5: a total of 55.
    const DateTime start = DateTime::local(2025, 3, 10, 23, 20);
    // The first lap ends at 23:40 and the third starts at 00:20, so only the second is split: 30 +
    // 9.5 before midnight, 10.5 + 5 after it.
    save(QStringLiteral("night"),
         {effortLap(start, 20, 30),
          effortLap(start.add(20min), 40, 20),
          effortLap(start.add(1h), 10, 5)});

    const DailyEfforts result = efforts(DateTime::local(2025, 3, 10), DateTime::local(2025, 3, 12));

    // The second lap reached 9.5 at 23:59.
    EXPECT_EQ(
        result,
        (DailyEfforts{{DateTime::local(2025, 3, 10), 39.5}, {DateTime::local(2025, 3, 11), 15.5}}));
    double total = 0;
    for (const auto &[day, effort] : result)
        total += effort;
    EXPECT_EQ(total, 55.0);
}

TEST_F(TrainingLoadRepositoryTest, ARangeFromMidSessionCountsOnlyTheEffortInsideIt)
{
    // The sample at 23:59 lies outside the range but is still needed as the baseline: 120 - 59 =
    // 61. Without it the 11th would get the whole 120.
    save(QStringLiteral("long"), {effortLap(DateTime::local(2025, 3, 10, 23, 0), 120, 120)});

    // One sample a minute: the score stood at 59 at 23:59 and reached 120.
    EXPECT_EQ(efforts(DateTime::local(2025, 3, 11), DateTime::local(2025, 3, 12)),
              (DailyEfforts{{DateTime::local(2025, 3, 11), 61.0}}));
}

TEST_F(TrainingLoadRepositoryTest, BoundsInsideAQuarterHourCountOnlyTheSamplesWithinThem)
{
    // The score is the minute of the session: one a minute from 10:01 to 12:00.
    save(QStringLiteral("long"), {effortLap(DateTime::local(2025, 3, 10, 10), 120, 120)});
    // This session runs during the first one and wholly inside the bounds, so it adds its full 4.
    // The first session stands at 7 at 10:07, just before the range, and at 112 at 11:52, its last
    // sample within it: 112 - 7 = 105.
    save(QStringLiteral("inside"), {effortLap(DateTime::local(2025, 3, 10, 10, 30), 30, 4)});

    // 10:08 adds one over 10:07; 11:45 adds one over 11:44, a quarter hour before it.
    EXPECT_EQ(
        efforts(DateTime::local(2025, 3, 10, 10, 7, 30), DateTime::local(2025, 3, 10, 11, 52, 30)),
        (DailyEfforts{{DateTime::local(2025, 3, 10), 105.0 + 4.0}}));
}

struct EarlyDayCase
{
    const char *name;
    DateTime first;
    DateTime second;
    DateTime firstDay;
    DateTime secondDay;
};

TEST_F(TrainingLoadRepositoryTest, DaysBefore1970AndOddZoneOffsetsSplitAtLocalMidnight)
{
    const EarlyDayCase cases[] = {
        // Helsinki kept its mean solar time (+1:39:49) until 1921: local midnight is 22:20:11
        // UTC, inside a quarter hour, so the days come from the samples themselves.
        {"mean solar time",
         DateTime::utc(1920, 5, 1, 22, 18),
         DateTime::utc(1920, 5, 1, 22, 22),
         DateTime::local(1920, 5, 1),
         DateTime::local(1920, 5, 2)},
        {"whole hours before 1970",
         DateTime::local(1969, 12, 31, 23, 50),
         DateTime::local(1970, 1, 1, 0, 10),
         DateTime::local(1969, 12, 31),
         DateTime::local(1970, 1, 1)},
    };
    for (const EarlyDayCase &c : cases) {
        SCOPED_TRACE(c.name);
        LapSamples lap;
        lap.add(SampleChannel::EffortScore, c.first, 5);
        // The score goes on from 5 to 8 within one lap, so the second day gets the difference, 3.
        lap.add(SampleChannel::EffortScore, c.second, 8);
        save(QString::fromUtf8(c.name), {lap});

        EXPECT_EQ(efforts(c.firstDay.addCalendarDays(-1), c.secondDay.addCalendarDays(1)),
                  (DailyEfforts{{c.firstDay, 5.0}, {c.secondDay, 3.0}}));
    }
}

TEST_F(TrainingLoadRepositoryTest, BoundsAreInclusiveAndNullScoresMakeNoDay)
{
    const DateTime end = DateTime::local(2025, 3, 10, 12);
    LapSamples lap;
    lap.add(SampleChannel::EffortScore, end, 7);
    // A microsecond is the finest step of a stored time, so this is the first instant past the
    // end. Counting it would give 9 instead of 7.
    lap.add(SampleChannel::EffortScore, end.add(1us), 9);
    lap.add(SampleChannel::Hr, DateTime::local(2025, 3, 9, 12), 120); // no effort score
    save(QStringLiteral("s"), {lap});

    EXPECT_EQ(efforts(DateTime::local(2025, 3, 9), end),
              (DailyEfforts{{DateTime::local(2025, 3, 10), 7.0}}));
    EXPECT_EQ(efforts(end, end), (DailyEfforts{{DateTime::local(2025, 3, 10), 7.0}}));
    // This range holds the heart rate row alone. Its null score gives no entry at all, not a day
    // with 0.
    EXPECT_TRUE(efforts(DateTime::local(2025, 3, 9), DateTime::local(2025, 3, 9, 23)).empty());
}

TEST_F(TrainingLoadRepositoryTest, TrainingLoadReadsSixtyDaysBeforeTheStart)
{
    const DateTime start = DateTime::local(2025, 6, 1);
    LapSamples inside;
    // 59 days before 1 June is 3 April and 61 days before is 1 April. Both lie after the spring
    // clock change, so steps of 24 hours still land on local midnight.
    inside.add(SampleChannel::EffortScore, start.subtract(59 * 24h), 30);
    LapSamples outside;
    outside.add(SampleChannel::EffortScore, start.subtract(61 * 24h), 40);
    save(QStringLiteral("inside"), {inside});
    save(QStringLiteral("outside"), {outside});

    // The end comes first in this call, the reverse of getDailyEfforts. The callback gets the
    // daily map with the earlier days included, and what it returns becomes the result of the
    // call.
    const auto total = awaitTask(TrainingLoadRepository(store()).getTrainingLoadData(
        DateTime::local(2025, 6, 30), start, [](const DailyEfforts &daily) {
            double sum = 0;
            for (const auto &[day, effort] : daily)
                sum += effort;
            return sum;
        }));

    EXPECT_EQ(total, 30.0);
}

TEST_F(TrainingLoadRepositoryTest, EmptyRangeGivesAnEmptyMap)
{
    const auto count = awaitTask(TrainingLoadRepository(store()).getTrainingLoadData(
        DateTime::local(2025, 6, 30), DateTime::local(2025, 6, 1), [](const DailyEfforts &daily) {
            return daily.size();
        }));
    EXPECT_EQ(count, 0u);
}

TEST_F(TrainingLoadRepositoryTest, FailingQueryIsLoggedAndRethrown)
{
    // The store stays open while its table is gone, so the error comes from the query and not from
    // the state check.
    execute("DROP TABLE training_samples");

    EXPECT_THROW(awaitTask(TrainingLoadRepository(store()).getDailyEfforts(
                     DateTime::local(2025, 1, 1), DateTime::local(2025, 2, 1))),
                 SampleStoreError);
    EXPECT_THAT(messages(logging::LogLevel::Error),
                ::testing::Contains(QStringLiteral("Failed to get daily efforts from DuckDB")));
}

TEST_F(TrainingLoadRepositoryTest, ClosedStoreIsRefused)
{
    const auto service = store();
    awaitTask(service->close());

    try {
        // The repository does not reopen a closed store, unlike the training samples reader.
        awaitTask(TrainingLoadRepository(service).getDailyEfforts(DateTime::local(2025, 1, 1),
                                                                  DateTime::local(2025, 2, 1)));
        ADD_FAILURE() << "expected a state error";
    } catch (const SampleStoreStateError &error) {
        EXPECT_STREQ(error.what(), "DuckDB is not initialized");
    }
}

} // namespace
} // namespace tavrolo::samplestore
