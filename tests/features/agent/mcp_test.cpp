/*
 * Checks how MCP runs tools by name and turns whatever map a handler gives back into a
 * ToolExecutionResult. The small helpers build handlers that answer at once, answer late, throw,
 * or record their input, and run() drives one call to its end so a test can read the result as a
 * plain value. From there the tests follow a call through argument unwrapping, the handler, and
 * the split into result, error and metadata. Later ones go through the AgentToolExecutor interface
 * and McpToolHost, and the last two pin the JSON and text forms of calls and results.
 */
#include "features/agent/mcp.h"

#include "features/agent/mcp_tool_host.h"
#include "support/await_task.h"
#include "support/log_capture.h"

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

namespace tavrolo::agent {
namespace {

using Json = ToolMap;
using tavrolo::testing::awaitTask;

Json json(const char *text)
{
    return Json::parse(text);
}

// The map is taken by value because a coroutine keeps its parameters in its own frame, so the
// answer doesn't depend on the caller's copy.
QCoro::Task<ToolMap> answer(ToolMap value)
{
    co_return value;
}

QCoro::Task<ToolMap> failWith(std::string what)
{
    // Since this body is a coroutine, the exception is kept in the task and comes out when the
    // task is awaited, not when failWith() is called.
    throw std::runtime_error(what);
    // Never reached, but the co_return is what makes this function a coroutine. Without it the
    // throw would leave straight from the call, which is the case the "bar" handler covers
    // separately.
    co_return ToolMap{};
}

QCoro::Task<ToolMap> answerLater(ToolMap value)
{
    // The pause makes the task suspend, so its caller gets it back unfinished and can act before
    // the value arrives.
    co_await QCoro::sleepFor(std::chrono::milliseconds(20));
    co_return value;
}

ToolHandler returning(Json value)
{
    // The handler owns its copy of the map and passes a fresh copy to answer(), so one handler can
    // serve several calls.
    return [value](ToolMap) { return answer(value); };
}

/// A handler that keeps what it was given and answers with its own map.
ToolHandler recording(Json &seen, Json value = Json::object())
{
    // The caller's map is captured by reference and must outlive the calls made to this handler.
    // It is filled before the answering task is created, so it can be read as soon as run()
    // returns.
    return [&seen, value](ToolMap arguments) {
        seen = std::move(arguments);
        return answer(value);
    };
}

ToolExecutionResult run(MCP &mcp,
                        const char *name,
                        Json arguments = Json::object(),
                        std::optional<ToolOverrides> overrides = {})
{
    // Blocks until the call is finished. With the default empty overrides the registry alone
    // decides which handler runs.
    return awaitTask(mcp.execute(
        ToolCall{.toolName = QString::fromUtf8(name), .arguments = std::move(arguments)},
        std::move(overrides)));
}

// The inner map is unwrapped just when "arguments" is itself a map: {"arguments": {"x": 1}}
// reaches the handler as {"x": 1}, while a text or a list under that key leaves the whole outer
// map as the input. The result reports the outer map either way.
TEST(McpTest, HandlersGetTheInnerArgumentsMapAndTheResultKeepsTheCallsArguments)
{
    const std::pair<const char *, const char *> cases[] = {
        {R"({"arguments": {"x": 1}})", R"({"x": 1})"},
        {R"({"arguments": "text"})", R"({"arguments": "text"})"},
        {R"({"x": 1, "arguments": [1]})", R"({"x": 1, "arguments": [1]})"},
        {R"({})", R"({})"},
    };
    for (const auto &[arguments, received] : cases) {
        SCOPED_TRACE(arguments);
        MCP mcp;
        Json seen;
        mcp.registerTool(QStringLiteral("tool"), recording(seen));
        const ToolExecutionResult result = run(mcp, "tool", json(arguments));
        EXPECT_EQ(seen, json(received));
        EXPECT_EQ(result.arguments, json(arguments));
        EXPECT_TRUE(result.success());
    }
}

// Each row gives the map a handler returns and the four things expected from it. A false "success"
// yields an error, and otherwise the result is the "data" entry if there is one, or the whole map
// if not.
TEST(McpTest, TheHandlersMapBecomesTheResult)
{
    struct Case
    {
        const char *tool;
        const char *returned;
        // Without a value the call is expected to succeed, since success() is checked against the
        // absence of this text.
        std::optional<QString> error;
        // JSON text, so "null" stands for a JSON null and not for a missing field.
        const char *result;
        // Left empty, the result must carry no metadata at all, which is different from an empty
        // map.
        std::optional<const char *> metadata;
    };

    // A missing or null "error" falls back to the general text, 42 becomes "42", and a map is
    // written without quotes as {code: 7, why: x}. A failure normally drops its payload, but
    // run_code keeps the whole map as its result and repeats it under "run_code_result", beside
    // metadata such as "ms": 5. On success a "data" entry that is null still replaces the map, and
    // without "data" the "metadata" entry stays in the result as well as being copied out.
    const Case cases[] = {
        {"tool", R"({"success": false})", QStringLiteral("Tool execution failed"), "null", {}},
        {"tool",
         R"({"success": false, "error": null})",
         QStringLiteral("Tool execution failed"),
         "null",
         {}},
        {"tool",
         R"({"success": false, "error": "No such tag", "data": [1]})",
         QStringLiteral("No such tag"),
         "null",
         {}},
        {"tool", R"({"success": false, "error": 42})", QStringLiteral("42"), "null", {}},
        {"tool",
         R"({"success": false, "error": {"code": 7, "why": "x"}})",
         QStringLiteral("{code: 7, why: x}"),
         "null",
         {}},
        {"tool",
         R"({"success": false, "error": "e", "metadata": {"hint": "h"}})",
         QStringLiteral("e"),
         "null",
         R"({"hint": "h"})"},
        {"run_code",
         R"({"success": false, "error": "boom", "result": 3})",
         QStringLiteral("boom"),
         R"({"success": false, "error": "boom", "result": 3})",
         R"({"run_code_result": {"success": false, "error": "boom", "result": 3}})"},
        {"run_code",
         R"({"success": false, "metadata": {"ms": 5}})",
         QStringLiteral("Tool execution failed"),
         R"({"success": false, "metadata": {"ms": 5}})",
         R"({"ms": 5, "run_code_result": {"success": false, "metadata": {"ms": 5}}})"},
        // Only the boolean false is a failure.
        {"tool", R"({"success": "false"})", std::nullopt, R"({"success": "false"})", {}},
        {"tool", R"({"success": null})", std::nullopt, R"({"success": null})", {}},
        {"tool", R"({"success": true, "data": null})", std::nullopt, "null", {}},
        {"tool",
         R"({"success": true, "data": {"rows": [1, 2]}})",
         std::nullopt,
         R"({"rows": [1, 2]})",
         {}},
        {"tool",
         R"({"rows": 2, "metadata": {"ms": 5}})",
         std::nullopt,
         R"({"rows": 2, "metadata": {"ms": 5}})",
         R"({"ms": 5})"},
        {"tool", R"({"metadata": null})", std::nullopt, R"({"metadata": null})", {}},
        {"tool", R"([1, 2])", std::nullopt, R"([1, 2])", {}},
        {"tool", R"("plain")", std::nullopt, R"("plain")", {}},
        // A metadata entry that is no map fails the call.
        {"tool",
         R"({"metadata": "fast"})",
         QStringLiteral("Error executing tool tool: the \"metadata\" entry is not a map"),
         "null",
         {}},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(std::string(testCase.tool) + " " + testCase.returned);
        MCP mcp;
        // The tool name matters here, because the run_code rows expect a different outcome from
        // the same kind of map.
        mcp.registerTool(QString::fromUtf8(testCase.tool), returning(json(testCase.returned)));
        const ToolExecutionResult result =
            run(mcp, testCase.tool, json(R"({"arguments": {"a": 1}})"));
        EXPECT_EQ(result.error, testCase.error);
        EXPECT_EQ(result.success(), !testCase.error.has_value());
        EXPECT_EQ(result.result, json(testCase.result));
        // Both branches have to be optionals, so the parsed text is wrapped explicitly before it
        // is compared.
        EXPECT_EQ(result.metadata,
                  testCase.metadata ? std::optional<Json>(json(*testCase.metadata)) : std::nullopt);
        EXPECT_EQ(result.arguments, json(R"({"arguments": {"a": 1}})"));
        EXPECT_EQ(result.toolName, QString::fromUtf8(testCase.tool));
    }
}

// Covers three ways to fail before a map comes back: no such tool, a task that throws, and a
// handler that throws before it makes a task. They end as results with an error text, so the
// caller of execute() sees no exception.
TEST(McpTest, UnknownToolsAndThrowingHandlersFailWithTheirTexts)
{
    MCP mcp;
    mcp.registerTool(QStringLiteral("foo"), [](ToolMap) { return failWith("disk full"); });
    // No co_await or co_return appears here, so this is an ordinary function and its throw leaves
    // at the call itself. The return type is spelled out because there is no return statement to
    // deduce it from.
    mcp.registerTool(QStringLiteral("bar"), [](ToolMap) -> QCoro::Task<ToolMap> {
        throw std::invalid_argument("thrown before the task");
    });
    // Has to exist before the calls below, as their error messages are read from it afterwards.
    const tavrolo::testing::LogCapture log;

    const ToolExecutionResult unknown = run(mcp, "baz", json(R"({"q": 1})"));
    EXPECT_EQ(unknown.error, QStringLiteral("Unknown tool: baz"));
    // Even without a handler the result still carries the arguments of the call.
    EXPECT_EQ(unknown.arguments, json(R"({"q": 1})"));
    EXPECT_TRUE(unknown.result.is_null());

    const ToolExecutionResult thrown = run(mcp, "foo");
    EXPECT_EQ(thrown.error, QStringLiteral("Error executing tool foo: disk full"));
    EXPECT_EQ(thrown.metadata, std::nullopt);
    EXPECT_EQ(run(mcp, "bar").error,
              QStringLiteral("Error executing tool bar: thrown before the task"));

    const QStringList errors = log.messages(logging::LogLevel::Error);
    EXPECT_TRUE(errors.contains(QStringLiteral("Unknown tool: baz")))
        << errors.join(u'\n').toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("Error executing tool foo: disk full")));
}

