/*
 * Pins the limits and rounding of the small functions behind the decoupling view: drift rating and
 * text, thinning of chart points, elapsed time labels and bar lengths. Each test calls the
 * functions directly with values on or near a limit.
 */
#include "features/training/details_view/decoupling_texts.h"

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

    // Significance starts above 5, so 5.0 itself isn't significant although 5.01 prints the same
    // text. The rating looks at the sign, which puts -8.0 with the lowest drifts, while the text
    // drops it.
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

// Up to 100 points all stay. With 250 the step is 2.5 and each position is rounded down: 0, 2, 5,
// 7, 10 and so on to 247. The last point, 249, is then added, which makes 101.
TEST(DecouplingTextsTest, ThinningKeepsTheLastPoint)
{
    EXPECT_EQ(thinnedIndices(100).size(), 100U);
    EXPECT_TRUE(thinnedIndices(0).empty());
    const auto of101 = thinnedIndices(101);
    EXPECT_EQ(of101.back(), 100U);
    const auto of250 = thinnedIndices(250);
    EXPECT_EQ(of250.size(), 101U);
    const std::vector<std::size_t> head(of250.begin(), of250.begin() + 5);
    EXPECT_EQ(head, (std::vector<std::size_t>{0, 2, 5, 7, 10}));
    EXPECT_EQ(of250[of250.size() - 2], 247U);
    EXPECT_EQ(of250.back(), 249U);
}

// Fractions are cut off, not rounded, and minutes run on past 59 without an hour part. Text that
// isn't a number gives an empty label.
TEST(DecouplingTextsTest, ElapsedLabels)
{
    const std::pair<const char *, const char *> cases[] = {{"125.0", "2:05"},
                                                           {"0.0", "0:00"},
                                                           {"59.9", "0:59"},
                                                           {"3600.0", "60:00"},
                                                           {"abc", ""},
                                                           {"", ""}};
    for (const auto &[seconds, label] : cases) {
        EXPECT_EQ(elapsedLabelText(QString::fromLatin1(seconds)), QString::fromLatin1(label))
            << seconds;
    }
}

// The bar belongs to the first argument and is scaled by the larger of the two: 2.201 is 2 × 1.1 +
// 0.001. Two zeros have to give 0 and not the NaN of a plain 0 / 0.
TEST(DecouplingTextsTest, RatioBarsKeepTheLongerShortOfFull)
{
    EXPECT_NEAR(ratioBarFill(2.0, 1.0), 2.0 / 2.201, 1e-12);
    EXPECT_NEAR(ratioBarFill(1.0, 2.0), 1.0 / 2.201, 1e-12);
    EXPECT_EQ(ratioBarFill(0.0, 0.0), 0.0);
}

} // namespace
} // namespace tavrolo::training_details_view
