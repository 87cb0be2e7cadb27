/*
 * Checks which recommendations the generator gives for a decoupling value and a trend, in what
 * order, and with which texts. Trend and decoupling are judged separately, but a trend with
 * insufficient data silences both. The first test walks a table of thresholds and compares types
 * only; the second pins the wording and the rounding.
 */
#include "features/training/efficiency_trend/efficiency_recommendation_generator.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace tavrolo::efficiency_trend {
namespace {

using Direction = EfficiencyTrendDirection;
using Type = EfficiencyRecommendationType;

struct GenerateCase
{
    const char *name;
    // Empty means that no decoupling is known, which is a different input from NaN; neither raises
    // an alert.
    std::optional<double> decoupling;
    EfficiencyTrendAnalysis trend;
    std::vector<Type> types;
};

TEST(EfficiencyRecommendationGeneratorTest, RecommendationsFollowTheThresholds)
{
    // The limits are strict: decoupling has to exceed 10, an improvement 10 and a decline 15, so
    // the exact values give nothing. An improvement counts by its size, whatever the sign: a pace
    // change of -12 counts as 12 and is a breakthrough. A trend recommendation comes before the
    // drift alert.
    const GenerateCase cases[] = {
        {"too little data gives nothing, even with drift",
         25.0,
         {Direction::InsufficientData, 0},
         {}},
        {"decoupling of exactly 10 gives no alert", 10.0, {Direction::Stable, 0}, {}},
        {"decoupling above 10 alerts", 10.04, {Direction::Stable, 0}, {Type::DecouplingAlert}},
        {"no decoupling, stable", std::nullopt, {Direction::Stable, 3}, {}},
        {"NaN decoupling gives no alert",
         std::numeric_limits<double>::quiet_NaN(),
         {Direction::Stable, 0},
         {}},
        {"improving by exactly 10 is no breakthrough",
         std::nullopt,
         {Direction::Improving, 10},
         {}},
        {"improving by 10.5", std::nullopt, {Direction::Improving, 10.5}, {Type::Breakthrough}},
        {"pace improving shows a negative change",
         std::nullopt,
         {Direction::Improving, -12},
         {Type::Breakthrough}},
        {"declining by 12 is no warning", std::nullopt, {Direction::Declining, 12}, {}},
        {"declining by exactly 15 is no warning", std::nullopt, {Direction::Declining, -15}, {}},
        {"declining by 20 with drift",
         12.3,
         {Direction::Declining, -20},
         {Type::DeclineWarning, Type::DecouplingAlert}},
        {"breakthrough then drift",
         11.0,
         {Direction::Improving, 30},
         {Type::Breakthrough, Type::DecouplingAlert}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Type> types;
        for (const auto &recommendation :
             EfficiencyRecommendationGenerator().generate(c.decoupling, c.trend)) {
            types.push_back(recommendation.type);
        }
        EXPECT_EQ(types, c.types);
    }
}

TEST(EfficiencyRecommendationGeneratorTest, TextsGiveOneDecimal)
{
    // 10.04 is compared unrounded, so it passes the limit of 10, and only the text shows it as
    // 10.0. The change of -20 loses its sign, because the wording already says that efficiency
    // dropped.
    const EfficiencyRecommendationGenerator generator;
    const auto decline = generator.generate(10.04, {Direction::Declining, -20});
    // The size is asserted first because the indexing below would run past the end of a shorter
    // list.
    ASSERT_EQ(decline.size(), 2U);
    EXPECT_EQ(decline[0],
              (EfficiencyRecommendation{
                  Type::DeclineWarning,
                  QStringLiteral("Efficiency Decline"),
                  QStringLiteral("Your efficiency has dropped by 20.0% recently. Consider more "
                                 "aerobic base work or check for overtraining.")}));
    EXPECT_EQ(decline[1],
              (EfficiencyRecommendation{
                  Type::DecouplingAlert,
                  QStringLiteral("High Cardiac Drift"),
                  QStringLiteral("Decoupling of 10.0% exceeds the 10% threshold. Consider "
                                 "reducing intensity or building more aerobic base.")}));

    const auto breakthrough = generator.generate(std::nullopt, {Direction::Improving, 12});
    ASSERT_EQ(breakthrough.size(), 1U);
    EXPECT_EQ(breakthrough[0].title, QStringLiteral("Efficiency Breakthrough"));
    EXPECT_EQ(breakthrough[0].message,
              QStringLiteral("Your efficiency has improved by 12.0% recently. Keep up the current "
                             "training approach!"));
    EXPECT_EQ(toString(Type::DecouplingAlert),
              QStringLiteral("EfficiencyRecommendationType.decouplingAlert"));
}

} // namespace
} // namespace tavrolo::efficiency_trend