// An override takes precedence over a registered handler and also works for a name that was never
// registered.
TEST(McpTest, OverridesRunInsteadOfTheRegisteredHandler)
{
    MCP mcp;
    mcp.registerTool(QStringLiteral("metric_query"), returning(json(R"({"by": "registry"})")));
    const ToolOverrides overrides{
        {QStringLiteral("metric_query"), returning(json(R"({"by": "override"})"))},
        {QStringLiteral("only_here"), returning(json(R"({"by": "override"})"))},
    };
    const tavrolo::testing::LogCapture log;

    EXPECT_EQ(run(mcp, "metric_query", Json::object(), overrides).result,
              json(R"({"by": "override"})"));
    EXPECT_EQ(run(mcp, "only_here", Json::object(), overrides).result,
              json(R"({"by": "override"})"));
    // The same tool without overrides answers from the registry again, so an override lasts for
    // one call and does not replace the registration.
    EXPECT_EQ(run(mcp, "metric_query").result, json(R"({"by": "registry"})"));
    EXPECT_TRUE(log.messages(logging::LogLevel::Debug)
                    .contains(QStringLiteral("Using override for tool: metric_query")));
}

// Runs the same registry as an AgentToolExecutor, where the outcome is reduced to success, error
// and data. Unwrapping of "arguments", the numeric error 42 turned into "42", and overrides must
// behave as they do in direct calls.
TEST(McpTest, ThroughTheExecutorInterfaceTheResultIsTheAssistants)
{
    auto mcp = std::make_shared<MCP>();
    Json seen;
    mcp->registerTool(QStringLiteral("list_sport_types"), recording(seen, json(R"({"a": [1]})")));
    mcp->registerTool(QStringLiteral("failing"),
                      returning(json(R"({"success": false, "error": 42})")));
    // Calling through the base reference makes sure the interface's execute() is the one under
    // test.
    AgentToolExecutor &executor = *mcp;

    const AgentToolResult listed =
        awaitTask(executor.execute({.id = QStringLiteral("c1"),
                                    .name = QStringLiteral("list_sport_types"),
                                    .call = json(R"({"arguments": {"x": 1}})")},
                                   {}));
    EXPECT_EQ(listed,
              (AgentToolResult{.success = true, .error = {}, .data = json(R"({"a": [1]})")}));
    EXPECT_EQ(seen, json(R"({"x": 1})"));

    const AgentToolResult failed = awaitTask(executor.execute(
        {.id = {}, .name = QStringLiteral("failing"), .call = Json::object()}, {}));
    EXPECT_EQ(failed,
              (AgentToolResult{.success = false, .error = QStringLiteral("42"), .data = {}}));

    const AgentToolResult overridden = awaitTask(executor.execute(
        {.id = {}, .name = QStringLiteral("list_sport_types"), .call = Json::object()},
        {{QStringLiteral("list_sport_types"), returning(json(R"({"by": "override"})"))}}));
    EXPECT_EQ(overridden.data, json(R"({"by": "override"})"));

    // The conversion used on its own, with no registry involved, gives the same error text.
    EXPECT_EQ(toolResultFromMap(json(R"({"success": false, "error": 42})")).error,
              QStringLiteral("42"));
}

