/*
 * Reads JSON documents into WidgetData and writes them back, comparing the exact dumped text, so
 * key order is part of what is checked. Most tests go through readData, while the size tests build
 * Json in memory and hand it to WidgetData::fromMap. The type key picks the alternative, which a
 * test then reaches with as<...>(); a failed read is judged by the key path and message in its
 * error. The builders repeated, rowOfSize and inlineDataset make the inputs that are too large to
 * write out, and the tests share no mutable state.
 */
#include "core/widget_spec/widget_data.h"

#include "model_test_support.h"

#include <gtest/gtest.h>

namespace tavrolo::widget_spec {
namespace {

using testing::parseJson;

// Naming the instantiation once lets the tests call it directly and also pass it as a value to
// expectReadFailures.
constexpr auto readData = testing::readFromJson<WidgetData>;

TEST(WidgetDataTest, OlderQueryNameReadsAsAMetricsQueryAndIsWrittenWithTheCurrentName)
{
    const auto data = readData(R"({"type": "analyticsQuery", "metrics": []})");
    ASSERT_TRUE(data.isSuccess()) << data.error().toString().toStdString();
    ASSERT_NE(data->as<MetricsQueryData>(), nullptr);
    // Reading and then writing moves a document to the current type name. Unset optionals such as
    // dataset leave no key behind, while lists and flags are written even at their defaults.
    EXPECT_EQ(data->toMap().dump(),
              R"({"type":"metricsQuery","metrics":[],"filters":[],"fillMissingPoints":false,)"
              R"("includeTags":false})");
}

TEST(WidgetDataTest, StaticContentIgnoresOtherKeys)
{
    const auto data = readData(R"({"type": "staticContent", "anything": 1})");
    ASSERT_TRUE(data.isSuccess());
    EXPECT_EQ(data->toMap().dump(), R"({"type":"staticContent"})");
    // Equality with a freshly built value shows that the extra key was dropped on reading, not
    // merely hidden when writing.
    EXPECT_EQ(*data, WidgetData(StaticContentData{}));
}

TEST(WidgetDataTest, MetricsQueryReadsEveryFieldAndWritesOptionalKeysOnlyWhenSet)
{
    const auto data = readData(R"({"type": "metricsQuery", "dataset": "training",
        "metrics": [{"key": "a", "metric": "training.distance", "name": "Distance",
                     "calculationType": "CalculationType.max"},
                    {"key": "b", "calculationType": "Median"}],
        "sourceMergeStrategy": "merge", "fillMissingPoints": true})");
    ASSERT_TRUE(data.isSuccess()) << data.error().toString().toStdString();
    const MetricsQueryData *query = data->as<MetricsQueryData>();
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->dataset, QStringLiteral("training"));
    ASSERT_EQ(query->metrics.size(), 2U);
    EXPECT_EQ(query->metrics[0].calculationType, CalculationType::Max);
    // "Median" matches no calculation type and falls back to Sum without an error, whereas the
    // prefixed "CalculationType.max" above is understood.
    EXPECT_EQ(query->metrics[1].calculationType, CalculationType::Sum);
    EXPECT_EQ(query->sourceMergeStrategy, SourceMergeStrategy::Merge);
    EXPECT_TRUE(query->fillMissingPoints);
    EXPECT_FALSE(query->includeTags);
    EXPECT_EQ(query->metrics[1].toMap().dump(),
              R"({"key":"b","metric":"","name":"","calculationType":"sum","filters":[]})");

    // An unknown strategy does not fail the read: it is treated as unset, so the key is missing
    // when the value is written again.
    const auto unknownStrategy =
        readData(R"({"type": "metricsQuery", "sourceMergeStrategy": "x"})");
    ASSERT_TRUE(unknownStrategy.isSuccess());
    EXPECT_FALSE(unknownStrategy->toMap().contains("sourceMergeStrategy"));
}

