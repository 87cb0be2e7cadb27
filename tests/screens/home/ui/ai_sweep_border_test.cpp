/*
 * Runs the sweep border on a manual clock, so its timings are checked to the millisecond without
 * waiting. Bursts started by trigger() and the lasting state set by setActive() are tested alone
 * and then overlapping, and the arc's colour stops are checked as plain values.
 */
#include "screens/home/ui/ai_sweep_border.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace tavrolo::home {
namespace {

using namespace std::chrono_literals;

class AiSweepBorderTest : public ::testing::Test
{
protected:
    std::shared_ptr<runtime::ManualClock> clock = std::make_shared<runtime::ManualClock>();
    // 1500 is the length of one sweep and 2400 that of a burst, both in milliseconds; the times
    // advanced below are worked out from them.
    AiSweepBorder border{new QLabel(QStringLiteral("composer")), 12, 8, 1500, 2400, nullptr, clock};
};

TEST_F(AiSweepBorderTest, ABurstLastsUntil2400MsAfterTheLastTrigger)
{
    EXPECT_FALSE(border.isShown());
    border.trigger();
    clock->advance(1000ms);
    border.trigger();
    // The trigger at 1000 ms restarted the burst, so it ends at 3400 ms; this step reaches 3399.
    clock->advance(2399ms);
    EXPECT_TRUE(border.isShown());
    clock->advance(1ms);
    EXPECT_FALSE(border.isShown());
}

TEST_F(AiSweepBorderTest, WhileActiveATriggerStartsNoTimerAndSwitchingOffHidesAtOnce)
{
    border.setActive(true);
    EXPECT_TRUE(border.isShown());
    border.trigger();
    EXPECT_EQ(clock->pendingTimers(), 0);
    clock->advance(5000ms);
    EXPECT_TRUE(border.isShown());
    border.setActive(false);
    EXPECT_FALSE(border.isShown());
}

TEST_F(AiSweepBorderTest, ABurstThatEndsWhileTheOwnerWorksLeavesTheBorderShown)
{
    border.trigger();
    clock->advance(100ms);
    border.setActive(true);
    // The clock is now at 3100 ms, past the burst's end at 2400.
    clock->advance(3000ms);
    EXPECT_TRUE(border.isShown());
}

TEST_F(AiSweepBorderTest, TheArcGoesRoundOncePerSweep)
{
    border.setActive(true);
    // 375 / 1500 is a quarter turn; the further 1500 ms below add one whole turn and lead back to
    // it.
    clock->advance(375ms);
    EXPECT_DOUBLE_EQ(border.progress(), 0.25);
    clock->advance(1500ms);
    EXPECT_DOUBLE_EQ(border.progress(), 0.25);
}

TEST(SweepStopsTest, TheAccentFadesInReddensInTheMiddleAndFadesOut)
{
    const QColor accent(0xC2, 0x18, 0x5B);
    const auto stops = sweepStops(accent);
    ASSERT_EQ(stops.size(), 5U);
    const std::vector<double> at{0.0, 0.2, 0.5, 0.7, 1.0};
    for (std::size_t i = 0; i < stops.size(); ++i)
        EXPECT_DOUBLE_EQ(stops[i].first, at[i]);
    EXPECT_EQ(stops[0].second.alpha(), 0);
    EXPECT_NEAR(stops[1].second.alphaF(), 0.55, 0.01);
    EXPECT_EQ(stops[2].second.alpha(), 255);
    // 55 % of the way from the accent toward 0xDC2626.
    EXPECT_NEAR(stops[2].second.red(), 0xC2 + (0xDC - 0xC2) * 0.55, 1);
    EXPECT_NEAR(stops[2].second.blue(), 0x5B + (0x26 - 0x5B) * 0.55, 1);
    EXPECT_EQ(stops[4].second.alpha(), 0);
}

} // namespace
} // namespace tavrolo::home
