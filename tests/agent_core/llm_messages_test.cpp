/*
 * Checks how one LLMMessage is written in the two wire formats, OpenAI's and Anthropic's. A table
 * pairs each kind of message with its exact JSON text in both forms, and further tests cover a
 * whole Anthropic conversation, the refusal of system messages, the tool choice value and the
 * short text forms. The two formats differ mostly in how they treat missing content, tool
 * arguments and tool results, and that is where the cases are gathered.
 */
#include "agent_core/llm_messages.h"

#include <gtest/gtest.h>

using namespace tavrolo::agent_core;
using nlohmann::ordered_json;

namespace {

// The call list is always set, even when it is empty, which is not the same as a message without
// one: the OpenAI form then writes "tool_calls":[].
LLMMessage assistantCalling(std::optional<QString> content, std::vector<LLMToolCall> calls)
{
    return LLMMessage{LLMRole::assistant, std::move(content), std::move(calls), {}, {}};
}

// The tool name "t" shows up in neither wire form; a result is tied to its call by the id alone.
LLMMessage toolResult(std::optional<QString> id, QString content)
{
    return LLMMessage{LLMRole::tool, std::move(content), {}, std::move(id), QStringLiteral("t")};
}

// The arguments are kept as JSON text. The OpenAI form sends that text as an escaped string, while
// the Anthropic form parses it into an object.
const LLMToolCall queryCall{
    QStringLiteral("c1"), QStringLiteral("metric_query"), QStringLiteral(R"({"limit":1})")};

} // namespace

TEST(LlmMessageWireForms, OpenAiAndAnthropicFormsOfEachKindOfMessage)
{
    struct Case
    {
        const char *name;
        LLMMessage message;
        const char *openAi;
        const char *anthropic;
    };

    // Missing content depends on the role. In the OpenAI form it is null for an assistant with
    // calls, left out for a user and "" for a tool result. The Anthropic form turns empty content
    // beside calls into no text block at all. Arguments that do not parse, or that parse to
    // something other than an object such as [1], go to OpenAI unchanged but become {} for
    // Anthropic, whose input has to be an object.
    const std::vector<Case> cases = {
        {"calls without content",
         assistantCalling(std::nullopt, {queryCall}),
         R"({"role":"assistant","content":null,"tool_calls":[{"id":"c1","type":"function","function":{"name":"metric_query","arguments":"{\"limit\":1}"}}]})",
         R"({"role":"assistant","content":[{"type":"tool_use","id":"c1","name":"metric_query","input":{"limit":1}}]})"},
        {"calls with empty content",
         assistantCalling(QString(""), {queryCall}),
         R"({"role":"assistant","content":"","tool_calls":[{"id":"c1","type":"function","function":{"name":"metric_query","arguments":"{\"limit\":1}"}}]})",
         R"({"role":"assistant","content":[{"type":"tool_use","id":"c1","name":"metric_query","input":{"limit":1}}]})"},
        {"calls with text",
         assistantCalling(QStringLiteral("Looking"), {queryCall}),
         R"({"role":"assistant","content":"Looking","tool_calls":[{"id":"c1","type":"function","function":{"name":"metric_query","arguments":"{\"limit\":1}"}}]})",
         R"({"role":"assistant","content":[{"type":"text","text":"Looking"},{"type":"tool_use","id":"c1","name":"metric_query","input":{"limit":1}}]})"},
        {"empty call list",
         assistantCalling(QStringLiteral("Hi"), {}),
         R"({"role":"assistant","content":"Hi","tool_calls":[]})",
         R"({"role":"assistant","content":"Hi"})"},
        {"user without content",
         LLMMessage{LLMRole::user, {}, {}, {}, {}},
         R"({"role":"user"})",
         R"({"role":"user","content":""})"},
        {"tool without id",
         toolResult(std::nullopt, QStringLiteral("{}")),
         R"({"role":"tool","content":"{}","tool_call_id":""})",
         R"({"role":"user","content":[{"type":"tool_result","tool_use_id":"","content":"{}"}]})"},
        {"tool without content",
         LLMMessage{LLMRole::tool, {}, {}, QStringLiteral("c1"), {}},
         R"({"role":"tool","content":"","tool_call_id":"c1"})",
         R"({"role":"user","content":[{"type":"tool_result","tool_use_id":"c1","content":""}]})"},
        {"unreadable arguments",
         assistantCalling(std::nullopt,
                          {{QStringLiteral("c2"), QStringLiteral("x"), QStringLiteral("{oops")}}),
         R"({"role":"assistant","content":null,"tool_calls":[{"id":"c2","type":"function","function":{"name":"x","arguments":"{oops"}}]})",
         R"({"role":"assistant","content":[{"type":"tool_use","id":"c2","name":"x","input":{}}]})"},
        {"array arguments",
         assistantCalling(std::nullopt,
                          {{QStringLiteral("c3"), QStringLiteral("x"), QStringLiteral("[1]")}}),
         R"({"role":"assistant","content":null,"tool_calls":[{"id":"c3","type":"function","function":{"name":"x","arguments":"[1]"}}]})",
         R"({"role":"assistant","content":[{"type":"tool_use","id":"c3","name":"x","input":{}}]})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison is on the dumped text, so the order of the keys counts as well as their
        // values.
        EXPECT_EQ(c.message.toOpenAI().dump(), c.openAi);
        EXPECT_EQ(c.message.toAnthropic().dump(), c.anthropic);
    }
}

