/*
 * Checks how best efforts are saved to the database and read back as curves, rankings and
 * comparisons. A test first stores a session row, then passes a matching in-memory session to the
 * repository, which computes the efforts and writes one row per sport and duration. The queries
 * then work on those rows. Session ids, start times and sport names therefore decide the results
 * as much as the watts do. The fixture uses a temporary folder and a fixed clock.
 */
#include "features/training/power_curve/power_curve_repository.h"

#include "data/database/power_best_efforts_table.h"
#include "data/database/tavrolo_database.h"
#include "data/database/training_sessions_table.h"
#include "support/await_task.h"
#include "support/temp_app_folder.h"
#include "tests/features/training/sample_builders.h"
#include "tests/features/training/stored_session_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

namespace tavrolo::training {
namespace {

using tavrolo::testing::awaitTask;
using testing::constantSeries;
using testing::lapOf;

class PowerCurveRepositoryTest : public ::testing::Test
{
protected:
    /// A stored session of `seconds` + 1 samples of constant power, started `startOffset`
    /// seconds after the first recording.
    TrainingSession storeRide(const QString &id,
                              double watts,
                              std::int64_t startOffset = 0,
                              const QString &type = u"Road Cycling"_qs,
                              std::size_t seconds = 300)
    {
        database::TrainingSessionEntity row = m_sessions.row(id, type);
        row.startTime = testing::recordingStart().add(std::chrono::seconds(startOffset));
        m_sessions.store(row);
        LapOptions lap;
        lap.powerSamples = constantSeries<double>(seconds + 1, 1.0, watts);
        auto session =
            testing::sessionOf(type, static_cast<std::int64_t>(seconds), {{lapOf(300, lap)}});
        // The session carries the same id and start as the stored row, so the efforts saved from
        // it belong to that row. Saving them is left to the caller.
        return session.copyWith({.id = id, .startTime = *row.startTime});
    }

    std::vector<database::PowerBestEffort> rows()
    {
        return awaitTask(m_database->select(database::PowerBestEffortsTable{}));
    }

