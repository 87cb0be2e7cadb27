/*
 * Pins the conversions between the stored chat, the messages sent to the model and the events the
 * chat receives. History written as JSON text runs through convertHistory and is compared with a
 * whole list of LLMMessage values, while agent loop events run through agentEventToSse and are
 * compared with SSEEvent values. Confirmations are checked in both directions: the loop's request
 * becomes the chat's request, and the chat's answer becomes the loop's payload. The
 * damaged-history tests also count warnings, since leaving something out must be visible in the
 * log.
 */
#include "features/agent/agent_event_adapter.h"
#include "features/agent/history_conversion.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace tavrolo::agent::chat_event_tests {
namespace {

using agent_core::AgentEvent;
using agent_core::AgentEventType;
using agent_core::LLMMessage;
using agent_core::LLMRole;
using agent_core::LLMToolCall;

Json json(const char *text)
{
    return Json::parse(text);
}

// Takes a JSON array and copies its elements without looking at their shape, so judging an entry
// is left to convertHistory.
ChatHistory history(const char *text)
{
    ChatHistory entries;
    // The parsed array is a temporary that lives as long as the loop, so each reference stays
    // valid until push_back has copied it.
    for (const Json &entry : json(text))
        entries.push_back(entry);
    return entries;
}

// An absent content (nullopt) and an empty string are different values here, and some cases below
// turn on that difference, so callers must choose deliberately.
LLMMessage message(LLMRole role, std::optional<QString> content)
{
    return {.role = role,
            .content = std::move(content),
            .toolCalls = std::nullopt,
            .toolCallId = std::nullopt,
            .toolName = std::nullopt};
}

// Tool id and name stay absent, because those belong to the answers. Passing nullopt as content
// describes an assistant message that has calls and no text.
LLMMessage assistantCalling(std::optional<QString> content, std::vector<LLMToolCall> calls)
{
    LLMMessage out = message(LLMRole::assistant, std::move(content));
    out.toolCalls = std::move(calls);
    return out;
}

// The id ties the answer to the call with the same id in the assistant message before it; the
// content is always text, even where the stored result was JSON.
LLMMessage toolAnswer(const QString &id, const QString &name, const QString &content)
{
    LLMMessage out = message(LLMRole::tool, content);
    out.toolCallId = id;
    out.toolName = name;
    return out;
}

// One entry can give several messages: an assistant entry with two valid results gives three,
// first the assistant message holding both calls, then one answer for each call in the order of
// the results.
TEST(ConvertHistoryTest, EntriesBecomeModelMessagesWithTheirToolCallsAndAnswers)
{
    struct Case
    {
        const char *what;
        // JSON text of the whole history array, not of a single entry.
        const char *history;
        std::vector<LLMMessage> expected;
    };

    // The cases fix these rules. Arguments and results stored as JSON become compact text, text
    // stays as it is, and null or missing arguments become {}. A result needs both a non-empty id
    // and a tool name, otherwise neither its call nor its answer appears. A result without a
    // success field counts as successful. Empty content turns into nullopt only when calls remain,
    // as with c1 and "plain text"; when no result is valid, the empty string is kept.
    const std::vector<Case> cases{
        {"one user entry",
         R"([{"role": "user", "content": "Hi"}])",
         {message(LLMRole::user, "Hi")}},
        {"missing role and content read as an empty user message",
         R"([{}])",
         {message(LLMRole::user, QString())}},
        {"roles by their exact word, anything else a user",
         R"([{"role": "assistant", "content": "a"}, {"role": "system", "content": "s"},
             {"role": "tool", "content": "t"}, {"role": "Assistant", "content": "b"},
             {"role": "moderator", "content": "m"}])",
         {message(LLMRole::assistant, "a"),
          message(LLMRole::system, "s"),
          message(LLMRole::tool, "t"),
          message(LLMRole::user, "b"),
          message(LLMRole::user, "m")}},
        {"a result without an id is left out",
         R"([{"role": "assistant", "content": "Done", "toolResults": [
               {"toolCallId": "c1", "toolName": "metric_query", "arguments": {"metric": "hr"},
                "result": {"rows": 3}, "success": true},
               {"toolName": "list_tags", "result": []}]}])",
         {assistantCalling("Done", {{"c1", "metric_query", R"({"metric":"hr"})"}}),
          toolAnswer("c1", "metric_query", R"({"rows":3})")}},
        {"empty content, text arguments and a text result pass unchanged",
         R"([{"role": "assistant", "content": "", "toolResults": [
               {"toolCallId": "c1", "toolName": "t", "arguments": "{\"a\":1}",
                "result": "plain text"}]}])",
         {assistantCalling(std::nullopt, {{"c1", "t", R"({"a":1})"}}),
          toolAnswer("c1", "t", "plain text")}},
        {"a failed call answers with its error, or {} without one",
         R"([{"role": "assistant", "content": "x", "toolResults": [
               {"toolCallId": "c1", "toolName": "t", "arguments": null,
                "success": false, "error": "Timeout", "result": {"ignored": 1}},
               {"toolCallId": "c2", "toolName": "t", "success": false}]}])",
         {assistantCalling("x", {{"c1", "t", "{}"}, {"c2", "t", "{}"}}),
          toolAnswer("c1", "t", "Timeout"),
          toolAnswer("c2", "t", "{}")}},
        {"only invalid results leave a plain assistant message, empty content kept",
         R"([{"role": "assistant", "content": "", "toolResults": [
               {"toolCallId": "", "toolName": "t"}, {"toolCallId": "c1"}]}])",
         {message(LLMRole::assistant, QString())}},
        {"tool results of a user entry are not read",
         R"([{"role": "user", "content": "u", "toolResults": [
               {"toolCallId": "c1", "toolName": "t"}]}])",
         {message(LLMRole::user, "u")}},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.what);
        EXPECT_EQ(convertHistory(history(entry.history)), entry.expected);
    }
    // No entries give no messages; nothing such as a default user message is added.
    EXPECT_TRUE(convertHistory({}).empty());
}

