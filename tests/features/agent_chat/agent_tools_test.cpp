/*
 * Checks how tool calls and their results are unpacked, and which handler answers when several
 * owners override the same tool. The first two tests are tables of JSON texts run through a single
 * function each. The override test replays a list of install and clear steps on a fresh scope,
 * looks the tool up and awaits the handler it finds, whose answer names the owner that installed
 * it.
 */
#include "features/agent/tool_executor.h"
#include "features/agent/tool_override_scope.h"
#include "support/await_task.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tavrolo::agent {
namespace {

using Json = ToolMap;

// A failure without "error" gets a standard text, even when a "message" is there. A success hands
// on its "data" when it has one, and otherwise the whole map, "success" included.
TEST(AgentToolResultTest, AHandlersMapBecomesTheAssistantsResult)
{
    const struct
    {
        const char *map;
        AgentToolResult expected;
    } cases[] = {
        {R"({"success": false, "error": "Widget editor closed"})",
         {.success = false, .error = QStringLiteral("Widget editor closed"), .data = {}}},
        {R"({"success": false, "message": "no error text"})",
         {.success = false, .error = QStringLiteral("Tool execution failed"), .data = {}}},
        {R"({"success": true, "message": "done"})",
         {.success = true,
          .error = {},
          .data = Json::parse(R"({"success": true, "message": "done"})")}},
        {R"({"success": true, "data": {"rows": 3}})",
         {.success = true, .error = {}, .data = Json::parse(R"({"rows": 3})")}},
        // Only the boolean false fails.
        {R"({"success": "false"})",
         {.success = true, .error = {}, .data = Json::parse(R"({"success": "false"})")}},
    };

    for (const auto &[map, expected] : cases) {
        SCOPED_TRACE(map);
        EXPECT_EQ(toolResultFromMap(Json::parse(map)), expected);
    }
}

TEST(AgentToolResultTest, HandlersGetTheCallsArgumentsMapOrTheCallItself)
{
    // An "arguments" map is unwrapped and a call without one serves as its own arguments. When
    // "arguments" is a string it is not parsed, so the whole call comes back unchanged.
    const std::pair<const char *, const char *> cases[] = {
        {R"({"id": "c1", "arguments": {"title": "X"}})", R"({"title": "X"})"},
        {R"({"title": "X"})", R"({"title": "X"})"},
        {R"({"arguments": "{\"title\": \"X\"}"})", R"({"arguments": "{\"title\": \"X\"}"})"},
    };
    for (const auto &[call, arguments] : cases) {
        SCOPED_TRACE(call);
        EXPECT_EQ(toolCallArguments(Json::parse(call)), Json::parse(arguments));
    }
}

// Makes an override set for the one name "tool" whose handler reports who installed it.
ToolOverrides answering(const char *who)
{
    return {{QStringLiteral("tool"), [who](ToolMap) -> QCoro::Task<ToolMap> {
                 // The inner lambda is the coroutine and captures nothing. Its by-value string
                 // lives in the coroutine frame, so the task does not depend on the closure that
                 // started it.
                 return [](std::string answer) -> QCoro::Task<ToolMap> {
                     co_return ToolMap{{"by", answer}};
                 }(who);
             }}};
}

TEST(OwnerScopedToolOverridesTest, EachOwnerClearsOnlyItsOwnAndTheNewestAnswers)
{
    enum class Step { InstallA, InstallB, ClearA, ClearB, ClearStranger };

    const struct
    {
        // Steps run in order on one scope. Installing A, B and A again makes A the newest, while
        // clearing A from under B leaves B answering.
        std::vector<Step> steps;
        const char *answers; // nullptr: no override answers
    } cases[] = {
        {{Step::InstallA}, "A"},
        {{Step::InstallA, Step::InstallB}, "B"},
        {{Step::InstallA, Step::InstallB, Step::ClearB}, "A"},
        {{Step::InstallA, Step::InstallB, Step::ClearA}, "B"},
        {{Step::InstallA, Step::InstallB, Step::InstallA}, "A"},
        {{Step::InstallA, Step::ClearStranger}, "A"},
        {{Step::InstallA, Step::ClearA}, nullptr},
    };

    for (const auto &[steps, answers] : cases) {
        SCOPED_TRACE(answers ? answers : "none");
        OwnerScopedToolOverrides scope;
        for (const Step step : steps) {
            switch (step) {
            case Step::InstallA:
                scope.install(QStringLiteral("a"), answering("A"));
                break;
            case Step::InstallB:
                scope.install(QStringLiteral("b"), answering("B"));
                break;
            case Step::ClearA:
                scope.clear(QStringLiteral("a"));
                break;
            case Step::ClearB:
                scope.clear(QStringLiteral("b"));
                break;
            case Step::ClearStranger:
                // Clearing an owner that installed nothing must leave the others alone.
                scope.clear(QStringLiteral("stranger"));
                break;
            }
        }
        const auto handler = scope.find(QStringLiteral("tool"));
        // Compares presence first and stops on a mismatch; the handler is then called just in the
        // cases where one is expected.
        ASSERT_EQ(handler.has_value(), answers != nullptr);
        if (handler) {
            const ToolMap answer = testing::awaitTask((*handler)(ToolMap::object()));
            EXPECT_EQ(answer["by"], answers);
        }
        // An override answers for its own tool name and for no other, whatever the steps were.
        EXPECT_FALSE(scope.find(QStringLiteral("other_tool")));
    }
}

} // namespace
} // namespace tavrolo::agent
