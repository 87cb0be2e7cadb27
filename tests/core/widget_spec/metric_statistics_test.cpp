/*
 * Checks the average, the extremes and their dates computed from JSON rows, and the map form of
 * the result. Each row contributes the finite numbers under the requested key, and its date is
 * looked up separately under several possible keys. Rows with nothing countable are skipped, and
 * if none remain the result equals the empty statistics.
 */
#include "core/widget_spec/metric_statistics.h"

#include "model_test_support.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavrolo::widget_spec {
namespace {

using common::DateTime;

// Pads the day to two digits, so day 1 becomes "2024-05-01"; a date text without a zone reads as
// local time, hence the local dates expected below.
Json row(int day, Json value)
{
    return {{"date", QStringLiteral("2024-05-%1").arg(day, 2, 10, QLatin1Char('0')).toStdString()},
            {"v", std::move(value)}};
}

TEST(MetricStatisticsTest, AverageAndFirstExtremesWithTheirDates)
{
    const std::vector<Json> rows = {row(1, 3), row(2, 1), row(3, 4), row(4, 1), row(5, 5)};
    const MetricStatistics statistics = MetricStatistics::fromData(rows, "v");
    // The sum 3 + 1 + 4 + 1 + 5 is 14, divided by 5 rows.
    EXPECT_DOUBLE_EQ(statistics.average, 2.8);
    EXPECT_EQ(statistics.min, 1);
    EXPECT_EQ(statistics.minDate, DateTime::local(2024, 5, 2)) << "ties keep the earlier row";
    EXPECT_EQ(statistics.max, 5);
    EXPECT_EQ(statistics.maxDate, DateTime::local(2024, 5, 5));
}

TEST(MetricStatisticsTest, NothingCountableGivesTheEmptyStatistics)
{
    // Numeric text, booleans, nulls and arrays are not counted, and neither is a row that lacks
    // the key or is not an object.
    const std::vector<std::vector<Json>> cases = {
        {},
        {row(1, "12"), row(2, true), row(3, nullptr), row(4, Json::array({1}))},
        {Json{{"other", 3}}, Json("not a row")},
    };
    for (const auto &rows : cases) {
        SCOPED_TRACE(Json(rows).dump());
        EXPECT_EQ(MetricStatistics::fromData(rows, "v"), MetricStatistics::empty());
    }
    // NaN and infinities cannot be written as JSON text but can be held in a row.
    const std::vector<Json> special = {row(1, std::numeric_limits<double>::quiet_NaN()),
                                       row(2, std::numeric_limits<double>::infinity())};
    EXPECT_EQ(MetricStatistics::fromData(special, "v"), MetricStatistics::empty());
}

TEST(MetricStatisticsTest, AMapValueCountsEachOfItsValues)
{
    // The values counted are 4, 2 and 6, so the divisor is 3 and not the number of rows; "x" is
    // skipped. Both extremes come from the second row and share its date.
    const std::vector<Json> rows = {row(1, 4), row(2, Json{{"a", 2}, {"b", 6}, {"c", "x"}})};
    const MetricStatistics statistics = MetricStatistics::fromData(rows, "v");
    EXPECT_DOUBLE_EQ(statistics.average, 4.0);
    EXPECT_EQ(statistics.min, 2);
    EXPECT_EQ(statistics.max, 6);
    EXPECT_EQ(statistics.minDate, DateTime::local(2024, 5, 2));
    EXPECT_EQ(statistics.maxDate, DateTime::local(2024, 5, 2));
}

TEST(MetricStatisticsTest, RowDatesComeFromTheFirstKeyThatHoldsOne)
{
    struct Case
    {
        const char *label = nullptr;
        Json row;
        std::optional<DateTime> expected;
    };

    // The keys have a fixed priority, so "date" wins over "time" even when written after it, and
    // an unusable value passes the turn to the next key. Integers are epoch milliseconds, accepted
    // up to 8640000000000000 inclusive; reals are refused. 1714510800000 is 21:00 UTC on 30 April,
    // so the cases expecting local midnight on 1 May need a local zone three hours ahead of UTC.
    const Case cases[] = {
        {"text date", {{"date", "2024-05-01T10:00:00Z"}}, DateTime::utc(2024, 5, 1, 10)},
        {"bad text then integer",
         {{"date", "not a date"}, {"timestamp", 1714510800000}},
         DateTime::local(2024, 5, 1)},
        {"time", {{"time", 1714510800000}}, DateTime::local(2024, 5, 1)},
        {"datetime", {{"date", nullptr}, {"datetime", "2024-05-01"}}, DateTime::local(2024, 5, 1)},
        {"order", {{"time", "2024-01-01"}, {"date", "2024-05-01"}}, DateTime::local(2024, 5, 1)},
        {"limit",
         {{"date", 8640000000000000}},
         DateTime::fromMillisecondsSinceEpoch(8640000000000000)},
        {"beyond the limit",
         {{"date", 8640000000000001}, {"time", "2024-05-01"}},
         DateTime::local(2024, 5, 1)},
        {"huge", {{"date", std::numeric_limits<std::uint64_t>::max()}}, std::nullopt},
        {"huge year", {{"date", "+999999-01-01"}}, std::nullopt},
        {"real", {{"date", 1714510800000.0}}, std::nullopt},
        {"none", Json::object(), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        Json row = c.row;
        // The row needs a countable value, or the statistics would be empty and every expected
        // date would be lost. As the single value it is both minimum and maximum.
        row["v"] = 1;
        const MetricStatistics statistics = MetricStatistics::fromData({row}, "v");
        EXPECT_EQ(statistics.minDate, c.expected);
        EXPECT_EQ(statistics.maxDate, c.expected);
    }
}

TEST(MetricStatisticsTest, MapFormWritesDatesAsIsoText)
{
    const MetricStatistics statistics{
        2.5, 1, 4, DateTime::local(2024, 5, 2), DateTime::utc(2024, 5, 3)};
    EXPECT_EQ(statistics.toMap().dump(),
              R"({"average":2.5,"min":1.0,"max":4.0,"minDate":"2024-05-02T00:00:00.000",)"
              R"("maxDate":"2024-05-03T00:00:00.000Z"})");
    EXPECT_EQ(MetricStatistics::empty().toMap().dump(),
              R"({"average":0.0,"min":0.0,"max":0.0,"minDate":null,"maxDate":null})");
    EXPECT_EQ(qHash(statistics), qHash(MetricStatistics(statistics)));
    EXPECT_NE(statistics, MetricStatistics::empty());
}

} // namespace
} // namespace tavrolo::widget_spec
