/*
 * Pins which tool calls ToolValidator accepts and the exact error text it gives for the others.
 * The tests cover the tool name, the size and shape of the arguments, the schema's required
 * fields, the extra checks that some tools get, and the correction message built from an error.
 * Most go the same way: validatorOf registers tool names on a fake host, call builds the tool
 * call, and errorOf reduces the result to a text that is empty when the call is valid. Where the
 * extra checks find several problems, all ERROR lines come before the SUGGESTION lines.
 */
#include "agent_core/validation/tool_validator.h"

#include "support/fake_tool_host.h"

#include <gtest/gtest.h>

using namespace tavrolo::agent_core;
using nlohmann::ordered_json;
using tavrolo::testing::FakeToolHost;

namespace {

// Only the start of the list is matched here; the date range tests pin the whole of it.
const QString anyValidTypes = QStringLiteral("Valid types: currentCalendarWeek");

// The host knows exactly the names given, so a test has to register the tool it calls or it gets
// the unknown tool error instead of the one it is after.
ToolValidator validatorOf(QStringList names)
{
    return ToolValidator(std::make_shared<FakeToolHost>(std::move(names)));
}

// The id is fixed because no expected text here contains it.
LLMToolCall call(const char *name, const QString &arguments)
{
    return LLMToolCall{QStringLiteral("c1"), QString::fromLatin1(name), arguments};
}

// Lets the tables keep their JSON as plain literals, read as UTF-8; texts built at run time use
// the overload above.
LLMToolCall call(const char *name, const char *arguments)
{
    return call(name, QString::fromUtf8(arguments));
}

// An empty text stands for a valid call, so one comparison covers both outcomes. Leaving out the
// schema means that no required fields are checked.
QString errorOf(const ToolValidator &validator,
                const LLMToolCall &toolCall,
                const std::optional<ordered_json> &schema = std::nullopt)
{
    const ToolCallValidationResult result = validator.validate(toolCall, schema);
    if (result.isValid)
        return {};
    EXPECT_TRUE(result.error.has_value());
    // The placeholder keeps an invalid result that has no error text from looking like a valid one
    // to the caller.
    return result.error.value_or(QStringLiteral("<no error text>"));
}

} // namespace

TEST(ToolValidator, ToolMustBeRegisteredUnderItsNameOrWithTheMcpPrefix)
{
    // The prefix works in one direction only: a call to "run_code" finds a tool registered as
    // "mcp.run_code", but a call to "mcp.run_code" does not find a plain "run_code".
    const struct
    {
        QStringList registered;
        const char *called;
        bool registeredFound;
    } cases[] = {
        {{QStringLiteral("run_code")}, "run_code", true},
        {{QStringLiteral("mcp.run_code")}, "run_code", true},
        {{QStringLiteral("mcp.run_code")}, "mcp.run_code", true},
        {{QStringLiteral("run_code")}, "mcp.run_code", false},
        {{QStringLiteral("list_tags"), QStringLiteral("run_code")}, "list_metrics", false},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.called);
        // The arguments satisfy run_code's own check, so for a tool that is found no other error
        // can hide the result.
        const QString error =
            errorOf(validatorOf(c.registered), call(c.called, R"({"code":"return 1;"})"));
        if (c.registeredFound) {
            EXPECT_EQ(error, QString());
            continue;
        }
        // The message lists the registered names in the host's order. The last row gives "Unknown
        // tool: list_metrics. Available tools: list_tags, run_code".
        EXPECT_EQ(error,
                  QStringLiteral("Unknown tool: ") + QString::fromLatin1(c.called)
                      + QStringLiteral(". Available tools: ")
                      + c.registered.join(QStringLiteral(", ")));
    }
    // A prefixed name registered as such still gets run_code's own check.
    EXPECT_EQ(errorOf(validatorOf({QStringLiteral("mcp.run_code")}),
                      call("mcp.run_code", R"({"code":"  "})")),
              QStringLiteral("ERROR: run_code requires non-empty \"code\"."));
}

