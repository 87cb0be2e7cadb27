/*
 * Checks the opposite direction, from stored rows and sample series back to a session model. Rows
 * for a session, its sub-sessions and its laps go through one mapping call, which shifts times by
 * the stored offset, nests laps under sub-sessions, cuts the samples to each lap's span and then
 * derives zone times, paces and missing summaries. A second entry point builds a summary from the
 * session row alone and gives different results for some fields. Times in the tests are seconds
 * after a common base time, which keeps the arithmetic readable.
 */
#include "features/training/data/session_model_mapper.h"

#include "common/date_utils.h"
#include "session_rows.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tavrolo::training {
namespace {

using common::DateTime;
using namespace testrows;
using std::chrono::seconds;

// The bounds are whole beats and adjoin at 139 and 140, so no integer heart rate from 100 to 170
// falls between the two zones.
const std::vector<HeartRateZone> twoHrZones{{QStringLiteral("Z1"), 100, 139, {}},
                                            {QStringLiteral("Z2"), 140, 170, {}}};

// Shortens the mapping call for one session and fixes its fourth argument to no value. Leaving out
// the samples passes a null pointer, which the mapper accepts: laps are then built without
// samples.
TrainingSession mapOne(const database::TrainingSessionEntity &session,
                       std::vector<database::TrainingSessionSessionEntity> subs,
                       std::vector<database::SessionLap> laps,
                       const ReadSettings &settings = {},
                       const SamplesBySession *samples = nullptr)
{
    return mapTrainingSessionFromEntities(
        session, std::move(subs), std::move(laps), std::nullopt, settings, samples);
}

// The key must equal the id of the session row under test, since one map can hold the samples of
// several sessions.
SamplesBySession samplesFor(const char *id, TrainingSamplesDataFields fields)
{
    SamplesBySession map;
    map.insert(QString::fromLatin1(id), TrainingSamplesData(std::move(fields)));
    return map;
}

// With an offset of 3600 s, a stored start at 0 reads as 3600 on the session, the sub-session and
// the lap. The applied shift is kept in its own field, so the stored instant can still be worked
// out from the model.
TEST(SessionModelMapperTest, MovesEveryTimeBySessionOffsetAndMarksTheShift)
{
    const auto samples =
        samplesFor("s1", {.hrSamples = series<std::int64_t>({{0, 120}, {60, 130}})});
    const TrainingSession session = mapOne(sessionRow("s1", 0, 60, 3600),
                                           {subRow("sub", "s1", 0, 60)},
                                           {lapRow("lap", "s1", "sub", 0, 60)},
                                           {},
                                           &samples);
    EXPECT_EQ(session.startTime(), at(3600, false));
    EXPECT_EQ(session.endTime(), at(3660, false));
    EXPECT_EQ(session.fields().storedTimeShiftSeconds, 3600);
    const Lap &lap = session.sessions().front().laps().front();
    EXPECT_EQ(lap.startTime(), at(3600, false));
    // Sample keys keep their UTC flag and move by the offset.
    EXPECT_EQ(lap.hrSamples().timeAt(0), at(3600));
    EXPECT_EQ(lap.hrSamples().timeAt(1), at(3660));
    EXPECT_EQ(session.sessions().front().startTime(), at(3600, false));
}

// The stored start is 23:30 on 5 March; adding one hour gives 00:30 on 6 March. Taking the date
// before the shift would put the session on the wrong day.
TEST(SessionModelMapperTest, DateIsTheDayOfTheShiftedStart)
{
    database::TrainingSessionEntity row = sessionRow("s1", 0, 60, 3600);
    row.startTime = DateTime::local(2024, 3, 5, 23, 30);
    const TrainingSession session = mapOne(row, {}, {});
    EXPECT_EQ(session.date(), DateTime::local(2024, 3, 6));
}

// A null offset counts as zero and is no error. A session without sub-session rows is valid too
// and gets an empty list.
TEST(SessionModelMapperTest, WithoutOffsetTimesAreTheStoredInstants)
{
    database::TrainingSessionEntity row = sessionRow("s1", 0, 60);
    row.startTimeUtcOffset.reset();
    const TrainingSession session = mapOne(row, {}, {});
    EXPECT_EQ(session.startTime(), at(0, false));
    EXPECT_EQ(session.startTimeUtcOffset(), 0);
    EXPECT_TRUE(session.sessions().empty());
    EXPECT_EQ(session.type(), QStringLiteral("running"));
}

// A lap with no sub-session id is kept only if there is exactly one sub-session and that one has
// the session's own id. In the other two cases the lap is dropped without an error.
TEST(SessionModelMapperTest, LapWithoutSubSessionIdJoinsTheOnlySubSessionWhenItHasTheSessionId)
{
    struct Case
    {
        const char *name;
        std::vector<database::TrainingSessionSessionEntity> subs;
        std::size_t lapsKept;
    };

    const std::vector<Case> cases{
        {"sub-session id equals the session id", {subRow("s1", "s1", 0, 60)}, 1},
        {"sub-session id differs", {subRow("S", "s1", 0, 60)}, 0},
        {"two sub-sessions", {subRow("s1", "s1", 0, 30), subRow("b", "s1", 30, 60)}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TrainingSession session =
            mapOne(sessionRow("s1", 0, 60), c.subs, {lapRow("lap", "s1", "", 0, 60)});
        // Laps are summed over every sub-session, so a lap attached to the wrong one, or attached
        // twice, would also change the count.
        std::size_t laps = 0;
        for (const TrainingSubSession &sub : session.sessions()) {
            laps += sub.laps().size();
        }
        EXPECT_EQ(laps, c.lapsKept);
    }
}

// Sub-sessions and laps are both passed in out of order, so the expected order can only come from
// sorting inside the mapper. A null start sorts before every real one.
TEST(SessionModelMapperTest, SubSessionsAndLapsAreOrderedByStartWithMissingStartsFirst)
{
    database::TrainingSessionSessionEntity undated = subRow("undated", "s1", 0, 0);
    undated.startTime.reset();
    const TrainingSession session =
        mapOne(sessionRow("s1", 0, 600),
               {subRow("late", "s1", 300, 600), subRow("early", "s1", 0, 300), undated},
               {lapRow("b", "s1", "early", 120, 300), lapRow("a", "s1", "early", 0, 120)});
    // The size is asserted before indexing, because reading past the end of the vector would be
    // undefined behaviour instead of a plain test failure.
    ASSERT_EQ(session.sessions().size(), 3u);
    EXPECT_EQ(session.sessions()[0].id(), QStringLiteral("undated"));
    EXPECT_EQ(session.sessions()[1].id(), QStringLiteral("early"));
    EXPECT_EQ(session.sessions()[2].id(), QStringLiteral("late"));
    ASSERT_EQ(session.sessions()[1].laps().size(), 2u);
    EXPECT_EQ(session.sessions()[1].laps()[0].id(), QStringLiteral("a"));
}

// The sample at 300 lies on the shared boundary and goes to both laps, so sample counts added up
// over laps can exceed the number stored. The sample at -1 precedes both laps and is lost, while
// 301 belongs to the second lap only.
TEST(SessionModelMapperTest, LapsTakeTheSamplesOfTheirSpanWithBothEndsIncluded)
{
    const auto samples = samplesFor(
        "s1", {.hrSamples = series<std::int64_t>({{-1, 90}, {0, 100}, {300, 110}, {301, 120}})});
    const TrainingSession session =
        mapOne(sessionRow("s1", 0, 600),
               {subRow("sub", "s1", 0, 600)},
               {lapRow("first", "s1", "sub", 0, 300), lapRow("second", "s1", "sub", 300, 600)},
               {},
               &samples);
    const auto &laps = session.sessions().front().laps();
    ASSERT_EQ(laps.size(), 2u);
    EXPECT_EQ(laps[0].hrSamples(), (series<std::int64_t>({{0, 100}, {300, 110}})));
    EXPECT_EQ(laps[1].hrSamples(), (series<std::int64_t>({{300, 110}, {301, 120}})));
}

// The time between two samples is credited to the zone of the first one, and the last sample adds
// nothing. For 120 at 0, 150 at 10 and 150 at 25 this gives 10 s in Z1 and 15 s in Z2. Values
// outside the whole range go to the nearest end zone: 90 counts as Z1 and 185 as Z2. A value in a
// gap, such as 135 between 130 and 140, counts nowhere.
TEST(SessionModelMapperTest, HeartRateZoneTimesGoToTheZoneOfTheEarlierSample)
{
    struct Case
    {
        const char *name;
        std::vector<HeartRateZone> zones;
        IntSeries samples;
        std::vector<std::int64_t> expectedSeconds;
    };

    const std::vector<HeartRateZone> gapZones{{QStringLiteral("Z1"), 100, 130, {}},
                                              {QStringLiteral("Z2"), 140, 170, {}}};
    const std::vector<Case> cases{
        {"inside the zones",
         twoHrZones,
         series<std::int64_t>({{0, 120}, {10, 150}, {25, 150}}),
         {10, 15}},
        {"below and above all zones",
         twoHrZones,
         series<std::int64_t>({{0, 90}, {10, 185}, {30, 150}}),
         {10, 20}},
        {"between two zones", gapZones, series<std::int64_t>({{0, 135}, {10, 120}}), {0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto samples = samplesFor("s1", {.hrSamples = c.samples});
        const TrainingSession session = mapOne(sessionRow("s1", 0, 60),
                                               {subRow("sub", "s1", 0, 60)},
                                               {lapRow("lap", "s1", "sub", 0, 60)},
                                               {.heartRateZones = c.zones},
                                               &samples);
        const Lap &lap = session.sessions().front().laps().front();
        // The lap's times are looked up by zone name, but the session's numbered fields follow the
        // position in the zone list. With a single lap, both must hold the same seconds.
        for (std::size_t i = 0; i < c.zones.size(); ++i) {
            EXPECT_EQ(lap.hrDurationInZones().value(c.zones[i].name),
                      seconds(c.expectedSeconds[i]));
        }
        EXPECT_EQ(session.hrZone1(), c.expectedSeconds[0]);
        EXPECT_EQ(session.hrZone2(), c.expectedSeconds[1]);
    }
}

// Zero and absent mean different things here. Each configured zone gets a key with 0 s even when
// there are no samples, while a sixth zone that was not configured stays null. With no zones at
// all, the map is empty and the numbered fields are null.
TEST(SessionModelMapperTest, ZoneKeysWithAndWithoutZonesAndSamples)
{
    std::vector<HeartRateZone> five;
    for (int i = 1; i <= 5; ++i) {
        five.push_back({QStringLiteral("Zone %1").arg(i), 100 + 10 * i, 109 + 10 * i, {}});
    }
    const TrainingSession withZones = mapOne(sessionRow("s1", 0, 60),
                                             {subRow("sub", "s1", 0, 60)},
                                             {lapRow("lap", "s1", "sub", 0, 60)},
                                             {.heartRateZones = five});
    const Lap &lap = withZones.sessions().front().laps().front();
    EXPECT_EQ(lap.hrDurationInZones().size(), 5u);
    EXPECT_EQ(lap.hrDurationInZones().value(QStringLiteral("Zone 3")), seconds(0));
    EXPECT_EQ(withZones.hrZone5(), 0);
    EXPECT_FALSE(withZones.hrZone6().has_value());

    const TrainingSession withoutZones = mapOne(
        sessionRow("s1", 0, 60), {subRow("sub", "s1", 0, 60)}, {lapRow("lap", "s1", "sub", 0, 60)});
    EXPECT_TRUE(withoutZones.sessions().front().laps().front().hrDurationInZones().isEmpty());
    EXPECT_FALSE(withoutZones.hrZone1().has_value());
}

// The fractions are 600 / 2400 = 0.25 and 1800 / 2400 = 0.75. The third sample repeats the slower
// speed only to close the second interval, as time is counted between samples.
TEST(SessionModelMapperTest, PaceZoneSecondsGiveFractionsOfTheirTotal)
{
    const std::vector<PaceZone> zones{{QStringLiteral("Easy"), 4.0, 5.0, {}},
                                      {QStringLiteral("Slow"), 5.0, 6.0, {}}};
    // 270 s/km (4.5 min) for 600 s, then 330 s/km (5.5 min) for 1800 s.
    const auto samples =
        samplesFor("s1",
                   {.speedSamples = series<double>(
                        {{0, 1000.0 / 270}, {600, 1000.0 / 330}, {2400, 1000.0 / 330}})});
    const TrainingSession session = mapOne(sessionRow("s1", 0, 2400),
                                           {subRow("sub", "s1", 0, 2400)},
                                           {lapRow("lap", "s1", "sub", 0, 2400)},
                                           {.paceZones = zones},
                                           &samples);
    EXPECT_EQ(session.paceDurationInZones().value(QStringLiteral("Easy")), seconds(600));
    EXPECT_EQ(session.pacePercentageInZones(),
              (ZoneMap<double>{{QStringLiteral("Easy"), 0.25}, {QStringLiteral("Slow"), 0.75}}));
    EXPECT_EQ(session.paceZone1(), 600);

    // Without samples the total zone time is zero, so no fraction can be formed; the map is left
    // empty instead of holding zeros.
    const TrainingSession idle = mapOne(sessionRow("s1", 0, 60),
                                        {subRow("sub", "s1", 0, 60)},
                                        {lapRow("lap", "s1", "sub", 0, 60)},
                                        {.paceZones = zones});
    EXPECT_TRUE(idle.pacePercentageInZones().isEmpty());
}

TEST(SessionModelMapperTest, PaceSeriesAndPaceSummariesFromSpeed)
{
    // Speeds 4, 0 and 10/3 m/s are paces 250, 0 and 300 s/km.
    const auto samples =
        samplesFor("s1", {.speedSamples = series<double>({{0, 4.0}, {10, 0.0}, {20, 10.0 / 3}})});
    const TrainingSession session = mapOne(sessionRow("s1", 0, 20),
                                           {subRow("sub", "s1", 0, 20)},
                                           {lapRow("lap", "s1", "sub", 0, 20)},
                                           {},
                                           &samples);
    const Lap &lap = session.sessions().front().laps().front();
    EXPECT_DOUBLE_EQ(*lap.paceSamples().value(at(0)), 250.0);
    EXPECT_DOUBLE_EQ(*lap.paceSamples().value(at(10)), 0.0);
    // The best pace, of lap and session alike: the stop's zero is no pace.
    EXPECT_DOUBLE_EQ(lap.paceMax(), 250.0);
    // The average, unlike the best pace, does count the stop: (250 + 0 + 300) / 3 is about 183.3
    // s/km.
    EXPECT_NEAR(session.paceAverage(), 550.0 / 3, 1e-9);
    EXPECT_DOUBLE_EQ(session.paceMax(), 250.0);
}

// A stored average speed of 0.0 is treated as missing, so it is replaced by the sample mean of
// 3.0. Ascent adds the rises, 10 + 15 = 25, and descent adds the drops, here 5, so the two are not
// netted against each other.
TEST(SessionModelMapperTest, MissingSummariesAreDerivedFromSamples)
{
    const auto samples =
        samplesFor("s1",
                   {.hrSamples = series<std::int64_t>({{0, 140}, {10, 151}}),
                    .altitudeSamples = series<double>({{0, 100}, {10, 110}, {20, 105}, {30, 120}}),
                    .speedSamples = series<double>({{0, 2.0}, {10, 4.0}})});
    database::TrainingSessionEntity row = sessionRow("s1", 0, 30);
    row.speedAvg = 0.0;
    const TrainingSession derived = mapOne(
        row, {subRow("sub", "s1", 0, 30)}, {lapRow("lap", "s1", "sub", 0, 30)}, {}, &samples);
    EXPECT_DOUBLE_EQ(derived.speedAvg(), 3.0);
    // The mean of 140 and 151 is 145.5, and the fraction is cut off.
    EXPECT_EQ(derived.hrAverage(), 145);
    EXPECT_EQ(derived.hrMax(), 151);
    EXPECT_DOUBLE_EQ(derived.altitudeAverage(), 108.75);
    EXPECT_DOUBLE_EQ(derived.altitudeMax(), 120.0);
    EXPECT_DOUBLE_EQ(derived.altitudeMin(), 100.0);
    EXPECT_DOUBLE_EQ(derived.ascentTotal(), 25.0);
    EXPECT_DOUBLE_EQ(derived.descentTotal(), 5.0);
    EXPECT_DOUBLE_EQ(derived.sessions().front().ascentTotal(), 25.0);

    // Stored averages take precedence over the samples. The row has no maximum heart rate, and
    // with these averages present it is not filled from the samples either: it reads 0 although
    // they peak at 151.
    row.speedAvg = 3.5;
    row.hrAverage = 140;
    const TrainingSession stored = mapOne(
        row, {subRow("sub", "s1", 0, 30)}, {lapRow("lap", "s1", "sub", 0, 30)}, {}, &samples);
    EXPECT_DOUBLE_EQ(stored.speedAvg(), 3.5);
    EXPECT_EQ(stored.hrMax(), 0);
}

// Rows stored by older imports: a lap whose lap message had no heart rate, and a session
// whose stored average pace is that of its average speed.
TEST(SessionModelMapperTest, OlderRowsReadTheirLapHeartRateAndKeepTheirAveragePace)
{
    // Speeds 10 and 1 m/s: the mean of their paces (100 and 1000 s/km) is far from the
    // pace of the ride's 5.5 m/s.
    const auto samples =
        samplesFor("s1",
                   {.hrSamples = series<std::int64_t>({{0, 100}, {10, 121}, {20, 130}}),
                    .speedSamples = series<double>({{0, 10.0}, {10, 1.0}})});
    database::TrainingSessionEntity row = sessionRow("s1", 0, 20);
    row.speedAvg = 5.5;
    row.paceAverage = 1000.0 / 5.5;
    database::SessionLap lap = lapRow("lap", "s1", "sub", 0, 20);
    lap.hrAverage.reset();
    lap.hrMax.reset();
    const TrainingSession session = mapOne(row, {subRow("sub", "s1", 0, 20)}, {lap}, {}, &samples);
    const Lap &mapped = session.sessions().front().laps().front();
    // The lap's gaps are filled from its own samples: (100 + 121 + 130) / 3 = 117, with 130 as the
    // peak.
    EXPECT_EQ(mapped.hrAverage(), 117);
    EXPECT_EQ(mapped.hrMax(), 130);
    // The stored pace of 1000 / 5.5 is kept; averaging the sample paces would give 550. The best
    // pace still comes from the samples, where 10 m/s is 100 s/km.
    EXPECT_NEAR(session.paceAverage(), 181.818, 1e-3);
    EXPECT_DOUBLE_EQ(session.paceMax(), 100.0);

    // A lap row with its own heart rate keeps it.
    lap.hrAverage = 140;
    lap.hrMax = 150;
    const TrainingSession own = mapOne(row, {subRow("sub", "s1", 0, 20)}, {lap}, {}, &samples);
    EXPECT_EQ(own.sessions().front().laps().front().hrAverage(), 140);
    EXPECT_EQ(own.sessions().front().laps().front().hrMax(), 150);
}

TEST(SessionModelMapperTest, ValuesStayMetricForEveryUnitAndPaceZonesReadTheirOwnUnit)
{
    // 4 m/s is 250 s/km (4.17 min/km) or 402 s/mi (6.7 min/mi).
    const PaceZone paceZones[] = {{QStringLiteral("Z1"), 0.0, 5.0, 0},
                                  {QStringLiteral("Z2"), 5.0, 10.0, 0}};
    const auto samples = samplesFor("s1",
                                    {.distanceSamples = series<double>({{0, 0.0}, {10, 40.0}}),
                                     .speedSamples = series<double>({{0, 4.0}, {10, 4.0}})});
    database::TrainingSessionEntity row = sessionRow("s1", 0, 10);
    row.totalDistance = 10000.0;
    row.speedAvg = 1.0;
    database::SessionLap lap = lapRow("lap", "s1", "sub", 0, 10);
    lap.totalDistance = 1000.0;
    lap.speedAvg = 4.0;

    struct Case
    {
        bool paceZonesPerMile;
        const char *zoneOfThePace;
    };

    for (const Case c : {Case{false, "Z1"}, Case{true, "Z2"}}) {
        SCOPED_TRACE(c.zoneOfThePace);
        const TrainingSession session =
            mapOne(row,
                   {subRow("sub", "s1", 0, 10)},
                   {lap},
                   {.paceZones = paceZones, .paceZonesPerMile = c.paceZonesPerMile},
                   &samples);
        EXPECT_DOUBLE_EQ(session.totalDistance(), 10000.0);
        EXPECT_DOUBLE_EQ(session.speedAvg(), 1.0);
        // The row's average speed of 1.0 m/s would be 1000 s/km. The expected 250 shows that the
        // session's average pace is taken from the samples and not from that stored speed.
        EXPECT_DOUBLE_EQ(session.paceAverage(), 250.0);
        EXPECT_EQ(session.distanceUnits(), QStringLiteral("km"));
        EXPECT_DOUBLE_EQ(session.sessions().front().paceAverage(), 250.0);
        const Lap &mapped = session.sessions().front().laps().front();
        EXPECT_DOUBLE_EQ(mapped.totalDistance(), 1000.0);
        EXPECT_DOUBLE_EQ(mapped.speedAvg(), 4.0);
        EXPECT_DOUBLE_EQ(mapped.paceAverage(), 250.0);
        EXPECT_DOUBLE_EQ(*mapped.speedSamples().value(at(0)), 4.0);
        EXPECT_DOUBLE_EQ(*mapped.paceSamples().value(at(0)), 250.0);
        EXPECT_DOUBLE_EQ(*mapped.distanceSamples().value(at(10)), 40.0);
        EXPECT_EQ(session.paceDurationInZones().value(QString::fromLatin1(c.zoneOfThePace)),
                  seconds(10));
    }
}

// A session row needs a start and a duration in the full mapping, and the row-only summary rejects
// a missing duration as well. The casts to void discard results that are never used, since only
// the exception matters.
TEST(SessionModelMapperTest, RowsWithoutRequiredTimesFail)
{
    database::TrainingSessionEntity noStart = sessionRow("s1", 0, 60);
    noStart.startTime.reset();
    database::TrainingSessionEntity noDuration = sessionRow("s1", 0, 60);
    noDuration.durationSeconds.reset();
    EXPECT_THROW((void)mapOne(noStart, {}, {}), NullValueError);
    EXPECT_THROW((void)mapOne(noDuration, {}, {}), NullValueError);
    EXPECT_THROW((void)fromEntitySession(noDuration), NullValueError);

    // One lap without an end time makes the mapping of the whole session throw; the lap is not
    // skipped.
    database::SessionLap lap = lapRow("lap", "s1", "sub", 0, 60);
    lap.endTime.reset();
    EXPECT_THROW((void)mapOne(sessionRow("s1", 0, 60), {subRow("sub", "s1", 0, 60)}, {lap}),
                 NullValueError);

    // A sub-session without times does not fail: it reads the current time.
    database::TrainingSessionSessionEntity sub = subRow("sub", "s1", 0, 60);
    sub.endTime.reset();
    EXPECT_EQ(mapOne(sessionRow("s1", 0, 60), {sub}, {}).sessions().size(), 1u);
}

// Laps whose samples all fall outside them are told once for the session, with the count and
// the first lap's detail.
TEST(SessionModelMapperTest, LapsOutsideTheSamplesAreWarnedAboutOnce)
{
    // The capture has to exist before the mapping runs, because the warning is logged during that
    // call.
    tavrolo::testing::LogCapture log;
    // The only sample lies at 1000 s, far beyond the last lap's end at 60 s, so each of the three
    // laps ends up with none.
    const auto samples = samplesFor("s1", {.hrSamples = series<std::int64_t>({{1000, 120}})});
    (void)mapOne(sessionRow("s1", 0, 60),
                 {subRow("sub", "s1", 0, 60)},
                 {lapRow("lap", "s1", "sub", 0, 20),
                  lapRow("lap2", "s1", "sub", 20, 40),
                  lapRow("lap3", "s1", "sub", 40, 60)},
                 {},
                 &samples);
    const QStringList warnings = log.messages(logging::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().startsWith(
        QStringLiteral("[fromEntityLap] Samples filtered out by time range in 3 laps; first: "
                       "lapId=lap, sessionId=s1")))
        << warnings.front().toStdString();
    // The counts describe the first lap only, not a sum: one heart-rate sample before filtering
    // and none after, although three laps were affected.
    EXPECT_TRUE(warnings.front().endsWith(
        QStringLiteral("counts(before): pos=0, hr=1, dist=0 counts(after): pos=0, hr=0, dist=0")));
}

// The row-only summary differs from the full mapping. The stored exercise load of 120 reads as 0
// and the cardio load as absent, while the VO2 max is passed on. The best pace is computed from
// the top speed, 1000 / 5 = 200 s/km, as there are no samples. The offset is still applied to the
// start, but the distance unit stays empty where the full mapping sets km.
TEST(SessionModelMapperTest, SummaryFromTheSessionRowAlone)
{
    database::TrainingSessionEntity row = sessionRow("s1", 0, 60, 7200);
    row.exerciseLoad = 120.0;
    row.vo2Max = 51.5;
    row.polarCardioLoad = 30.0;
    row.speedMax = 5.0;
    const TrainingSession session = fromEntitySession(row);
    EXPECT_EQ(session.exerciseLoad(), 0.0);
    EXPECT_DOUBLE_EQ(session.paceMax(), 200.0) << "the pace of the top speed";
    EXPECT_EQ(session.vo2Max(), 51.5);
    EXPECT_FALSE(session.polarCardioLoad().has_value());
    EXPECT_EQ(session.startTime(), at(7200, false));
    EXPECT_TRUE(session.distanceUnits().isEmpty());
}

} // namespace
} // namespace tavrolo::training