    // Declared first so that it exists before the database is created and is removed after the
    // database is gone.
    tavrolo::testing::TempAppFolder m_folder;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    // The repository's idea of now, fixed so that periods counted back from today do not shift
    // with the real date.
    common::DateTime m_now = common::DateTime::utc(2025, 3, 15, 12);
    testing::StoredSessionRows m_sessions{*m_database, u"edge"_qs, u"bike"_qs};
    // The clock reads m_now at each call through this, so a test could move the time after the
    // repository is built.
    PowerCurveRepository m_repository{*m_database, {}, [this] { return m_now; }};
};

TEST_F(PowerCurveRepositoryTest, SavingTwiceKeepsOneSetOfRows)
{
    const auto ride = storeRide(u"a"_qs, 250.0);
    awaitTask(m_repository.upsertSessionBestEfforts(ride));
    const auto first = rows();
    ASSERT_EQ(first.size(), 6U);
    awaitTask(m_repository.upsertSessionBestEfforts(ride));
    const auto second = rows();
    ASSERT_EQ(second.size(), 6U);
    std::set<QString> firstIds;
    for (const auto &row : first) {
        firstIds.insert(row.id);
    }
    for (const auto &row : second) {
        // New ids show that the second save replaced the rows and did not keep the old ones.
        EXPECT_FALSE(firstIds.contains(row.id));
        EXPECT_EQ(row.sportType, u"cycling"_qs);
        EXPECT_TRUE(row.sessionStartAt.isAtSameMomentAs(testing::recordingStart()));
    }
    // The sport is given as the session names it, while the rows hold the key "cycling"; the query
    // has to normalize it.
    const auto curve = awaitTask(m_repository.getSessionCurve(u"a"_qs, u"Road Cycling"_qs));
    ASSERT_EQ(curve.points.size(), 6U);
    EXPECT_EQ(curve.points.back().durationSeconds, 300);
    EXPECT_DOUBLE_EQ(curve.points.back().watts, 250.0);
}

TEST_F(PowerCurveRepositoryTest, SessionWithoutPowerEndsWithoutRows)
{
    const auto ride = storeRide(u"a"_qs, 250.0);
    awaitTask(m_repository.upsertSessionBestEfforts(ride));
    // Same id, but no laps and so no power: saving must also clear the rows left from the first
    // save.
    awaitTask(m_repository.upsertSessionBestEfforts(
        testing::sessionOf(u"cycling"_qs, 10, {}).copyWith({.id = u"a"_qs})));
    EXPECT_TRUE(rows().empty());
}

TEST_F(PowerCurveRepositoryTest, EachSportOfASessionGetsItsCurve)
{
    // Needed for the database row alone; the returned session is dropped and its efforts are never
    // saved.
    storeRide(u"multi"_qs, 0.0);
    LapOptions run;
    // 61 samples cover 60 s, which gives the four durations 5, 15, 30 and 60 s.
    run.powerSamples = constantSeries<double>(61, 1.0, 300.0);
    LapOptions ride;
    ride.powerSamples = constantSeries<double>(61, 1.0, 200.0);
    // Two laps with a sample at the same time: the greater value counts.
    LapOptions spike;
    spike.powerSamples = testing::seriesAt<double>({10}, {900.0});
    // The second sub-session has an empty sport, so it takes the "Cycling" of the whole session.
    const auto session = testing::sessionOf(u"Cycling"_qs,
                                            60,
                                            {{lapOf(60, run)}, {lapOf(60, ride), lapOf(1, spike)}},
                                            {u"Trail Run"_qs, u""_qs})
                             .copyWith({.id = u"multi"_qs});
    awaitTask(m_repository.upsertSessionBestEfforts(session));
    const auto running = awaitTask(m_repository.getSessionCurve(u"multi"_qs, u"running"_qs));
    const auto cycling = awaitTask(m_repository.getSessionCurve(u"multi"_qs, u"cycling"_qs));
    ASSERT_EQ(running.points.size(), 4U);
    ASSERT_EQ(cycling.points.size(), 4U);
    EXPECT_DOUBLE_EQ(running.points.front().watts, 300.0);
    // The best 5 s window has 6 samples, one of them the 900 W at second 10 in place of 200 W:
    // 1900 / 6, about 316.7 W. Had both samples been kept, the mean would differ.
    EXPECT_DOUBLE_EQ(cycling.points.front().watts, (900.0 + 5 * 200.0) / 6.0);
    EXPECT_EQ(awaitTask(m_repository.getSportsWithData()),
              (std::vector<QString>{u"cycling"_qs, u"running"_qs}));
}

// A lap per sport is read as it is; the same samples split over laps are joined first. Both
// must give the same best efforts.
TEST_F(PowerCurveRepositoryTest, OneLapPerSportGivesTheEffortsOfItsSamplesSplitOverLaps)
{
    using Samples = std::vector<std::pair<double, double>>; // second, watts
    // The end is excluded and the wave depends on the absolute second, so the pieces 0 to 250 and
    // 250 to 600 together equal 0 to 600, with no second doubled or missing.
    const auto wavy = [](double from, double to, double base) {
        Samples samples;
        for (double second = from; second < to; second += 1.0)
            samples.emplace_back(second, base + 80.0 * std::sin(second / 13.0));
        return samples;
    };
    const auto lapWith = [](const Samples &samples) {
        std::vector<double> seconds;
        std::vector<double> watts;
        for (const auto &[second, value] : samples) {
            seconds.push_back(second);
            watts.push_back(value);
        }
        LapOptions options;
        options.powerSamples = testing::seriesAt<double>(seconds, watts);
        return lapOf(600, options);
    };
    using Laps = std::vector<std::vector<Samples>>; // per sub-session

    // Both layouts of a case hold the same samples per sport; they differ in how these are cut
    // into laps, and in laps without power.
    const struct
    {
        const char *name;
        std::vector<QString> sports;
        Laps asRecorded;
        Laps split;
    } cases[] = {
        {"one lap",
         {u"Cycling"_qs},
         {{wavy(0, 600, 240)}},
         {{wavy(0, 250, 240), wavy(250, 600, 240)}}},
        {"a lap without power beside one with",
         {u"Cycling"_qs},
         {{{}, wavy(0, 400, 200), {}}},
         {{wavy(0, 100, 200), wavy(100, 400, 200)}}},
        {"a lap per sport",
         {u"Trail Run"_qs, u"Cycling"_qs},
         {{wavy(0, 300, 280)}, {wavy(300, 600, 190)}},
         {{wavy(0, 120, 280), wavy(120, 300, 280)}, {wavy(300, 480, 190), wavy(480, 600, 190)}}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Saves the laps as a session of its own and returns its efforts in a form that can be
        // compared. Row and session ids are left out, since they differ between the two layouts.
        const auto effortsOf = [&](const QString &id, const Laps &laps) {
            storeRide(id, 0.0);
            std::vector<std::vector<Lap>> lapsPerSubSession;
            for (const auto &subSession : laps) {
                lapsPerSubSession.emplace_back();
                for (const Samples &samples : subSession)
                    lapsPerSubSession.back().push_back(lapWith(samples));
            }
            const auto session =
                testing::sessionOf(c.sports.front(), 600, lapsPerSubSession, c.sports)
                    .copyWith({.id = id});
            awaitTask(m_repository.upsertSessionBestEfforts(session));
            std::set<std::tuple<QString, std::int64_t, double, std::int64_t>> efforts;
            for (const auto &row : rows()) {
                // The table also holds the sessions of the other layout and of earlier cases.
                if (row.sessionId == id)
                    efforts.emplace(row.sportType,
                                    row.durationSeconds,
                                    row.avgPowerW,
                                    row.effortStartAt.microsecondsSinceEpoch());
            }
            return efforts;
        };
        const auto recorded =
            effortsOf(QString::fromLatin1(c.name) + u"-recorded"_qs, c.asRecorded);
        // Two empty sets would be equal too, so this makes sure that there is something to
        // compare.
        EXPECT_GT(recorded.size(), c.sports.size());
        // The watts are compared exactly, without tolerance, so both ways of reading must add up
        // the samples to the same double.
        EXPECT_EQ(recorded, effortsOf(QString::fromLatin1(c.name) + u"-split"_qs, c.split));
    }
}

TEST_F(PowerCurveRepositoryTest, EqualPowerShowsTheLaterSession)
{
    // The sessions start one day apart. The weakest is the latest, so a query that looked at the
    // date before the watts would show it.
    awaitTask(m_repository.upsertSessionBestEfforts(storeRide(u"early"_qs, 300.0, 0)));
    awaitTask(m_repository.upsertSessionBestEfforts(storeRide(u"late"_qs, 300.0, 86400)));
    awaitTask(m_repository.upsertSessionBestEfforts(storeRide(u"weak"_qs, 200.0, 2 * 86400)));
    const auto curve = awaitTask(m_repository.getCurve(u"cycling"_qs));
    ASSERT_EQ(curve.points.size(), 6U);
    for (const auto &point : curve.points) {
        EXPECT_EQ(point.sessionId, u"late"_qs);
    }
    // "bike" finds the rows stored as "cycling", so rankings normalize the sport as well.
    const auto ranking = awaitTask(m_repository.getRankings(300, u"bike"_qs));
    ASSERT_EQ(ranking.size(), 3U);
    EXPECT_EQ(ranking[0].rank, 1);
    EXPECT_DOUBLE_EQ(ranking[0].watts, 300.0);
    EXPECT_EQ(ranking[0].sessionId, u"late"_qs);
    EXPECT_TRUE(ranking[0].sessionStartAt.isAtSameMomentAs(testing::atSecond(86400)));
    EXPECT_EQ(ranking[1].sessionId, u"early"_qs);
    EXPECT_EQ(ranking[2].rank, 3);
    // The start of the range is included and its end is not: "early" begins exactly at 0 and
    // stays, "late" begins exactly at 86400 and drops out.
    const auto bounded = awaitTask(m_repository.getRankings(
        300, u"cycling"_qs, {testing::atSecond(0), testing::atSecond(86400)}));
    ASSERT_EQ(bounded.size(), 1U);
    EXPECT_EQ(bounded[0].sessionId, u"early"_qs);
}

TEST_F(PowerCurveRepositoryTest, RankingsStopAtTwentyFive)
{
    // Watts run from 100 to 129, so the best 25 are 129 down to 105 and the five weakest are cut.
    for (int i = 0; i < 30; ++i) {
        awaitTask(m_repository.upsertSessionBestEfforts(
            storeRide(QStringLiteral("s%1").arg(i), 100.0 + i, i * 3600)));
    }
    const auto ranking = awaitTask(m_repository.getRankings(300, u"cycling"_qs));
    ASSERT_EQ(ranking.size(), 25U);
    for (std::size_t i = 0; i < ranking.size(); ++i) {
        EXPECT_EQ(ranking[i].rank, static_cast<std::int64_t>(i) + 1);
        EXPECT_DOUBLE_EQ(ranking[i].watts, 129.0 - static_cast<double>(i));
    }
}

TEST_F(PowerCurveRepositoryTest, ComparisonPeriods)
{
    // Started in June 2024 (previous year, over 90 days ago), on 1 January 2025 00:00 UTC
    // (this year) and in March 2025.
    const auto start2024 = common::DateTime::utc(2024, 6, 1);
    const auto newYear = common::DateTime::utc(2025, 1, 1);
    // Differences are in microseconds and storeRide takes seconds. This one is negative, as the
    // ride lies before the first recording.
    const std::int64_t offset2024 =
        start2024.difference(testing::recordingStart()).count() / 1'000'000;
    const std::int64_t offsetNewYear =
        newYear.difference(testing::recordingStart()).count() / 1'000'000;
    awaitTask(m_repository.upsertSessionBestEfforts(storeRide(u"2024"_qs, 400.0, offset2024)));
    awaitTask(
        m_repository.upsertSessionBestEfforts(storeRide(u"newYear"_qs, 450.0, offsetNewYear)));
    awaitTask(m_repository.upsertSessionBestEfforts(storeRide(u"march"_qs, 300.0, 0)));
    // Now is 15 March 2025, so 90 days reach back to mid-December 2024 and take in 1 January. That
    // ride has the highest watts, so it would also win the previous year if its midnight start
    // were counted there.
    const auto result = awaitTask(m_repository.getComparisonCurves(u"cycling"_qs));
    EXPECT_EQ(result.allTime.points.back().sessionId, u"newYear"_qs);
    EXPECT_EQ(result.previousYear.points.back().sessionId, u"2024"_qs);
    EXPECT_EQ(result.last90Days.points.back().sessionId, u"newYear"_qs);
}

TEST_F(PowerCurveRepositoryTest, PrimarySportIsTheOneWithMostRows)
{
    // With no rows, the queries answer with nullopt, an empty list and a default summary, not with
    // an error.
    EXPECT_EQ(awaitTask(m_repository.getPrimarySportWithData()), std::nullopt);
    EXPECT_TRUE(awaitTask(m_repository.getSportsWithData()).empty());
    const auto empty = awaitTask(m_repository.getCurve(u"cycling"_qs));
    EXPECT_EQ(empty, PowerCurveSummary{});

    awaitTask(m_repository.upsertSessionBestEfforts(storeRide(u"ride"_qs, 200.0, 0)));
    awaitTask(
        m_repository.upsertSessionBestEfforts(storeRide(u"run"_qs, 200.0, 3600, u"Running"_qs)));
    // Six rows each: the tie goes to the sport read first.
    EXPECT_EQ(awaitTask(m_repository.getPrimarySportWithData()), u"cycling"_qs);
    awaitTask(
        m_repository.upsertSessionBestEfforts(storeRide(u"run2"_qs, 200.0, 7200, u"Running"_qs)));
    // Twelve running rows now stand against six for cycling. The watts are the same throughout, so
    // the number of rows alone decides.
    EXPECT_EQ(awaitTask(m_repository.getPrimarySportWithData()), u"running"_qs);
}

TEST_F(PowerCurveRepositoryTest, BackfillWithEverySessionStoredReadsNoSamples)
{
    awaitTask(m_repository.upsertSessionBestEfforts(storeRide(u"ride"_qs, 200.0)));
    // No sample store at all: reading it would fail.
    const auto result = awaitTask(m_repository.backfillBestEffortsFromDuckDb(nullptr));
    EXPECT_EQ(result.updatedSessions, 0);
}

} // namespace
} // namespace tavrolo::training