TEST(ToolValidator, ArgumentsMustBeABoundedJsonObject)
{
    // list_tags accepts an unfamiliar field such as "p" here, so only the limits on the argument
    // text decide the outcome.
    const ToolValidator validator = validatorOf({QStringLiteral("list_tags")});
    // {"p":"xxx…"} padded to the exact limit, then one character over it.
    const auto padded = [](qsizetype size) -> QString {
        // The wrapping takes 8 characters, 6 before the filler and 2 after it, so a size of 65536
        // means 65528 times "x".
        return QStringLiteral("{\"p\":\"") + QString(size - 8, QLatin1Char('x'))
               + QStringLiteral("\"}");
    };
    // The limit itself is still allowed; the first refused size is 65537.
    EXPECT_EQ(errorOf(validator, call("list_tags", padded(65536))), QString());
    EXPECT_EQ(errorOf(validator, call("list_tags", padded(65537))),
              QStringLiteral("Arguments too large (65537 chars, max 65536)"));

    // An array, a number and null are well-formed JSON but not objects, and they get the same
    // opening words as broken text. Empty arguments are refused too, not read as an empty object.
    // Only the opening is compared, so the detail after it may differ by cause.
    for (const char *arguments : {"[]", "", "{\"a\":", "7", "null"}) {
        SCOPED_TRACE(arguments);
        EXPECT_TRUE(errorOf(validator, call("list_tags", arguments))
                        .startsWith(QStringLiteral("Invalid JSON in arguments for list_tags: ")));
    }
    QString deep;
    // Builds 65 nested objects with matching closing braces. The text is well formed and only 391
    // characters long, so neither syntax nor size can explain the refusal, only the depth.
    for (int i = 0; i < 65; ++i)
        deep += QStringLiteral("{\"a\":");
    deep += QStringLiteral("1") + QString(65, QLatin1Char('}'));
    EXPECT_TRUE(errorOf(validator, call("list_tags", deep))
                    .startsWith(QStringLiteral("Invalid JSON in arguments for list_tags: ")));
}

TEST(ToolValidator, RequiredFieldsAreCheckedInTheSchemasOrder)
{
    const ToolValidator validator = validatorOf({QStringLiteral("metric_query")});
    // "dateRange" is required but not described under properties, which shows that the check reads
    // the required list alone. Its order there decides which missing field is named.
    const ordered_json schema = ordered_json::parse(
        R"({"type":"object","required":["dateRange","metrics"],"properties":{"metrics":{"type":"array"}}})");
    // Both fields are missing, but only the first is reported.
    EXPECT_EQ(errorOf(validator, call("metric_query", "{}"), schema),
              QStringLiteral("Missing required field: dateRange"));
    // A null value counts as present: dateRange passes and the check moves on to metrics.
    EXPECT_EQ(errorOf(validator, call("metric_query", R"({"dateRange":null})"), schema),
              QStringLiteral("Missing required field: metrics"));
    // Types are not checked, and metric_query (unlike tavrolo_query) has no semantic check.
    EXPECT_EQ(errorOf(validator,
                      call("metric_query", R"({"dateRange":"fortnight","metrics":"body.weight"})"),
                      schema),
              QString());
    // Without a schema there is nothing to require, so the missing dateRange goes unreported.
    EXPECT_EQ(errorOf(validator, call("metric_query", R"({"metrics":["body.weight"]})")),
              QString());
}

TEST(ToolValidator, MetricQueryArgumentsGetTheirSemanticChecks)
{
    const ToolValidator validator = validatorOf({QStringLiteral("tavrolo_query")});

    // In the first row only "body" is at fault: a domain with a provider in front and a "custom."
    // key both pass, and the number 7 is skipped. A name needs text before its dot, so ".duration"
    // fails like "weight", and each of the two brings its own copy of the suggestion. For filter
    // values only the first year text is reported, and neither the number 2024 nor the text
    // "20245" counts as a year. A null dateRange is treated as not given, although the coercion
    // function on its own refuses null.
    const struct
    {
        const char *arguments;
        const char *error; // "" when valid
    } cases[] = {
        {R"({"metrics":["body.weight","garmin.training.distance","custom.x",7]})",
         "ERROR: Unknown metric domain \"body\" in \"body.weight\".\n"
         "SUGGESTION: Use a known domain (sleep, training, activity, etc.) or prefix custom "
         "metrics with \"custom.\"."},
        {R"({"metrics":["weight",".duration"]})",
         "ERROR: Metric \"weight\" must use domain.field format.\n"
         "ERROR: Metric \".duration\" must use domain.field format.\n"
         "SUGGESTION: Use keys like sleep.duration or training.distance.\n"
         "SUGGESTION: Use keys like sleep.duration or training.distance."},
        {R"({"metrics":"wellness.score"})", ""},
        {R"({"filters":[{"metric":"training.type","values":["2024","2023"]}]})",
         "ERROR: Filtering \"training.type\" with year string \"2024\" will not match data. Use a "
         "full date or a dateRange instead.\n"
         "SUGGESTION: For year comparisons, use dateRange types like currentCalendarYear."},
        {R"({"filters":[{"metric":"tag.name","values":[2024,"20245","running"]},"x"]})",
         "ERROR: Unknown metric domain \"tag\" in \"tag.name\".\n"
         "SUGGESTION: Use a known domain (sleep, training, activity, etc.) or prefix custom "
         "metrics with \"custom.\"."},
        {R"({"dateRange":"Last 30 Days"})", ""},
        {R"({"dateRange":{"type":"previous_calendar_month"}})", ""},
        {R"({"dateRange":{"start":"2024-01-01","end":"2024-12-31"}})", ""},
        {R"({"dateRange":null})", ""},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(errorOf(validator, call("tavrolo_query", c.arguments)),
                  QString::fromUtf8(c.error));
    }
    // Kept out of the table because the message contains the long list of types; its start, a part
    // of the list and its end are checked separately.
    const QString fortnight =
        errorOf(validator, call("tavrolo_query", R"({"dateRange":"fortnight"})"));
    EXPECT_TRUE(fortnight.startsWith(QStringLiteral("ERROR: Invalid dateRange (\"fortnight\").")));
    EXPECT_TRUE(fortnight.contains(anyValidTypes));
    EXPECT_TRUE(fortnight.endsWith(QStringLiteral(
        "SUGGESTION: Use a predefined type like {\"type\": \"pastRolling7Days\"} or an explicit "
        "{\"start\": ..., \"end\": ...} range.")));
    // A value that is not text is named by its JSON type, as in the date range tests.
    EXPECT_TRUE(errorOf(validator, call("tavrolo_query", R"({"dateRange":7})"))
                    .startsWith(QStringLiteral("ERROR: Invalid dateRange (number).")));
}