// A stored message of the wrong shape is left out with a warning instead of failing the turn
// (and with it every later turn of its conversation).
TEST(ConvertHistoryTest, AnEntryOfTheWrongShapeIsSkippedWithAWarning)
{
    // In order: an entry that is no object, a role that is no string, a content that is no string,
    // and toolResults that is no list. The last one costs the whole entry, so even its readable
    // content "x" is dropped.
    const char *const damaged[] = {
        R"(7)",
        R"({"role": 1, "content": "x"})",
        R"({"role": "user", "content": {"text": "x"}})",
        R"({"role": "assistant", "content": "x", "toolResults": {"toolCallId": "c1"}})",
    };
    for (const char *entry : damaged) {
        SCOPED_TRACE(entry);
        // A new capture for each entry keeps the warning count at the end of the loop body tied to
        // this entry alone.
        tavrolo::testing::LogCapture log;
        // Good entries on both sides show that the conversion continues past the damaged one and
        // keeps the order of the rest.
        ChatHistory entries{json(R"({"role": "user", "content": "before"})"),
                            json(entry),
                            json(R"({"role": "assistant", "content": "after"})")};
        // Declared outside the macro so that the result can still be compared after the no-throw
        // check.
        std::vector<LLMMessage> converted;
        EXPECT_NO_THROW(converted = convertHistory(entries));
        EXPECT_EQ(converted,
                  (std::vector<LLMMessage>{message(LLMRole::user, "before"),
                                           message(LLMRole::assistant, "after")}));
        EXPECT_EQ(log.messages(logging::LogLevel::Warning).size(), 1);
    }
}

// Damage inside a toolResults list costs just that element, unlike a toolResults of the wrong
// type, which costs the entry. Of the three elements here, the string and the one with a numeric
// id go; c1 stays, its missing arguments read as {} and its result 1 written as the text "1".
TEST(ConvertHistoryTest, AToolResultOfTheWrongShapeIsSkippedAndTheOthersKept)
{
    tavrolo::testing::LogCapture log;
    const std::vector<LLMMessage> converted = convertHistory(history(
        R"([{"role": "assistant", "content": "x", "toolResults": [
              "not a map", {"toolCallId": 5, "toolName": "t"},
              {"toolCallId": "c1", "toolName": "t", "result": 1}]}])"));
    EXPECT_EQ(converted,
              (std::vector<LLMMessage>{assistantCalling("x", {{"c1", "t", "{}"}}),
                                       toolAnswer("c1", "t", "1")}));
    // One warning for each skipped element, not one for the entry.
    EXPECT_EQ(log.messages(logging::LogLevel::Warning).size(), 2);
}

// Most fields pass straight through, but some do not: assistantMessageStart loses its message, and
// schemaValidation arrives as a thinking event that keeps its message. A confirmationRequest
// without confirmation data still becomes an event, with no request in it.
TEST(AgentEventToSseTest, EachLoopEventBecomesItsChatEventWithItsFields)
{
    const Json arguments = json(R"({"metric": "hr"})");
    const Json data = json(R"({"stage": "provider"})");

    struct Case
    {
        AgentEvent event;
        SSEEvent expected;
    };

    const std::vector<Case> cases{
        {{.type = AgentEventType::assistantMessageStart, .message = QStringLiteral("x")},
         {.type = SSEEventType::assistantMessageStart}},
        {{.type = AgentEventType::assistantTextDelta, .delta = QStringLiteral("Hel")},
         {.type = SSEEventType::assistantTextDelta, .delta = QStringLiteral("Hel")}},
        {{.type = AgentEventType::assistantMessageDone},
         {.type = SSEEventType::assistantMessageDone}},
        {{.type = AgentEventType::schemaValidation, .message = QStringLiteral("invalid tool call")},
         {.type = SSEEventType::thinking, .message = QStringLiteral("invalid tool call")}},
        {{.type = AgentEventType::toolInstruction,
          .message = QStringLiteral("Executing metric_query..."),
          .toolCallId = QStringLiteral("c1"),
          .tool = QStringLiteral("metric_query"),
          .arguments = arguments,
          .data = json(R"({"confirmed": true})")},
         {.type = SSEEventType::toolInstruction,
          .message = QStringLiteral("Executing metric_query..."),
          .toolCallId = QStringLiteral("c1"),
          .tool = QStringLiteral("metric_query"),
          .arguments = arguments,
          .data = json(R"({"confirmed": true})")}},
        {{.type = AgentEventType::done}, {.type = SSEEventType::done}},
        {{.type = AgentEventType::error, .message = QStringLiteral("boom"), .data = data},
         {.type = SSEEventType::error, .message = QStringLiteral("boom"), .data = data}},
        {{.type = AgentEventType::error, .message = QStringLiteral("boom")},
         {.type = SSEEventType::error, .message = QStringLiteral("boom")}},
        {{.type = AgentEventType::confirmationRequest},
         {.type = SSEEventType::confirmationRequest}},
    };
    for (const Case &entry : cases) {
        // The rows have no name of their own, so the text form of the expected event identifies a
        // failing one.
        SCOPED_TRACE(entry.expected.toString().toStdString());
        EXPECT_EQ(agentEventToSse(entry.event), entry.expected);
    }
}

