/*
 * Tests the sorting of rows by the value under one key. `orderMapsBy` sorts the rows it is given
 * in place and returns a result that is an error when the values cannot be compared with each
 * other. The tests read the key's values back through `column` to check the order, and compare
 * whole rows when a sort is refused.
 */
#include "core/metric_query/order_by_list.h"

#include <gtest/gtest.h>

namespace tavrolo::metric_query {
namespace {

// A row without the key yields a null value, so the list keeps one entry per row and missing keys
// look the same as stored nulls.
std::vector<Value> column(const Rows &rows, const char *key)
{
    std::vector<Value> values;
    for (const Row &row : rows)
        values.push_back(row.value(QString::fromUtf8(key)));
    return values;
}

TEST(OrderMapsByTest, SortsNumbersAndPutsMissingValuesLastInBothDirections)
{
    Rows rows = {Row{{"training.distance", 7}},
                 Row{{"training.type", "run"}},
                 Row{{"training.distance", 12.0}},
                 Row{{"training.distance", nullptr}},
                 Row{{"training.distance", 9.5}}};
    // Without a direction the order is descending. Integers and reals are compared as numbers,
    // giving 12.0, 9.5, 7, with the two empty rows after them.
    ASSERT_TRUE(orderMapsBy(QStringLiteral("training.distance"), std::nullopt, rows));
    auto values = column(rows, "training.distance");
    EXPECT_EQ(values[0], Value(12.0));
    EXPECT_EQ(values[1], Value(9.5));
    EXPECT_EQ(values[2], Value(7));
    EXPECT_TRUE(values[3].isNull() && values[4].isNull());

    ASSERT_TRUE(orderMapsBy(QStringLiteral("training.distance"), OrderType::Ascending, rows));
    values = column(rows, "training.distance");
    EXPECT_EQ(values[0], Value(7));
    EXPECT_EQ(values[2], Value(12.0));
    EXPECT_TRUE(values[3].isNull() && values[4].isNull());
}

TEST(OrderMapsByTest, TextsAndDateTimes)
{
    Rows texts = {Row{{"k", "b"}}, Row{{"k", "B"}}, Row{{"k", "a"}}};
    ASSERT_TRUE(orderMapsBy(QStringLiteral("k"), OrderType::Ascending, texts));
    // Upper case sorts before lower case, as in character codes: B is 66, a is 97, b is 98.
    EXPECT_EQ(column(texts, "k"), (std::vector<Value>{"B", "a", "b"}));

    const auto early = common::DateTime::local(2024, 1, 1);
    const auto late = common::DateTime::utc(2024, 6, 1);
    Rows dates = {Row{{"date", early}}, Row{{"date", late}}};
    ASSERT_TRUE(orderMapsBy(QStringLiteral("date"), OrderType::Descending, dates));
    EXPECT_EQ(column(dates, "date"), (std::vector<Value>{late, early}));
}

TEST(OrderMapsByTest, MixedOrUnorderableKindsAreRefusedAndLeaveRowsUntouched)
{
    // Booleans and lists are refused even when every row holds the same kind.
    const std::pair<const char *, Rows> cases[] = {
        {"text and number", Rows{Row{{"k", 1}}, Row{{"k", "one"}}, Row{{"k", 2}}}},
        {"date-time and number",
         Rows{Row{{"k", common::DateTime::local(2024, 1, 1)}}, Row{{"k", 3}}}},
        {"boolean", Rows{Row{{"k", true}}, Row{{"k", false}}}},
        {"list", Rows{Row{{"k", ValueList{1}}}}},
    };
    for (const auto &[name, original] : cases) {
        SCOPED_TRACE(name);
        // Sorts a copy, so that the original can show that a refused sort moved nothing.
        Rows rows = original;
        const auto result = orderMapsBy(QStringLiteral("k"), OrderType::Ascending, rows);
        ASSERT_FALSE(result);
        EXPECT_TRUE(result.error().message.contains(u"\"k\""));
        EXPECT_EQ(rows, original);
    }
}

TEST(OrderMapsByTest, NaNHasAPlaceAndRowsWithoutTheKeyAreFine)
{
    // In ascending order NaN comes after the numbers but before rows that lack the key: 1, 3, NaN,
    // null.
    Rows rows = {Row{{"k", std::nan("")}}, Row{{"k", 1}}, Row{{"other", 1}}, Row{{"k", 3}}};
    ASSERT_TRUE(orderMapsBy(QStringLiteral("k"), OrderType::Ascending, rows));
    const auto values = column(rows, "k");
    EXPECT_EQ(values[0], Value(1));
    EXPECT_EQ(values[1], Value(3));
    // NaN does not equal itself, so it needs `isnan` rather than a comparison.
    EXPECT_TRUE(std::isnan(values[2].toDouble()));
    EXPECT_TRUE(values[3].isNull());

    // With no values to compare there is nothing to refuse, so the sort succeeds.
    Rows none = {Row{{"other", 1}}};
    EXPECT_TRUE(orderMapsBy(QStringLiteral("k"), std::nullopt, none));
}

} // namespace
} // namespace tavrolo::metric_query
