/*
 * Checks the one-line summaries of tool results that are written to the log. A result with any of
 * the carried keys is written as JSON holding just those keys, and one without them in a plainer
 * text form. Nested values are sketched by length or keys, and texts are cut to a fixed length, so
 * a large result cannot flood a log line.
 */
#include "agent_core/tool_result_log_summary.h"

#include "json_text.h"

#include <gtest/gtest.h>

using namespace tavrolo::agent_core;
using nlohmann::ordered_json;
using tavrolo::testing::jsonOf;

TEST(ToolResultLogSummary, TextsAreCutToOneLineOf160Characters)
{
    EXPECT_EQ(truncateForToolLog(QStringLiteral("  two\n\tlines   here ")),
              QStringLiteral("two lines here"));
    // 160 is the longest text kept whole. Beyond it the cut text has 161 characters, because the
    // ellipsis comes on top of the 160.
    const QString exact(160, QLatin1Char('a'));
    EXPECT_EQ(truncateForToolLog(exact), exact);
    EXPECT_EQ(truncateForToolLog(QString(500, QLatin1Char('b'))),
              QString(160, QLatin1Char('b')) + QStringLiteral("…"));
}

TEST(ToolResultLogSummary, CarriedKeysAreWrittenAsJsonWithEverythingElseSketched)
{
    ordered_json rows = ordered_json::array();
    for (int i = 0; i < 40; ++i)
        rows.push_back({{"distance", i}});
    const ordered_json result{{"result", {{"rows", rows}, {"count", 40}}},
                              {"extra", "not carried"},
                              {"success", true},
                              {"tool_name", "metric_query"},
                              {"error", nullptr}};
    // The order is the summary's own: tool_name comes first though it was given fourth. A null
    // error is still written, and 40 rows shrink to their length.
    EXPECT_EQ(summarizeToolResult(result),
              QStringLiteral(R"({"tool_name":"metric_query","success":true,"error":null,)"
                             R"("result":{"rows":{"length":40},"count":40}})"));

    // A list of three is short enough to show its items, but maps and lists inside it are reduced
    // to their keys or length. Empty ones are written as the texts [] and {}.
    const ordered_json nested{
        {"status", "success"},
        {"result",
         {{"three", jsonOf(R"([{"a":1,"b":2},[1],"t"])")}, {"deep", {{"inner", {{"x", 1}}}}}}},
        {"arguments", {{"empty", ordered_json::array()}, {"none", ordered_json::object()}}}};
    EXPECT_EQ(summarizeToolResult(nested),
              QStringLiteral(R"({"status":"success","result":{"three":{"length":3,"items":)"
                             R"j(["Map(keys=[a, b])","List(length=1)","t"]},"deep":{"inner":)j"
                             R"j("Map(keys=[x])"}},"arguments":{"empty":"[]","none":"{}"}})j"));

    const QString longText = summarizeToolResult({{"error", std::string(500, 'e')}});
    EXPECT_EQ(longText,
              QStringLiteral("{\"error\":\"") + QString(160, QLatin1Char('e'))
                  + QStringLiteral("…\"}"));
}

TEST(ToolResultLogSummary, MapsShowTwelveEntriesAndHowManyMore)
{
    ordered_json fifteen = ordered_json::object();
    for (int i = 0; i < 15; ++i)
        fifteen["k" + std::to_string(i)] = i;
    // Runs the same map through both forms, once under a carried key as JSON and once bare as
    // text. Entries k0 to k11 are shown, and 15 - 12 leaves "3 more".
    for (const ordered_json &result : {ordered_json{{"result", fifteen}}, fifteen}) {
        const QString summary = summarizeToolResult(result);
        SCOPED_TRACE(summary.toStdString());
        EXPECT_TRUE(summary.contains(QStringLiteral("k11")));
        EXPECT_FALSE(summary.contains(QStringLiteral("k12")));
        EXPECT_TRUE(summary.contains(QStringLiteral("3 more")));
    }
    // At this depth a map shows just its keys. The limit of twelve still holds, but without a note
    // of how many were cut.
    ordered_json wide = ordered_json::object();
    wide["result"]["inner"]["deeper"] = fifteen;
    EXPECT_EQ(summarizeToolResult(wide),
              QStringLiteral(R"j({"result":{"inner":{"deeper":"Map(keys=[k0, k1, k2, k3, k4, k5, )j"
                             R"j(k6, k7, k8, k9, k10, k11])"}}})j"));
}

TEST(ToolResultLogSummary, ResultsWithoutCarriedKeysAreWrittenInTextForm)
{
    EXPECT_EQ(summarizeToolResult(ordered_json::object()), QStringLiteral("{}"));
    EXPECT_EQ(summarizeToolResult(jsonOf(R"({"rows":[1,2],"label":"a  b","n":null,"ok":false})")),
              QStringLiteral("{rows: {length: 2, items: [1, 2]}, label: a b, n: null, ok: false}"));
    // Four items are past what is shown, so just the length remains; the list of three above still
    // had its items.
    EXPECT_EQ(summarizeToolResult(jsonOf("[1,2,3,4]")), QStringLiteral("{length: 4}"));
}
