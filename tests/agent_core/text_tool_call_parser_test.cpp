/*
 * Checks how tool calls that a model wrote as plain text are recovered, and how their markup is
 * removed from the visible answer. tryParse takes the text with the allowed names and returns
 * numbered calls, or none if nothing acceptable is found. stripToolCallMarkup and
 * containsToolLikeMarkup work on text alone, without a list of names, so they also react to calls
 * that tryParse would refuse. The last test fixes the length at which model output is cut for
 * diagnostics.
 */
#include "agent_core/text_tool_call_parser.h"

#include <gtest/gtest.h>

using namespace tavrolo::agent_core;

namespace {

// The arguments are the exact compact JSON text, so a change in key order fails the comparison.
struct Expected
{
    const char *name;
    const char *arguments;
};

struct ParseCase
{
    const char *label;
    const char *text;
    // The number of names matters as well as the names. A bare object with neither a name nor a
    // tool key is taken as the arguments of the only allowed tool, and gives nothing once two are
    // allowed.
    QStringList allowed;
    // Empty when the text must give no call at all.
    std::vector<Expected> calls;
    // Applies to JSON without tool-call tags around it. It comes last with a default so that only
    // the row that switches it off has to name it.
    bool allowBareJson = true;
};

const QStringList listTags{QStringLiteral("list_tags")};
const QStringList twoTools{QStringLiteral("list_tags"), QStringLiteral("metric_query")};
const QStringList metricQuery{QStringLiteral("metric_query")};

} // namespace

TEST(TextToolCallParser, ExtractsCallsOfAllowedNamesFromEveryMarkup)
{
    // Some rows worth tracing: in the first, limit appears as 5 and then 6, so the later value
    // wins but keeps the first position, while "hello world" is not JSON and stays a string. A
    // lone range type under a tool-name key moves to dateRange, behind metrics. With other
    // siblings, the outer metrics ["c.d"] replace the inner ["a.b"] and limit stays. Null or
    // absent arguments become {}, but arguments that parse to a list drop the call.
    const ParseCase cases[] = {
        {"qwen xml wins over a hermes block",
         "<tool_call>\n<function=metric_query>\n<parameter=limit>\n5\n</parameter>\n"
         "<parameter=metrics>[\"sleep.duration\"]</parameter>\n<parameter=note>hello world"
         "</parameter>\n<parameter=empty></parameter>\n<parameter=limit>6</parameter>\n"
         "</function>\n</tool_call>\n<tool_call>{\"name\": \"list_tags\"}</tool_call>",
         twoTools,
         {{"metric_query",
           R"({"limit":6,"metrics":["sleep.duration"],"note":"hello world","empty":""})"}}},
        {"qwen call of a name not allowed falls through to the blocks",
         "<tool_call><function=delete_all></function></tool_call>",
         listTags,
         {}},
        {"hermes with arguments as a JSON text",
         R"(<tool_call>{"name": "list_tags", "arguments": "{\"x\": 1}"}</tool_call>)",
         listTags,
         {{"list_tags", R"({"x":1})"}}},
        {"hermes of a name not allowed gives nothing, bare JSON or not",
         R"(<tool_call>{"name": "list_tags", "arguments": "{\"x\": 1}"}</tool_call>)",
         metricQuery,
         {}},
        {"hermes with arguments that are not an object gives nothing",
         R"(<tool_call>{"name": "list_tags", "arguments": "[1]"}</tool_call>)",
         listTags,
         {}},
        {"gemma call syntax with unquoted keys and gemma string delimiters",
         R"(<|tool_call>call:list_tags{limit:<|"|>5<|"|>, search: <|"|>run<|"|>}<tool_call|>)",
         listTags,
         {{"list_tags", R"({"limit":"5","search":"run"})"}}},
        {"gemma call syntax for a name not allowed",
         R"(<|tool_call|>call:metric_query{a:1}<|tool_call|>)",
         listTags,
         {}},
        {"gemma block holding JSON",
         R"(<|tool_call|>{"name":"list_tags","arguments":{"a":1}}<|tool_call|>)",
         listTags,
         {{"list_tags", R"({"a":1})"}}},
        {"lfm2 blocks, both closings, numbered in order",
         R"(<|tool_call_start|>[{"name":"list_tags"}]<|tool_call_end|> and )"
         R"(<|tool_call_start|>{"name":"metric_query","arguments":null}<|redacted_tool_call_end_kimi|>)",
         twoTools,
         {{"list_tags", "{}"}, {"metric_query", "{}"}}},
        {"a tool-name key with a lone range type becomes the dateRange",
         R"({"metric_query": {"type": "pastRolling7Days"}, "metrics": ["sleep.duration"]})",
         twoTools,
         {{"metric_query",
           R"({"metrics":["sleep.duration"],"dateRange":{"type":"pastRolling7Days"}})"}}},
        {"a tool-name key with siblings merges them over the arguments",
         R"({"metric_query": {"limit": 1, "metrics": ["a.b"]}, "metrics": ["c.d"]})",
         twoTools,
         {{"metric_query", R"({"limit":1,"metrics":["c.d"]})"}}},
        {"a tool-name key alone", R"({"list_tags": {}})", twoTools, {{"list_tags", "{}"}}},
        {"an object without name or tool key is the only allowed tool's arguments",
         R"({"metrics": ["sleep.duration"]})",
         metricQuery,
         {{"metric_query", R"({"metrics":["sleep.duration"]})"}}},
        {"the same with two tools allowed gives nothing",
         R"({"metrics": ["sleep.duration"]})",
         twoTools,
         {}},
        {"two tool-name keys with two tools allowed give nothing",
         R"({"list_tags": {}, "metric_query": {}})",
         twoTools,
         {}},
        {"a fenced array of two calls",
         "```JSON\n[{\"name\":\"list_tags\"},{\"name\":\"metric_query\",\"arguments\":{\"limit\":2}"
         "}]\n```",
         twoTools,
         {{"list_tags", "{}"}, {"metric_query", R"({"limit":2})"}}},
        {"a fence without the json tag",
         "```\n{\"name\":\"list_tags\"}\n```",
         twoTools,
         {{"list_tags", "{}"}}},
        {"an empty fence", "```json```", listTags, {}},
        {"a fence that does not close the text",
         "```json\n{\"name\":\"list_tags\"}\n``` and more",
         listTags,
         {}},
        {"prose that mentions braces", R"(I would call {"name": "list_tags"} next.)", listTags, {}},
        {"bare JSON switched off", R"({"name": "list_tags"})", listTags, {}, false},
        {"bare JSON null", "[null, 3, {\"name\": \"list_tags\"}]", listTags, {{"list_tags", "{}"}}},
        {"invalid JSON", R"({"name": "list_tags",})", listTags, {}},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.label);
        const auto calls =
            TextToolCallParser::tryParse(QString::fromUtf8(c.text), c.allowed, c.allowBareJson);
        // Must be fatal, because the loop indexes c.calls by the position in calls. A wrong count
        // therefore ends the whole test, and later rows do not run.
        ASSERT_EQ(calls.size(), c.calls.size());
        for (std::size_t i = 0; i < calls.size(); ++i) {
            // Ids start again at 0 for each parse, so they are unique within one text but not
            // across several.
            EXPECT_EQ(calls[i].id, QStringLiteral("call_text_%1").arg(i));
            EXPECT_EQ(calls[i].name, QString::fromLatin1(c.calls[i].name));
            EXPECT_EQ(calls[i].arguments, QString::fromUtf8(c.calls[i].arguments));
        }
    }
}

