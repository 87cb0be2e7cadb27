/*
 * Pins the small calculations behind the decoupling view: the rating and wording of a drift,
 * evenly spaced chart points, elapsed-time labels and the fill of the ratio bars. Each function is
 * called directly with plain numbers or text, so no session or page is needed.
 */
#include "screens/training/details_view/decoupling_texts.h"

#include <gtest/gtest.h>

namespace tavrolo::training_details_view {
namespace {

TEST(DecouplingTextsTest, DriftRatingAndText)
{
    struct Case
    {
        double drift;
        std::uint32_t color;
        bool significant;
        const char *text;
    };

    // The limits belong to the milder side: exactly 5.0 is not yet significant, and exactly 2.0 is
    // still green. A negative drift is green whatever its size, and its text drops the sign. 5.01
    // prints as 5.0, so two equal texts can carry different ratings.
    const Case cases[] = {
        {5.01, 0xFFF44336, true, "Drift: 5.0 percentage points"},
        {5.0, 0xFFFF9800, false, "Drift: 5.0 percentage points"},
        {2.0, 0xFF4CAF50, false, "Drift: 2.0 percentage points"},
        {-8.0, 0xFF4CAF50, false, "Drift: 8.0 percentage points"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.drift);
        const DriftRating rating = driftRating(c.drift);
        EXPECT_EQ(rating.color, c.color);
        EXPECT_EQ(rating.significant, c.significant);
        EXPECT_EQ(driftText(c.drift), QString::fromLatin1(c.text));
    }
}

// Labels under every n-th point read even times, however unevenly the ratios were sampled.
TEST(DecouplingTextsTest, ChartPointsStandAtEvenSteps)
{
    EXPECT_TRUE(evenlyTimedPoints({}).empty());
    // With a step of one second, the point at 2.0 has no sample of its own and takes index 1, the
    // last sample at or before it.
    EXPECT_EQ(evenlyTimedPoints({0.0, 1.0, 3.0}),
              (std::vector<TimedChartPoint>{{0.0, 0}, {1.0, 1}, {2.0, 1}, {3.0, 2}}));
    // A ride of 2:21:28 sampled at odd times: one point a two-minute step.
    std::vector<double> elapsed;
    for (double t = 0.0; t <= 8488.0; t += 7.3) {
        elapsed.push_back(t);
    }
    const auto points = evenlyTimedPoints(elapsed);
    // Asserted before the loop, which would pass without checking anything if no points came back.
    ASSERT_GE(points.size(), 70U);
    EXPECT_LE(points.size(), 101U);
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_DOUBLE_EQ(points[i].seconds, 120.0 * static_cast<double>(i));
        EXPECT_LE(elapsed[points[i].index], points[i].seconds);
        // Together with the line above, this proves the chosen sample is the latest one not after
        // the point: the next, 7.3 seconds on, would already be too late.
        EXPECT_GT(elapsed[points[i].index] + 7.3, points[i].seconds);
    }
}

TEST(DecouplingTextsTest, ElapsedLabels)
{
    // Fractions are cut, not rounded, so 59.9 stays 0:59. Hours appear from 3600 on: 4600 is 3600
    // + 16 * 60 + 40, hence 1:16:40. Text that is not a number gives an empty label.
    const std::pair<const char *, const char *> cases[] = {{"125.0", "2:05"},
                                                           {"0.0", "0:00"},
                                                           {"59.9", "0:59"},
                                                           {"3599.0", "59:59"},
                                                           {"3600.0", "1:00:00"},
                                                           {"4600.0", "1:16:40"},
                                                           {"18000.0", "5:00:00"},
                                                           {"abc", ""},
                                                           {"", ""}};
    for (const auto &[seconds, label] : cases) {
        EXPECT_EQ(elapsedLabelText(QString::fromLatin1(seconds)), QString::fromLatin1(label))
            << seconds;
    }
}

TEST(DecouplingTextsTest, RatioBarsKeepTheLongerShortOfFull)
{
    // Both bars are divided by the same 2.201, so they stay in proportion: the longer fills about
    // 0.91 and the shorter about 0.45. Two zero ratios must give 0 and not a division by zero.
    EXPECT_NEAR(ratioBarFill(2.0, 1.0), 2.0 / 2.201, 1e-12);
    EXPECT_NEAR(ratioBarFill(1.0, 2.0), 1.0 / 2.201, 1e-12);
    EXPECT_EQ(ratioBarFill(0.0, 0.0), 0.0);
}

} // namespace
} // namespace tavrolo::training_details_view
