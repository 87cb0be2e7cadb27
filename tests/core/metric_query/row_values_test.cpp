/*
 * Checks the helpers that read single values out of rows: finding the id key, looking a value up
 * by part of its key, computing statistics over a variable, grouping items, and reading dates and
 * ISO weeks. Several of them have a fallback for absent data, such as a default key or 0.0, which
 * a caller cannot tell from a real answer without looking at the rows.
 */
#include "core/metric_query/row_values.h"

#include "core/metric_query/row_dates.h"

#include <gtest/gtest.h>

namespace tavrolo::metric_query {
namespace {

using common::DateTime;

TEST(RowValuesTest, IdKeyPrefersAKeyNamingTheIdColumn)
{
    struct Case
    {
        const char *what;
        Row row;
        const char *expected;
    };

    // The word width contains the letters id, so a plain substring search would pick it. It is
    // chosen only when no key is id or ends in .id. A training row prefers its training.id key
    // even to a plain id that stands earlier. With no candidate the answer is id, although the row
    // has no such key.
    const Case cases[] = {
        {"width before id", Row{{"width", 3}, {"id", 7}}, "id"},
        {"width before a domain id", Row{{"width", 3}, {"sleep.id", 7}}, "sleep.id"},
        {"only a key holding the letters", Row{{"width", 3}, {"value", 1}}, "width"},
        {"training row",
         Row{{"domainType", "training"}, {"id", 1}, {"x.training.id", 2}},
         "x.training.id"},
        {"no id", Row{{"value", 1}}, "id"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(getIdKey(c.row), QString::fromUtf8(c.expected));
    }
}

// The outer result tells success from a type error, and the optional inside tells found from not
// found. Each expectation unwraps only the outer one.
TEST(RowValuesTest, FindValueFromMapMatchesThePartOfAKeyCaseInsensitively)
{
    const Row row{{"training.Distance", 2.5}, {"training.duration", 3}, {"note", nullptr}};
    EXPECT_EQ(*findValueFromMap<QString>(row, u"distance"), QStringLiteral("2.5"));
    EXPECT_EQ(*findValueFromMap<QString>(row, u"DURATION"), QStringLiteral("3"));
    // Asked for as text, a null becomes the word null; asked for as a number further down, the
    // same field gives no value.
    EXPECT_EQ(*findValueFromMap<QString>(row, u"note"), QStringLiteral("null"));
    // Empty search text is part of every key, so the first field is returned.
    EXPECT_EQ(*findValueFromMap<QString>(row, u""), QStringLiteral("2.5"));
    EXPECT_EQ(*findValueFromMap<QString>(row, u"missing"), std::nullopt);
    EXPECT_EQ(*findValueFromMap<std::int64_t>(row, u"duration"), std::optional<std::int64_t>(3));
    EXPECT_EQ(*findValueFromMap<double>(row, u"note"), std::nullopt);

    // The value 2.5 is not an integer, which is an error and not a missing value. The message
    // gives the full key and not just the part searched for.
    const auto wrongKind = findValueFromMap<std::int64_t>(row, u"distance");
    ASSERT_FALSE(wrongKind);
    EXPECT_TRUE(wrongKind.error().message.contains(u"training.Distance"));
}

TEST(RowValuesTest, VariableStatisticsCountOnlyFiniteNumbers)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Numbers inside a nested map count like plain ones, so the values are 50, 70 and 60: the sum
    // is 180 and the average 180 / 3 = 60. Text, NaN, infinity and rows without the key add
    // nothing to the sum or the divisor.
    const Rows samples{Row{{"hr", Row{{"2024-05-01T10:00:00", 50}, {"2024-05-01T10:01:00", 70}}}},
                       Row{{"hr", 60}},
                       Row{{"hr", "text"}},
                       Row{{"hr", nan}},
                       Row{{"hr", inf}},
                       Row{{"other", 1000}}};
    EXPECT_DOUBLE_EQ(getMaxForVariable(u"hr", samples), 70.0);
    EXPECT_DOUBLE_EQ(getMinForVariable(u"hr", samples), 50.0);
    EXPECT_DOUBLE_EQ(getAverageForVariable(u"hr", samples), 60.0);
    EXPECT_DOUBLE_EQ(getSumForVariable(u"hr", samples), 180.0);

    const Rows nulls{Row{{"hr", nullptr}}, Row{{"hr", nullptr}}};
    // The four functions share one signature, so their addresses fit one list. Without numbers
    // each returns 0.0, which also avoids dividing by a count of zero.
    for (const auto statistic :
         {&getMaxForVariable, &getMinForVariable, &getAverageForVariable, &getSumForVariable}) {
        EXPECT_EQ(statistic(u"hr", nulls), 0.0);
        EXPECT_EQ(statistic(u"hr", Rows{}), 0.0);
    }
    EXPECT_DOUBLE_EQ(getMinForVariable(u"v", Rows{Row{{"v", -4}}, Row{{"v", 2}}}), -4.0);
}

TEST(RowValuesTest, GroupByKeepsTheOrderOfFirstAppearance)
{
    const std::vector<int> items{5, 2, 8, 3, 4, 1};
    // Odd numbers get key 1, even ones key 0, and 8 gets no key, which forms a group of its own.
    // Groups stand in the order 5, 2 and 8 opened them, and items keep their input order.
    const auto groups = groupBy<std::optional<int>>(
        items, [](int item) { return item == 8 ? std::nullopt : std::optional(item % 2); });
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].first, 1);
    EXPECT_EQ(groups[0].second, (std::vector<int>{5, 3, 1}));
    EXPECT_EQ(groups[1].first, 0);
    EXPECT_EQ(groups[1].second, (std::vector<int>{2, 4}));
    EXPECT_EQ(groups[2].first, std::nullopt);
    EXPECT_EQ(groups[2].second, (std::vector<int>{8}));
}

