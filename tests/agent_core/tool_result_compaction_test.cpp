/*
 * Checks how tool results are shrunk before a model reads them. Long lists become statistics with
 * a small sample, shorter uniform lists become a text table, and run_code results and failures
 * have treatments of their own. CompactingResultShaper joins these steps and chooses by the call's
 * name and by success or failure. Compaction has to come before the table step, since it needs the
 * rows as JSON. The thresholds matter throughout: a list is summarised from 26 items and written
 * as a table from eight.
 */
#include "agent_core/tool_result_compaction.h"

#include "json_text.h"

#include <gtest/gtest.h>

using namespace tavrolo::agent_core;
using nlohmann::ordered_json;
using tavrolo::testing::jsonOf;

namespace {

// Builds rows with the same keys in the same order, which the table encoding depends on. The
// number ending the date simply counts on from 10, and distance starts at 5.2 and rises by 1, so
// distanceRows(2) ends with 2025-01-11 and 6.2.
ordered_json distanceRows(int count)
{
    ordered_json rows = ordered_json::array();
    for (int i = 0; i < count; ++i)
        rows.push_back({{"date", "2025-01-" + std::to_string(10 + i)}, {"distance", 5.2 + i}});
    return rows;
}

} // namespace

TEST(ToolResultCompaction, LongListsBecomeStatisticsOverAllRows)
{
    // 25 rows is the longest list left alone; the lists below start at 26.
    EXPECT_EQ(compactResultForModel(distanceRows(25)), distanceRows(25));
    EXPECT_EQ(compactResultForModel(jsonOf(R"({"a":1})")), jsonOf(R"({"a":1})"));

    ordered_json rows = ordered_json::array();
    for (int i = 0; i < 26; ++i) {
        // "pace" is a text in every third row, so only its numeric values count.
        rows.push_back({{"n", i + 1},
                        {"pace", i % 3 == 0 ? ordered_json("n/a") : ordered_json(4.5 + i)},
                        {"name", "run"}});
    }
    // Items that are not maps are left out of the count: the list has 27 items but the summary
    // reports 26 rows.
    rows.push_back("not a row");
    const ordered_json compact = compactResultForModel(rows);
    EXPECT_EQ(compact["_note"],
              "Large result (26 rows) summarized to per-field stats computed over ALL rows. Use "
              "these aggregates (mean/min/max) to answer; do not recompute from the sample rows.");
    EXPECT_EQ(compact["rowCount"], 26);
    // For n, 1 to 26 average 13.5. For pace, nine of the 26 rows hold text, which leaves 17
    // numbers: 4.5 plus 217 / 17 is 17.2647, written as 17.26. The name field has no numbers and
    // gets no entry.
    EXPECT_EQ(compact["fieldStats"].dump(),
              R"({"n":{"count":26,"mean":13.5,"min":1,"max":26},)"
              R"("pace":{"count":17,"mean":17.26,"min":5.5,"max":29.5}})");
    ASSERT_EQ(compact["sampleRows"].size(), 3u);
    EXPECT_EQ(compact["sampleRows"][2], rows[2]);

    // Shows that means are rounded to two decimals. The values add up to 1 + 1 + 2.005 + 25 =
    // 29.005, and divided by 28 that is 1.0359, which becomes 1.04.
    ordered_json means = ordered_json::array();
    for (const double value : {1.0, 1.0, 2.0 / 3.0 * 3 + 0.005})
        means.push_back({{"v", value}});
    for (int i = 0; i < 25; ++i)
        means.push_back({{"v", 1}});
    EXPECT_EQ(compactResultForModel(means)["fieldStats"]["v"]["mean"].get<double>(), 1.04);
}

// With no maps in the list there are no fields to compute over, so the first five items stand in
// for the statistics.
TEST(ToolResultCompaction, LongListsWithoutRowsKeepAFiveItemSample)
{
    ordered_json numbers = ordered_json::array();
    for (int i = 0; i < 30; ++i)
        numbers.push_back(i);
    EXPECT_EQ(compactResultForModel(numbers),
              jsonOf(R"({"_note":"Large result truncated for context (30 items).","rowCount":30,)"
                     R"("sample":[0,1,2,3,4]})"));
}

