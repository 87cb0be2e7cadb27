/*
 * Runs the capacity estimation of a finished session against a real database object and checks
 * both the returned estimates and the rows written for them. A test first stores session rows,
 * whose vo2Max values feed the VO2max estimate, then passes a session built in memory, whose lap
 * samples feed threshold pace and heart rate. The rows are read back with their source, which
 * tells which way of estimating was taken. A second group skips the database and checks that the
 * split of samples into laps does not change the result.
 */
#include "features/training/capacity/capacity_estimation_service.h"

#include "data/database/capacity_estimates_table.h"
#include "data/database/tavrolo_database.h"
#include "data/database/training_sessions_table.h"
#include "features/training/capacity/uuid_generator.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/temp_app_folder.h"
#include "tests/features/training/sample_builders.h"
#include "tests/features/training/stored_session_rows.h"

#include <gtest/gtest.h>

#include <map>

namespace tavrolo::training {
namespace {

using tavrolo::testing::awaitTask;
using testing::constantSeries;
using testing::lapOf;
using testing::regularSeries;

// GoogleTest builds a new fixture object for each test, so rows stored or services removed in one
// test do not reach the next.
class CapacityEstimationServiceTest : public ::testing::Test
{
protected:
    void SetUp() override { m_registry.put<UuidGenerator>(std::make_shared<UuidGenerator>()); }

    void storeSession(const QString &id, std::int64_t startSeconds, std::optional<double> vo2Max)
    {
        database::TrainingSessionEntity row = m_sessions.row(id, u"running"_qs);
        row.startTime = common::DateTime::fromSecondsSinceEpoch(startSeconds, true);
        row.vo2Max = vo2Max;
        m_sessions.store(row);
    }

    /// metric_type → (value, source) of the stored estimates.
    std::map<QString, std::pair<double, QString>> storedEstimates()
    {
        // Keyed by metric type, so a second row of the same type would replace the first: the size
        // of the map counts metric types, not rows.
        std::map<QString, std::pair<double, QString>> estimates;
        for (const auto &row : awaitTask(m_database->select(database::CapacityEstimatesTable{}))) {
            EXPECT_EQ(row.sessionId, u"session-1"_qs);
            estimates[row.metricType] = {row.value, row.source};
        }
        return estimates;
    }

    static TrainingSession run(const QString &type)
    {
        LapOptions lap;
        // 2401 samples one second apart cover 0 to 2400 s with both ends. The heart rate changes
        // at 1200 s, the midpoint, so the second half averages exactly 160.
        lap.paceSamples = constantSeries<double>(2401, 1.0, 300.0);
        lap.hrSamples = regularSeries<std::int64_t>(2401, 1.0, [](std::size_t i) {
            return i < 1200 ? std::int64_t{140} : std::int64_t{160};
        });
        return testing::sessionOf(type, 2400, {{lapOf(2400, lap)}});
    }

    CapacityEstimationResult estimate(const TrainingSession &session, AthleteSettings settings = {})
    {
        return awaitTask(CapacityEstimationService::estimateForSession(
            std::move(settings), *m_database, m_registry, session));
    }