TEST(WidgetDataTest, BadDocumentsFailNamingTheKey)
{
    // Each case holds the input, the key path and the full message. Paths grow with nesting: a
    // number as the name of the first metric is reported at metrics[0].name. A missing type and a
    // type that is not text share one message that shows what was found, while a text that matches
    // no type, including one that differs only in case, gets the "Unknown" message.
    const testing::ReadFailureCase cases[] = {
        {R"({})",
         "type",
         "Widget spec 'data' is missing the required 'type' field (got: null). Expected one of: "
         "metricsQuery, entitySelection, inlineDataset, staticContent."},
        {R"({"type": 3})",
         "type",
         "Widget spec 'data' is missing the required 'type' field (got: 3). Expected one of: "
         "metricsQuery, entitySelection, inlineDataset, staticContent."},
        {R"({"type": "MetricsQuery"})", "type", "Unknown WidgetData type: MetricsQuery"},
        {R"({"type": "metricsQuery", "dataset": 1})", "dataset", "Expected a text, got integer"},
        {R"({"type": "metricsQuery", "metrics": {}})", "metrics", "Expected a list, got object"},
        {R"({"type": "metricsQuery", "metrics": [1]})",
         "metrics[0]",
         "Expected a map, got integer"},
        {R"({"type": "metricsQuery", "metrics": [{"name": 2}]})",
         "metrics[0].name",
         "Expected a text, got integer"},
        {R"({"type": "metricsQuery", "includeTags": "yes"})",
         "includeTags",
         "Expected a boolean, got string"},
        {R"({"type": "metricsQuery", "filters": [{"comparison": "~"}]})",
         "filters[0].comparison",
         "Invalid comparison string: ~"},
        {R"({"type": "entitySelection", "options": []})", "options", "Expected a map, got array"},
        {R"({"type": "entitySelection", "entityIds": "a"})",
         "entityIds",
         "Expected a list, got string"},
        {R"({"type": "entitySelection", "timeRange": 5})",
         "timeRange",
         "Expected a map, got integer"},
        {R"({"type": "inlineDataset", "rows": {}})", "rows", "Expected a list, got object"},
        {R"({"type": "inlineDataset", "xField": 1})", "xField", "Expected a text, got integer"},
    };
    testing::expectReadFailures(cases, readData);
}

Json repeated(const Json &element, std::size_t count)
{
    // Going through a vector makes the result a JSON array for whatever count is asked.
    return Json(std::vector<Json>(count, element));
}

TEST(WidgetDataTest, OversizedListsFromOutsideAreRefused)
{
    // The filter is valid by itself, so a list of 65 copies can be refused only for its length.
    const Json filter = parseJson(R"({"metric": "m", "comparison": "=", "values": ["1"]})");

    struct Case
    {
        const char *what;
        Json map;
        const char *key;
    };

    // Each case is one element over a cap: 64 for metrics and for filters, 256 for the values of
    // one filter. The expected key is the path of the list that is too long, also when that list
    // sits inside a metric or filter.
    const Case cases[] = {
        {"65 metrics",
         Json{{"type", "metricsQuery"}, {"metrics", repeated(Json::object(), 65)}},
         "metrics"},
        {"65 filters",
         Json{{"type", "entitySelection"}, {"filters", repeated(filter, 65)}},
         "filters"},
        {"257 filter values",
         Json{
             {"type", "metricsQuery"},
             {"filters", Json::array({Json{{"comparison", "="}, {"values", repeated("v", 257)}}})}},
         "filters[0].values"},
        {"65 filters of one metric",
         Json{{"type", "metricsQuery"},
              {"metrics", Json::array({Json{{"filters", repeated(filter, 65)}}})}},
         "metrics[0].filters"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto data = WidgetData::fromMap(c.map);
        ASSERT_FALSE(data.isSuccess());
        EXPECT_EQ(data.error().key, QString::fromUtf8(c.key));
    }
    // Exactly 64 elements still pass. Both lists are full in the same document, which shows that
    // the caps are counted per list and not added together.
    const auto atTheCap = WidgetData::fromMap(Json{{"type", "metricsQuery"},
                                                   {"metrics", repeated(Json::object(), 64)},
                                                   {"filters", repeated(filter, 64)}});
    EXPECT_TRUE(atTheCap.isSuccess());
}

TEST(WidgetDataTest, EntitySelectionIdsBecomeTextsAndOptionsTakePartInEquality)
{
    const auto data = readData(R"({"type": "entitySelection", "source": "trainingSessions",
        "entityIds": [12, "a", 1.5], "options": {"limit": 5, "sort": "date"}})");
    ASSERT_TRUE(data.isSuccess()) << data.error().toString().toStdString();
    const EntitySelectionData *selection = data->as<EntitySelectionData>();
    ASSERT_NE(selection, nullptr);
    // Numbers turn into their text form, 12 into "12" and 1.5 into "1.5", and it is these texts
    // that are written back.
    EXPECT_EQ(
        *selection->entityIds,
        (std::vector<QString>{QStringLiteral("12"), QStringLiteral("a"), QStringLiteral("1.5")}));
    EXPECT_EQ(
        data->toMap().dump(),
        R"({"type":"entitySelection","source":"trainingSessions","entityIds":["12","a","1.5"],)"
        R"("filters":[],"options":{"limit":5,"sort":"date"}})");

    // Options compare by content: neither the order of the keys nor 5.0 in place of 5 makes a
    // difference. Since the two values are equal, their hashes must agree as well, or hashed
    // containers would treat them as different keys.
    const auto reordered = readData(R"({"type": "entitySelection", "source": "trainingSessions",
        "entityIds": [12, "a", 1.5], "options": {"sort": "date", "limit": 5.0}})");
    const auto edited = readData(R"({"type": "entitySelection", "source": "trainingSessions",
        "entityIds": [12, "a", 1.5], "options": {"limit": 6, "sort": "date"}})");
    ASSERT_TRUE(reordered.isSuccess() && edited.isSuccess());
    EXPECT_EQ(*data, *reordered);
    EXPECT_EQ(qHash(*data), qHash(*reordered));
    EXPECT_NE(*data, *edited);
}