TEST(ToolValidator, WidgetArgumentsGetTheirSemanticChecks)
{
    const ToolValidator validator =
        validatorOf({QStringLiteral("create_or_update_dashboard_widget")});
    // The same message serves a widget that is absent, one given as text that is not JSON, and one
    // given as text that parses to something other than an object, such as "[1]".
    const QString missingWidget = QStringLiteral(
        "ERROR: Missing or invalid \"tavrolo_widget\" object.\n"
        "SUGGESTION: Provide tavrolo_widget as a JSON object with presentation and data.");
    // Expected both when viewMode is absent and when it is an empty text.
    const QString noViewMode = QStringLiteral(
        "ERROR: clockGraph presentation is missing presentation.viewMode.\n"
        "SUGGESTION: Set presentation.viewMode to one of: sleepPhases, sleepStartTime, "
        "sleepEndTime, sleepStartAndEnd.");
    const QString noType = QStringLiteral(
        "ERROR: Widget is missing required field \"data.type\".\n"
        "SUGGESTION: Set data.type to \"metricsQuery\", \"entitySelection\", or \"staticContent\" "
        "based on the widget view.");

    // An absent section is not an error, so an empty widget passes, but a "data" object that is
    // present must have a type. The bad dateRange in the staticContent row goes unreported, while
    // the same kind of value in a metricsQuery widget is refused after the loop. The last row
    // fixes the order of the findings: the metric's name, then that metric's own filters, then the
    // filters of the whole query, with the suggestions following in the same order.
    const struct
    {
        const char *arguments;
        QString error;
    } cases[] = {
        {R"({})", missingWidget},
        {R"({"tavrolo_widget":"[1]"})", missingWidget},
        {R"({"tavrolo_widget":"not json"})", missingWidget},
        {R"({"tavrolo_widget":{}})", QString()},
        {R"({"tavrolo_widget":{"presentation":{"view":"clockGraph"}}})", noViewMode},
        {R"({"tavrolo_widget":{"presentation":{"view":"clockGraph","viewMode":""}}})", noViewMode},
        {R"({"tavrolo_widget":{"presentation":{"view":"clockGraph","viewMode":"sleepPhases"}}})",
         QString()},
        // A widget given as the JSON text of an object is checked like the object.
        {R"({"tavrolo_widget":"{\"presentation\":{\"view\":\"clockGraph\"},\"data\":{}}"})",
         QStringLiteral("ERROR: clockGraph presentation is missing presentation.viewMode.\n"
                        "ERROR: Widget is missing required field \"data.type\".\n"
                        "SUGGESTION: Set presentation.viewMode to one of: sleepPhases, "
                        "sleepStartTime, sleepEndTime, sleepStartAndEnd.\n"
                        "SUGGESTION: Set data.type to \"metricsQuery\", \"entitySelection\", or "
                        "\"staticContent\" based on the widget view.")},
        {R"({"tavrolo_widget":{"data":{"type":"chart"}}})",
         QStringLiteral("ERROR: Invalid data.type \"chart\". Must be one of: \"metricsQuery\", "
                        "\"entitySelection\", \"staticContent\".")},
        {R"({"tavrolo_widget":{"data":{"type":"staticContent","dateRange":"fortnight"}}})",
         QString()},
        {R"({"tavrolo_widget":{"data":{"type":"metricsQuery","metrics":[{"metric":"body.mass",)"
         R"("filters":[{"metric":"sleep.year","values":["2023"]}]}],"filters":[{"metric":"x"}]}}})",
         QStringLiteral(
             "ERROR: Unknown metric domain \"body\" in \"body.mass\".\n"
             "ERROR: Filtering \"sleep.year\" with year string \"2023\" will not match data. Use "
             "a full date or a dateRange instead.\n"
             "ERROR: Metric \"x\" must use domain.field format.\n"
             "SUGGESTION: Use a known domain (sleep, training, activity, etc.) or prefix custom "
             "metrics with \"custom.\".\n"
             "SUGGESTION: For year comparisons, use dateRange types like currentCalendarYear.\n"
             "SUGGESTION: Use keys like sleep.duration or training.distance.")},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(errorOf(validator, call("create_or_update_dashboard_widget", c.arguments)),
                  c.error);
    }
    // The range sits inside data here, not at the top level of the arguments as it does for
    // tavrolo_query, and must reach the same check.
    const QString badRange = errorOf(
        validator,
        call(
            "create_or_update_dashboard_widget",
            R"({"tavrolo_widget":{"data":{"type":"metricsQuery","dateRange":{"type":"fortnight"}}}})"));
    // The unknown type is wrapped in an object, so the message says "object" and does not quote
    // "fortnight".
    EXPECT_TRUE(badRange.startsWith(QStringLiteral("ERROR: Invalid dateRange (object).")));
}

