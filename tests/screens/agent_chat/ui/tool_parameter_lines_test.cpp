/*
 * Checks how the JSON arguments of a metric query become labelled lines for the approval card. One
 * test decides which tool names count as metric queries; the next feeds argument texts through
 * metricQueryParameterSections and compares whole section lists, so order, labels and values are
 * all fixed. Input of an unexpected shape is shown as it came or left out, never treated as an
 * error. PrintTo makes a failing comparison readable.
 */
#include "screens/agent_chat/ui/tool_parameter_lines.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavrolo::agent_chat {
namespace {

using Json = nlohmann::ordered_json;
using Kind = ParameterSectionKind;

} // namespace

// GoogleTest finds this by argument-dependent lookup, which does not search an unnamed namespace.
// The anonymous namespace is therefore closed before it and opened again after it.
void PrintTo(const ParameterSection &section, std::ostream *out)
{
    *out << int(section.kind) << " " << section.label.toStdString() << "|"
         << section.value.toStdString() << "|" << section.items.join(", ").toStdString();
}

namespace {

TEST(ToolParameterLines, TheMetricQueryToolIsKnownByItsCanonicalNameAndItsAliases)
{
    struct Case
    {
        const char *name;
        bool metricQuery;
    };

    // The match is exact: another letter case or a leading space is enough to make it false.
    const std::vector<Case> cases = {
        {"metric_query", true},
        {"tavrolo_query", true},
        {"tavrolo_query_tool", true},
        {"get_tavrolo_query", true},
        {"TAVROLO_QUERY", false},
        {"Metric_Query", false},
        {" metric_query", false},
        {"sqlite_query", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isMetricQueryTool(QString::fromLatin1(c.name)), c.metricQuery) << c.name;
}

struct SectionCase
{
    const char *arguments;
    // Expected sections in display order; an empty list means that nothing is shown.
    std::vector<ParameterSection> sections;
};

// The day count is the difference between the dates, so 2024-01-01 to 2024-01-31 gives 30 and not
// 31. If either end is missing, not text or not a date, the range is printed as the raw map with
// no count. A null value counts as absent, but an empty "variables" list still gives a Metrics
// section, while an empty filter list gives none.
TEST(ToolParameterLines, SectionsReadTheArgumentsTheModelSends)
{
    // In filters, >= becomes ≥, several values are joined with commas, and a missing comparison
    // leaves its place empty, hence the two spaces in "Sport  run". An entry that is not a map is
    // shown as it is. A rollup with only a type is read as daily and one with only a timeframe as
    // an average; an unknown timeframe such as "fortnight" is kept word for word, and an empty
    // rollup gives no section.
    const std::vector<SectionCase> cases = {
        {R"({})", {}},
        {R"({"metrics":["training.distance"],"dateRange":{"start":"2024-01-01","end":"2024-01-31"}})",
         {{Kind::metrics, "Metrics", "", {"training.distance"}},
          {Kind::dateRange, "Date Range: ", "2024-01-01 - 2024-01-31 (30 days)", {}}}},
        // Older calls name their metrics "variables"; "metrics" wins when both are there.
        {R"({"variables":["sleep.score"]})", {{Kind::metrics, "Metrics", "", {"sleep.score"}}}},
        {R"({"metrics":["a.b"],"variables":["c.d"]})", {{Kind::metrics, "Metrics", "", {"a.b"}}}},
        {R"({"variables":[]})", {{Kind::metrics, "Metrics", "", {}}}},
        {R"({"metrics":"training.distance"})",
         {{Kind::metrics, "Metrics", "", {"training.distance"}}}},
        {R"({"metrics":null,"dateRange":null,"limit":null})", {}},
        {R"({"dateRange":{"start":"2024-01-01"}})",
         {{Kind::dateRange, "Date Range: ", "{start: 2024-01-01}", {}}}},
        {R"({"dateRange":{"start":"2024-01-01","end":"soon"}})",
         {{Kind::dateRange, "Date Range: ", "{start: 2024-01-01, end: soon}", {}}}},
        {R"({"dateRange":{"start":3,"end":"2024-01-31"}})",
         {{Kind::dateRange, "Date Range: ", "{start: 3, end: 2024-01-31}", {}}}},
        {R"({"dateRange":"last week"})", {{Kind::dateRange, "Date Range: ", "last week", {}}}},
        {R"({"filters":[]})", {}},
        {R"({"filters":[{"metric":"training.speed_avg","comparison":">=","values":[10]}]})",
         {{Kind::filters, "Filters", "", {"Speed Avg ≥ 10"}}}},
        {R"({"filters":[{"metric":"heartRateMax","comparison":"!=","values":[150,160]},
                        {"metric":"sport","values":["run"]}, "odd"]})",
         {{Kind::filters, "Filters", "", {"Heart Rate Max ≠ 150, 160", "Sport  run", "odd"}}}},
        {R"({"rollupTimeframe":"5min"})",
         {{Kind::aggregation, "Aggregation: ", "Per 5 Minutes Average", {}}}},
        {R"({"rollup":{"type":"sum","timeframe":"week"}})",
         {{Kind::aggregation, "Aggregation: ", "Weekly Sum", {}}}},
        {R"({"rollupType":"MAX"})", {{Kind::aggregation, "Aggregation: ", "Daily Maximum", {}}}},
        {R"({"rollup":{"timeframe":"fortnight"}})",
         {{Kind::aggregation, "Aggregation: ", "fortnight Average", {}}}},
        {R"({"rollup":{}})", {}},
        {R"({"limit":50,"performDateCombining":true})",
         {{Kind::limit, "Limit: ", "50 results", {}},
          {Kind::dateCombining, "Date Combining: ", "Enabled", {}}}},
        {R"({"limit":1,"performDateCombining":false})",
         {{Kind::limit, "Limit: ", "1 results", {}},
          {Kind::dateCombining, "Date Combining: ", "Disabled", {}}}},
        {R"({"performDateCombining":"yes"})",
         {{Kind::dateCombining, "Date Combining: ", "yes", {}}}},
    };
    for (const SectionCase &c : cases) {
        const std::vector<ParameterSection> sections =
            metricQueryParameterSections(Json::parse(c.arguments));
        EXPECT_EQ(sections, c.sections) << c.arguments;
    }
}

// Valid JSON whose top level is an array, null, a string or a number gives an empty result and
// does not throw.
TEST(ToolParameterLines, ArgumentsThatAreNotAMapGiveNoSections)
{
    for (const char *text : {"[]", "null", "\"metric\"", "12"})
        EXPECT_TRUE(metricQueryParameterSections(Json::parse(text)).empty()) << text;
}

TEST(ToolParameterLines, MetricNamesReadAsWords)
{
    // Words split at underscores and at a capital inside a word, and each word gets one leading
    // capital, so speed_avg and speedAvg read the same. A double underscore does not leave an
    // empty word.
    const std::vector<std::pair<const char *, const char *>> cases = {
        {"speed_avg", "Speed Avg"},
        {"speedAvg", "Speed Avg"},
        {"HEART__rate", "Heart Rate"},
        {"", ""},
    };
    for (const auto &[metric, shown] : cases)
        EXPECT_EQ(formatMetricName(QString::fromLatin1(metric)), QString::fromLatin1(shown))
            << metric;
}

} // namespace
} // namespace tavrolo::agent_chat
