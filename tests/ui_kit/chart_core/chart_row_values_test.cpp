/*
 * Checks how a raw query row becomes chart numbers. coerceChartX turns a cell into an x by axis
 * type, extractChartNumericValue and extractChartYValue pick a finite y out of JSON, and
 * normalizeStackedValuesTo100 turns columns of such values into percentages. Unusable input gives
 * 0 for x but an empty optional for y, so a gap stays distinct from a real zero until stacking.
 */
#include "ui_kit/chart_core/chart_row_values.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavrolo::chart_core {
namespace {

using common::DateTime;
using metric_query::Value;
using widget_spec::Json;
using widget_spec::XAxisType;

TEST(ChartRowValuesTest, XValuesAreCoercedByAxisType)
{
    const DateTime at = DateTime::local(2024, 5, 1);
    const auto atMillis = static_cast<double>(at.millisecondsSinceEpoch());

    struct Case
    {
        const char *what;
        Value value;
        XAxisType axis;
        double expected;
    };

    // A date-time counts as epoch milliseconds on the date and minute axes and as 0 on the record
    // and category axes. Numbers pass through unchanged, and text is not parsed even when it looks
    // like a date.
    const Case cases[] = {
        {"date-time on a date axis", at, XAxisType::Date, atMillis},
        {"date-time on a minute axis", at, XAxisType::Minute, atMillis},
        {"date-time on a record axis", at, XAxisType::Record, 0},
        {"date-time on a category axis", at, XAxisType::Category, 0},
        {"integer", Value(std::int64_t{12}), XAxisType::Record, 12},
        {"real", Value(2.5), XAxisType::Date, 2.5},
        {"text", Value("2024-05-01"), XAxisType::Date, 0},
        {"null", Value(), XAxisType::Date, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(coerceChartX(c.value, c.axis), c.expected);
    }
}

TEST(ChartRowValuesTest, OnlyFiniteNumbersAreYValues)
{
    EXPECT_EQ(extractChartNumericValue(Json(3)), 3);
    EXPECT_EQ(extractChartNumericValue(Json(2.5)), 2.5);
    EXPECT_FALSE(extractChartNumericValue(Json("3")));
    EXPECT_FALSE(extractChartNumericValue(Json()));
    EXPECT_FALSE(extractChartNumericValue(Json(std::numeric_limits<double>::infinity())));
    EXPECT_FALSE(extractChartNumericValue(Json(std::numeric_limits<double>::quiet_NaN())));

    widget_spec::TavroloVariable variable;
    variable.key = QStringLiteral("s1");
    variable.metric = QStringLiteral("training.distance");
    // The row answers to both names: by default the metric plus its calculation is read, giving
    // 12.5, while preferKey reads the series key, giving 7.
    const Json row{{"training.distance.sum", 12.5}, {"s1", 7}};
    EXPECT_EQ(extractChartYValue(row, variable), 12.5);
    EXPECT_EQ(extractChartYValue(row, variable, /*preferKey=*/true), 7);
    // The bare metric name without its calculation suffix does not match.
    EXPECT_FALSE(extractChartYValue(Json{{"training.distance", 1}}, variable));
    EXPECT_FALSE(extractChartYValue(Json::array(), variable));
}

TEST(ChartRowValuesTest, StackedValuesBecomeSharesOfTheirTotal)
{
    // The outer list holds series, the inner one values by x index. At x 1 the total is 4, so each
    // 2 becomes 50; at x 2 the total is 0 and the shares stay 0 instead of dividing by it.
    const auto shares = normalizeStackedValuesTo100({{2, std::nullopt}, {2, std::nullopt}}, {1, 2});
    EXPECT_EQ(shares, (std::map<double, std::vector<double>>{{1, {50, 50}}, {2, {0, 0}}}));

    // A short series counts 0; a repeated x keeps its last index.
    const auto repeated = normalizeStackedValuesTo100({{1, 3, 1}, {3}}, {7, 8, 7});
    // For x 7 the last index holds 1 and a missing value, hence 100 and 0; index 0 would have
    // given 25 and 75.
    EXPECT_EQ(repeated, (std::map<double, std::vector<double>>{{7, {100, 0}}, {8, {100, 0}}}));
}

} // namespace
} // namespace tavrolo::chart_core
