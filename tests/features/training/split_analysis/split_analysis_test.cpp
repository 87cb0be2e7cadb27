/*
 * Checks splitAnalysisFromHalves, which turns the seconds and average speeds of two halves into a
 * SplitAnalysis, or into none when either duration is missing, not positive or not finite. The
 * tests take the result apart: its type, percentage, rounded durations and readable forms. The
 * type and the percentage come from the seconds as given, while the stored durations are rounded,
 * so the two can disagree close to a limit.
 */
#include "features/training/split_analysis/split_analysis.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <optional>

namespace tavrolo::split_analysis {
namespace {

using namespace std::chrono_literals;

struct HalvesCase
{
    double first;
    double second;
    SplitType type;
    const char *formatted;
};

TEST(SplitAnalysisTest, TypeAndDifferenceOfTheHalves)
{
    // One percent either way still counts as even: 594 against 600 is exactly -1.0% and Even, 593
    // is -1.17% and Negative. No change is written with a plus sign.
    const HalvesCase cases[] = {
        {600, 594, SplitType::Even, "-1.0%"},
        {600, 593, SplitType::Negative, "-1.2%"},
        {600, 606, SplitType::Even, "+1.0%"},
        {600, 607, SplitType::Positive, "+1.2%"},
        {600, 600, SplitType::Even, "+0.0%"},
        {600, 621, SplitType::Positive, "+3.5%"},
        {1800.5, 1700.25, SplitType::Negative, "-5.6%"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.formatted);
        const auto split =
            splitAnalysisFromHalves(QStringLiteral("s"), {c.first, c.second, 3.1, 3.2});
        ASSERT_TRUE(split.has_value());
        EXPECT_EQ(split->splitType, c.type);
        EXPECT_DOUBLE_EQ(split->differencePercent, (c.second - c.first) / c.first * 100);
        EXPECT_EQ(split->formattedDifference(), QString::fromLatin1(c.formatted));
        // The speeds are passed through unchanged, so exact comparison holds here.
        EXPECT_EQ(split->firstHalfAvgSpeed, 3.1);
        EXPECT_EQ(split->secondHalfAvgSpeed, 3.2);
    }
}

TEST(SplitAnalysisTest, HalvesThatTookNoTimeGiveNone)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN needs its own row because every ordered comparison with it is false, so a check for
    // "zero or less" alone would let it through.
    const SplitHalves none[] = {
        {0.0, 0.0, {}, {}},
        {600.0, 0.0, {}, {}},
        {0.0, 600.0, {}, {}},
        {std::nullopt, 600.0, {}, {}},
        {600.0, std::nullopt, {}, {}},
        {-5.0, 600.0, {}, {}},
        {nan, 600.0, {}, {}},
        {600.0, inf, {}, {}},
    };
    for (const auto &halves : none) {
        EXPECT_FALSE(splitAnalysisFromHalves(QStringLiteral("s"), halves).has_value());
    }
}

TEST(SplitAnalysisTest, DurationsAreRoundedToTheMillisecond)
{
    const auto split = splitAnalysisFromHalves(QStringLiteral("run"),
                                               {600.0004, 593.9996, std::nullopt, std::nullopt});
    ASSERT_TRUE(split.has_value());
    // 600000.4 ms rounds down to 600000 and 593999.6 ms rounds up to 594000. Taken from these
    // rounded values, the split would be exactly -1.0% and Even.
    EXPECT_EQ(split->firstHalfDuration, common::Microseconds(600s));
    EXPECT_EQ(split->secondHalfDuration, common::Microseconds(594s));
    EXPECT_FALSE(split->firstHalfAvgSpeed.has_value());
    // The type comes from the unrounded seconds: 593.9996 is below 0.99 × 600.0004.
    EXPECT_EQ(split->splitType, SplitType::Negative);
}

TEST(SplitAnalysisTest, ReadableForms)
{
    const auto split = splitAnalysisFromHalves(QStringLiteral("run"), {600, 594, 3.0, 3.1});
    ASSERT_TRUE(split.has_value());
    EXPECT_EQ(split->toString(),
              QStringLiteral("SplitAnalysis(sessionId: run, splitType: SplitType.even, "
                             "differencePercent: -1.0, firstHalfDuration: 0:10:00.000000, "
                             "secondHalfDuration: 0:09:54.000000)"));
    EXPECT_EQ(toString(SplitType::Negative), QStringLiteral("SplitType.negative"));
    EXPECT_EQ(splitTypeName(SplitType::Positive), QStringLiteral("positive"));
}

} // namespace
} // namespace tavrolo::split_analysis