// The loop's option has four values and the chat's has three: {yes, Create, false, All 3} arrives
// as {yes, Create, All 3}, without the flag. The request's message becomes the prompt.
TEST(AgentEventToSseTest, AConfirmationRequestArrivesPendingWithItsOptionsInOrder)
{
    agent_core::ConfirmationRequestData request{
        .confirmationId = QStringLiteral("conf-1"),
        .title = QString(),
        .message = QStringLiteral("Create 3 templates?"),
        .options =
            {{QStringLiteral("yes"), QStringLiteral("Create"), false, QStringLiteral("All 3")},
             {QStringLiteral("no"), QStringLiteral("Cancel"), true, std::nullopt}},
        .purpose = QStringLiteral("create_training_templates")};
    const SSEEvent event =
        agentEventToSse({.type = AgentEventType::confirmationRequest, .confirmation = request});
    // Must be fatal, because the next line dereferences the optional.
    ASSERT_TRUE(event.confirmationRequest);
    const agent_chat::ConfirmationRequestData &mapped = *event.confirmationRequest;
    EXPECT_EQ(mapped.confirmationId, QStringLiteral("conf-1"));
    EXPECT_EQ(mapped.confirmationPurpose, QStringLiteral("create_training_templates"));
    EXPECT_EQ(mapped.confirmationPrompt, QStringLiteral("Create 3 templates?"));
    // Comparing the vector as a whole checks the order of the options too, and that a missing
    // description stays missing instead of becoming empty text.
    EXPECT_EQ(mapped.confirmationOptions,
              (std::vector<agent_chat::ConfirmationOption>{
                  {QStringLiteral("yes"), QStringLiteral("Create"), QStringLiteral("All 3")},
                  {QStringLiteral("no"), QStringLiteral("Cancel"), std::nullopt}}));
    // A new request has no choice yet; pending together with an empty selection is the state in
    // which it waits for the user.
    EXPECT_EQ(mapped.selectedOptionId, std::nullopt);
    EXPECT_EQ(mapped.status, agent_chat::ConfirmationRequestStatus::pending);
    // No confirmation maps to no confirmation, which is what events of other types rely on.
    EXPECT_EQ(mapConfirmation(std::nullopt), std::nullopt);
}

// The two payload types belong to different namespaces but must serialise alike, so the JSON is
// checked once against a literal and once against each other.
TEST(ConfirmationPayloadTest, BothPayloadsCarryTheSameIdsAndJson)
{
    const ConfirmationResponsePayload chat{QStringLiteral("conf-1"), QStringLiteral("yes")};
    const std::optional<agent_core::ConfirmationResponsePayload> loop =
        coreConfirmationResponse(chat);
    ASSERT_TRUE(loop);
    EXPECT_EQ(*loop, (agent_core::ConfirmationResponsePayload{chat.confirmationId, chat.optionId}));
    EXPECT_EQ(chat.toJson(), json(R"({"confirmationId": "conf-1", "optionId": "yes"})"));
    EXPECT_EQ(loop->toJson(), chat.toJson());
    // A turn without an answer passes on no payload, rather than one with empty ids.
    EXPECT_EQ(coreConfirmationResponse(std::nullopt), std::nullopt);
}

TEST(SseEventTest, TheTextFormNamesEveryFieldAndWritesNullForTheMissing)
{
    EXPECT_EQ(toString(SSEEventType::confirmationRequest),
              QStringLiteral("SSEEventType.confirmationRequest"));
    const SSEEvent event{.type = SSEEventType::toolInstruction,
                         .message = QStringLiteral("Executing t..."),
                         .toolCallId = QStringLiteral("c1"),
                         .tool = QStringLiteral("t")};
    // The full string is compared, so field order counts as well: tool comes before toolCallId in
    // the text, although the event is filled in the other way round.
    EXPECT_EQ(
        event.toString(),
        QStringLiteral("SSEEvent(type: SSEEventType.toolInstruction, message: Executing t..., "
                       "delta: null, tool: t, toolCallId: c1, thinkingType: null, "
                       "planSteps: null)"));
}

} // namespace
} // namespace tavrolo::agent::chat_event_tests
