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
        EXPECT_EQ(result.index(), c.expected.index());
        EXPECT_EQ(result, c.expected);
    }
}

TEST(NumberListTest, RealListsGiveTheirSmallestUsableValue)
{
    EXPECT_EQ(getMinNonZeroForNumberList(std::vector<double>{}), 0.0);
    EXPECT_EQ(getMinNonZeroForNumberList(std::vector<double>{0.0, kNan, 312.5, 298.0, -kInf}),
              298.0);
}

} // namespace
} // namespace tavrolo::training
