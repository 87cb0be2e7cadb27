/*
 * Checks which chart payloads are accepted, with what message and hint the others are refused, and
 * what widget the accepted ones turn into. The cases start from one valid payload and change a
 * single key through two small helpers, so a result can be traced to that key. Refusals are read
 * straight from validateVisualizationArtifact. Accepted payloads go through
 * buildRunCodeVisualizationBlocks, wrapped as a run result, and the JSON spec inside the block
 * that comes back is compared.
 */
#include "features/agent/tools/run_code/visualization_blocks.h"

#include <gtest/gtest.h>

namespace tavrolo::agent_tools {
namespace {

using nlohmann::ordered_json;

// The valid baseline. The title is padded so that trimming shows up in the spec, and 'fields'
// lists the x column beside "hr", so two fields lead to one series. Changing a value here shifts
// the expectations of several tests.
ordered_json chart()
{
    return {{"kind", "chart"},
            {"title", "  Resting HR  "},
            {"xField", "date"},
            {"fields", {{{"key", "date"}}, {{"key", "hr"}, {"name", "HR"}}}},
            {"rows", {{{"date", "2024-01-01"}, {"hr", 52}}, {{"date", "2024-01-02"}, {"hr", 50}}}}};
}

// The payload comes in by value, so the caller's JSON stays as it was. operator[] adds the key
// when it is absent and replaces it otherwise.
ordered_json with(ordered_json payload, const char *key, ordered_json value)
{
    payload[key] = std::move(value);
    return payload;
}

ordered_json without(ordered_json payload, const char *key)
{
    payload.erase(key);
    return payload;
}

TEST(VisualizationBlocksTest, APayloadIsRefusedByTheFirstRuleItBreaks)
{
    // An empty hint means that the error carries none, or an empty one; the comparison below
    // treats both alike.
    struct Case
    {
        const char *name;
        ordered_json payload;
        const char *message; // empty: accepted
        const char *hint;
    };

    // A missing kind is accepted and a wrong one is not, so the key is optional. In the last case
    // the only field is 'date', which is also the xField, so nothing would be left to plot.
    const std::vector<Case> cases{
        {"a chart", chart(), "", ""},
        {"no kind", without(chart(), "kind"), "", ""},
        {"not a map",
         ordered_json::array({1}),
         "emit_visualization expects a Map<String, dynamic> payload.",
         "Pass a map with kind/title/xField/fields/rows (see the run_code guide)."},
        {"pie",
         with(chart(), "kind", "pie"),
         "emit_visualization: unsupported kind 'pie'; only 'chart' is supported.",
         "Set 'kind': 'chart' (or omit it)."},
        {"fields not a list",
         with(chart(), "fields", "hr"),
         "emit_visualization: 'fields' must be a list of field definitions.",
         "Use fields: [{'key': 'value', 'name': 'Value'}]."},
        {"no fields",
         with(chart(), "fields", ordered_json::array()),
         "emit_visualization: 'fields' must contain at least one series.",
         "Add a field, e.g. {'key': 'hrv', 'name': 'HRV'}."},
        {"a field without key",
         with(chart(), "fields", {{{"key", "hr"}}, {{"name", "x"}}}),
         "emit_visualization: each field must be a map with a non-empty 'key'.",
         ""},
        {"no xField",
         with(chart(), "xField", ""),
         "emit_visualization: 'xField' must be a non-empty string naming the x-axis column.",
         "Set 'xField' to a row key, e.g. 'date'."},
        {"rows not a list",
         with(chart(), "rows", {{"a", 1}}),
         "emit_visualization: 'rows' must be a list of data row maps.",
         "Provide rows mapping the xField and series keys to values."},
        {"no rows",
         with(chart(), "rows", ordered_json::array()),
         "emit_visualization: 'rows' must contain at least one data row.",
         "Add at least one row mapping the xField and series keys."},
        {"only the x field",
         with(chart(), "fields", {{{"key", "date"}}}),
         "emit_visualization: at least one field 'key' must differ from xField 'date' to plot a "
         "series.",
         "Add a value field whose key is not the x-axis column."},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        const auto error = validateVisualizationArtifact(test.payload);
        // Looks at the first character of the message: an empty string marks a payload that must
        // pass, and there is then no error to compare.
        if (!*test.message) {
            EXPECT_FALSE(error) << error->message.toStdString();
            continue;
        }
        // Has to be an ASSERT: the next lines dereference the error, which would be invalid if the
        // payload had been accepted.
        ASSERT_TRUE(error);
        EXPECT_EQ(error->message.toStdString(), test.message);
        EXPECT_EQ(error->hint.value_or(QString()).toStdString(), test.hint);
    }
}

// Runs one payload through the builder and returns its widget spec. It uses EXPECT with early
// returns because gtest's ASSERT macros only work in functions returning void; on failure the
// caller gets a null JSON value.
ordered_json onlyBlockSpec(const ordered_json &payload)
{
    const auto blocks = buildRunCodeVisualizationBlocks({{"visualizations", {payload}}});
    EXPECT_EQ(blocks.size(), 1u);
    if (blocks.size() != 1)
        return {};
    const auto *block = std::get_if<agent_chat::AssistantWidgetContentBlock>(&blocks[0]);
    EXPECT_NE(block, nullptr);
    if (!block || !block->widgetConfig)
        return {};
    // The id is held twice, in the block and inside its config, and the two must agree.
    EXPECT_EQ(QString::fromStdString((*block->widgetConfig)["id"].get<std::string>()),
              block->widgetId);
    return *block->widgetConfig;
}

TEST(VisualizationBlocksTest, AnAcceptedPayloadBecomesAFiveByFourChartOfItsRows)
{
    const ordered_json spec = onlyBlockSpec(chart());
    EXPECT_EQ(spec["version"], 2);
    EXPECT_EQ(spec["title"], "Resting HR");
    EXPECT_EQ(spec["kind"], "visualization");
    EXPECT_EQ(spec["layout"]["width"], 5);
    EXPECT_EQ(spec["layout"]["height"], 4);
    EXPECT_EQ(spec["layout"]["x"], 0);
    EXPECT_EQ(spec["data"]["type"], "inlineDataset");
    EXPECT_EQ(spec["data"]["xField"], "date");
    EXPECT_EQ(spec["data"]["rows"].size(), 2u);
    const ordered_json &presentation = spec["presentation"];
    // Both x values in the baseline are ISO dates, which makes this a date axis; such an axis
    // carries no 'xAxis' name.
    EXPECT_EQ(presentation["xAxisType"], "date");
    EXPECT_FALSE(presentation.contains("xAxis"));
    // Two fields went in, but 'date' is the x column and is left out, so "hr" becomes series 0.
    ASSERT_EQ(presentation["series"].size(), 1u);
    const ordered_json &series = presentation["series"][0];
    EXPECT_EQ(series["key"], "hr");
    EXPECT_EQ(series["graphType"], "line");
    EXPECT_EQ(series["color"], 0xFF2563EB);
    EXPECT_EQ(series["overrideThemeColor"], true);

    EXPECT_EQ(onlyBlockSpec(without(chart(), "title"))["title"], "Generated visualization");
}

// The axis type comes from the data, not from a setting in the payload: date strings give "date",
// other text gives "category" and numbers give "record".
TEST(VisualizationBlocksTest, TheXAxisFollowsTheFirstPresentValue)
{
    struct Case
    {
        ordered_json firstX;
        const char *type;
        // True when the spec must also carry 'xAxis' with the column's name, which among these
        // cases happens for the category axis alone.
        bool namesColumn;
    };

    const Case cases[] = {
        {"2024-03-01", "date", false},
        {"2024-03-01T06:30:00", "date", false},
        {"Mon", "category", true},
        {4, "record", false},
        {2.5, "record", false},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.firstX.dump());
        // The first row has no 'date' and the second has a null one, so the type can only come
        // from the third. Stopping at row one or two would miss the value under test.
        const ordered_json payload =
            with(chart(),
                 "rows",
                 {{{"hr", 1}}, {{"date", nullptr}}, {{"date", test.firstX}, {"hr", 2}}});
        const ordered_json presentation = onlyBlockSpec(payload)["presentation"];
        EXPECT_EQ(presentation["xAxisType"], test.type);
        EXPECT_EQ(presentation.contains("xAxis"), test.namesColumn);
        if (test.namesColumn) {
            EXPECT_EQ(presentation["xAxis"], "date");
        }
    }
}

TEST(VisualizationBlocksTest, SeriesTakeTheirOwnColourAndTypeElseThePaletteAndTheDefault)
{
    // Six fields, v0 to v5, none of them equal to the xField, so all six stay as series. The
    // baseline rows hold no such keys, and the payload is still accepted: field keys are not
    // matched against the rows.
    ordered_json fields = ordered_json::array();
    for (int i = 0; i < 6; ++i)
        fields.push_back({{"key", "v" + std::to_string(i)}});
    // The forms a colour may take: six hex digits after '#', a string with another prefix, a plain
    // number, and eight hex digits after '#'.
    fields[1]["color"] = "#10B981";
    fields[2]["color"] = "0x10B981";
    fields[3]["color"] = 0x80FF0000;
    fields[4]["color"] = "#8010B981";
    // The "GraphType." prefix is dropped, so this series must come out as "bar", while the others
    // take the payload's own "area".
    fields[4]["graphType"] = "GraphType.bar";
    ordered_json payload = with(chart(), "fields", fields);
    payload["graphType"] = "area";
    const ordered_json series = onlyBlockSpec(payload)["presentation"]["series"];
    ASSERT_EQ(series.size(), 6u);
    // Six digits get FF as their top byte, so "#10B981" becomes 0xFF10B981, while eight digits and
    // plain numbers keep the top byte they bring. Index 5 has no colour and gets the same one as
    // index 0: the palette starts again after five entries.
    const std::uint32_t colors[] = {
        0xFF2563EB, 0xFF10B981, 0xFF10B981, 0x80FF0000, 0x8010B981, 0xFF2563EB};
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(series[i]["color"], colors[i]);
        EXPECT_EQ(series[i]["position"], int(i));
        EXPECT_EQ(series[i]["graphType"], i == 4 ? "bar" : "area");
    }
    // "0x10B981" is not read: its colour is the third of the palette, not the digits.
    fields = ordered_json::array(
        {{{"key", "a"}}, {{"key", "b"}}, {{"key", "c"}, {"color", "0x123456"}}});
    EXPECT_EQ(onlyBlockSpec(with(chart(), "fields", fields))["presentation"]["series"][2]["color"],
              0xFF10B981);
}

TEST(VisualizationBlocksTest, WhatCannotBeDrawnIsSkippedAndTheRestKept)
{
    // One good chart stands between refused entries, so a bad entry must stop neither those before
    // it nor those after it. A title or xField that is a number is refused rather than converted
    // to text.
    const ordered_json result = {{"visualizations",
                                  {"not a map",
                                   with(chart(), "kind", "pie"),
                                   with(chart(), "title", 5),
                                   chart(),
                                   with(chart(), "xField", 7)}}};
    EXPECT_EQ(buildRunCodeVisualizationBlocks(result).size(), 1u);
    // A result that is not a map, or whose 'visualizations' is not a list, gives no blocks and
    // raises no error.
    EXPECT_TRUE(buildRunCodeVisualizationBlocks(ordered_json::array()).empty());
    EXPECT_TRUE(buildRunCodeVisualizationBlocks({{"visualizations", "x"}}).empty());
}

} // namespace
} // namespace tavrolo::agent_tools
