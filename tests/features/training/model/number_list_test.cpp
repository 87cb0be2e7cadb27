/*
 * Pins the results of the list helpers for the largest, smallest, smallest non-zero and average
 * value, and of the conversion from speed to pace. Input comes as lists of `Number`, a variant
 * that may mix integers and reals, or as plain vectors of one type. Most tests walk a table whose
 * row name goes into SCOPED_TRACE, so a failure tells which input broke. Across the list tests,
 * NaN and infinities are skipped, and a list with nothing usable gives zero.
 */
#include "features/training/model/number_list.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace tavrolo::training {
namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(NumberListTest, MinimumNonZeroKeepsTheElementKind)
{
    struct Case
    {
        const char *name;
        std::vector<Number> values;
        Number expected;
    };

    // Zeros of either kind are dropped along with non-finite values, so "mixed" picks integer 2
    // over 3.5 and not the leading 0. Integer 3 and real 3.0 compare as equal, and the later one
    // wins, which decides the kind of the result.
    const std::vector<Case> cases = {
        {"empty", {}, 0.0},
        {"only unusable", {std::int64_t{0}, 0.0, -0.0, kNan, kInf, -kInf}, 0.0},
        {"single integer", {std::int64_t{5}}, std::int64_t{5}},
        {"mixed", {std::int64_t{0}, 3.5, std::int64_t{2}}, std::int64_t{2}},
        {"negative", {std::int64_t{-1}, std::int64_t{4}}, std::int64_t{-1}},
        {"after nan", {kNan, 7.2}, 7.2},
        {"equal values take the later", {std::int64_t{3}, 3.0}, 3.0},
        {"equal values take the later, reversed", {3.0, std::int64_t{3}}, std::int64_t{3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Number result = getMinNonZeroForNumberList(c.values);
        // The index tells which kind the variant holds, so an integer 3 returned in place of a
        // real 3.0 is reported here as a wrong kind.
        EXPECT_EQ(result.index(), c.expected.index());
        EXPECT_EQ(result, c.expected);
    }
}

TEST(NumberListTest, RealListsGiveTheirSmallestUsableValue)
{
    EXPECT_EQ(getMinNonZeroForNumberList(std::vector<double>{}), 0.0);
    // -kInf would be the smallest value and 0.0 the next; with both left out, 298.0 beats 312.5.
    EXPECT_EQ(getMinNonZeroForNumberList(std::vector<double>{0.0, kNan, 312.5, 298.0, -kInf}),
              298.0);
}

TEST(NumberListTest, AverageSkipsValuesThatAreNotFinite)
{
    struct Case
    {
        const char *name;
        std::vector<Number> values;
        double expected;
    };

    // The divisor counts just the finite values: 1, NaN, 3 gives 4 / 2 = 2.0 and not 4 / 3.
    const std::vector<Case> cases = {
        {"empty", {}, 0.0},
        {"nothing finite", {kNan, kInf}, 0.0},
        {"nan skipped", {std::int64_t{1}, kNan, std::int64_t{3}}, 2.0},
        {"integers give a real", {std::int64_t{1}, std::int64_t{2}}, 1.5},
        {"mixed kinds", {std::int64_t{1}, 2.5, -kInf}, 1.75},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(getAverageForNumberList(c.values), c.expected);
    }
    EXPECT_DOUBLE_EQ(getAverageForNumberList(std::vector<double>{1.0, kNan, 3.0}), 2.0);
    // The sum 301 must be divided as a real; integer division would give 150.
    EXPECT_DOUBLE_EQ(getAverageForNumberList(std::vector<std::int64_t>{150, 151}), 150.5);
}

TEST(NumberListTest, ExtremesKeepTheElementKind)
{
    struct Case
    {
        const char *name;
        std::vector<Number> values;
        Number expectedMax;
        Number expectedMin;
    };

    // Zero is an ordinary value here, unlike in the non-zero minimum. The "negatives" row would
    // catch a maximum that starts its search from 0, and shows that each end keeps its own kind.
    const std::vector<Case> cases = {
        {"empty", {}, 0.0, 0.0},
        {"only nan", {kNan}, 0.0, 0.0},
        {"integers",
         {std::int64_t{3}, std::int64_t{7}, std::int64_t{5}},
         std::int64_t{7},
         std::int64_t{3}},
        {"infinities skipped", {-kInf, -2.5, kInf}, -2.5, -2.5},
        {"negatives", {-4.0, std::int64_t{-9}}, -4.0, std::int64_t{-9}},
        {"zero counts", {std::int64_t{0}, 2.0}, 2.0, std::int64_t{0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Number max = getMaxForNumberList(c.values);
        const Number min = getMinForNumberList(c.values);
        EXPECT_EQ(max.index(), c.expectedMax.index());
        EXPECT_EQ(max, c.expectedMax);
        EXPECT_EQ(min.index(), c.expectedMin.index());
        EXPECT_EQ(min, c.expectedMin);
    }
}

TEST(NumberListTest, TypedListsGiveTheirExtremes)
{
    EXPECT_EQ(getMaxForNumberList(std::vector<double>{kNan, 1.5, -kInf, 0.5}), 1.5);
    EXPECT_EQ(getMinForNumberList(std::vector<double>{kNan, 1.5, -kInf, 0.5}), 0.5);
    EXPECT_EQ(getMinForNumberList(std::vector<double>{}), 0.0);
    EXPECT_EQ(getMaxForNumberList(std::vector<std::int64_t>{120, 181, 95}), 181);
    EXPECT_EQ(getMinForNumberList(std::vector<std::int64_t>{120, 181, 95}), 95);
    EXPECT_EQ(getMaxForNumberList(std::vector<std::int64_t>{}), 0);
}

TEST(NumberListTest, PaceIsSecondsPerKilometreForPositiveSpeeds)
{
    // 1000 m at 4 m/s takes 250 s. Speeds that are zero, negative or NaN have no pace and give 0.0
    // instead of an infinite or negative one.
    EXPECT_DOUBLE_EQ(calculatePaceFromSpeed(4.0), 250.0);
    EXPECT_EQ(calculatePaceFromSpeed(0.0), 0.0);
    EXPECT_EQ(calculatePaceFromSpeed(-2.0), 0.0);
    EXPECT_EQ(calculatePaceFromSpeed(kNan), 0.0);
}

} // namespace
} // namespace tavrolo::training
