/*
 * Checks the functions that decide what the chat page shows: the plan that stays in view, the
 * message that gets the approval card, the message a retry goes back to, and the composer's and
 * analysis panel's state. They work on plain values, so the tests build messages with small
 * helpers, wrap them with stateOf() and compare results without creating a widget. The order of
 * messages in the state matters, because several rules prefer the later match.
 */
#include "screens/agent_chat/page/chat_page_rules.h"

#include "screens/agent_chat/page/ai_analysis_panel.h"

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

// Takes the message by value, so the result of a factory such as AgentMessage::user() can be given
// a known id within an expression.
AgentMessage withId(AgentMessage message, const QString &id)
{
    message.id = id;
    return message;
}

// One default PlanStep is enough to count as a plan. Streaming is switched off so that the status
// alone decides whether the plan is executing; the test of isPlanExecuting() turns it on
// separately.
AgentMessage planAnswer(const QString &id, AgentMessageStatus status)
{
    AgentMessage message = withId(AgentMessage::assistant(), id);
    message.status = status;
    message.isStreaming = false;
    message.planSteps = {PlanStep{}};
    return message;
}

// An assistant message with a single tool call in the given approval state. The call's id follows
// from the message's: "older" gives "older-call".
AgentMessage waitingFor(const QString &id, ToolCallApprovalStatus status)
{
    AgentMessage message = withId(AgentMessage::assistant(), id);
    PendingToolCall call;
    call.id = id + QStringLiteral("-call");
    call.toolName = QStringLiteral("tavrolo_query");
    call.status = status;
    message.pendingToolCalls = {call};
    return message;
}

// Puts the messages, in the given order, into an open conversation. An empty list still opens one,
// which sets stateOf({}) apart from a default AgentChatState that has no conversation; the
// composer tests depend on that difference.
AgentChatState stateOf(std::vector<AgentMessage> messages,
                       std::optional<QString> processing = std::nullopt)
{
    AgentConversation conversation = AgentConversation::create(QStringLiteral("New Chat"));
    for (AgentMessage &message : messages)
        conversation = conversation.addMessage(std::move(message));
    AgentChatState state;
    state.currentConversation = conversation;
    state.currentProcessingMessageId = std::move(processing);
    return state;
}

// One row of the table: `processing` and `dismissed` are message ids, and an empty `expected`
// means that no plan is shown.
struct PlanCase
{
    const char *name;
    std::vector<AgentMessage> messages;
    std::optional<QString> processing;
    std::optional<QString> dismissed;
    std::optional<QString> expected;
};

class StickyPlanTest : public ::testing::TestWithParam<PlanCase>
{};

TEST_P(StickyPlanTest, PicksTheProcessedOrLastPlanAnswer)
{
    const PlanCase &row = GetParam();
    const auto found = stickyPlanMessage(stateOf(row.messages, row.processing), row.dismissed);
    // Stops on a mismatch, so that `*row.expected` below is read only when it holds a value.
    ASSERT_EQ(found.has_value(), row.expected.has_value());
    if (found) {
        EXPECT_EQ(found->id, *row.expected);
    }
}

// In "processed" the plan "a" is chosen although a user message follows it. In the second row the
// processed message "p" has no steps, so the choice falls back to "b". Dismissing "d" hides only
// that plan: alone it leaves nothing, but a later "e" still shows. The row names become part of
// the test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows,
    StickyPlanTest,
    ::testing::Values(
        PlanCase{
            "processed",
            {planAnswer("a", AgentMessageStatus::streaming), withId(AgentMessage::user("Hi"), "u")},
            QStringLiteral("a"),
            {},
            QStringLiteral("a")},
        PlanCase{"lastWhenProcessedHasNone",
                 {withId(AgentMessage::assistant(), "p"),
                  planAnswer("b", AgentMessageStatus::completed)},
                 QStringLiteral("p"),
                 {},
                 QStringLiteral("b")},
        PlanCase{
            "cancelledShowsNone", {planAnswer("c", AgentMessageStatus::cancelled)}, {}, {}, {}},
        PlanCase{"userMessageIsNoPlan", {withId(AgentMessage::user("Hi"), "u")}, {}, {}, {}},
        PlanCase{"closedStaysClosed",
                 {planAnswer("d", AgentMessageStatus::completed)},
                 {},
                 QStringLiteral("d"),
                 {}},
        PlanCase{"closingOneKeepsTheNext",
                 {planAnswer("d", AgentMessageStatus::completed),
                  planAnswer("e", AgentMessageStatus::streaming)},
                 {},
                 QStringLiteral("d"),
                 QStringLiteral("e")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PendingApprovalTest, TheNewerOfTwoMessagesWithPendingCallsGetsTheCard)
{
    // "done" comes last but its call is already approved, so it is passed over and "newer" wins
    // over "older".
    const AgentChatState state = stateOf({waitingFor("older", ToolCallApprovalStatus::pending),
                                          waitingFor("newer", ToolCallApprovalStatus::pending),
                                          waitingFor("done", ToolCallApprovalStatus::approved)});
    const auto found = pendingApprovalMessage(state);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->id, QStringLiteral("newer"));
    EXPECT_FALSE(pendingApprovalMessage(AgentChatState{}).has_value());
}