TEST(ToolResultCompaction, RunCodeEnvelopeKeepsOnlyCountsOfItsCallsAndCharts)
{
    // The tool calls cover the ways a row count is found: a list counts its items, a map with rows
    // counts those, another map counts as one, and a missing result as zero. Both spellings of the
    // name and time keys occur and must come out as one, and the bare text among the calls is left
    // out.
    ordered_json envelope{
        {"success", true},
        {"result", {{"rows", distanceRows(30)}, {"total", 12}}},
        {"tool_calls",
         {{{"tool_name", "metric_query"}, {"result", distanceRows(100)}, {"execution_time_ms", 12}},
          {{"toolName", "metric_query"},
           {"result", {{"rows", distanceRows(3)}}},
           {"error", "partial"}},
          "dropped",
          {{"tool_name", "list_tags"}, {"result", {{"x", 1}}}, {"executionTime", 7}},
          {{"tool_name", "list_tags"}}}},
        {"visualizations",
         {{{"title", "Distance"}, {"fields", {"date", "distance"}}, {"rows", distanceRows(4)}},
          {{"kind", "table"}, {"title", "T"}}}}};
    // The copy lets the next check show that compaction builds a new value and leaves the caller's
    // envelope as it was.
    const ordered_json before = envelope;
    const ordered_json compact = compactRunCodeForModel(envelope);
    EXPECT_EQ(envelope, before);
    // Compaction also reaches lists inside the result: the 30 rows become a summary while their
    // neighbour total is kept.
    EXPECT_EQ(compact["result"]["rows"]["rowCount"], 30);
    EXPECT_EQ(compact["result"]["total"], 12);
    EXPECT_EQ(compact["tool_calls"],
              jsonOf(R"([{"tool_name":"metric_query","row_count":100,"execution_time_ms":12},)"
                     R"({"tool_name":"metric_query","row_count":3,"error":"partial"},)"
                     R"({"tool_name":"list_tags","row_count":1,"execution_time_ms":7},)"
                     R"({"tool_name":"list_tags","row_count":0}])"));
    // A missing kind is reported as chart, and missing fields or rows count as 0.
    EXPECT_EQ(compact["visualizations"],
              jsonOf(R"([{"kind":"chart","title":"Distance","fieldCount":2,"rowCount":4},)"
                     R"({"kind":"table","title":"T","fieldCount":0,"rowCount":0}])"));
    EXPECT_EQ(compact["visualization_emitted"], true);

    // None of these counts as an envelope. A visualizations key is not enough by itself, so such
    // values come back unchanged.
    for (const char *notEnvelope : {R"({"visualizations":[1]})", R"([1,2])", R"({"rows":[]})"})
        EXPECT_EQ(compactRunCodeForModel(jsonOf(notEnvelope)), jsonOf(notEnvelope)) << notEnvelope;
    const ordered_json noCharts =
        compactRunCodeForModel(jsonOf(R"({"success":true,"visualizations":[]})"));
    // The flag is left out when there are no charts, not set to false, so readers have to test for
    // the key.
    EXPECT_FALSE(noCharts.contains("visualization_emitted"));
    // The outer key keeps the spelling it came with, while the entries are rewritten with
    // tool_name.
    EXPECT_EQ(compactRunCodeForModel(jsonOf(R"({"toolCalls":[{"toolName":"x","result":[1,2]}]})")),
              jsonOf(R"({"toolCalls":[{"tool_name":"x","row_count":2}]})"));
}

TEST(ToolResultCompaction, UniformListsOfEightRowsOrMoreBecomeRowText)
{
    EXPECT_EQ(encodeLargeUniformListsAsToon(distanceRows(7)), distanceRows(7));
    const ordered_json table = encodeLargeUniformListsAsToon(distanceRows(10));
    ASSERT_TRUE(table.is_string());
    const std::string text = table.get<std::string>();
    // Cuts the text at its second line break, leaving the header and the first row. The header
    // carries the length and the column names, so the rows need just values.
    EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1)),
              "rows[10]{date,distance}:\n  2025-01-10,5.2");
    EXPECT_NE(text.back(), '\n');

    // Nine rows would be long enough, but one row has its keys in another order. A row is written
    // by column position, so the whole list stays JSON.
    ordered_json shuffled = distanceRows(9);
    shuffled[4] = {{"distance", 1}, {"date", "x"}};
    EXPECT_EQ(encodeLargeUniformListsAsToon(shuffled), shuffled);

    // Covers which cells need quotes. Commas, line breaks, quotes, outer spaces and the empty text
    // would blur the columns or rows if left bare; null, true and numbers are written plainly.
    // Maps and lists go in as quoted JSON text.
    ordered_json cells = ordered_json::array();
    const ordered_json values[] = {"a,b",
                                   "",
                                   " lead",
                                   "trail ",
                                   "say \"hi\"",
                                   "two\nlines",
                                   "plain",
                                   nullptr,
                                   true,
                                   3,
                                   jsonOf(R"({"k":[1]})"),
                                   jsonOf("[1,2]")};
    for (const ordered_json &value : values)
        cells.push_back({{"v", value}});
    EXPECT_EQ(
        encodeLargeUniformListsAsToon(cells),
        "rows[12]{v}:\n  \"a,b\"\n  \"\"\n  \" lead\"\n  \"trail \"\n  \"say \\\"hi\\\"\"\n"
        "  \"two\\nlines\"\n  plain\n  null\n  true\n  3\n  \"{\\\"k\\\":[1]}\"\n  \"[1,2]\"");

    // Lists inside maps take the key as their label, cleaned; lists in lists are "rows".
    const ordered_json nested{
        {"week-1 data", distanceRows(8)}, {"-", distanceRows(8)}, {"list", {distanceRows(8), 1}}};
    const ordered_json encoded = encodeLargeUniformListsAsToon(nested);
    // The map key itself stays as it was; the label inside the text has the dash and the space
    // replaced by underscores.
    EXPECT_EQ(encoded["week-1 data"].get<std::string>().substr(0, 16), "week_1_data[8]{d");
    EXPECT_EQ(encoded["-"].get<std::string>().substr(0, 3), "_[8");
    EXPECT_EQ(encoded["list"][0].get<std::string>().substr(0, 8), "rows[8]{");
    EXPECT_EQ(encoded["list"][1], 1);
}