    // Members are built in this order and destroyed in reverse: the folder exists before the
    // database and outlasts it, and m_sessions, which is built from *m_database, has to come after
    // it.
    tavrolo::testing::TempAppFolder m_folder;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    testing::StoredSessionRows m_sessions{*m_database};
    runtime::ServiceRegistry m_registry;
};

TEST_F(CapacityEstimationServiceTest, RunStoresPaceHeartRateAndVo2MaxFromRecentSessions)
{
    storeSession(u"session-1"_qs, 1'740'000'000, 52.0);
    storeSession(u"older"_qs, 1'730'000'000, 48.0);
    const auto result = estimate(run(u"Running"_qs));
    // 315 is the steady pace of 300 s/km times 1.05, 160 the heart rate of the second half, and 50
    // lies midway between the stored 52 and 48. The session type is spelled with a capital here
    // and in lower case elsewhere, and both count as a run.
    EXPECT_EQ(result, (CapacityEstimationResult{315, 160, 50.0}));
    const auto stored = storedEstimates();
    ASSERT_EQ(stored.size(), 3U);
    EXPECT_EQ(stored.at(u"ftpa"_qs), std::make_pair(315.0, u"estimated_20min"_qs));
    EXPECT_EQ(stored.at(u"lthr"_qs), std::make_pair(160.0, u"session_hr"_qs));
    EXPECT_EQ(stored.at(u"vo2max"_qs), std::make_pair(50.0, u"session_vo2max"_qs));
}

TEST_F(CapacityEstimationServiceTest, CyclingTakesVo2MaxFromTheThresholdPaceSetting)
{
    storeSession(u"session-1"_qs, 1'740'000'000, std::nullopt);
    AthleteSettings settings;
    // No stored session has a VO2max, so the estimate falls back to this setting. The session does
    // carry pace samples, but for cycling they give no threshold pace, neither in the result nor
    // as a row.
    settings.ftpa = 300;
    const auto result = estimate(run(u"cycling"_qs), settings);
    EXPECT_EQ(result.ftpa, std::nullopt);
    EXPECT_EQ(result.lthr, 160);
    ASSERT_TRUE(result.vo2max);
    EXPECT_NEAR(*result.vo2max, 36.01, 0.005);
    const auto stored = storedEstimates();
    EXPECT_EQ(stored.count(u"ftpa"_qs), 0U);
    EXPECT_EQ(stored.at(u"vo2max"_qs).second, u"ftpa_formula"_qs);
}

TEST_F(CapacityEstimationServiceTest, WithoutUuidGeneratorNothingIsWritten)
{
    storeSession(u"session-1"_qs, 1'740'000'000, 52.0);
    // The samples and the stored 52.0 would be enough for estimates; taking away the generator
    // alone must empty the returned result as well as the table.
    m_registry.remove<UuidGenerator>();
    EXPECT_EQ(estimate(run(u"running"_qs)), CapacityEstimationResult{});
    EXPECT_TRUE(storedEstimates().empty());
}

/// Laps of a 40-minute run (pace 300 s/km; heart rate 140, then 160 from 20 minutes), each
/// carrying the samples of its span of seconds; a lap without a span carries none. A later
/// lap's sample at a time an earlier lap holds too has heart rate 100.
TrainingSession runInLaps(const QString &type,
                          const std::vector<std::optional<std::pair<int, int>>> &spans)
{
    std::vector<Lap> laps;
    for (std::size_t n = 0; n < spans.size(); ++n) {
        LapOptions lap;
        if (spans[n]) {
            RealSeries::Builder pace;
            IntSeries::Builder heartRate;
            // Looks at the directly preceding lap only, so spans must be listed such that an
            // overlap is always with that neighbour. Spans are half-open: {0, 1300} and {1300,
            // 2401} touch without sharing a second.
            const bool overlapsEarlier =
                n > 0 && spans[n - 1] && spans[n - 1]->second > spans[n]->first;
            for (int second = spans[n]->first; second < spans[n]->second; ++second) {
                const bool repeated = overlapsEarlier && second < spans[n - 1]->second;
                pace.insert(testing::atSecond(second), 300.0);
                heartRate.insert(testing::atSecond(second),
                                 repeated        ? std::int64_t{100}
                                 : second < 1200 ? std::int64_t{140}
                                                 : std::int64_t{160});
            }
            lap.paceSamples = std::move(pace).build();
            lap.hrSamples = std::move(heartRate).build();
        }
        // Lap and session get the same 2400 whatever the span, so the sample times are what tells
        // the laps apart.
        laps.push_back(lapOf(2400, std::move(lap)));
    }
    return testing::sessionOf(type, 2400, {std::move(laps)});
}

TEST_F(CapacityEstimationServiceTest, TheEstimatesOfSamplesDoNotDependOnHowLapsHoldThem)
{
    using Span = std::optional<std::pair<int, int>>;

    struct Case
    {
        const char *name;
        QString type;
        std::vector<Span> spans;
        CapacityEstimationResult estimate;
    };

    // In the overlap case, 174160 / 1201 rounds to 145. Had the earlier lap's samples won, the
    // half would average 160, and with both kept it would be 222160 / 1501, about 148, so the
    // number shows that the later lap replaces the earlier one. VO2max stays empty throughout
    // because samples alone do not give it.
    const Case cases[] = {
        {"one lap", u"running"_qs, {Span{{0, 2401}}}, {315, 160, std::nullopt}},
        {"one lap among laps without samples",
         u"running"_qs,
         {Span{}, Span{{0, 2401}}, Span{}},
         {315, 160, std::nullopt}},
        {"two laps one after the other",
         u"running"_qs,
         {Span{{0, 1300}}, Span{{1300, 2401}}},
         {315, 160, std::nullopt}},
        // The later lap's heart rate of 100 holds from 1000 s to 1500 s: the second half
        // (from 1200 s) averages (300 x 100 + 901 x 160) / 1201.
        {"a later lap over an earlier one",
         u"running"_qs,
         {Span{{0, 1500}}, Span{{1000, 2401}}},
         {315, 145, std::nullopt}},
        {"a ride", u"cycling"_qs, {Span{{0, 2401}}}, {std::nullopt, 160, std::nullopt}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TrainingSession session = runInLaps(c.type, c.spans);
        EXPECT_EQ(CapacityEstimationService::estimateFromSamples(session), c.estimate);
        // The prepared form must carry the same sample estimates as the direct call. It is given
        // the registry, in which SetUp has placed the generator.
        const auto prepared = CapacityEstimationService::prepareForSession({}, m_registry, session);
        ASSERT_TRUE(prepared.has_value());
        EXPECT_EQ(prepared->fromSamples, c.estimate);
    }
}

} // namespace
} // namespace tavrolo::training