TEST(LlmMessageWireForms, AnthropicConversationMergesOnlyRunsOfToolResults)
{
    const LLMMessage user{LLMRole::user, QStringLiteral("q"), {}, {}, {}};
    // Five messages become three: the assistant's, one user message with the three results in
    // their order, and the user's question. The question is not merged into the results, although
    // both have the role user.
    const ordered_json three =
        toAnthropicMessages({assistantCalling(std::nullopt, {queryCall}),
                             toolResult(QStringLiteral("a"), QStringLiteral("1")),
                             toolResult(QStringLiteral("b"), QStringLiteral("2")),
                             toolResult(QStringLiteral("c"), QStringLiteral("3")),
                             user});
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[1]["role"], "user");
    ASSERT_EQ(three[1]["content"].size(), 3u);
    EXPECT_EQ(three[1]["content"][2]["tool_use_id"], "c");
    EXPECT_EQ(three[2].dump(), R"({"role":"user","content":"q"})");

    // The assistant message between the two results ends the run, so each result gets a user
    // message of its own. Merging across it would move a result to the wrong side of the
    // assistant's turn.
    const ordered_json split =
        toAnthropicMessages({toolResult(QStringLiteral("a"), QStringLiteral("1")),
                             assistantCalling(QStringLiteral("x"), {}),
                             toolResult(QStringLiteral("b"), QStringLiteral("2"))});
    ASSERT_EQ(split.size(), 3u);
    EXPECT_EQ(split[0]["content"].size(), 1u);
    EXPECT_EQ(split[2]["content"].size(), 1u);
}

TEST(LlmMessageWireForms, SystemMessagesAreRefusedByTheAnthropicForm)
{
    const LLMMessage system{LLMRole::system, QStringLiteral("be brief"), {}, {}, {}};
    EXPECT_EQ(system.toOpenAI().dump(), R"({"role":"system","content":"be brief"})");
    EXPECT_THROW((void)system.toAnthropic(), SystemMessageError);
    // One system message anywhere in the list makes the whole conversion throw, rather than being
    // dropped without notice. Callers have to take system messages out beforehand.
    EXPECT_THROW((void)toAnthropicMessages(
                     {LLMMessage{LLMRole::user, QStringLiteral("q"), {}, {}, {}}, system}),
                 SystemMessageError);
}

TEST(LlmMessageWireForms, ToolChoiceIsLeftOutWithoutTools)
{
    // Without tools there is no value for any choice, not even for none, so the caller can leave
    // the field out of the request.
    for (LLMToolChoice choice :
         {LLMToolChoice::automatic, LLMToolChoice::required, LLMToolChoice::none})
        EXPECT_FALSE(openAiToolChoiceWire(false, choice).has_value());
    EXPECT_EQ(openAiToolChoiceWire(true, LLMToolChoice::automatic), QStringLiteral("auto"));
    EXPECT_EQ(openAiToolChoiceWire(true, LLMToolChoice::required), QStringLiteral("required"));
    EXPECT_EQ(openAiToolChoiceWire(true, LLMToolChoice::none), QStringLiteral("none"));
}

TEST(LlmMessageWireForms, TextForms)
{
    // The arguments are not part of the text form, and the message below shows the length of its
    // content, 3 for "abc", in place of the content. Text made this way shows the shape of a
    // conversation without what was said.
    EXPECT_EQ(queryCall.toString(), QStringLiteral("LLMToolCall(id: c1, name: metric_query)"));
    EXPECT_EQ(
        assistantCalling(QStringLiteral("abc"), {queryCall, queryCall}).toString(),
        QStringLiteral("LLMMessage(role: LLMRole.assistant, content: 3 chars, toolCalls: 2)"));
    // Missing content and a missing call list both count as 0, so the text form does not tell them
    // from empty ones.
    EXPECT_EQ((LLMMessage{LLMRole::tool, {}, {}, {}, {}}).toString(),
              QStringLiteral("LLMMessage(role: LLMRole.tool, content: 0 chars, toolCalls: 0)"));
}
