#include "screens/common_components/graph/correlation_calculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavrolo::graph {
namespace {

using widget_spec::Json;
using widget_spec::TavroloVariable;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TavroloVariable series(const QString &name)
{
    TavroloVariable variable;
    variable.metric = QStringLiteral("training.distance");
    variable.name = name;
    return variable;
}

std::vector<Json> datedPoints(const std::vector<std::pair<std::string, double>> &values)
{
    std::vector<Json> points;
    for (const auto &[date, value] : values)
        points.push_back(Json{{"date", date}, {"training.distance.sum", value}});
    return points;
}

std::vector<Json> pointsAt(const std::vector<Json> &xs, const std::vector<double> &values)
{
    std::vector<Json> points;
    for (std::size_t i = 0; i < xs.size(); ++i)
        points.push_back(Json{{"date", xs[i]}, {"training.distance.sum", values[i]}});
    return points;
}

TEST(PearsonCorrelation, Cases)
{
    struct Case
    {
        const char *what;
        std::vector<double> xs;
        std::vector<double> ys;
        double expected;
    };

    const Case cases[] = {
        {"identical", {1, 2, 3, 4, 10}, {1, 2, 3, 4, 10}, 1.0},
        {"negated", {1, 2, 3, 4, 10}, {-1, -2, -3, -4, -10}, -1.0},
        {"only two usable pairs", {1, 2, nan, 4}, {1, 3, 5, nan}, nan},
        {"three usable pairs", {1, 2, 3, nan}, {2, 4, 6, 1}, 1.0},
        {"constant side", {5, 5, 5, 5}, {1, 2, 3, 4}, nan},
        {"infinities skipped", {1, inf, 2, 3, -inf}, {1, 9, 2, 3, 4}, 1.0},
        {"different lengths", {1, 2, 3}, {1, 2, 3, 4}, nan},
        {"empty", {}, {}, nan},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const double r = calculatePearsonCorrelation(c.xs, c.ys);
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(r)) << r;
        else
            EXPECT_NEAR(r, c.expected, 1e-12);
    }
}

TEST(CorrelationMatrix, ConstantSeriesIsNanAgainstOthersButOneOnItsDiagonal)
{
    const CorrelationInputData input{{{QStringLiteral("a"), {1, 2, 3}},
                                      {QStringLiteral("flat"), {7, 7, 7}},
                                      {QStringLiteral("b"), {2, 4, 7}}}};
    const CorrelationMatrix matrix = calculateCorrelationMatrix(input);
    ASSERT_EQ(matrix.correlationMatrix.size(), 3U);
    EXPECT_EQ(matrix.correlationMatrix[1].first, "flat");
    EXPECT_EQ(matrix.at("flat", "flat"), 1.0);
    EXPECT_TRUE(std::isnan(matrix.at("flat", "a")));
    EXPECT_TRUE(std::isnan(matrix.at("b", "flat")));
    EXPECT_EQ(matrix.at("a", "b"), matrix.at("b", "a"));
    EXPECT_GT(matrix.at("a", "b"), 0.9);
}

TEST(PrepareDataForCorrelation, AlignsSeriesOnTheUnionOfTheirDates)
{
    const std::vector<SeriesPoints> input = {
        {series("a"), datedPoints({{"2025-01-03", 3}, {"2025-01-01", 1}, {"2025-01-01", 3}})},
        {series("b"), datedPoints({{"2025-01-02", 5}, {"2025-01-03", 6}})},
    };
    const CorrelationInputData data = prepareDataForCorrelation(input);
    ASSERT_EQ(data.valuesByName.size(), 2U);
    const auto &a = data.valuesByName[0].second;
    const auto &b = data.valuesByName[1].second;
    ASSERT_EQ(a.size(), 3U);
    EXPECT_EQ(a[0], 2.0); // the mean of the two rows of 1 January
    EXPECT_TRUE(std::isnan(a[1]));
    EXPECT_EQ(a[2], 3.0);
    EXPECT_TRUE(std::isnan(b[0]));
    EXPECT_EQ(b[1], 5.0);
    EXPECT_EQ(b[2], 6.0);
}