TEST(TextToolCallParser, StripsBlocksUnclosedTailsAndStrayTags)
{
    // A closed block is cut out, an opening tag without its end takes the rest of the text with
    // it, and a stray closing tag goes alone. Only the outer ends are trimmed, so the spaces on
    // both sides of a removed block remain, as in "Done  now".
    const struct
    {
        const char *text;
        const char *stripped;
    } cases[] = {
        {"Here you go.\n<tool_call>{\"name\":\"list_tags\"}</tool_call>\n", "Here you go."},
        {"The answer is 42. <tool_call>{\"name\": \"list_ta", "The answer is 42."},
        {"Done <|tool_call_start|>[1]<|tool_call_end|> now <|tool_call>call:x{}<tool_call|>",
         "Done  now"},
        {"Partial <|tool_call>call:list_tags{", "Partial"},
        {"Answer </tool_call> and </tool_response><|tool_call_end|>", "Answer  and"},
        {"  plain text  ", "plain text"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextToolCallParser::stripToolCallMarkup(QString::fromUtf8(c.text)),
                  QString::fromUtf8(c.stripped));
    }
}

TEST(TextToolCallParser, RecognisesToolLikeMarkup)
{
    // The quotes around a key are what count: "arguments" in quotes is enough, even without
    // braces, and the value of "name" need not be a string.
    for (const char *text :
         {"<tool_call>", "x <|tool_call_start|>", R"({"name": 1})", R"("arguments")"})
        EXPECT_TRUE(TextToolCallParser::containsToolLikeMarkup(QString::fromUtf8(text))) << text;
    // The same words in prose do not count, nor does a tool response tag.
    for (const char *text : {"the name of the tool", "arguments: none", "<tool_response>"})
        EXPECT_FALSE(TextToolCallParser::containsToolLikeMarkup(QString::fromUtf8(text))) << text;
}

TEST(TextToolCallParser, DiagnosticOutputIsCutAtTwelveThousandCharacters)
{
    const QString exact(12000, QLatin1Char('a'));
    EXPECT_EQ(modelOutputForDiagnostics(exact), exact);
    // Trimming comes before measuring: these 12003 characters shrink to 12000 and come back whole,
    // without a note.
    EXPECT_EQ(modelOutputForDiagnostics(QStringLiteral("  ") + exact + QStringLiteral("\n")),
              exact);
    // The limit covers the kept text only. Of 12001 characters the first 12000 stay, and the note
    // about the 1 cut off is added on top.
    EXPECT_EQ(modelOutputForDiagnostics(exact + QLatin1Char('b')),
              exact + QStringLiteral("\n[truncated 1 characters]"));
}