TEST(ToolValidator, RunCodeNeedsCodeAndATextMode)
{
    const ToolValidator validator = validatorOf({QStringLiteral("run_code")});
    // Covers code that is absent, holds only white space, or is not a text.
    const QString noCode = QStringLiteral("ERROR: run_code requires non-empty \"code\".");
    const QString badMode =
        QStringLiteral("ERROR: run_code \"mode\" must be a string when provided.");

    // Code is checked before mode, and only the first problem is reported: with both set to 5 the
    // message is about code alone. A null mode counts as not provided.
    const struct
    {
        const char *arguments;
        QString error;
    } cases[] = {
        {R"({})", noCode},
        {R"({"code":" \n "})", noCode},
        {R"({"code":5,"mode":5})", noCode},
        {R"({"code":"return 1;","mode":5})", badMode},
        {R"({"code":"return 1;","mode":null})", QString()},
        {R"({"code":"return 1;","mode":"data"})", QString()},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(errorOf(validator, call("run_code", c.arguments)), c.error);
    }
}

TEST(ToolValidator, CorrectionMessageNamesTheSchemaOrUnknown)
{
    // The arguments are empty, but they do not matter here: the message is built from the tool's
    // name, the error and the schema.
    const LLMToolCall toolCall = call("metric_query", "{}");
    const QString error = QStringLiteral("Missing required field: metrics");
    // The function is static, so a correction can be written without a tool host. A call that has
    // no schema gets the word "unknown" in its place.
    EXPECT_EQ(ToolValidator::buildCorrectionMessage(toolCall, error, std::nullopt),
              QStringLiteral("Invalid arguments for metric_query: Missing required field: metrics. "
                             "Expected schema: unknown. Please try again with correct arguments."));
    // The schema is cut down to names: the required fields, then the property names in their own
    // order. What a property's description holds does not appear.
    EXPECT_EQ(
        ToolValidator::buildCorrectionMessage(
            toolCall,
            error,
            ordered_json::parse(
                R"({"required":["metrics"],"properties":{"metrics":{},"limit":{}}})")),
        QStringLiteral("Invalid arguments for metric_query: Missing required field: metrics. "
                       "Expected schema: {required: metrics, properties: metrics, limit}. Please "
                       "try again with correct arguments."));
    // Empty lists are left out along with their labels, so nothing but the braces remains.
    EXPECT_EQ(describeToolSchema(ordered_json::parse(R"({"required":[],"properties":{}})")),
              QStringLiteral("{}"));
    // The text form of a result has no further detail when valid and puts the error after
    // "Invalid: " otherwise.
    EXPECT_EQ(ToolCallValidationResult::valid().toString(), QStringLiteral("Valid"));
    EXPECT_EQ(ToolCallValidationResult::invalid(error).toString(),
              QStringLiteral("Invalid: Missing required field: metrics"));
}
