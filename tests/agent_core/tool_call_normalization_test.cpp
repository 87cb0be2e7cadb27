/*
 * Exercises the repair of a model's metric_query arguments and the dropping of repeated calls.
 * Arguments travel as JSON text inside an LLMToolCall, so the repair is checked on the text that
 * comes out. The user's message is an input too: words such as longest or shortest decide the
 * ordering, the limit and the date range. The tests share one pass-through name mapping, which
 * keeps alias lookup out of the results.
 */
#include "agent_core/tool_call_normalization.h"

#include "agent_core/model_json.h"

#include <gtest/gtest.h>

using namespace tavrolo::agent_core;
using nlohmann::ordered_json;

namespace {

// Returns names as given, so the tests must pass names that are already canonical, such as
// metric_query.
class SameNames final : public ToolNames
{
public:
    QString canonical(const QString &name) const override { return name; }
};

const SameNames names;

LLMToolCall query(const char *arguments)
{
    return LLMToolCall{
        QStringLiteral("c"), QStringLiteral("metric_query"), QString::fromUtf8(arguments)};
}

// Depth counts the objects, the innermost {} included: nested(3) puts two wrappers round it and
// gives {"a":{"a":{}}}.
QString nested(int depth)
{
    return QStringLiteral("{\"a\":").repeated(depth - 1) + QStringLiteral("{}")
           + QStringLiteral("}").repeated(depth - 1);
}

} // namespace

TEST(PostProcessToolCall, RewritesOfMetricQueries)
{
    struct Case
    {
        const char *message;
        const char *arguments;
        const char *expected; // null: the call comes back unchanged
    };

    // A superlative in the message overrides the model's own range: a year becomes January 1 to
    // December 31, and "ever" becomes allTime. The weekly question has no superlative and keeps
    // last7Days. In the row without metrics, the filter on training.power has no value to filter
    // by and ends up as the metric instead.
    const Case cases[] = {
        {"longest ride in 2023",
         R"({"metrics":["training.distance"],"dateRange":{"type":"last90Days"}})",
         R"({"metrics":["training.distance"],"dateRange":{"type":"custom","start":"2023-01-01","end":"2023-12-31"},"orderBy":"training.distance","orderDirection":"desc","limit":1})"},
        {"my shortest run ever",
         R"({"metrics":["training.distance"],"dateRange":{"type":"last7Days"}})",
         R"({"metrics":["training.distance"],"dateRange":{"type":"allTime"},"orderBy":"training.distance","orderDirection":"asc","limit":1})"},
        {"how far did I run every week",
         R"({"metrics":["training.distance"],"dateRange":{"type":"last7Days"}})",
         nullptr},
        {"sleep",
         R"({"metrics":"sleep.score, sleep.duration"})",
         R"({"metrics":["sleep.score","sleep.duration"]})"},
        {"sleep",
         R"({"metrics":["sleep.score"],"filters":[{"metric":"training.type"},{"metric":"sleep.x"},3]})",
         R"({"metrics":["sleep.score"],"filters":[{"metric":"sleep.x"},{}]})"},
        {"rides",
         R"({"filters":[{"metric":"training.sport","value":"ride"},{"metric":"training.power"}]})",
         R"({"filters":[{"metric":"training.type","value":"ride"}],"metrics":["training.power"]})"},
        {"rides",
         R"({"metrics":["a.b"],"filters":"{\"metric\":\"training.type\"}"})",
         R"({"metrics":["a.b"],"filters":[{"metric":"training.type"}]})"},
        {"rides",
         R"({"metrics":["a.b"],"filters":"[{\"value\":=\"ride\"}]"})",
         R"({"metrics":["a.b"],"filters":[{"value":"ride"}]})"},
        {"rides", R"({"metrics":["a.b"],"filters":"nonsense"})", R"({"metrics":["a.b"]})"},
        {"rides",
         R"({"metrics":["a.b"],"dateRange":"last30Days"})",
         R"({"metrics":["a.b"],"dateRange":{"type":"last30Days"}})"},
        {"rides",
         R"({"metrics":["a.b"],"dateRange":{"start":"2024-01-01"}})",
         R"({"metrics":["a.b"],"dateRange":{"type":"custom","start":"2024-01-01"}})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message + std::string(" ") + c.arguments);
        const LLMToolCall call = query(c.arguments);
        const LLMToolCall out =
            postProcessToolCall(QString::fromUtf8(c.message), call, true, names);
        // Text is compared, not parsed JSON, so key order counts: keys the repair adds must come
        // after the existing ones, as metrics does after filters.
        EXPECT_EQ(out.arguments.toStdString(),
                  c.expected ? std::string(c.expected) : call.arguments.toStdString());
        EXPECT_EQ(out.id, call.id);
    }
}

TEST(PostProcessToolCall, OtherToolsAndWorkaroundsOffAreLeftAlone)
{
    // With the workarounds on, a text in metrics would be turned into a list, so an unchanged call
    // shows that no rewrite took place.
    const LLMToolCall call = query(R"({"metrics":"a.b"})");
    EXPECT_EQ(postProcessToolCall(QStringLiteral("longest in 2023"), call, false, names), call);
    const LLMToolCall other{
        QStringLiteral("c"), QStringLiteral("run_code"), QStringLiteral(R"({"metrics":"a.b"})")};
    EXPECT_EQ(postProcessToolCall(QStringLiteral("longest in 2023"), other, true, names), other);
}

TEST(DeduplicateToolCalls, KeyOrderDoesNotMakeACallNewButDeepArgumentsAreNotJson)
{
    const std::vector<LLMToolCall> calls{query(R"({"a":1,"b":[{"y":1,"x":2}]})"),
                                         query(R"({"b":[{"x":2,"y":1}],"a":1})"),
                                         query(R"({"a":2})")};
    const auto kept = deduplicateToolCalls(calls, names);
    ASSERT_EQ(kept.size(), 2u);
    // The first two calls differ as text but hold the same values, with keys swapped at both
    // levels. Matching the text of calls[0] shows that the earliest of the repeats is the one
    // kept.
    EXPECT_EQ(kept[0].arguments, calls[0].arguments);
    EXPECT_EQ(kept[1].arguments, calls[2].arguments);

    // Past the depth cap the arguments read as none: the call is a repeat of an empty one.
    EXPECT_EQ(
        deduplicateToolCalls({query("{}"), query(nested(65).toUtf8().constData())}, names).size(),
        1u);
    // 64 levels still parse, so this call differs from the empty one and both stay.
    EXPECT_EQ(
        deduplicateToolCalls({query("{}"), query(nested(64).toUtf8().constData())}, names).size(),
        2u);
}
