/*
 * Tests how table cells compare and how rows are sorted by them. compareTavroloDataTableCellValues
 * gives the order of a single pair, and the sort functions are checked on whole row lists by
 * value, date or tag count. Small helpers wrap plain values into one-column rows and unwrap them
 * again, so expectations can be written as value lists. The sorts work in place, so a second call
 * on the same rows starts from the order the first one left.
 */
#include "ui_kit/content_widgets/data_table_sort.h"

#include "ui_kit/content_widgets/cell_value_order.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tavrolo::content_widgets {
namespace {

using metric_query::Row;
using metric_query::Rows;
using metric_query::Value;

Rows rowsWithValues(const std::vector<Value> &values)
{
    Rows rows;
    for (const Value &value : values)
        rows.push_back(Row{{QStringLiteral("x"), value}});
    return rows;
}

std::vector<Value> valuesOf(const Rows &rows)
{
    std::vector<Value> values;
    for (const Row &row : rows)
        values.push_back(row.value(u"x"));
    return values;
}

// Reduces a comparison to -1, 0 or 1, because only the sign of the result matters and not its
// size.
int sign(int value)
{
    return (value > 0) - (value < 0);
}

TEST(CellValueOrderTest, ComparesByTheRuleOfEachPair)
{
    const auto date = common::DateTime::fromMillisecondsSinceEpoch(5000);

    struct Case
    {
        Value a, b;
        int expected;
    };

    // Null counts as zero against numbers: below 5, above -1, equal to 0. Against dates and texts
    // it comes first. A date compares with a number by its milliseconds, so 5000 equals the date
    // above. Texts compare by character code, which puts "B" before "a". Across kinds, numbers
    // come before booleans and booleans before texts; true sorts before "abc" although its text
    // form would not.
    const std::vector<Case> cases{
        {nullptr, nullptr, 0},
        {nullptr, 5, -1},
        {nullptr, -1, 1},
        {nullptr, 0, 0},
        {nullptr, date, -1},
        {nullptr, u"abc", -1},
        {2.5, 5, -1},
        {std::int64_t{3}, 3.0, 0},
        {date, 4999, 1},
        {date, 5000, 0},
        {4999, date, -1},
        {u"B", u"a", -1},
        {false, true, -1},
        {true, true, 0},
        {5, u"abc", -1},
        {true, u"abc", -1},
        {5, false, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(metric_query::textForm(c.a).toStdString() + " vs "
                     + metric_query::textForm(c.b).toStdString());
        EXPECT_EQ(sign(compareTavroloDataTableCellValues(c.a, c.b)), c.expected);
        // Swapping the arguments must flip the sign, since a sort relies on a comparison that
        // agrees with itself in both directions.
        EXPECT_EQ(sign(compareTavroloDataTableCellValues(c.b, c.a)), -c.expected);
    }
}

TEST(DataTableSortTest, SortsNullsNumbersAndTextsAscending)
{
    Rows rows = rowsWithValues({nullptr, 5, u"abc", 2.5});
    sortRowsByCellValue(rows, QStringLiteral("x"), true);
    EXPECT_EQ(valuesOf(rows), (std::vector<Value>{nullptr, 2.5, 5, u"abc"}));

    Rows withNegative = rowsWithValues({nullptr, -1});
    sortRowsByCellValue(withNegative, QStringLiteral("x"), true);
    // Null is not simply placed first: as zero it lands after -1.
    EXPECT_EQ(valuesOf(withNegative), (std::vector<Value>{-1, nullptr}));
}

TEST(DataTableSortTest, MixedNumbersAndTextsSortTheSameFromEveryStartingOrder)
{
    // These values would form a circle if a number and a text were compared as texts: 9 < 10 as
    // numbers, "10" < "1a" and "1a" < "9" as texts. The result would then depend on the starting
    // order. Putting numbers before texts breaks the circle.
    std::vector<Value> start{9, 10, u"1a"};
    // next_permutation visits all six orders only when it begins at the lowest one under the same
    // comparison it is given below.
    std::sort(start.begin(), start.end(), [](const Value &a, const Value &b) {
        return metric_query::textForm(a) < metric_query::textForm(b);
    });
    std::optional<std::vector<Value>> firstAscending;
    do {
        Rows ascending = rowsWithValues(start);
        sortRowsByCellValue(ascending, QStringLiteral("x"), true);
        Rows descending = rowsWithValues(start);
        sortRowsByCellValue(descending, QStringLiteral("x"), false);
        auto reversed = valuesOf(descending);
        std::reverse(reversed.begin(), reversed.end());
        // The three values are all different, so descending must be the exact reverse of
        // ascending.
        EXPECT_EQ(valuesOf(ascending), reversed);
        if (!firstAscending)
            firstAscending = valuesOf(ascending);
        EXPECT_EQ(valuesOf(ascending), *firstAscending);
    } while (std::next_permutation(start.begin(), start.end(), [](const Value &a, const Value &b) {
        return metric_query::textForm(a) < metric_query::textForm(b);
    }));
    EXPECT_EQ(*firstAscending, (std::vector<Value>{9, 10, u"1a"}));
}

TEST(DataTableSortTest, EqualValuesKeepTheirOrder)
{
    Rows rows{Row{{QStringLiteral("x"), 1}, {QStringLiteral("id"), u"a"}},
              Row{{QStringLiteral("x"), 0}, {QStringLiteral("id"), u"b"}},
              Row{{QStringLiteral("x"), 1}, {QStringLiteral("id"), u"c"}},
              Row{{QStringLiteral("x"), nullptr}, {QStringLiteral("id"), u"d"}}};
    // Null equals 0 here, so b and d tie and keep their order, as do a and c with 1.
    sortRowsByCellValue(rows, QStringLiteral("x"), true);
    QStringList ids;
    for (const Row &row : rows)
        ids << row.value(u"id").toText();
    EXPECT_EQ(
        ids,
        (QStringList{
            QStringLiteral("b"), QStringLiteral("d"), QStringLiteral("a"), QStringLiteral("c")}));
}

TEST(DataTableSortTest, RowsWithoutADateSortAmongTheNewest)
{
    // The current time is passed in to keep the result repeatable. It is later than both dated
    // rows, and the undated row ranks after them.
    const auto now = common::DateTime::local(2025, 6, 1, 12);
    Rows rows{Row{{QStringLiteral("id"), u"none"}},
              Row{{QStringLiteral("id"), u"old"},
                  {QStringLiteral("time"), common::DateTime::local(2024, 1, 1)}},
              Row{{QStringLiteral("id"), u"new"},
                  {QStringLiteral("time"), common::DateTime::local(2025, 5, 1)}}};
    sortRowsByDate(rows, true, now);
    EXPECT_EQ(rows.back().value(u"id"), Value(u"none"));
    sortRowsByDate(rows, false, now);
    EXPECT_EQ(rows.front().value(u"id"), Value(u"none"));
    EXPECT_EQ(rows.back().value(u"id"), Value(u"old"));
}

TEST(DataTableSortTest, TagsSortByTheirCount)
{
    Rows rows{Row{{QStringLiteral("tags"), metric_query::ValueList{1, 2}}},
              Row{},
              Row{{QStringLiteral("tags"), metric_query::ValueList{1}}}};
    sortRowsByTagCount(rows, true);
    // A row without tags counts as zero, so the order is none, one, two.
    EXPECT_FALSE(rows[0].contains(u"tags"));
    EXPECT_EQ(rows[2].value(u"tags").toList().size(), 2U);
}

} // namespace
} // namespace tavrolo::content_widgets
