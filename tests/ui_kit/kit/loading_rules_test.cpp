/*
 * Checks the formulas behind two loading animations, a heartbeat trace and a moving bicycle,
 * without painting anything. The trace functions take their random source as a parameter, so a
 * fixed draw makes the shape predictable. The motion functions depend on the position in the cycle
 * alone and are compared with sines worked out by hand.
 */
#include "ui_kit/kit/loading/bike_motion.h"
#include "ui_kit/kit/loading/ecg_trace.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavrolo::kit {
namespace {

TEST(EcgTraceTest, MidpointDrawsGiveTheTextbookBeat)
{
    const auto beat = randomizedBeat(1.0, [] { return 0.5; });
    const EcgPoint expected[] = {{0, 0},
                                 {0.235, 0},
                                 {0.27, -0.15},
                                 {0.30, 1.0},
                                 {0.33, -0.35},
                                 {0.37, 0},
                                 {0.58, 0},
                                 {0.66, 0.3},
                                 {0.74, 0},
                                 {1, 0}};
    for (std::size_t i = 0; i < beat.size(); ++i) {
        EXPECT_NEAR(beat[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(beat[i].y, expected[i].y, 1e-9) << i;
    }
}

TEST(EcgTraceTest, ExtremeDrawsStayOrdered)
{
    // Every draw at either end: the features still follow each other left to right.
    for (const double r : {0.0, 0.999999}) {
        const auto beat = randomizedBeat(1.4, [r] { return r; });
        for (std::size_t i = 0; i + 1 < beat.size(); ++i)
            EXPECT_LT(beat[i].x, beat[i + 1].x) << "draw " << r << " point " << i;
    }
}

TEST(EcgTraceTest, GenerateDrawsNoiseInItsRanges)
{
    // The count pins how many draws one trace takes. An added or dropped draw would shift the
    // values that a seeded source gives to all later ones.
    int drawn = 0;
    const auto trace = generateEcgTrace([&drawn] {
        ++drawn;
        return 0.0;
    });
    EXPECT_EQ(drawn, 17);
    EXPECT_DOUBLE_EQ(trace.noise[0].amplitude, 0.04);
    EXPECT_DOUBLE_EQ(trace.noise[1].frequency, 2.2);
    EXPECT_DOUBLE_EQ(trace.noise[2].phase, 0.0);
    EXPECT_DOUBLE_EQ(trace.noiseScale, 1.0);
}

TEST(EcgTraceTest, VerticesSpanTheBoxInsideTheEdges)
{
    const auto trace = generateEcgTrace([] { return 0.5; });
    // A margin of 1.5 at top and bottom leaves 1.5 to 12.5 of the height of 14. Across, the trace
    // uses the full width.
    const auto vertices = ecgVertices(trace, 28, 14);
    EXPECT_EQ(vertices.size(), 65U);
    EXPECT_DOUBLE_EQ(vertices.front().x(), 0.0);
    EXPECT_DOUBLE_EQ(vertices.back().x(), 28.0);
    for (const QPointF &vertex : vertices) {
        EXPECT_GE(vertex.y(), 1.5);
        EXPECT_LE(vertex.y(), 12.5);
    }
}

TEST(EcgTraceTest, FadeAndWrap)
{
    struct FadeCase
    {
        double progress, fade;
    };

    for (const FadeCase c : {FadeCase{0, 0}, {0.04, 0.5}, {0.5, 1}, {0.96, 0.5}, {1, 0}})
        EXPECT_NEAR(ecgFade(c.progress), c.fade, 1e-9) << c.progress;

    // Only a large jump back counts as a new beat: 0.98 to 0.02 does, but the small step from 0.45
    // to 0.40 does not.
    EXPECT_TRUE(ecgBeatWrapped(0.98, 0.02));
    EXPECT_FALSE(ecgBeatWrapped(0.40, 0.45));
    EXPECT_FALSE(ecgBeatWrapped(0.45, 0.40));
}

TEST(BikeMotionTest, SpeedLinesFadeInDriftAndFadeOut)
{
    struct Case
    {
        std::size_t line;
        double cycle, opacity, shift;
    };

    const Case cases[] = {
        {0, 0.0, 0.0, 0.014},
        {0, 0.5, 1.0, 0.014 - 0.055 * 0.5},
        {1, 0.22, 1.0, 0.018 - 0.07 * 0.5},
        {3, 0.2, 0.0, 0.01},
        {2, 0.0, std::pow(std::sin(M_PI * 0.56), 0.55), 0.012 - 0.052 * 0.56},
    };
    for (const Case &c : cases) {
        const auto frame = speedLineFrame(c.line, c.cycle);
        EXPECT_NEAR(frame.opacity, c.opacity, 1e-9) << c.line << " at " << c.cycle;
        EXPECT_NEAR(frame.shift, c.shift, 1e-9) << c.line << " at " << c.cycle;
    }
}

TEST(BikeMotionTest, BikeSwaysAndTilts)
{
    // The tilt lags behind the sway, so at cycle 0 the bicycle is already rotated by about -0.009
    // while its sideways shift is zero.
    const auto rest = bikePose(0);
    EXPECT_NEAR(rest.rotation, std::sin(-0.6) * 0.016, 1e-12);
    EXPECT_NEAR(rest.shiftX, 0, 1e-12);
    // The vertical bob runs twice as fast as the sway: it peaks at an eighth of the cycle and is
    // back at zero at a quarter, where the sway peaks.
    const auto quarter = bikePose(0.25);
    EXPECT_NEAR(quarter.shiftX, 0.008, 1e-12);
    EXPECT_NEAR(quarter.shiftY, 0, 1e-12);
    EXPECT_NEAR(bikePose(0.125).shiftY, 0.012, 1e-12);
}

} // namespace
} // namespace tavrolo::kit