std::string rowOfSize(int index, std::size_t bytes)
{
    // {"i":N,"p":"xxx"} padded so that the row alone encodes to the given number of bytes.
    const std::string head = R"({"i":)" + std::to_string(index) + R"(,"p":")";
    // The 2 stands for the closing quote and brace. With index 3 and 40 bytes the head takes 12
    // characters, which leaves 26 for padding. The size asked for must be at least the head plus
    // 2, because the subtraction is unsigned.
    return head + std::string(bytes - head.size() - 2, 'x') + R"("})";
}

Json inlineDataset(std::size_t fieldCount, std::size_t rowCount, std::size_t rowBytes)
{
    Json fields = Json::array();
    for (std::size_t i = 0; i < fieldCount; ++i)
        fields.push_back(Json{{"key", "f" + std::to_string(i)}});
    Json rows = Json::array();
    for (std::size_t i = 0; i < rowCount; ++i)
        rows.push_back(Json::parse(rowOfSize(static_cast<int>(i % 10), rowBytes)));
    // The x field refers to the first generated field, so callers pass a field count of at least
    // 1.
    return Json{{"type", "inlineDataset"}, {"fields", fields}, {"rows", rows}, {"xField", "f0"}};
}

TEST(WidgetDataTest, InlineDatasetsKeepTheirLimits)
{
    struct Case
    {
        const char *what;
        Json map;
        std::size_t fields;
        std::size_t rows;
    };

    // Too much inline data is trimmed and the read still succeeds, unlike the capped lists above,
    // which are refused. With 100-byte rows, 250 rows encode to 25,251 bytes: 25,000 for the rows,
    // 249 commas and 2 brackets. The 500 rows kept in the first case would need 50,501 at this
    // size. A single row that is too large leaves no rows at all.
    const Case cases[] = {
        {"12 fields, 600 small rows", inlineDataset(12, 600, 40), 8, 500},
        {"600 rows of 100 bytes", inlineDataset(1, 600, 100), 1, 250},
        {"one row over the byte limit", inlineDataset(1, 1, 40'000), 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto data = WidgetData::fromMap(c.map);
        ASSERT_TRUE(data.isSuccess()) << data.error().toString().toStdString();
        const InlineDatasetData *dataset = data->as<InlineDatasetData>();
        ASSERT_NE(dataset, nullptr);
        EXPECT_EQ(dataset->fields.size(), c.fields);
        EXPECT_EQ(dataset->rows.size(), c.rows);
        // The limit applies to the rows encoded as one array, so the brackets and commas count
        // too.
        EXPECT_LE(Json(dataset->rows).dump().size(), InlineDatasetData::maxRowBytes);
    }
}

TEST(WidgetDataTest, InlineDatasetDropsElementsThatAreNotMapsAndComparesRowsByText)
{
    const auto data = readData(R"({"type": "inlineDataset", "fields": [1, {"key": "a"}, "x"],
                               "rows": [{"a": 1, "b": 2}, 3]})");
    ASSERT_TRUE(data.isSuccess());
    const InlineDatasetData *dataset = data->as<InlineDatasetData>();
    ASSERT_EQ(dataset->fields.size(), 1U);
    EXPECT_EQ(dataset->fields[0], (InlineField{QStringLiteral("a"), QString(), std::nullopt}));
    EXPECT_EQ(dataset->rows.size(), 1U);
    EXPECT_EQ(data->toMap().dump(),
              R"({"type":"inlineDataset","fields":[{"key":"a","name":""}],"rows":[{"a":1,"b":2}],)"
              R"("xField":""})");

    // The fields end up the same as above, so the inequality comes from the key order inside the
    // row alone. Rows are compared as text, in contrast to the options of an entity selection.
    const auto reordered = readData(R"({"type": "inlineDataset", "fields": [{"key": "a"}],
                                    "rows": [{"b": 2, "a": 1}]})");
    ASSERT_TRUE(reordered.isSuccess());
    EXPECT_NE(*data, *reordered);
}

} // namespace
} // namespace tavrolo::widget_spec