// Registering "metric_query" a second time swaps its handler, so the call yields {"v": 2}, but the
// name stays first in the list instead of moving behind "list_metrics".
TEST(McpTest, ARegisteredNameKeepsItsPlaceAndTheHostListsTheNames)
{
    auto mcp = std::make_shared<MCP>();
    mcp->registerTool(QStringLiteral("metric_query"), returning(json(R"({"v": 1})")));
    mcp->registerTool(QStringLiteral("tavrolo_query"), returning(json(R"({"v": 1})")));
    mcp->registerTool(QStringLiteral("list_metrics"), returning(json(R"({"v": 1})")));
    mcp->registerTool(QStringLiteral("metric_query"), returning(json(R"({"v": 2})")));

    const QStringList names{QStringLiteral("metric_query"),
                            QStringLiteral("tavrolo_query"),
                            QStringLiteral("list_metrics")};
    EXPECT_EQ(mcp->registeredTools(), names);
    EXPECT_EQ(run(*mcp, "metric_query").result, json(R"({"v": 2})"));
    EXPECT_TRUE(mcp->getTool(QStringLiteral("list_metrics")).has_value());
    EXPECT_FALSE(mcp->getTool(QStringLiteral("get_skill")).has_value());

    const McpToolHost host(mcp);
    EXPECT_EQ(host.registeredToolNames(), names);
    EXPECT_TRUE(host.isToolRegistered(QStringLiteral("tavrolo_query")));
    // Names are matched as registered, so a prefixed form is not found.
    EXPECT_FALSE(host.isToolRegistered(QStringLiteral("mcp.metric_query")));
}

