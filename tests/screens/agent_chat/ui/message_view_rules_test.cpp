/*
 * Checks the rules that turn an agent message into what the chat shows: the order of its content
 * blocks, the waiting dots, the processing time and the action row. The tests call free functions
 * on plain values, so no widget is created. For the block order, names() flattens the returned
 * variants to short strings, and one list comparison then covers order, kind and text. The other
 * cases run from tables whose rows print their inputs when they fail.
 */
#include "screens/agent_chat/ui/message_view_rules.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace tavrolo::agent_chat {
namespace {

using S = AgentMessageStatus;
using T = AgentMessageType;

// The results share one hour, so the minute alone decides their time order.
AgentToolResult toolResult(const char *name, int minute)
{
    AgentToolResult result;
    result.toolName = QString::fromLatin1(name);
    result.success = true;
    result.timestamp = common::DateTime::local(2025, 3, 5, 9, minute);
    return result;
}

// Content defaults to empty, which the thinking-dots test relies on: there an assistant message
// without text counts as still waiting.
AgentMessage assistant(S status, const QString &content = {})
{
    AgentMessage message;
    message.id = QStringLiteral("m1");
    message.type = T::assistant;
    message.status = status;
    message.content = content;
    message.timestamp = common::DateTime::local(2025, 3, 5, 9, 30);
    return message;
}

/// The blocks as short names: tool results by tool name, "step:" and "text:" by their texts.
QStringList names(const std::vector<MessageContentBlock> &blocks)
{
    QStringList shown;
    // The last branch uses std::get, which throws for a block of some further kind, so a new kind
    // cannot pass as text.
    for (const MessageContentBlock &block : blocks) {
        // The number after "#" is the block's index, which shows the stored result it refers to
        // and not its place on screen.
        if (const auto *tool = std::get_if<ToolResultBlock>(&block))
            shown.append(tool->result.toolName + QLatin1Char('#') + QString::number(tool->index));
        else if (const auto *step = std::get_if<ThinkingStepBlock>(&block))
            shown.append(QStringLiteral("step:") + step->step.title);
        else
            shown.append(QStringLiteral("text:") + std::get<TextContentBlock>(block).text);
    }
    return shown;
}

TEST(MessageViewRules, ToolResultsInTimeOrderThenTheLastStepThenTheText)
{
    AgentMessage message = assistant(S::streaming, QStringLiteral("Done."));
    // Stored out of time order on purpose. The "message" result at 09:05 gets no block and is not
    // counted in the index: sqlite_query is #0 and metric_query #1 by stored order, while by time
    // metric_query (09:10) comes before sqlite_query (09:20).
    message.toolResults = {
        toolResult("sqlite_query", 20), toolResult("message", 5), toolResult("metric_query", 10)};
    ThinkingStep first;
    first.title = QStringLiteral("Reading");
    ThinkingStep last;
    last.title = QStringLiteral("Writing");
    // Two steps, so that the expected "step:Writing" proves that the last one is taken and
    // "Reading" is dropped.
    message.thinkingSteps = {first, last};
    EXPECT_EQ(names(chronologicalBlocks(message)),
              (QStringList{"metric_query#1", "sqlite_query#0", "step:Writing", "text:Done."}));

    struct Case
    {
        S status;
        bool withPlan;
        bool withBlocks;
        QStringList shown;
    };

    // The tool results stay in every row; what follows them changes. Tool progress shows the step
    // without the text, a completed or cancelled message shows the text without the step, and a
    // processing message with a plan also drops the step. Structured content blocks take the place
    // of the plain text, so "Done." disappears while the step stays.
    const std::vector<Case> cases = {
        {S::toolProgress, false, false, {"metric_query#1", "sqlite_query#0", "step:Writing"}},
        {S::completed, false, false, {"metric_query#1", "sqlite_query#0", "text:Done."}},
        {S::cancelled, false, false, {"metric_query#1", "sqlite_query#0", "text:Done."}},
        {S::processing, true, false, {"metric_query#1", "sqlite_query#0", "text:Done."}},
        {S::streaming, false, true, {"metric_query#1", "sqlite_query#0", "step:Writing"}},
    };
    for (const Case &c : cases) {
        // Each row changes a fresh copy, so a plan or block from one row cannot leak into the
        // next.
        AgentMessage changed = message;
        changed.status = c.status;
        if (c.withPlan)
            changed.planSteps = {PlanStep{.id = "1", .title = "Read"}};
        if (c.withBlocks)
            changed.assistantContentBlocks = {AssistantTextContentBlock{"Structured"}};
        EXPECT_EQ(names(chronologicalBlocks(changed)), c.shown) << int(c.status);
    }
}

TEST(MessageViewRules, OnlyAnAnswerStillWaitingForItsFirstWordThinks)
{
    for (const S status : {S::sending, S::processing, S::streaming, S::toolProgress})
        EXPECT_TRUE(showsThinkingDots(assistant(status), false)) << int(status);
    for (const S status : {S::sent, S::completed, S::failed, S::cancelled, S::pendingApproval})
        EXPECT_FALSE(showsThinkingDots(assistant(status), false)) << int(status);
    // Either condition alone stops the dots: the second argument being true, or a single character
    // of content.
    EXPECT_FALSE(showsThinkingDots(assistant(S::streaming), true));
    EXPECT_FALSE(showsThinkingDots(assistant(S::toolProgress, QStringLiteral("x")), false));
}

TEST(MessageViewRules, ProcessingTimeReadsMillisecondsUpTo999)
{
    using std::chrono::microseconds;
    // Below one second the time is cut to whole milliseconds, so 999'999 µs reads 999ms and never
    // 1000ms. From one second on it is rounded to one decimal, so 1.96 s reads 2.0s, and 61 s is
    // not split into minutes.
    const std::vector<std::pair<microseconds, const char *>> cases = {
        {microseconds(999'999), "Processed in 999ms"},
        {microseconds(1'000'000), "Processed in 1.0s"},
        {microseconds(61'000'000), "Processed in 61.0s"},
        {microseconds(1'960'000), "Processed in 2.0s"},
        {microseconds(0), "Processed in 0ms"},
    };
    for (const auto &[time, text] : cases)
        EXPECT_EQ(processingTimeText(time), QString::fromUtf8(text)) << time.count();
}

TEST(MessageViewRules, ActionRowsFollowTheMessageKindAndStreaming)
{
    struct Case
    {
        T type;
        S status;
        bool streaming;
        MessageActions actions;
    };

    // The third value needs more than the retry argument: a completed assistant message passes
    // true there and still gets false, while failed and error messages get true. A system message
    // gets no actions whatever the arguments are.
    const std::vector<Case> cases = {
        {T::user, S::sent, false, {true, true, true, true}},
        {T::assistant, S::failed, false, {true, true, true, false}},
        {T::error, S::failed, false, {true, true, true, false}},
        {T::assistant, S::completed, false, {true, true, false, false}},
        {T::user, S::sent, true, {true, true, false, false}},
        {T::assistant, S::streaming, false, {true, true, false, false}},
        {T::system, S::sent, false, {false, false, false, false}},
    };
    for (const Case &c : cases) {
        AgentMessage message = assistant(c.status);
        message.type = c.type;
        message.isStreaming = c.streaming;
        // As the chat page wires it: no retry or delete while streaming, delete for users only.
        const bool streaming = isMessageStreaming(message);
        EXPECT_EQ(messageActions(message, !streaming, !streaming && c.type == T::user), c.actions)
            << int(c.type) << " " << int(c.status) << " " << c.streaming;
    }
}

} // namespace
} // namespace tavrolo::agent_chat