TEST(PlanExecutingTest, RunningStatusesExecute)
{
    for (const auto status : {AgentMessageStatus::streaming,
                              AgentMessageStatus::toolProgress,
                              AgentMessageStatus::processing,
                              AgentMessageStatus::pendingApproval})
        EXPECT_TRUE(isPlanExecuting(planAnswer("x", status)));
    EXPECT_FALSE(isPlanExecuting(planAnswer("x", AgentMessageStatus::completed)));
    // A completed status with the streaming flag still set counts as executing: either sign is
    // enough.
    AgentMessage streaming = planAnswer("x", AgentMessageStatus::completed);
    streaming.isStreaming = true;
    EXPECT_TRUE(isPlanExecuting(streaming));
}

// A failed answer and an error are retried as the user message they answered.
TEST(RetryTargetTest, AFailedAnswerRetriesTheUserMessageBeforeIt)
{
    AgentMessage failed = withId(AgentMessage::assistant(), "failed");
    failed.status = AgentMessageStatus::failed;
    AgentMessage completed = withId(AgentMessage::assistant(), "completed");
    completed.status = AgentMessageStatus::completed;
    // Order matters here: going back from "failed" meets "u2" before "u1", and going back from
    // "error" has to pass over the failed answer to reach the same "u2".
    const AgentChatState state = stateOf({withId(AgentMessage::user("First"), "u1"),
                                          completed,
                                          withId(AgentMessage::user("Second"), "u2"),
                                          failed,
                                          withId(AgentMessage::error("Broken"), "error")});

    struct Row
    {
        const char *id;
        std::optional<QString> expected;
    };

    // A user message is its own target, while a completed answer and an unknown id have none.
    for (const Row &row : {Row{"u1", QStringLiteral("u1")},
                           Row{"failed", QStringLiteral("u2")},
                           Row{"error", QStringLiteral("u2")},
                           Row{"completed", std::nullopt},
                           Row{"missing", std::nullopt}}) {
        // The rows share the same checks, so the trace names the row that failed.
        SCOPED_TRACE(row.id);
        const auto target = retryTarget(state, QString::fromLatin1(row.id));
        ASSERT_EQ(target.has_value(), row.expected.has_value());
        if (target) {
            EXPECT_EQ(target->id, *row.expected);
        }
    }
}

TEST(ComposerHintTest, PlaceholderConversationAndLoadingDecide)
{
    AgentChatState none;
    AgentChatState open = stateOf({});
    AgentChatState loading = open;
    loading.isLoading = true;
    const std::optional<QString> hint = QStringLiteral("Ask about anything...");
    EXPECT_EQ(composerHint(none, {}, false), QStringLiteral("Start a new conversation first"));
    EXPECT_EQ(composerHint(open, {}, false), QStringLiteral("Ask..."));
    // A hint given by the caller wins even when no conversation is open.
    EXPECT_EQ(composerHint(none, hint, false), *hint);
    // Loading alone leaves the hint in place; the working text appears only when the last argument
    // is true as well.
    EXPECT_EQ(composerHint(loading, hint, false), *hint);
    EXPECT_EQ(composerHint(loading, hint, true), QStringLiteral("Working on your request"));
}

TEST(ComposerStateTest, EnabledWithAConversationAndNoErrorSpinningUntilTheAnswerStreams)
{
    AgentChatState open = stateOf({});
    EXPECT_FALSE(composerEnabled(AgentChatState{}));
    EXPECT_TRUE(composerEnabled(open));
    EXPECT_FALSE(composerEnabled(open.setError(QStringLiteral("down"))));
    open.isLoading = true;
    EXPECT_TRUE(showSendSpinner(open));
    // isLoading is still true here; naming the message being processed is what ends the spinner.
    open.currentProcessingMessageId = QStringLiteral("a");
    EXPECT_FALSE(showSendSpinner(open));
}

TEST(AnalysisPanelTest, TheChatAreaIsSixtyPercentOfTheScreenWithinItsBounds)
{
    // 60% of 400 is 240, which is raised to the lower bound of 320; 800 gives 480 unchanged; 1000
    // gives 600, which is cut to the upper bound of 560.
    EXPECT_EQ(analysisChatHeight(400), 320);
    EXPECT_EQ(analysisChatHeight(800), 480);
    EXPECT_EQ(analysisChatHeight(1000), 560);
}

TEST(AnalysisPanelTest, OnlyThePromptItselfAsksForTheSkill)
{
    const QString prompt = QStringLiteral(
        "Analyze this night's sleep: how it compares to my baseline, what may have affected it, "
        "and what it means for today.");
    // The sent text equals the panel's prompt, so the skill instruction is appended after a blank
    // line.
    EXPECT_EQ(analysisAgentText(prompt, prompt, QStringLiteral("sleep-analysis")),
              prompt
                  + QStringLiteral("\n\nLoad the `sleep-analysis` skill with get_skill and follow "
                                   "its instructions for this analysis."));
    // Any other text goes through unchanged, even though a skill name is passed.
    EXPECT_EQ(analysisAgentText(QStringLiteral("And yesterday?"), prompt, QStringLiteral("x")),
              QStringLiteral("And yesterday?"));
}

} // namespace
} // namespace tavrolo::agent_chat