// A chat may drop the registry while its tool still runs (a soft restart); the call still
// ends with its own result.
TEST(McpTest, AResultArrivesAfterTheRegistryIsGone)
{
    // Sole ownership, so that reset() below really destroys the registry.
    auto mcp = std::make_unique<MCP>();
    mcp->registerTool(QStringLiteral("slow"),
                      [](ToolMap) { return answerLater(json(R"({"data": "late"})")); });
    // A QCoro task starts running when it is created, so the handler is already in its 20 ms pause
    // when execute() returns.
    auto running = mcp->execute(ToolCall{.toolName = QStringLiteral("slow"),
                                         .arguments = Json::object(),
                                         .toolCallId = QStringLiteral("c9")});
    // From here on the running call can use just what its own coroutine frames hold. Anything it
    // still read from the MCP object would be gone.
    mcp.reset();
    const ToolExecutionResult result = awaitTask(std::move(running));
    EXPECT_EQ(result.result, Json("late"));
    EXPECT_EQ(result.toolCallId, QStringLiteral("c9"));
}

// With no call id set, the JSON has no entry for it. The text form writes nested lists and maps
// without quotes.
TEST(ToolCallTest, JsonAndTextForms)
{
    const ToolCall call{.toolName = QStringLiteral("metric_query"),
                        .arguments = json(R"({"metrics": ["sleep.duration"], "limit": 2.5})")};
    EXPECT_EQ(call.toJson(), json(R"({"tool_name": "metric_query",
                       "arguments": {"metrics": ["sleep.duration"], "limit": 2.5}})"));
    EXPECT_EQ(call.toString(),
              QStringLiteral("ToolCall(toolName: metric_query, arguments: {metrics: "
                             "[sleep.duration], limit: 2.5})"));
    ToolCall withId = call;
    withId.toolCallId = QStringLiteral("c1");
    // back() reads the last entry, so this checks the id's position as well as its value.
    EXPECT_EQ(withId.toJson().back(), Json("c1"));
}