TEST(PrepareDataForCorrelation, XValuesLineUpByKindThenValue)
{
    struct Case
    {
        const char *what;
        std::vector<Json> xs;
        std::vector<double> values;
        std::vector<double> expected;
    };

    const Case cases[] = {
        {"text first, then numbers by value",
         {"b", 10, "a", 9.5, -1},
         {1, 2, 3, 4, 5},
         {3, 1, 5, 4, 2}},
        {"an integer and a double of one value are one x", {5, 5.0, 7}, {2, 4, 9}, {3, 9}},
        {"negative zero is zero", {0.0, -0.0, 1}, {2, 4, 6}, {3, 6}},
        {"text by UTF-16 code units", {"\uFF21", "\U0001F600"}, {1, 2}, {2, 1}},
        {"other values after numbers, by their JSON text",
         {true, 3, false, "z"},
         {1, 2, 3, 4},
         {4, 2, 3, 1}},
        {"null and non-finite numbers name no x",
         {nullptr, nan, inf, -inf, 2},
         {1, 2, 3, 4, 5},
         {5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const CorrelationInputData data =
            prepareDataForCorrelation({{series("a"), pointsAt(c.xs, c.values)}});
        ASSERT_EQ(data.valuesByName.size(), 1U);
        EXPECT_EQ(data.valuesByName[0].second, c.expected);
    }
}

TEST(PrepareDataForCorrelation, SeriesThatRepeatShortenOrLeaveThePreviousXLineUp)
{
    const std::vector<SeriesPoints> input = {
        {series("a"), pointsAt({1, 2, 3}, {1, 2, 3})},
        {series("shorter"), pointsAt({1, 2}, {4, 5})},
        {series("longer"), pointsAt({1, 2, 4}, {6, 7, 8})},
        {series("repeated"), pointsAt({1, 2, 4}, {9, 10, 11})},
        {series("reversed"), pointsAt({3, 2, 1}, {12, 13, 14})},
    };
    const CorrelationInputData data = prepareDataForCorrelation(input);
    const std::vector<std::vector<double>> expected = {
        {1, 2, 3, nan}, {4, 5, nan, nan}, {6, 7, nan, 8}, {9, 10, nan, 11}, {14, 13, 12, nan}};
    ASSERT_EQ(data.valuesByName.size(), expected.size());
    for (std::size_t s = 0; s < expected.size(); ++s) {
        SCOPED_TRACE(data.valuesByName[s].first.toStdString());
        const std::vector<double> &values = data.valuesByName[s].second;
        ASSERT_EQ(values.size(), expected[s].size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (std::isnan(expected[s][i]))
                EXPECT_TRUE(std::isnan(values[i])) << i;
            else
                EXPECT_EQ(values[i], expected[s][i]) << i;
        }
    }
}

TEST(PrepareDataForCorrelation, KeysFallBackAndNamesReplace)
{
    const std::vector<SeriesPoints> input = {
        {series("same"), datedPoints({{"2025-01-01", 1}})},
        // No value under the series value key: the first other number is the value.
        {series("other"), {Json{{"date", "2025-01-01"}, {"speed", 5.0}}}},
        // Record axis: no x key, values in point order.
        {series("records"), {Json{{"index", 0}, {"training.distance.sum", 4.0}}}},
        {series("same"), datedPoints({{"2025-01-01", 9}})},
        {series("no value"), {Json{{"date", "2025-01-01"}}}},
        {series("empty"), {}},
    };
    const CorrelationInputData data = prepareDataForCorrelation(input);
    ASSERT_EQ(data.valuesByName.size(), 3U);
    EXPECT_EQ(data.valuesByName[0].first, "same");
    EXPECT_EQ(data.valuesByName[0].second, std::vector<double>{9.0});
    EXPECT_EQ(data.valuesByName[1].second, std::vector<double>{5.0});
    EXPECT_EQ(data.valuesByName[2].first, "records");
    EXPECT_EQ(data.valuesByName[2].second, std::vector<double>{4.0});
}

TEST(PrepareDataForCorrelation, DisplayNameFallsBackToTheMetric)
{
    TavroloVariable unnamed = series(QString());
    EXPECT_EQ(getVariableDisplayName(unnamed), "training.distance");
    EXPECT_EQ(getVariableDisplayName(series("Distance")), "Distance");
}

} // namespace
} // namespace tavrolo::graph
