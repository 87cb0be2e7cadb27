/*
 * Pins the colours and texts of a progress display. A limit type and a ratio select a colour, and
 * the formatters turn raw values, pairs and fractions into short texts. Each test is mainly a
 * table of inputs and expected results; the tables for formatters with a single argument run
 * through the shared expectTexts helper.
 */
#include "ui_kit/kit_core/progress_utils.h"

#include "text_cases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavrolo::kit_core {
namespace {

using widget_spec::Brightness;
using widget_spec::LimitType;

struct ProgressCase
{
    std::optional<LimitType> limit;
    double ratio;
    std::uint32_t light;
    std::uint32_t dark;
};

TEST(ProgressUtilsTest, TheRatioPicksATrafficLightBand)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // A band includes its lower bound: with MoreThan, 0.25 still gets the second lowest colour and
    // 0.2499 the lowest. LessThan turns the scale round and has four bands instead of five. NaN
    // fails every ordered comparison and is expected in the band below the last bound, which is
    // the worst colour for MoreThan but the best for LessThan.
    const ProgressCase cases[] = {
        {LimitType::MoreThan, 1.2, 0xFF15803DU, 0xFF4ADE80U},
        {LimitType::MoreThan, 1.0, 0xFF15803DU, 0xFF4ADE80U},
        {LimitType::MoreThan, 0.75, 0xFF16A34AU, 0xFF86EFACU},
        {LimitType::MoreThan, 0.5, 0xFFB45309U, 0xFFFACC15U},
        {LimitType::MoreThan, 0.25, 0xFFC2410CU, 0xFFFB923CU},
        {LimitType::MoreThan, 0.2499, 0xFFDC2626U, 0xFFF87171U},
        {LimitType::MoreThan, nan, 0xFFDC2626U, 0xFFF87171U},
        {std::nullopt, 0.25, 0xFFC2410CU, 0xFFFB923CU}, // no limit type is moreThan
        {std::nullopt, 0.9, 0xFF16A34AU, 0xFF86EFACU},
        {LimitType::LessThan, 1.0, 0xFFDC2626U, 0xFFF87171U},
        {LimitType::LessThan, 0.75, 0xFFC2410CU, 0xFFFB923CU},
        {LimitType::LessThan, 0.5, 0xFFB45309U, 0xFFFACC15U},
        {LimitType::LessThan, 0.4999, 0xFF15803DU, 0xFF4ADE80U},
        {LimitType::LessThan, nan, 0xFF15803DU, 0xFF4ADE80U},
    };
    for (const ProgressCase &c : cases) {
        // In the trace, -1 stands for a missing limit type.
        SCOPED_TRACE(::testing::Message() << (c.limit ? int(*c.limit) : -1) << " " << c.ratio);
        // Leaving out the brightness must give the light colour.
        EXPECT_EQ(getProgressColor(c.limit, c.ratio).argb, c.light);
        EXPECT_EQ(getProgressColor(c.limit, c.ratio, Brightness::Light).argb, c.light);
        EXPECT_EQ(getProgressColor(c.limit, c.ratio, Brightness::Dark).argb, c.dark);
    }
}

TEST(ProgressUtilsTest, ProgressNumbersAreCompact)
{
    // From 1000 on, values are shown in thousands with one decimal, even when it is zero. 999.96
    // lies below that bound, so it gets no k although rounding makes it 1000.0. Below the bound a
    // whole number drops its decimal, and negative zero must not show a minus sign.
    const std::pair<double, const char *> values[] = {
        {1500.0, "1.5k"},
        {12000.0, "12.0k"},
        {1000.0, "1.0k"},
        {999.96, "1000.0"},
        {12.5, "12.5"},
        {12.0, "12"},
        {0.0, "0"},
        {-0.0, "0"},
        {-3.0, "-3"},
    };
    testing::expectTexts(values, formatProgressValue);
    // Each side is shortened by itself, so only the target gets the k here.
    EXPECT_EQ(formatProgressPair(750.0, 1000.0), QStringLiteral("750 / 1.0k"));
}

// A progress against a named metric shows both values in one unit, the unit after the target.
TEST(ProgressUtilsTest, ProgressOfANamedMetricIsShownInItsUnit)
{
    struct Case
    {
        const char *metric;
        double current;
        double target;
        bool imperial;
        const char *current_;
        const char *target_;
    };

    // The target decides the unit: a current value of 0 against 1000 km reads 0.0, in the style of
    // kilometres, while 420 against 800 stays in metres. In miles, 41340 / 1609.344 is about 25.7.
    // The last metric has no unit, so its target stands alone.
    const Case cases[] = {
        {"training.distance", 0.0, 1000000.0, false, "0.0", "1000.0 km"},
        {"training.distance", 41340.0, 100000.0, false, "41.3", "100.0 km"},
        {"training.distance", 41340.0, 160934.4, true, "25.7", "100.0 mi"},
        {"training.distance", 420.0, 800.0, false, "420", "800 m"},
        {"training.duration", 2700.0, 5400.0, false, "45m", "1h 30m"},
        {"training.calories", 750.0, 1000.0, false, "750", "1.0k kcal"},
        {"training.tavrolo_decoupling", 3.5, 5.0, false, "3.5", "5"},
    };
    for (const Case &c : cases) {
        const ProgressTexts texts =
            formatProgressTexts(QString::fromLatin1(c.metric), c.current, c.target, c.imperial);
        EXPECT_EQ(texts.current, QString::fromUtf8(c.current_)) << c.metric;
        EXPECT_EQ(texts.target, QString::fromUtf8(c.target_)) << c.metric;
    }
}

TEST(ProgressUtilsTest, PercentagesRoundHalvesAwayFromZero)
{
    // 0.005 is half a percent and rounds up to 1%, and its negative goes to -1%. -0.004 rounds to
    // zero and must lose its sign. Fractions above 1 are not capped.
    const std::pair<double, const char *> fractions[] = {
        {0.456, "46%"},
        {1.5, "150%"},
        {0.005, "1%"},
        {0.0, "0%"},
        {-0.004, "0%"},
        {-0.005, "-1%"},
    };
    testing::expectTexts(fractions, formatPercentage);
}

} // namespace
} // namespace tavrolo::kit_core
