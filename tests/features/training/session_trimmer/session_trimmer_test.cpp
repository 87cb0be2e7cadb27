/*
 * Checks cutting a recorded session down to a time range and rebuilding every level from what
 * remains. Test sessions are built from the inside out, laps into sub-sessions into a session,
 * with one sample a minute and mostly values that follow from the sample time, so the expected
 * figures can be worked out by hand. Trimming clamps start and end times, recomputes averages,
 * maxima and distances from the samples kept, and carries notes and calories over unchanged. Times
 * are seconds after a common origin.
 */
#include "features/training/session_trimmer/session_trimmer.h"

#include "features/training/model/training_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <vector>

namespace tavrolo::session_trimmer {
namespace {

using common::DateTime;
using training::Lap;
using training::LapOptions;
using training::TrainingSession;
using training::TrainingSubSession;
using namespace std::chrono_literals;

const DateTime origin = DateTime::utc(2025, 5, 4, 9);

DateTime at(int second)
{
    return origin.add(std::chrono::seconds(second));
}

/// A lap over [from, to] seconds with a sample every minute at from, from + 60, ..., to - 60:
/// heart rate `hr`, power 200, cumulative distance 10 km per 1200 s, and the samples that are
/// never cut (steps, pace, effort score).
Lap runLap(const char *id, int from, int to, std::int64_t hr)
{
    training::IntSeries::Builder hrs;
    training::IntSeries::Builder steps;
    training::RealSeries::Builder power;
    training::RealSeries::Builder distance;
    training::RealSeries::Builder speed;
    training::RealSeries::Builder altitude;
    training::RealSeries::Builder cadence;
    training::RealSeries::Builder pace;
    training::RealSeries::Builder effort;
    training::PositionSeries::Builder positions;
    // The end is left out: a lap over 0 to 600 has ten samples, the last at 540, so back-to-back
    // laps do not share a sample time.
    for (int second = from; second < to; second += 60) {
        const int minute = second / 60;
        hrs.insert(at(second), hr);
        steps.insert(at(second), 170);
        // Grows by 1 a minute, so a mean or maximum shows which samples survived a cut.
        power.insert(at(second), 200.0 + minute);
        // Counted from the session's start and not the lap's: a lap from 600 s begins at 5000 m,
        // so the distance covered has to be taken as a difference.
        distance.insert(at(second), second * 10000.0 / 1200.0);
        speed.insert(at(second), 10000.0 / 1200.0);
        altitude.insert(at(second), 20.0 + minute);
        cadence.insert(at(second), 85.0);
        pace.insert(at(second), 120.0);
        effort.insert(at(second), second / 60.0);
        positions.insert(at(second), training::Coordinate{60.0 + second * 1e-5, 24.9});
    }
    LapOptions options;
    // These differ from the ids of the session and sub-session that the lap is put into, so a
    // trimmed lap with the right ids shows that they were rewritten.
    options.sessionId = QStringLiteral("old session");
    options.subSessionId = QStringLiteral("old sub");
    options.hrSamples = std::move(hrs).build();
    options.stepSamples = std::move(steps).build();
    options.powerSamples = std::move(power).build();
    options.distanceSamples = std::move(distance).build();
    options.speedSamples = std::move(speed).build();
    options.altitudeSamples = std::move(altitude).build();
    options.cadenceSamples = std::move(cadence).build();
    options.paceSamples = std::move(pace).build();
    options.effortScoreSamples = std::move(effort).build();
    options.positionSamples = std::move(positions).build();
    options.hrAverage = hr;
    options.caloriesTotal = 99;
    return Lap(QString::fromLatin1(id), at(from), at(to), std::chrono::seconds(to - from), options);
}

TrainingSubSession subSession(const char *id, int from, int to, std::vector<Lap> laps)
{
    training::TrainingSubSessionOptions options;
    options.laps = std::move(laps);
    options.caloriesTotal = 500;
    return TrainingSubSession(
        QString::fromLatin1(id), at(from), at(to), std::chrono::seconds(to - from), options);
}

TrainingSession session(std::vector<TrainingSubSession> subSessions)
{
    training::TrainingSessionOptions options;
    options.sessions = std::move(subSessions);
    // The samples give less, as the last one stands at 9500 m, so a trimmed total of 10000 would
    // mean that this value was copied and not recomputed.
    options.totalDistance = 10000;
    options.caloriesTotal = 800;
    options.notes = QStringLiteral("easy");
    // Start, end and duration are fixed at 0 to 1200 s, whatever sub-sessions are passed in.
    return TrainingSession(QStringLiteral("run"),
                           QStringLiteral("running"),
                           QStringLiteral("garmin"),
                           DateTime::local(2025, 5, 4),
                           at(0),
                           at(1200),
                           1200s,
                           options);
}

/// One sub-session of two 10-minute laps, 10 km in all.
TrainingSession tenKilometres()
{
    return session({subSession(
        "sub", 0, 1200, {runLap("lap 1", 0, 600, 150), runLap("lap 2", 600, 1200, 160)})});
}

TEST(SessionTrimmerTest, CutsSamplesAndRebuildsEveryLevel)
{
    const TrainingSession input = tenKilometres();
    const TrainingSession trimmed = trimTrainingSession(input, at(300), at(900));

    EXPECT_EQ(trimmed.id(), QStringLiteral("run"));
    EXPECT_EQ(trimmed.startTime(), at(300));
    EXPECT_EQ(trimmed.endTime(), at(900));
    EXPECT_EQ(trimmed.duration(), common::Microseconds(600s));
    EXPECT_EQ(trimmed.fields().caloriesTotal, 800);
    EXPECT_EQ(trimmed.fields().notes, QStringLiteral("easy"));
    ASSERT_EQ(trimmed.sessions().size(), 1U);

    const TrainingSubSession &sub = trimmed.sessions()[0];
    EXPECT_EQ(sub.id(), QStringLiteral("sub"));
    EXPECT_EQ(sub.fields().sessionId, QStringLiteral("run"));
    EXPECT_EQ(sub.startTime(), at(300));
    EXPECT_EQ(sub.endTime(), at(900));
    ASSERT_EQ(sub.laps().size(), 2U);

    const Lap &first = sub.laps()[0];
    const Lap &second = sub.laps()[1];
    // Samples at 300, 360, ..., 540 in the first lap; 600, ..., 900 in the second.
    EXPECT_EQ(first.hrSamples().size(), 5U);
    EXPECT_EQ(second.hrSamples().size(), 6U);
    EXPECT_EQ(first.positionSamples().size(), 5U);
    EXPECT_EQ(first.startTime(), at(300));
    // The lap's own end lies inside the range and is kept, although its last sample is at 540 s.
    EXPECT_EQ(first.endTime(), at(600));
    EXPECT_EQ(second.startTime(), at(600));
    EXPECT_EQ(second.endTime(), at(900));
    EXPECT_EQ(second.duration(), common::Microseconds(300s));
    EXPECT_EQ(first.hrAverage(), 150);
    // (205 + 206 + 207 + 208 + 209) / 5; the maximum is the sample at 540 s.
    EXPECT_DOUBLE_EQ(first.powerAverage(), 207.0);
    EXPECT_DOUBLE_EQ(first.powerMax(), 209.0);
    // The sample at exactly 900 s counts: 20 plus 15 minutes.
    EXPECT_DOUBLE_EQ(second.altitudeMax(), 35.0);
    EXPECT_EQ(first.sessionId(), QStringLiteral("run"));
    EXPECT_EQ(first.subSessionId(), QStringLiteral("sub"));
    EXPECT_EQ(first.caloriesTotal(), 99);
    // Not cut: steps, pace and effort scores keep every sample.
    EXPECT_EQ(first.stepSamples().size(), 10U);
    EXPECT_EQ(first.paceSamples().size(), 10U);
    EXPECT_EQ(second.effortScoreSamples().size(), 10U);

    // The mean of the two lap averages, (150 + 160) / 2, with each lap counting once although the
    // second has six samples and the first five.
    EXPECT_EQ(sub.fields().hrAverage, 155);
    EXPECT_EQ(sub.fields().hrMax, 160);
    EXPECT_EQ(trimmed.fields().hrAverage, 155);
    // Comes from the second lap's sample at 900 s, 200 + 15.
    EXPECT_DOUBLE_EQ(trimmed.fields().powerMax, 215.0);

    // The input is left as it was.
    EXPECT_EQ(input, tenKilometres());
}

TEST(SessionTrimmerTest, DistancesAreTheDistanceCoveredInTheRange)
{
    struct Case
    {
        const char *name;
        int from;
        int to;
        double lap1;
        double lap2;
        double total;
    };

    // Distance samples: 500 m a minute, from 0 at 0 s to 9500 m at 1140 s.
    const Case cases[] = {
        {"the first 5 km cut off", 600, 1200, 0, 4500, 4500},
        {"the middle", 300, 900, 2000, 2500, 5000},
        {"the whole run", 0, 1200, 4500, 4500, 9500},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TrainingSession trimmed = trimTrainingSession(tenKilometres(), at(c.from), at(c.to));
        const auto &laps = trimmed.sessions()[0].laps();
        // In the first case lap 1 ends exactly where the range starts and still counts, so two
        // laps remain in each case.
        ASSERT_EQ(laps.size(), 2U);
        EXPECT_DOUBLE_EQ(laps[0].totalDistance(), c.lap1);
        EXPECT_DOUBLE_EQ(laps[1].totalDistance(), c.lap2);
        EXPECT_DOUBLE_EQ(trimmed.sessions()[0].fields().totalDistance, c.total);
        EXPECT_DOUBLE_EQ(trimmed.fields().totalDistance, c.total);
    }
}

TEST(SessionTrimmerTest, RangeEdgesAreIncluded)
{
    // The first lap ends exactly at the start: it is kept, without samples (its last is at
    // 540 s).
    const TrainingSession trimmed = trimTrainingSession(tenKilometres(), at(600), at(840));
    const auto &laps = trimmed.sessions()[0].laps();
    ASSERT_EQ(laps.size(), 2U);
    EXPECT_TRUE(laps[0].hrSamples().isEmpty());
    // Without samples the average is 0 and not the 150 the lap was built with, which pulls the
    // sub-session's mean below down to (0 + 160) / 2 = 80.
    EXPECT_EQ(laps[0].hrAverage(), 0);
    // Clamping to the range leaves a lap of zero length.
    EXPECT_EQ(laps[0].startTime(), at(600));
    EXPECT_EQ(laps[0].endTime(), at(600));
    // Samples at exactly 600 and 840 are kept.
    EXPECT_EQ(laps[1].hrSamples().size(), 5U);
    // The five samples are those at 600, 660, 720, 780 and 840 s.
    EXPECT_EQ(laps[1].hrSamples().timeAt(0), at(600));
    EXPECT_EQ(laps[1].hrSamples().timeAt(4), at(840));
    // Means include the empty lap's 0.
    EXPECT_EQ(trimmed.sessions()[0].fields().hrAverage, 80);
}

TEST(SessionTrimmerTest, TrailingLapsOutsideTheRangeAreDropped)
{
    const TrainingSession trimmed = trimTrainingSession(tenKilometres(), at(60), at(400));
    const auto &laps = trimmed.sessions()[0].laps();
    // Lap 2 starts at 600 s, after the range has ended, and goes. Lap 1 is clamped at both ends,
    // which gives 400 - 60 = 340 s.
    ASSERT_EQ(laps.size(), 1U);
    EXPECT_EQ(laps[0].startTime(), at(60));
    EXPECT_EQ(laps[0].endTime(), at(400));
    EXPECT_EQ(laps[0].duration(), common::Microseconds(340s));
}

TEST(SessionTrimmerTest, SubSessionsOutsideTheRange)
{
    // The run ends at 1200 s, long before the range, yet its only sub-session is kept: it takes on
    // the range's times and has no laps, and its averages, maxima and distances come out as 0 with
    // nothing to compute them from.
    const TrainingSession single = trimTrainingSession(tenKilometres(), at(5000), at(6000));
    ASSERT_EQ(single.sessions().size(), 1U);
    const TrainingSubSession &kept = single.sessions()[0];
    EXPECT_EQ(kept.startTime(), at(5000));
    EXPECT_EQ(kept.endTime(), at(6000));
    EXPECT_TRUE(kept.laps().empty());
    EXPECT_EQ(kept.fields().hrAverage, 0);
    EXPECT_EQ(kept.fields().hrMax, 0);
    EXPECT_DOUBLE_EQ(kept.fields().powerMax, 0.0);
    EXPECT_DOUBLE_EQ(kept.fields().totalDistance, 0.0);
    EXPECT_DOUBLE_EQ(single.fields().totalDistance, 0.0);

    const TrainingSession duathlon =
        session({subSession("bike", 0, 600, {runLap("b", 0, 600, 140)}),
                 subSession("run", 600, 1200, {runLap("r", 600, 1200, 165)})});
    // Here bike ends at 600 s, before the range, and is dropped. That leaves run as both first and
    // last sub-session, so it is clamped at both ends.
    const TrainingSession secondOnly = trimTrainingSession(duathlon, at(700), at(800));
    ASSERT_EQ(secondOnly.sessions().size(), 1U);
    EXPECT_EQ(secondOnly.sessions()[0].id(), QStringLiteral("run"));
    EXPECT_EQ(secondOnly.sessions()[0].startTime(), at(700));
    EXPECT_EQ(secondOnly.sessions()[0].endTime(), at(800));

    // Both kept: the first starts at the range's start and keeps its own end, the last the
    // reverse; ids stay distinct.
    const TrainingSession both = trimTrainingSession(duathlon, at(300), at(900));
    ASSERT_EQ(both.sessions().size(), 2U);
    EXPECT_EQ(both.sessions()[0].id(), QStringLiteral("bike"));
    EXPECT_EQ(both.sessions()[0].startTime(), at(300));
    EXPECT_EQ(both.sessions()[0].endTime(), at(600));
    EXPECT_EQ(both.sessions()[1].startTime(), at(600));
    EXPECT_EQ(both.sessions()[1].endTime(), at(900));
    // Each lap takes the id of the sub-session that holds it, in place of the one it was built
    // with.
    EXPECT_EQ(both.sessions()[1].laps()[0].subSessionId(), QStringLiteral("run"));
    // The higher of the two sub-sessions' maxima, 140 and 165.
    EXPECT_EQ(both.fields().hrMax, 165);
}

TEST(SessionTrimmerTest, BadInputGivesAClearResult)
{
    // A range given end first is the same range.
    EXPECT_EQ(trimTrainingSession(tenKilometres(), at(900), at(300)),
              trimTrainingSession(tenKilometres(), at(300), at(900)));

    // A session without sub-sessions stays empty.
    const TrainingSession empty = trimTrainingSession(session({}), at(0), at(60));
    EXPECT_TRUE(empty.sessions().empty());
    // With no sub-session there is nothing to average; the mean must give 0 and not divide by a
    // count of zero.
    EXPECT_EQ(empty.fields().hrAverage, 0);
    EXPECT_DOUBLE_EQ(empty.fields().totalDistance, 0.0);

    // Values that are not numbers are skipped by the means and maxima.
    Lap lap = runLap("lap", 0, 180, 150);
    training::RealSeries::Builder power;
    power.insert(at(0), 100.0);
    power.insert(at(60), std::numeric_limits<double>::quiet_NaN());
    power.insert(at(120), 300.0);
    // Copies the lap's fields and replaces only the power samples, so the rest of the lap stays as
    // runLap made it.
    training::LapFields fields = lap.fields();
    fields.powerSamples = std::move(power).build();
    const TrainingSession trimmed =
        trimTrainingSession(session({subSession("s", 0, 180, {Lap(fields)})}), at(0), at(180));
    // (100 + 300) / 2: the NaN is left out of the count as well as the sum. Dividing by three
    // would give about 133.3, and adding the NaN would make the whole mean NaN.
    EXPECT_DOUBLE_EQ(trimmed.sessions()[0].laps()[0].powerAverage(), 200.0);
    // Comparisons with NaN are false, so the result of a plain maximum could depend on where the
    // NaN stands; skipping it leaves 300.
    EXPECT_DOUBLE_EQ(trimmed.fields().powerMax, 300.0);
}

} // namespace
} // namespace tavrolo::session_trimmer