TEST(RowValuesTest, IsoWeekOfADate)
{
    struct Case
    {
        DateTime date;
        IsoWeek expected;
    };

    // An ISO week belongs to the year of its Thursday. Monday 29 December 2025 has its Thursday on
    // 1 January 2026, hence week 1 of 2026, while Friday 1 January 2027 still lies in week 53 of
    // 2026. The UTC case is Sunday by its own clock and must not slip into Monday's week 29
    // through a local conversion.
    const Case cases[] = {
        {DateTime::local(2025, 12, 29), {1, 2026}},
        {DateTime::local(2027, 1, 1), {53, 2026}},
        {DateTime::local(2024, 12, 31), {1, 2025}},
        {DateTime::local(2024, 7, 15, 0, 30), {29, 2024}},
        {DateTime::local(2024, 7, 15, 12, 0), {29, 2024}},
        {DateTime::utc(2024, 7, 14, 23, 30), {28, 2024}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date.toIso8601String().toStdString());
        EXPECT_EQ(getIsoWeekAndYear(c.date), c.expected);
    }
}

TEST(RowValuesTest, RowDatesReadMillisecondsAndRefuseDottedDays)
{
    const auto fromMillis =
        getSuitableDateTimeFromDataPoint(Row{{"time", std::int64_t{1717113600000}}});
    ASSERT_TRUE(fromMillis);
    ASSERT_TRUE(fromMillis->has_value());
    // The instant is compared in UTC so that the test holds in any time zone, while the value
    // itself must be a local time.
    EXPECT_EQ((*fromMillis)->toUtc(), DateTime::utc(2024, 5, 31));
    EXPECT_FALSE((*fromMillis)->isUtc());

    // A dotted day makes the call fail; it is not passed over as a row without a date.
    EXPECT_FALSE(getSuitableDateTimeFromDataPoint(Row{{"date", "05.03.2024"}}));
}

} // namespace
} // namespace tavrolo::metric_query