TEST(ToolResultCompaction, FailedRunCodeGetsItsErrorsAndTheRetryInstruction)
{
    const std::string retry =
        "Retry run_code once with simpler Dart. Use explicit for loops instead of iterable "
        "callbacks. For numeric row values, use a nullable cast such as `final value = "
        "row['metric'] as num?;` and skip or provide a fallback when it is null. Do not use a "
        "direct `as num` cast on potentially sparse query rows.";
    // Three limits act on the error list: entries that are not maps are skipped, null and unlisted
    // fields such as extra are dropped, and the list ends after three, so message 4 is cut.
    const ordered_json fromResult = runCodeErrorForModel(
        jsonOf(R"({"status":"error","result":{"error":"inner","structured_errors":[)"
               R"({"type":"TypeError","message":"m","line":3,"code_snippet":null,"extra":1},"x",)"
               R"({"message":"2"},{"message":"3"},{"message":"4"}]}})"));
    EXPECT_EQ(fromResult,
              ordered_json({{"error", "inner"},
                            {"structured_errors",
                             jsonOf(R"([{"type":"TypeError","message":"m","line":3},)"
                                    R"({"message":"2"},{"message":"3"}])")},
                            {"retry_instruction", retry}}));
    const ordered_json fromMetadata = runCodeErrorForModel(jsonOf(
        R"({"error":"outer","metadata":{"run_code_result":{"error":"inner","structured_errors":[]}}})"));
    // The outer error wins over the one in the metadata, and an empty error list adds no key.
    EXPECT_EQ(fromMetadata, ordered_json({{"error", "outer"}, {"retry_instruction", retry}}));
    EXPECT_EQ(runCodeErrorForModel(jsonOf(R"({"status":"error"})"))["error"], "run_code failed");

    CompactingResultShaper shaper;
    // The two calls differ in name alone, which is what decides whether a failure gets the retry
    // instruction.
    const LLMToolCall runCode{
        QStringLiteral("c"), QStringLiteral("run_code"), QStringLiteral("{}")};
    const LLMToolCall query{
        QStringLiteral("c"), QStringLiteral("metric_query"), QStringLiteral("{}")};
    EXPECT_EQ(shaper.shapeFailure(runCode, jsonOf(R"({"status":"error"})"))["retry_instruction"],
              retry);
    EXPECT_EQ(shaper.shapeFailure(query, jsonOf(R"({"error":"boom"})")),
              jsonOf(R"({"error":"boom"})"));
    // An error that is not text is replaced by a general message, so the model does not see a bare
    // 5.
    EXPECT_EQ(shaper.shapeFailure(query, jsonOf(R"({"error":5})")),
              jsonOf(R"({"error":"Tool execution failed"})"));
    // A success is compacted first, then its large uniform lists become row text.
    EXPECT_TRUE(shaper.shapeSuccess(query, distanceRows(26))["sampleRows"].is_array());
    // Ten rows are too few for statistics but enough for a table, so this list skips the first
    // step and is changed by the second. The sampleRows above stay a list because three rows are
    // under the table's minimum.
    EXPECT_TRUE(shaper.shapeSuccess(query, {{"rows", distanceRows(10)}})["rows"].is_string());
    const ordered_json envelope{
        {"success", true}, {"result", distanceRows(26)}, {"tool_calls", ordered_json::array()}};
    EXPECT_EQ(shaper.shapeSuccess(runCode, envelope)["result"]["rowCount"], 26);
    // Another tool's value is not read as an envelope.
    EXPECT_EQ(shaper.shapeSuccess(query, {{"tool_calls", distanceRows(2)}})["tool_calls"],
              distanceRows(2));
}