TEST(ToolCallTest, AResultsJsonHasItsKeysInOrder)
{
    // Names are gathered in iteration order, so comparing the vectors checks the order of the keys
    // and not merely their presence.
    const auto keys = [](const Json &map) {
        std::vector<std::string> names;
        for (const auto &[key, value] : map.items())
            names.push_back(key);
        return names;
    };
    ToolExecutionResult result{.toolName = QStringLiteral("t"),
                               .result = json(R"([{"date": "2025-01-01T00:00:00.000"}])"),
                               .error = std::nullopt,
                               .timestamp = common::DateTime::utc(2025, 1, 2, 3, 4, 5),
                               .metadata = std::nullopt,
                               .arguments = json(R"({"a": 1})"),
                               .toolCallId = std::nullopt};
    // Without values, "metadata" and "tool_call_id" are left out, whereas "error" stays in as
    // null.
    const Json plain = result.toJson();
    EXPECT_EQ(keys(plain),
              (std::vector<std::string>{
                  "tool_name", "result", "error", "timestamp", "success", "arguments"}));
    EXPECT_TRUE(plain["error"].is_null());
    EXPECT_EQ(plain["timestamp"], Json("2025-01-02T03:04:05.000Z"));
    // No success flag is set on the struct. It follows from the error: true while there is none,
    // false once "bad" is stored below.
    EXPECT_EQ(plain["success"], Json(true));

    result.error = QStringLiteral("bad");
    result.metadata = json(R"({"m": 1})");
    result.toolCallId = QStringLiteral("c1");
    // The result is given up here and must not be read afterwards, so the checks below look at the
    // JSON alone.
    const Json full = std::move(result).toJson();
    EXPECT_EQ(keys(full),
              (std::vector<std::string>{"tool_name",
                                        "result",
                                        "error",
                                        "timestamp",
                                        "success",
                                        "metadata",
                                        "arguments",
                                        "tool_call_id"}));
    EXPECT_EQ(full["error"], Json("bad"));
    EXPECT_EQ(full["success"], Json(false));
    EXPECT_EQ(full["arguments"], json(R"({"a": 1})"));
}

} // namespace
} // namespace tavrolo::agent
