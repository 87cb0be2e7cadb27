/*
 * Checks how a recorded session becomes stored efforts on the sections of a route. The plain tests
 * call the separate steps directly: finding the GPS point nearest a section end, picking the
 * samples between entry and exit, and reducing them to metrics. The fixture tests run the whole
 * computation against a database that holds route r1 with two overlapping sections, then read back
 * the stored rows and the log messages. Sessions are lines along the equator with evenly timed
 * points, so a distance converts directly to a time and expected durations can be worked out by
 * hand.
 */
#include "features/routes/section_efforts.h"

#include "features/routes/route_geometry.h"
#include "route_store_fixture.h"
#include "route_test_sessions.h"

#include <cmath>

namespace tavrolo::routes {
namespace {

using tavrolo::routes::testing::east;
using tavrolo::routes::testing::equatorLine;
using tavrolo::routes::testing::LapChannels;
using tavrolo::routes::testing::lapOf;
using tavrolo::routes::testing::sessionOf;
using tavrolo::routes::testing::sessionStart;
using tavrolo::testing::awaitTask;

// Times are microseconds after sessionStart: at(1) and at(2) are a single microsecond apart, and
// one second is at(1'000'000).
common::DateTime at(std::int64_t micros)
{
    return sessionStart.add(common::Microseconds(micros));
}

TEST(SectionEffortTest, APointWithin50MetresIsTheNearestEarliestOne)
{
    const std::vector<GpsPoint> points{
        {at(0), east(50)}, {at(1), east(49)}, {at(2), east(-49)}, {at(3), east(20)}};
    // The limit is exclusive: a point 50 m away gives no match, while the one at 49 m in the next
    // check does.
    EXPECT_EQ(closestPoint({points[0]}, east(0)).has_value(), false);
    EXPECT_EQ(closestPoint({points[0], points[1]}, east(0))->timestamp, at(1));
    // Both points are 49 m away, on opposite sides, so the tie goes to the one recorded first.
    EXPECT_EQ(closestPoint({points[1], points[2]}, east(0))->timestamp, at(1));
    EXPECT_EQ(closestPoint(points, east(0))->timestamp, at(3));
    // Only points strictly after the given time.
    EXPECT_EQ(closestPoint(points, east(0), at(1))->timestamp, at(3));
    // The point at(3) lies exactly on the position asked for, yet its time equals the lower bound,
    // and nothing was recorded after it.
    EXPECT_EQ(closestPoint(points, east(20), at(3)).has_value(), false);
    // A position that is not a number is not 0 m away.
    const GpsPoint unknown{at(5), {std::nan(""), std::nan("")}};
    EXPECT_EQ(closestPoint({unknown}, east(0)).has_value(), false);
    // Across the antimeridian.
    EXPECT_TRUE(closestPoint({{at(6), {0.0, 179.99990}}}, {0.0, -179.99990}).has_value());
}

TEST(SectionEffortTest, MetricsTruncateTheDurationAndRoundTheHeartRateUp)
{
    // An average covers just the samples that have a value. Power and cadence occur once in three
    // samples and come back unchanged; counting the gaps as zero would give 66.7 and 30.
    const std::vector<EffortSample> samples{
        {at(1), 140, 200.0, std::nullopt, 3.0},
        {at(2), 141, std::nullopt, 90.0, 5.0},
        {at(3), std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    // The duration is exit minus entry, 125.9 s cut to 125. The sample times play no part in it,
    // as they end after 3 microseconds.
    const EffortMetrics metrics = effortMetrics(samples, at(0), at(125'900'000));
    EXPECT_EQ(metrics.durationSeconds, 125);
    // (140 + 141) / 2 = 140.5, which rounds up to 141.
    EXPECT_EQ(metrics.hrAverage, 141);
    EXPECT_EQ(metrics.hrMax, 141);
    EXPECT_EQ(metrics.speedAverage, 4.0);
    // Pace is seconds per kilometre taken from the average speed: 1000 / 4.0 = 250. Averaging the
    // two separate paces, 333.3 and 200, would give 266.7 instead.
    EXPECT_EQ(metrics.paceAverage, 250.0);
    EXPECT_EQ(metrics.powerAverage, 200.0);
    EXPECT_EQ(metrics.cadenceAverage, 90.0);

    // Standing still is a real speed of 0.0, but 1000 / 0 has no usable result, so the pace stays
    // empty.
    const EffortMetrics standing =
        effortMetrics({{at(1), std::nullopt, std::nullopt, std::nullopt, 0.0}}, at(0), at(5));
    EXPECT_EQ(standing.speedAverage, 0.0);
    EXPECT_EQ(standing.paceAverage, std::nullopt);
    EXPECT_EQ(standing.hrAverage, std::nullopt);
}

TEST(SectionEffortTest, SamplesLieStrictlyBetweenEntryAndExit)
{
    // Four points one second apart, at 0, 1, 2 and 3 s, with heart rates 120 to 150 in that order.
    const auto session = sessionOf(
        {{lapOf(equatorLine(4, 10), 1'000'000, 0, LapChannels{{120, 130, 140, 150}, {}})}});
    const auto samples = samplesBetween(session, at(0), at(3'000'000));
    ASSERT_EQ(samples.size(), 2U);
    EXPECT_EQ(samples[0].hr, 130);
    EXPECT_EQ(samples[1].hr, 140);
    // The samples at 0 s and 1 s are the bounds themselves, so nothing is left between them.
    EXPECT_TRUE(samplesBetween(session, at(0), at(1'000'000)).empty());
}

class SectionEffortsTest : public testing::RouteStoresTest
{
protected:
    void SetUp() override
    {
        // The sections name r1 as their route, so it is stored first. s-b lies inside s-a, so a
        // single session along the line yields an effort for both.
        addRoute(QStringLiteral("r1"), QStringLiteral("running"), 1);
        awaitTask(insertRouteSection(m_database, section(QStringLiteral("s-a"), 0, 1000, 0)));
        awaitTask(insertRouteSection(m_database, section(QStringLiteral("s-b"), 200, 600, 1)));
    }

    RouteSection section(const QString &id, double fromMeters, double toMeters, int order)
    {
        const Coordinate start = east(fromMeters);
        const Coordinate end = east(toMeters);
        RouteSection section;
        section.id = id;
        section.routeId = QStringLiteral("r1");
        section.name = id;
        section.startLat = start.latitude;
        section.startLon = start.longitude;
        section.endLat = end.latitude;
        section.endLon = end.longitude;
        section.sortOrder = order;
        return section;
    }

    /// 1,000 m in 51 points covered in `seconds`, with a heart rate throughout.
    static training::TrainingSession run(const QString &id, double seconds)
    {
        // 51 points have 50 gaps: a run of 300 s gets a step of 6'000'000 microseconds.
        const auto step = static_cast<std::int64_t>(seconds * 1e6 / 50);
        // The speed channel agrees with the positions: 1000 / 300 = 3.33 m/s, which turns back
        // into a pace of 300 s per kilometre.
        LapChannels channels{std::vector<std::int64_t>(51, 150),
                             std::vector<double>(51, 1000.0 / seconds)};
        return sessionOf({{lapOf(equatorLine(51, 20), step, 0, channels)}}, id);
    }

    void compute(const QString &sessionId, double seconds)
    {
        awaitTask(computeSectionEffortsForMatch(
            m_database, QStringLiteral("r1"), run(sessionId, seconds), m_uuid));
    }

    std::vector<SectionEffort> efforts(const QString &sectionId)
    {
        return awaitTask(
            m_database.select(database::SectionEffortsTable{},
                              {.where = database::equals(&SectionEffort::sectionId, sectionId),
                               .orderBy = {database::orderBy(&SectionEffort::durationSeconds)}}));
    }

    // Shared by the compute calls of one test, so consecutive sessions draw their ids from the
    // same generator.
    std::shared_ptr<testing::CountingUuid> m_uuid = std::make_shared<testing::CountingUuid>();
};

TEST_F(SectionEffortsTest, FiveEffortsAreRankedWithOnePersonalBest)
{
    // The sessions arrive out of order, so ranks given earlier have to change: s3 is the best at
    // 320 s until s1 arrives with 300 s.
    for (const auto &[session, seconds] : std::vector<std::pair<QString, double>>{
             {"s3", 320}, {"s1", 300}, {"s5", 340}, {"s2", 310}, {"s4", 330}})
        compute(session, seconds);
    const auto stored = efforts(QStringLiteral("s-a"));
    ASSERT_EQ(stored.size(), 5U);
    std::vector<std::optional<std::int64_t>> ranks;
    std::vector<std::int64_t> durations;
    int best = 0;
    for (const SectionEffort &effort : stored) {
        ranks.push_back(effort.prRank);
        durations.push_back(*effort.durationSeconds);
        best += effort.isPersonalBest ? 1 : 0;
    }
    EXPECT_EQ(durations, (std::vector<std::int64_t>{300, 310, 320, 330, 340}));
    EXPECT_EQ(ranks,
              (std::vector<std::optional<std::int64_t>>{1, 2, 3, std::nullopt, std::nullopt}));
    EXPECT_EQ(best, 1);
    EXPECT_TRUE(stored.front().isPersonalBest);
    EXPECT_EQ(stored.front().hrAverage, 150);
    EXPECT_NEAR(*stored.front().paceAverage, 300.0, 1e-9);
    // The inner section: 400 m of the 1,000.
    EXPECT_EQ(efforts(QStringLiteral("s-b")).front().durationSeconds, 120);
}

TEST_F(SectionEffortsTest, ASecondRunAddsNothing)
{
    compute(QStringLiteral("s1"), 300);
    // Drops what the first computation logged, so the messages checked below come from the second.
    m_log.clear();
    // Ten seconds faster on purpose: a replaced effort would show 290. The pair of section and
    // session decides, not the better time.
    compute(QStringLiteral("s1"), 290);
    EXPECT_EQ(efforts(QStringLiteral("s-a")).size(), 1U);
    EXPECT_EQ(efforts(QStringLiteral("s-a")).front().durationSeconds, 300);
    const QStringList debug = messages(logging::LogLevel::Debug);
    for (const char *section : {"s-a", "s-b"})
        EXPECT_TRUE(debug.contains(
            QStringLiteral("Section effort already exists for section %1 and session s1, skipping")
                .arg(QString::fromLatin1(section))));
    EXPECT_TRUE(messages(logging::LogLevel::Warning)
                    .contains(QStringLiteral(
                        "No section efforts were saved for route r1 and session s1.")));
}

TEST_F(SectionEffortsTest, AnEffortWithoutDurationNeitherWinsNorBlocksTheBest)
{
    // durationSeconds is left unset, and the row is in place before the timed effort is ranked.
    SectionEffort untimed;
    untimed.id = QStringLiteral("untimed");
    untimed.sectionId = QStringLiteral("s-a");
    untimed.sessionId = QStringLiteral("old");
    awaitTask(insertSectionEffort(m_database, untimed));
    compute(QStringLiteral("s1"), 300);
    const auto stored = efforts(QStringLiteral("s-a"));
    ASSERT_EQ(stored.size(), 2U);
    for (const SectionEffort &effort : stored) {
        // Expects true for the computed effort and false for the untimed one, whichever order the
        // rows come in.
        EXPECT_EQ(effort.isPersonalBest, effort.id != QStringLiteral("untimed"))
            << effort.id.toStdString();
        EXPECT_EQ(effort.prRank.has_value(), effort.id != QStringLiteral("untimed"));
    }
    EXPECT_TRUE(messages(logging::LogLevel::Error).isEmpty());
}

TEST_F(SectionEffortsTest, ASessionAwayFromTheSectionsStoresNothing)
{
    // The line starts 5,000 m out, far beyond the end of s-a at 1,000 m, so no point comes within
    // 50 m of the section start.
    awaitTask(computeSectionEffortsForMatch(
        m_database,
        QStringLiteral("r1"),
        sessionOf({{lapOf(equatorLine(10, 20, 5000))}}, QStringLiteral("far")),
        m_uuid));
    EXPECT_TRUE(efforts(QStringLiteral("s-a")).empty());
    EXPECT_TRUE(messages(logging::LogLevel::Debug)
                    .contains(QStringLiteral("Session far does not enter section s-a")));
    // This session does run along the sections of r1; the route id without sections is what ends
    // the computation.
    awaitTask(computeSectionEffortsForMatch(
        m_database, QStringLiteral("none"), run(QStringLiteral("s1"), 300), m_uuid));
    EXPECT_TRUE(
        messages(logging::LogLevel::Debug)
            .contains(QStringLiteral("Route none has no sections, skipping effort computation")));
}

} // namespace
} // namespace tavrolo::routes
