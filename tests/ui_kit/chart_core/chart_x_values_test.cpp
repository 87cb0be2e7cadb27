/*
 * Pins how an x value is read from a JSON row and how it is then written as an axis label.
 * graphXValueMapper picks the row entry that belongs to the axis and falls back on the row's
 * position or the current time; formatGraphXAxisValue turns such a value into text. The week,
 * month and pattern functions are also tested alone, so a wrong label can be traced to its step.
 * Dates are local.
 */
#include "ui_kit/chart_core/chart_x_values.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavrolo::chart_core {
namespace {

using common::DateTime;
using metric_query::Value;
using widget_spec::Json;
using widget_spec::XAxisType;

TEST(ChartXValuesTest, RecordLabelsCountFromOne)
{
    // Indices start at 0 and labels at 1. 4.6 reads "6", so the fraction is rounded and not cut
    // off, which would give "5". NaN and infinity have no whole-number form and take the fallback,
    // as text does.
    const struct
    {
        Value value;
        QString expected;
    } cases[] = {
        {Value(0), "1"},
        {Value(4.6), "6"},
        {Value(std::numeric_limits<double>::quiet_NaN()), "none"},
        {Value(std::numeric_limits<double>::infinity()), "none"},
        {Value("x"), "none"},
    };

    for (const auto &c : cases)
        EXPECT_EQ(formatGraphXAxisValue(c.value, XAxisType::Record, {.fallbackText = "none"}),
                  c.expected);
}

TEST(ChartXValuesTest, DateLabelsFollowTheThemePatternAndTheOmitYearChoice)
{
    const Value noon(DateTime::local(2023, 11, 14, 12));

    // On a date axis the given pattern loses its time, and with omitYear its year as well, while
    // the hour axis keeps the full pattern. "yyyy" survives omitYear because nothing would be left
    // to show. Month and week axes use their own names whatever the pattern. A category axis
    // formats a date only when a pattern is given.
    const struct
    {
        XAxisType axis;
        std::optional<QString> format;
        bool omitYear;
        QString expected;
    } cases[] = {
        {XAxisType::Date, std::nullopt, false, "Nov 14, 2023"},
        {XAxisType::Date, std::nullopt, true, "Nov 14"},
        {XAxisType::Date, "yyyy-MM-dd HH:mm", false, "2023-11-14"},
        {XAxisType::Date, "yyyy-MM-dd HH:mm", true, "11-14"},
        {XAxisType::Hour, "yyyy-MM-dd HH:mm", false, "2023-11-14 12:00"},
        {XAxisType::Hour, std::nullopt, false, "12:00"},
        {XAxisType::Date, "dd.MM.yyyy", true, "14.11"},
        {XAxisType::Date, "yyyy", true, "2023"},
        {XAxisType::Month, "yyyy-MM-dd", false, "Nov"},
        {XAxisType::Week, "yyyy-MM-dd", false, "W46"},
        {XAxisType::Category, std::nullopt, false, "fallback"},
        {XAxisType::Category, "dd.MM.yyyy", false, "14.11.2023"},
    };

    for (const auto &c : cases) {
        EXPECT_EQ(formatGraphXAxisValue(
                      noon,
                      c.axis,
                      {.dateFormat = c.format, .fallbackText = "fallback", .omitYear = c.omitYear}),
                  c.expected)
            << c.expected.toStdString();
    }
    // Epoch milliseconds are dates too; a text category stays the fallback.
    const Value millis(noon.toDateTime().millisecondsSinceEpoch());
    EXPECT_EQ(formatGraphXAxisValue(millis, XAxisType::Date), "Nov 14, 2023");
    EXPECT_EQ(formatGraphXAxisValue(
                  Value("Run"), XAxisType::Category, {.dateFormat = "yyyy", .fallbackText = "Run"}),
              "Run");
}

TEST(ChartXValuesTest, WeekAndMonthNames)
{
    // 1 January 2021 is a Friday and belongs to the last ISO week of 2020, hence 53 and not 1.
    // Single-digit weeks get no leading zero.
    EXPECT_EQ(formatWeekLabel(DateTime::local(2021, 1, 1)), "W53");
    EXPECT_EQ(formatWeekLabel(DateTime::local(2024, 2, 14)), "W7");
    EXPECT_EQ(formatMonthLabel(DateTime::local(2024, 9, 30)), "Sep");
}

TEST(ChartXValuesTest, PatternsLoseTheirTimeAndYear)
{
    // The separators and the am/pm mark next to the time go with it. A pattern that is all time is
    // returned unchanged, so the result is never empty here.
    const std::pair<QString, QString> dateOnly[] = {
        {"yyyy-MM-dd HH:mm", "yyyy-MM-dd"},
        {"dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy"},
        {"MMM d, h:mm a", "MMM d"},
        {"HH:mm", "HH:mm"},
    };
    for (const auto &[pattern, expected] : dateOnly)
        EXPECT_EQ(getDateOnlyFormat(pattern), expected) << pattern.toStdString();
    // The separator beside the year goes too, whether the year leads or ends the pattern.
    const std::pair<QString, QString> withoutYear[] = {{"yyyy-MM-dd", "MM-dd"},
                                                       {"dd.MM.yyyy", "dd.MM"},
                                                       {"MMM d, yyyy", "MMM d"},
                                                       {"yyyy", "yyyy"}};
    for (const auto &[pattern, expected] : withoutYear)
        EXPECT_EQ(stripYearFromFormat(pattern), expected) << pattern.toStdString();
}

TEST(ChartXValuesTest, MapperReadsTheEntryOfTheAxis)
{
    const DateTime day = DateTime::local(2024, 3, 5);
    // Both date forms occur here, epoch milliseconds and ISO text. The position 9 passed below
    // matches no entry, so a mapper that used the position instead of the row would be caught. The
    // record index 4.7 is cut to 4, unlike the rounding in the label.
    const Json row{{"date", day.millisecondsSinceEpoch()},
                   {"week", "2024-03-04T00:00:00"},
                   {"category", "Run"},
                   {"index", 4.7}};
    EXPECT_EQ(graphXValueMapper(XAxisType::Date)(row, 9), Value(day));
    EXPECT_EQ(graphXValueMapper(XAxisType::Week)(row, 9), Value(DateTime::local(2024, 3, 4)));
    EXPECT_EQ(graphXValueMapper(XAxisType::Category)(row, 9), Value("Run"));
    EXPECT_EQ(graphXValueMapper(XAxisType::Record)(row, 9), Value(std::int64_t{4}));

    // A category falls back first on "name" and then on the row's position; a record without
    // "index" takes the position at once.
    const Json bare{{"name", "Ride"}};
    EXPECT_EQ(graphXValueMapper(XAxisType::Category)(bare, 2), Value("Ride"));
    EXPECT_EQ(graphXValueMapper(XAxisType::Category)(Json::object(), 2), Value(2));
    EXPECT_EQ(graphXValueMapper(XAxisType::Record)(bare, 3), Value(3));
    // A row without its date maps to the current moment. The clock is read before the call, so the
    // result can be equal to it or later, but not earlier.
    const DateTime before = DateTime::now();
    const Value missing = graphXValueMapper(XAxisType::Date)(bare, 0);
    ASSERT_TRUE(missing.isDateTime());
    EXPECT_FALSE(missing.toDateTime().isBefore(before));
}

} // namespace
} // namespace tavrolo::chart_core
