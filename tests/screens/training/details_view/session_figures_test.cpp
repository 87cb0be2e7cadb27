/*
 * Checks the figures computed from a session's laps: which ones appear for which sport and
 * settings, and what their values are. Small builders give a lap speed or power, sessionWith adds
 * a rising heart rate, and computeSessionFigures turns the session into figures that the tests
 * read. Stored reads come in a second step through withEfficiencyReads, which returns a new set of
 * figures with the trend, the split and fresh advice. The pool variant has to match the inline
 * one.
 */
#include "screens/training/details_view/session_figures.h"

#include "features/training/model/training_session.h"
#include "features/training/sample_builders.h"
#include "runtime/worker_pool.h"
#include "support/await_task.h"

#include <gtest/gtest.h>

namespace tavrolo::training_details_view {
namespace {

using namespace training;
using namespace training::testing;

constexpr std::size_t samples = 600;

// Heart rate climbing from 130 to 160 over ten minutes at 1 Hz.
IntSeries risingHeartRate()
{
    // Integer division gives a beat more every 20 samples, so the last one is 130 + 599 / 20 =
    // 159.
    return regularSeries<std::int64_t>(
        samples, 1.0, [](std::size_t i) { return static_cast<std::int64_t>(130 + i / 20); });
}

TrainingSession sessionWith(const QString &type, LapOptions options)
{
    // Replaces whatever heart rate the options carried, since the efficiency figures set heart
    // rate against speed or power.
    options.hrSamples = risingHeartRate();
    return sessionOf(type, samples, {{lapOf(samples, std::move(options))}});
}

LapOptions withSpeed()
{
    LapOptions options;
    options.speedSamples = constantSeries<double>(samples, 1.0, 3.0);
    return options;
}

LapOptions withPower()
{
    LapOptions options;
    options.powerSamples = constantSeries<double>(samples, 1.0, 200.0);
    return options;
}

TEST(SessionFiguresTest, EfficiencyBySport)
{
    struct Case
    {
        const char *type;
        LapOptions options;
        FigureSettings settings;
        bool paceFactor;
        bool powerFactor;
        bool decouplingResult;
        bool drSeiler;
        bool wantsSplit;
    };

    // The three rides differ in their settings alone: drSeiler needs a max heart rate and an FTP
    // above zero, and a 0 in either drops it while the power factor and decoupling stay.
    const Case cases[] = {
        // Pace comes from speed when the laps carry none.
        {"Running", withSpeed(), {}, true, false, true, false, true},
        // Another sport gets the factor from speed but no decoupling or split cards.
        {"Rowing", withSpeed(), {}, true, false, false, false, false},
        // A ride without speed samples has no split to read.
        {"Cycling", withPower(), {.maxHeartRate = 190, .ftp = 250}, false, true, true, true, false},
        {"Cycling", withPower(), {.maxHeartRate = 190, .ftp = 0}, false, true, true, false, false},
        {"Cycling", withPower(), {.maxHeartRate = 0, .ftp = 250}, false, true, true, false, false},
    };
    for (const Case &c : cases) {
        const SessionFigures figures =
            computeSessionFigures(sessionWith(QString::fromLatin1(c.type), c.options), c.settings);
        SCOPED_TRACE(c.type);
        EXPECT_EQ(figures.hrPaceFactor.has_value(), c.paceFactor);
        EXPECT_EQ(figures.hrPowerFactor.has_value(), c.powerFactor);
        EXPECT_EQ(figures.decouplingResult.has_value(), c.decouplingResult);
        EXPECT_EQ(figures.drSeiler.has_value(), c.drSeiler);
        EXPECT_EQ(figures.wantsSplit, c.wantsSplit);
        // A pace factor without decoupling or split is enough for content, as the rowing row
        // shows.
        EXPECT_TRUE(figures.hasEfficiencyContent());
    }
}

TEST(SessionFiguresTest, StoredReadsAddTheSplitAndGiveTheAdviceAgain)
{
    // Pace per beat falling by a fifth over the weeks is an improvement for a run.
    std::vector<efficiency_trend::EfficiencyTrendPoint> trend;
    for (int day = 0; day < 6; ++day) {
        trend.push_back({common::DateTime::fromSecondsSinceEpoch(1'700'000'000 + day * 86'400),
                         day < 3 ? 2.0 : 1.6});
    }
    // Holds no figures of its own, so the content found after the read comes from the split.
    SessionFigures bare;
    bare.isRunning = true;
    EXPECT_FALSE(bare.hasEfficiencyContent());
    split_analysis::SplitAnalysis split;
    split.splitType = split_analysis::SplitType::Negative;

    const SessionFigures read = withEfficiencyReads(bare, trend, split);
    EXPECT_TRUE(read.hasEfficiencyContent());
    EXPECT_EQ(read.trendPoints, trend);
    ASSERT_EQ(read.recommendations.size(), 1u);
    EXPECT_EQ(read.recommendations.front().type,
              efficiency_trend::EfficiencyRecommendationType::Breakthrough);
    // For a ride the same fall is a decline.
    bare.isRunning = false;
    // The sport flags decide which direction counts as better, so the running flag is cleared
    // first.
    bare.isCycling = true;
    const SessionFigures ride = withEfficiencyReads(bare, trend, std::nullopt);
    ASSERT_EQ(ride.recommendations.size(), 1u);
    EXPECT_EQ(ride.recommendations.front().type,
              efficiency_trend::EfficiencyRecommendationType::DeclineWarning);
    // A trend and advice without a split do not count as content.
    EXPECT_FALSE(ride.hasEfficiencyContent());
}

TEST(SessionFiguresTest, StoredValuesWinOverComputedOnes)
{
    TrainingSessionFields fields = sessionWith(QStringLiteral("Running"), withSpeed()).fields();
    fields.decoupling = 1.5;
    fields.hrPaceFactor = 2.25;
    const SessionFigures figures = computeSessionFigures(TrainingSession(fields), {});
    EXPECT_EQ(figures.decoupling, 1.5);
    EXPECT_EQ(figures.hrPaceFactor, 2.25);
    // The card shows the computed decoupling; running economy is the computed factor.
    ASSERT_TRUE(figures.decouplingResult);
    // The stored 1.5 and 2.25 replace just the two headline figures; the computed results beside
    // them keep their own values.
    EXPECT_NE(figures.decouplingResult->decouplingPercent, 1.5);
    EXPECT_NE(figures.runningEconomy, 2.25);
}

TEST(SessionFiguresTest, EffortAndBiomechanics)
{
    LapOptions first = withPower();
    // Scores build up within a lap, so a lap counts with its final value: 120 + 80 = 200, not the
    // sum of the four samples.
    first.effortScoreSamples = seriesAt<double>({0, 10}, {40.0, 120.0});
    first.leftRightBalanceSamples = seriesAt<double>({0}, {50.0});
    LapOptions second;
    second.effortScoreSamples = seriesAt<double>({0, 10}, {10.0, 80.0});
    const SessionFigures figures = computeSessionFigures(
        sessionOf(QStringLiteral("Cycling"), samples, {{lapOf(300, first), lapOf(300, second)}}),
        {});
    EXPECT_DOUBLE_EQ(figures.totalEffort, 200.0);
    // Power samples in one lap are enough for the power kind, though the second lap has none.
    EXPECT_EQ(figures.effortKind, EffortKind::Power);
    ASSERT_EQ(figures.biomechanics.cycling.size(), 1U);
    EXPECT_TRUE(figures.biomechanics.running.empty());

    const SessionFigures none =
        computeSessionFigures(sessionOf(QStringLiteral("Yoga"), samples, {{lapOf(300, {})}}), {});
    EXPECT_FALSE(none.hasEfficiencyContent());
    EXPECT_EQ(none.totalEffort, 0.0);
}

TEST(SessionFiguresTest, OnThePoolTheSameAsInline)
{
    const TrainingSession ride = sessionWith(QStringLiteral("Cycling"), withPower());
    const FigureSettings settings{.maxHeartRate = 190, .ftp = 250};
    auto pool = std::make_shared<runtime::WorkerPool>();
    const auto landed =
        tavrolo::testing::awaitTask(computeSessionFiguresOnPool(pool, ride, settings));
    ASSERT_TRUE(landed);
    // Computed from the same ride and settings, so where the work runs is the one difference.
    const SessionFigures inline_ = computeSessionFigures(ride, settings);
    EXPECT_EQ(landed->drSeiler, inline_.drSeiler);
    EXPECT_EQ(landed->hrPowerFactor, inline_.hrPowerFactor);
}

} // namespace
} // namespace tavrolo::training_details_view
