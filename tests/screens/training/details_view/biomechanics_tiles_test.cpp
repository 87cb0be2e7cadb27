/*
 * Feeds hand-built sessions to biomechanicsCards and compares the tiles with exact texts and
 * tones. runWith makes the running sessions, while the last test sends a built FIT file through
 * the parser first, so import and display are checked together. A session's type decides which of
 * the two cards is filled, and a type that is neither a run nor a ride leaves both empty.
 */
#include "screens/training/details_view/biomechanics_tiles.h"

#include "features/training/fit_parser/fit_parser.h"
#include "features/training/model/training_session.h"
#include "features/training/sample_builders.h"
#include "tests/features/training/fit_parser/built_activity.h"

#include <gtest/gtest.h>

namespace tavrolo::training_details_view {
namespace {

using namespace training;
using namespace training::testing;

TEST(BiomechanicsTilesTest, FlightRatio)
{
    EXPECT_NEAR(*flightRatioPercent(85.0, 250.0), 29.17, 0.01); // strides doubled to 170 spm
    EXPECT_NEAR(*flightRatioPercent(170.0, 250.0), 29.17, 0.01);
    EXPECT_EQ(*flightRatioPercent(170.0, 900.0), 0.0); // clamped
    EXPECT_FALSE(flightRatioPercent(0.0, 250.0));
    EXPECT_FALSE(flightRatioPercent(170.0, 0.0));
}

TrainingSession runWith(const QString &type, double balance, std::vector<double> cadence)
{
    LapOptions options;
    options.stanceTimeBalanceSamples = seriesAt<double>({0, 1}, {balance, balance});
    options.runningGroundContactTimeSamples = seriesAt<double>({0, 1}, {250.0, 250.0});
    // Contact time has samples at seconds 0 and 1, cadence at 0 and 5, so the flight ratio has to
    // pair samples by time and not by position.
    options.cadenceSamples = seriesAt<double>({0, 5}, std::move(cadence)); // only second 0 matches
    return sessionOf(type, 60, {{lapOf(60, options)}});
}

// 47.9% is just inside the warning range and 48.0% is the first good value, so the two sessions
// pin that limit from both sides.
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

    const BiomechanicsCards good =
        biomechanicsCards(runWith(QStringLiteral("Running"), 48.0, {85.0, 85.0}));
    // The size is asserted first because the next line indexes the balance tile, second in the
    // card.
    ASSERT_EQ(good.running.size(), 3U);
    EXPECT_EQ(good.running[1].tone, TileTone::Good);
}

// The treadmill session carries the same samples as a run and still gets no card, so the type
// decides and not the data present.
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

// A minute of riding on power pedals as a FIT file holds it: the balance byte with its
// right-side flag set, torque effectiveness and pedal smoothness in half percent.
TEST(BiomechanicsTilesTest, AnImportedRideShowsItsPedallingInPercent)
{
    using fit_parser::testing::BuiltActivity;
    constexpr std::int64_t start = 1714557600000;
    BuiltActivity file;
    file.add(fit_parser::testing::kFileIdMessage,
             {{0, std::int64_t{4}}, {1, std::int64_t{1}}, {2, std::int64_t{3906}}, {4, start}});
    // Both ends are included: 61 records span the 60 seconds of the lap.
    for (std::int64_t second = 0; second <= 60; ++second) {
        file.add(fit_parser::testing::kRecordMessage,
                 {{253, start + second * 1000},
                  {7, std::int64_t{220}},
                  {30, std::int64_t{0x80 | 48}},
                  {43, 75.0},
                  {44, 71.0},
                  {45, 24.0},
                  {46, 22.0}});
    }
    file.add(fit_parser::testing::kLapMessage, {{2, start}, {7, 60.0}});
    file.add(fit_parser::testing::kSessionMessage, {{2, start}, {5, std::int64_t{2}}, {7, 60.0}});
    const auto parsed = fit_parser::parseFit(file.bytes());
    // parseFit's result has two layers, and both must hold a value before the double dereference
    // below.
    ASSERT_TRUE(parsed && parsed->has_value());
    // The flag bit must be masked off, or the balance would read 176 and not 48. Left and right
    // are averaged: 75 and 71 give 73%, 24 and 22 give 23%.
    const std::vector<BiomechanicsTile> expected{
        {"L/R Balance", "48.0%", TileTone::Good},
        {"Torque Effect.", "73%", TileTone::Good},
        {"Pedal Smooth.", "23%", TileTone::Fair},
    };
    EXPECT_EQ(biomechanicsCards(**parsed).cycling, expected);
}

} // namespace
} // namespace tavrolo::training_details_view
