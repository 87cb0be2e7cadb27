/*
 * Checks the flight ratio formula and the tiles made from a session's samples. runWith builds a
 * one-lap session whose balance, cadence and sport the tests vary, and biomechanicsCards turns it
 * into a running and a cycling list. The expected lists fix the order, text and tone of the tiles.
 */
#include "features/training/details_view/biomechanics_tiles.h"

#include "features/training/model/training_session.h"
#include "features/training/sample_builders.h"

#include <gtest/gtest.h>

namespace tavrolo::training_details_view {
namespace {

using namespace training;
using namespace training::testing;

// At 170 steps a minute a step lasts 60000 / 170 = 352.9 ms; with 250 ms on the ground, 102.9 ms
// or 29.17 percent is flight. A contact time of 900 ms exceeds the step and would give a negative
// share, hence the clamp. A zero in either input gives no value.
TEST(BiomechanicsTilesTest, FlightRatio)
{
    EXPECT_NEAR(*flightRatioPercent(85.0, 250.0), 29.17, 0.01); // strides doubled to 170 spm
    EXPECT_NEAR(*flightRatioPercent(170.0, 250.0), 29.17, 0.01);
    EXPECT_EQ(*flightRatioPercent(170.0, 900.0), 0.0); // clamped
    EXPECT_FALSE(flightRatioPercent(0.0, 250.0));
    EXPECT_FALSE(flightRatioPercent(170.0, 0.0));
}

// The cadence list needs two values, one for second 0 and one for second 5.
TrainingSession runWith(const QString &type, double balance, std::vector<double> cadence)
{
    LapOptions options;
    options.stanceTimeBalanceSamples = seriesAt<double>({0, 1}, {balance, balance});
    options.runningGroundContactTimeSamples = seriesAt<double>({0, 1}, {250.0, 250.0});
    options.cadenceSamples = seriesAt<double>({0, 5}, std::move(cadence)); // only second 0 matches
    return sessionOf(type, 60, {{lapOf(60, options)}});
}

TEST(BiomechanicsTilesTest, RunningCardRatesBalanceAndFlightRatio)
{
    const BiomechanicsCards warning =
        biomechanicsCards(runWith(QStringLiteral("Trail Run"), 47.9, {85.0, 85.0}));
    const std::vector<BiomechanicsTile> expected{
        {"Ground Contact", "250 ms", TileTone::Good},
        {"L/R Balance", "47.9%", TileTone::Warning},
        {"Flight Ratio", "29.2%", TileTone::Good},
    };
    EXPECT_EQ(warning.running, expected);
    EXPECT_TRUE(warning.cycling.empty());

    // 48.0 against 47.9 above pins the lower limit: 48 itself still counts as good.
    const BiomechanicsCards good =
        biomechanicsCards(runWith(QStringLiteral("Running"), 48.0, {85.0, 85.0}));
    ASSERT_EQ(good.running.size(), 3U);
    EXPECT_EQ(good.running[1].tone, TileTone::Good);
}

// The treadmill session holds the same kinds of samples as the runs above and still gets no card,
// so the sport type decides and not the data.
TEST(BiomechanicsTilesTest, SportTestsDecideTheCards)
{
    const BiomechanicsCards treadmill =
        biomechanicsCards(runWith(QStringLiteral("Treadmill"), 50.0, {85.0, 85.0}));
    EXPECT_TRUE(treadmill.running.empty());
    EXPECT_TRUE(treadmill.cycling.empty());

    LapOptions options;
    options.leftRightBalanceSamples = seriesAt<double>({0}, {53.0});
    options.leftTorqueEffectivenessSamples = seriesAt<double>({0}, {70.0});
    const BiomechanicsCards ride =
        biomechanicsCards(sessionOf(QStringLiteral("eBike"), 60, {{lapOf(60, options)}}));
    // one-sided torque gives no tile
    const std::vector<BiomechanicsTile> expected{{"L/R Balance", "53.0%", TileTone::Warning}};
    EXPECT_EQ(ride.cycling, expected);
    EXPECT_TRUE(ride.running.empty());
}

} // namespace
} // namespace tavrolo::training_details_view
