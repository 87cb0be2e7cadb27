/*
 * Checks the steps around a table's query: which variables it asks for, how tags are read from the
 * returned rows, and how those rows are sorted and cut for display. Shaping takes its options
 * together and returns a success or failure result, which has to be checked before the value is
 * read. The order of its steps matters, because tags are gathered from rows that the limit then
 * removes.
 */
#include "screens/common_components/query_widgets/data_table/table_rows.h"

#include <gtest/gtest.h>

namespace tavrolo::query_widgets {
namespace {

using metric_query::DomainType;
using metric_query::Row;
using metric_query::Rows;
using metric_query::Value;
using metric_query::ValueList;

// A fixed time keeps the tests repeatable; tags read from rows get it as their start day.
const common::DateTime rowsNow = common::DateTime::local(2025, 3, 1, 12);

// The color is a Value, not a string, so that a test can put in the wrong kind. The null custom
// name is there to be read back as unset.
Row tagObject(const char *id, Value color = Value("#ff0000"))
{
    return Row{{"id", id},
               {"customName", nullptr},
               {"tagTypeCode", "easy"},
               {"color", std::move(color)},
               {"sessionId", "s1"},
               {"abstractTagId", "a1"}};
}

TEST(TableRowsTest, QueryVariablesAddTheDateColumnAndTagsOnce)
{
    const std::vector<QString> noDate{QStringLiteral("training.distance")};
    // A filter on tags needs the tag data even when the table does not show tags.
    const widget_spec::TavroloFilter onTags{.metric = QStringLiteral("training.tags")};

    struct Case
    {
        std::vector<QString> columns;
        DomainType domain;
        bool showTags;
        std::vector<widget_spec::TavroloFilter> filters;
        QStringList expected;
    };

    // The domain's date column is appended when missing, then "tags" if it is shown or filtered
    // on. Columns already present are not repeated, and body gets no date since it has none.
    const Case cases[] = {
        {noDate, DomainType::Training, false, {}, {"training.distance", "training.start_time"}},
        {noDate,
         DomainType::Training,
         true,
         {},
         {"training.distance", "training.start_time", "tags"}},
        {noDate,
         DomainType::Training,
         false,
         {onTags},
         {"training.distance", "training.start_time", "tags"}},
        {{"tags", "training.start_time"},
         DomainType::Training,
         true,
         {},
         {"tags", "training.start_time"}},
        {{"sleep.score"}, DomainType::Sleep, false, {}, {"sleep.score", "sleep.calendar_date"}},
        {{"body.weight"}, DomainType::Body, false, {}, {"body.weight"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tableQueryVariables(c.columns, c.domain, c.showTags, c.filters), c.expected);
}

TEST(TableRowsTest, TagObjectsOfTheWrongKindAreSkipped)
{
    // The first row yields one tag, as a numeric color and a plain string are both skipped. The
    // second has no tags and the third yields two, making three in all. The repeated "t1" is not
    // merged.
    const Rows rows{
        Row{{"_tagObjects", ValueList{tagObject("t1"), tagObject("bad", Value(42)), Value("x")}}},
        Row{{"training.distance", 5}},
        Row{{"_tagObjects", ValueList{tagObject("t1"), Row{{"id", "t2"}}}}},
    };
    const auto tags = extractTagModelsFromResults(rows, rowsNow);
    ASSERT_EQ(tags.size(), 3U);
    EXPECT_EQ(tags[0].id, QStringLiteral("t1"));
    EXPECT_EQ(tags[0].color, QStringLiteral("#ff0000"));
    EXPECT_EQ(tags[0].customName, std::nullopt);
    EXPECT_EQ(tags[0].sessionId, QStringLiteral("s1"));
    EXPECT_EQ(tags[0].abstractTagId, QStringLiteral("a1"));
    EXPECT_EQ(tags[0].startDay, rowsNow);
    EXPECT_EQ(tags[1].id, QStringLiteral("t1"));
    EXPECT_EQ(tags[2].id, QStringLiteral("t2"));
    // "t2" has only an id, so a missing color falls back to this default and a missing type code
    // to empty text.
    EXPECT_EQ(tags[2].color, QStringLiteral("0xFF000000"));
    EXPECT_EQ(tags[2].tagTypeCode, QString());
}

Rows sessions()
{
    Rows rows;
    for (int day = 1; day <= 5; ++day) {
        // Rows run from 1 to 5 February, and only the first day's tag is called "oldest", so it
        // can be traced after sorting.
        rows.push_back(Row{{"training.start_time", common::DateTime::local(2025, 2, day)},
                           {"_tagObjects", ValueList{tagObject(day == 1 ? "oldest" : "t")}}});
    }
    return rows;
}

TEST(TableRowsTest, SortsCollectsTagsBeforeTheCutAndCuts)
{
    // No direction is given, so the default, descending, applies: the 5th, 4th and 3rd are kept.
    auto shaped = shapeTableRows(
        sessions(),
        {.orderBy = QStringLiteral("training.start_time"), .maxItems = 3, .collectTags = true},
        rowsNow);
    ASSERT_TRUE(shaped.isSuccess());
    ASSERT_EQ(shaped.value().rows.size(), 3U);
    EXPECT_EQ(shaped.value().rows[0].value(u"training.start_time"),
              Value(common::DateTime::local(2025, 2, 5)));
    EXPECT_EQ(shaped.value().rows[2].value(u"training.start_time"),
              Value(common::DateTime::local(2025, 2, 3)));
    ASSERT_TRUE(shaped.value().tags);
    // All five tags remain although only three rows do. They follow the sorted order, so "oldest",
    // whose row was cut, comes last.
    ASSERT_EQ(shaped.value().tags->size(), 5U);
    EXPECT_EQ(shaped.value().tags->back().id, QStringLiteral("oldest"));

    // A limit of 0 is valid and gives an empty table, not an unlimited one. Tags stay unset when
    // they are not asked for.
    auto ascending = shapeTableRows(sessions(),
                                    {.orderBy = QStringLiteral("training.start_time"),
                                     .orderType = widget_spec::OrderType::Ascending,
                                     .maxItems = 0},
                                    rowsNow);
    ASSERT_TRUE(ascending.isSuccess());
    EXPECT_TRUE(ascending.value().rows.empty());
    EXPECT_FALSE(ascending.value().tags);

    // No order keeps the query's order; a blank one sorts on a key no row has.
    for (const std::optional<QString> &orderBy :
         {std::optional<QString>(), std::optional<QString>(QStringLiteral(" "))}) {
        auto kept = shapeTableRows(sessions(), {.orderBy = orderBy}, rowsNow);
        ASSERT_TRUE(kept.isSuccess());
        // With a blank key no row ranks above another, so the sort must leave equal rows in place.
        EXPECT_EQ(kept.value().rows, sessions());
    }
}

TEST(TableRowsTest, NegativeLimitsAndUnorderableRowsFail)
{
    // A negative limit is reported as a failed result, unlike 0.
    EXPECT_TRUE(shapeTableRows(sessions(), {.maxItems = -1}, rowsNow).isFailure());
    // A number and a text under the same key cannot be ordered against each other, so the whole
    // call fails instead of returning rows in an arbitrary order.
    const Rows mixed{Row{{"k", 1}}, Row{{"k", "text"}}};
    EXPECT_TRUE(shapeTableRows(mixed, {.orderBy = QStringLiteral("k")}, rowsNow).isFailure());
}

} // namespace
} // namespace tavrolo::query_widgets
