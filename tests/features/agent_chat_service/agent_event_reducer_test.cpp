/*
 * Feeds stream events into the reducer and checks the assistant message they produce: text blocks,
 * thinking steps, tool results, status and error texts. Plain events go in one at a time through
 * apply(), while tool calls go through playCall(), which lets the fake agent run them with
 * approvals tied to the same reducer and turn record. The reducer writes to the message held by
 * the notifier, and the tests read it back from there. The turn record names that message, so it
 * must be filled in before the first event. Tests of complete turns use the fixture's play() or
 * the service instead.
 */
#include "features/agent_chat/service/agent_event_reducer.h"

#include "chat_turn_fixture.h"
#include "features/agent_chat/service/agent_message_processor.h"
#include "features/agent_chat/tool_approval_manager.h"

namespace tavrolo::agent_chat {
namespace {

using tavrolo::testing::awaitTask;

/// Applies events one by one to an assistant message of an open conversation.
class EventReducerTest : public ChatTurnTest
{
protected:
    // Uses the reducer the service itself works with. The record is created by its member
    // initializer before this body runs, so its ids can be set here.
    EventReducerTest()
    {
        reducer = service->processor()->reducer();
        notifier->createConversation(QStringLiteral("Reduced"));
        const AgentMessage assistant = AgentMessage::assistant();
        notifier->addMessage(assistant);
        // Events carry no message id of their own in these tests; this is how the reducer knows
        // which message to change.
        turn->messageId = assistant.id;
        turn->conversationId = notifier->state().currentConversation->id();
    }

    // Blocks until the reducer is done with the event, and lets an exception from it reach the
    // test.
    void apply(SSEEvent event) { awaitTask(reducer->apply(std::move(event), turn)); }

    /// Plays the event as the assistant's one-event turn, its tool call run by the fake
    /// assistant, into `through` (the fixture's reducer when none).
    void playCall(SSEEvent event, std::shared_ptr<AgentEventReducer> through = {})
    {
        const std::shared_ptr<AgentEventReducer> target = through ? through : reducer;
        fakeAgent->turns.push_back({{std::move(event)}});
        // The approvals get the same reducer and record as the stream, so the decision about a
        // call and its events end up on the same message.
        awaitTask(playInto(fakeAgent->runTurn(std::nullopt,
                                              *notifier->state().currentConversation,
                                              {},
                                              {},
                                              std::make_shared<TurnApprovals>(target, turn)),
                           target,
                           turn));
    }

    // The reducer and the record are passed as shared pointers by value, so the coroutine keeps
    // them alive while it is suspended.
    static QCoro::Task<void> playInto(QCoro::AsyncGenerator<SSEEvent> stream,
                                      std::shared_ptr<AgentEventReducer> target,
                                      std::shared_ptr<AgentTurnRecord> record)
    {
        // Starting and advancing an asynchronous generator both have to be awaited, which a
        // range-based for loop does not do.
        for (auto it = co_await stream.begin(); it != stream.end(); co_await ++it) {
            // The iterator refers to a value the generator holds, so a copy is taken and that copy
            // is moved on.
            SSEEvent event = *it;
            // Awaited before the next step, so the generator is not asked for another event until
            // this one has been applied.
            co_await target->apply(std::move(event), record);
        }
    }

    // Returns a copy, so a message taken before an event can be compared with the state after it.
    // The message must exist, as the pointer is not checked.
    [[nodiscard]] AgentMessage current() const { return *message(turn->messageId); }

    std::shared_ptr<AgentEventReducer> reducer;
    std::shared_ptr<AgentTurnRecord> turn = std::make_shared<AgentTurnRecord>();
};

std::vector<QString> textsOf(const std::vector<AssistantContentBlock> &blocks)
{
    std::vector<QString> texts;
    for (const AssistantContentBlock &block : blocks) {
        // Yields null when the block is not text, and the block is then listed as "<widget>". This
        // keeps its position visible in the comparison.
        const auto *text = std::get_if<AssistantTextContentBlock>(&block);
        texts.push_back(text ? text->text : QStringLiteral("<widget>"));
    }
    return texts;
}

TEST_F(EventReducerTest, DeltasGrowOneTextBlockUntilAnotherBlockComesBetween)
{
    apply(startEvent());
    apply(deltaEvent(QStringLiteral("Your week ")));
    // An empty delta must neither add a block nor split the sentence around it.
    apply(deltaEvent(QString()));
    apply(deltaEvent(QStringLiteral("was easy.")));
    AgentMessage after = current();
    EXPECT_EQ(textsOf(after.assistantContentBlocks),
              (std::vector<QString>{QStringLiteral("Your week was easy.")}));
    EXPECT_EQ(after.content, QStringLiteral("Your week was easy."));
    // While streaming, the running text is kept in both fields, and they must agree.
    EXPECT_EQ(after.streamingContent, after.content);
    EXPECT_EQ(after.status, AgentMessageStatus::streaming);
    EXPECT_EQ(after.metadata.value_or(Json::object()).value("streamProtocol", ""), "assistant-v2");

    // The chart is put in through the notifier, behind the reducer's back. The next delta comes
    // out right only if the reducer looks at the message as it now is, not at a remembered block.
    std::vector<AssistantContentBlock> withChart = after.assistantContentBlocks;
    withChart.emplace_back(AssistantWidgetContentBlock{QStringLiteral("chart-1"), std::nullopt});
    notifier->updateMessage(turn->messageId, after.copyWith({.assistantContentBlocks = withChart}));
    // The last block is a widget now, so this text starts a third block, with its leading space
    // kept.
    apply(deltaEvent(QStringLiteral(" More.")));
    EXPECT_EQ(textsOf(current().assistantContentBlocks),
              (std::vector<QString>{QStringLiteral("Your week was easy."),
                                    QStringLiteral("<widget>"),
                                    QStringLiteral(" More.")}));
}

TEST_F(EventReducerTest, ThinkingWithTextIsKeptAndRepeatedWorkingStepsCollapse)
{
    const auto thinking = [](const QString &text) {
        return SSEEvent{.type = SSEEventType::thinking, .message = text};
    };
    // Empty and blank texts count as the same nameless step, so these three events leave one
    // entry.
    apply(thinking(QString()));
    apply(thinking(QStringLiteral("  ")));
    apply(thinking(QString()));
    // The surrounding spaces are trimmed from the title.
    apply(thinking(QStringLiteral("  Reading your sleep  ")));
    apply(thinking(QStringLiteral("Comparing weeks")));
    const std::vector<ThinkingStep> steps = current().thinkingSteps;
    // Five events give three steps: one general and two with text. The assertion also guards the
    // indexing below.
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].title, QStringLiteral("Working on your request"));
    EXPECT_EQ(steps[0].statusKey, QStringLiteral("reasoning.working"));
    EXPECT_EQ(steps[1].title, QStringLiteral("Reading your sleep"));
    // Only the general step has a status key; one with its own text goes without.
    EXPECT_FALSE(steps[1].statusKey.has_value());
    EXPECT_EQ(steps[2].title, QStringLiteral("Comparing weeks"));
}

TEST_F(EventReducerTest, TextBeforeTheFirstToolCallIsWithdrawnAndTextBetweenToolCallsStays)
{
    apply(startEvent());
    apply(deltaEvent(QStringLiteral("Let me look that up.")));
    // The call needs no approval, so it runs to its end inside playCall().
    playCall(toolEvent(QStringLiteral("list_metrics"), QStringLiteral("c1")));
    AgentMessage afterFirst = current();
    // The text is taken out of both the content and the blocks; leaving it in one would let it
    // show up again.
    EXPECT_TRUE(afterFirst.content.isEmpty());
    EXPECT_TRUE(afterFirst.assistantContentBlocks.empty());
    EXPECT_EQ(afterFirst.status, AgentMessageStatus::toolProgress);
    // The tool has finished but no text has followed yet, so the message says that the results are
    // being read.
    EXPECT_TRUE(afterFirst.interpretingResults);
    // The name is made readable by turning underscores into spaces: "list_metrics" becomes "list
    // metrics".
    EXPECT_EQ(afterFirst.currentToolMessage, QStringLiteral("Going over list metrics…"));
    ASSERT_EQ(afterFirst.toolResults.size(), 1u);
    EXPECT_EQ(afterFirst.toolResults[0].messageToUser, QStringLiteral("Executed list_metrics"));

    // The same pattern as before, text followed by a call, but now a tool has already run in this
    // turn, so the text is kept.
    apply(deltaEvent(QStringLiteral("Found two metrics.")));
    playCall(toolEvent(QStringLiteral("list_sport_types"), QStringLiteral("c2")));
    AgentMessage afterSecond = current();
    EXPECT_EQ(afterSecond.content, QStringLiteral("Found two metrics."));
    EXPECT_EQ(afterSecond.toolResults.size(), 2u);
    EXPECT_EQ(fakeAgent->toolRuns().size(), 2u);
}

TEST_F(EventReducerTest, DoneSettlesTheStatusByWhetherThereIsAnAnswer)
{
    // Stands for a turn that ends by asking the user something. It counts as an answer even though
    // its text is empty.
    ConfirmationRequestData question;
    question.confirmationId = QStringLiteral("q1");
    question.confirmationPrompt = QStringLiteral("Create it?");

    // Tool results alone are not an answer. A turn with results but no text fails with a wording
    // that mentions generating the answer, and a turn with nothing at all gets the shorter one.
    const struct
    {
        const char *name;
        std::vector<SSEEvent> events;
        AgentMessageStatus status;
        QString content;
        bool empty;
    } cases[] = {
        {"text",
         {deltaEvent(QStringLiteral("Done."))},
         AgentMessageStatus::completed,
         QStringLiteral("Done."),
         false},
        {"only a confirmation",
         {SSEEvent{.type = SSEEventType::confirmationRequest, .confirmationRequest = question}},
         AgentMessageStatus::completed,
         QString(),
         false},
        {"tool results and no text",
         {toolEvent(QStringLiteral("list_metrics"), QStringLiteral("c1"))},
         AgentMessageStatus::failed,
         QStringLiteral("Something went wrong while generating the answer. Please try again."),
         true},
        {"nothing",
         {},
         AgentMessageStatus::failed,
         QStringLiteral("Something went wrong. Please try again."),
         true},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is wrapped in a start and a done event, so "nothing" still plays a turn of two
        // events.
        std::vector<SSEEvent> events{startEvent()};
        events.insert(events.end(), c.events.begin(), c.events.end());
        events.push_back(doneEvent());
        const bool succeeded = play(events);
        const AgentMessage answer = lastMessage();
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.content, c.content);
        EXPECT_FALSE(answer.isStreaming);
        // Without the flag the lookup gives false, so a good answer need not store it.
        EXPECT_EQ(answer.metadata.value_or(Json::object()).value("emptyAssistantResponse", false),
                  c.empty);
        EXPECT_EQ(succeeded, !c.empty);
        // The loading state and the processing id must be cleared after a failure as well, or the
        // chat would still look busy.
        EXPECT_FALSE(notifier->state().isLoading);
        EXPECT_FALSE(notifier->state().currentProcessingMessageId.has_value());
    }
}

TEST_F(EventReducerTest, ErrorEventsFailTheMessageWithTheTextTheUserShouldRead)
{
    // The cases go from the most specific source of the text to the least. A recognised network
    // failure replaces "socket closed" with advice, a nested error wins over the outer message,
    // then the plain message is used, and last a fixed text.
    const struct
    {
        const char *name;
        SSEEvent event;
        QString content;
    } cases[] = {
        {"provider network failure",
         {.type = SSEEventType::error,
          .message = QStringLiteral("socket closed"),
          .data = Json{{"type", "llm_http_error"}, {"kind", "network"}}},
         QStringLiteral("Could not reach the AI service. Check your connection and try again.")},
        {"nested error",
         {.type = SSEEventType::error,
          .message = QStringLiteral("outer"),
          .data = Json{{"message", {{"error", "quota exceeded"}}}}},
         QStringLiteral("❌ Error: quota exceeded")},
        {"plain message",
         {.type = SSEEventType::error, .message = QStringLiteral("boom")},
         QStringLiteral("❌ Error: boom")},
        {"no text",
         {.type = SSEEventType::error},
         QStringLiteral("❌ Error: Unknown streaming error")},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Partial text comes first in each case, to show that the error text replaces it and is
        // not appended.
        EXPECT_FALSE(play({deltaEvent(QStringLiteral("partial")), c.event}));
        const AgentMessage answer = lastMessage();
        EXPECT_EQ(answer.status, AgentMessageStatus::failed);
        EXPECT_EQ(answer.content, c.content);
        EXPECT_EQ(answer.streamingContent, c.content);
        EXPECT_FALSE(answer.isStreaming);
    }

    apply(deltaEvent(QStringLiteral("kept")));
    // A cancel by the user also arrives as an error event, but it is not a failure: the text and
    // the status stay as they were.
    apply({.type = SSEEventType::error, .data = Json{{"stage", "cancelled_by_user"}}});
    EXPECT_EQ(current().content, QStringLiteral("kept"));
    EXPECT_EQ(current().status, AgentMessageStatus::streaming);
}

TEST_F(EventReducerTest, ARejectedCallTellsTheModelWithTheInstructionsAndAttachesNoResult)
{
    fakeAgent->turns.push_back({{toolEvent(QStringLiteral("metric_query"), QStringLiteral("q1")),
                                 toolEvent(QStringLiteral("metric_query"), QStringLiteral("q2")),
                                 deltaEvent(QStringLiteral("Here you go.")),
                                 doneEvent()}});
    bool finished = false;
    // The lambda captures nothing and takes its references as parameters. The closure is a
    // temporary that is gone after this statement, while the coroutine runs on, so captures would
    // be left dangling.
    auto turnTask = [](AgentChatService &chat, bool &done) -> QCoro::Task<void> {
        co_await chat.sendMessageWithStreaming(
            {}, QStringLiteral("Weekly km?"), QStringLiteral("Weekly km?"));
        done = true;
    }(*service, finished);

    // The first call holds up the turn, so only one of the two is pending.
    ASSERT_TRUE(waitFor([&] { return lastMessage().pendingToolCalls.size() == 1; }));
    const QString messageId = lastMessage().id;
    EXPECT_EQ(lastMessage().status, AgentMessageStatus::pendingApproval);
    service->rejectToolCall(messageId, QStringLiteral("q1"), QStringLiteral("Only runs"));
    // Checks the id and not just the count, since one pending call would also describe the moment
    // before q1 was removed.
    ASSERT_TRUE(waitFor([&] {
        return !lastMessage().pendingToolCalls.empty()
               && lastMessage().pendingToolCalls[0].id == QStringLiteral("q2");
    }));
    // The refused call leaves no result on the message; the refusal goes to the model alone.
    EXPECT_TRUE(lastMessage().toolResults.empty());
    service->approveToolCall(messageId, QStringLiteral("q2"));
    ASSERT_TRUE(waitFor([&] { return finished; }));

    ASSERT_EQ(fakeAgent->rejections().size(), 1u);
    EXPECT_EQ(fakeAgent->rejections()[0].toolCallId, QStringLiteral("q1"));
    EXPECT_EQ(fakeAgent->rejections()[0].userInstructions, QStringLiteral("Only runs"));
    ASSERT_EQ(fakeAgent->toolRuns().size(), 1u);
    EXPECT_EQ(fakeAgent->toolRuns()[0].toolCallId, QStringLiteral("q2"));
    const AgentMessage answer = lastMessage();
    // Only q2 has a result, and its text says that the user approved it.
    ASSERT_EQ(answer.toolResults.size(), 1u);
    EXPECT_EQ(answer.toolResults[0].messageToUser,
              QStringLiteral("Executed metric_query (approved by user)"));
    EXPECT_TRUE(answer.pendingToolCalls.empty());
    EXPECT_EQ(answer.status, AgentMessageStatus::completed);
}

TEST_F(EventReducerTest, ACallTheConfirmationGateApprovedRunsWithoutACard)
{
    SSEEvent confirmed =
        toolEvent(QStringLiteral("create_training_template"), QStringLiteral("t1"));
    // The mark means that the user has already said yes. This tool waits even when calls are
    // allowed by default, so without the mark playCall() would stay blocked on a card.
    confirmed.data = Json{{"confirmed", true}};
    playCall(confirmed);
    EXPECT_TRUE(current().pendingToolCalls.empty());
    ASSERT_EQ(fakeAgent->toolRuns().size(), 1u);
    EXPECT_EQ(fakeAgent->toolRuns()[0].toolName, QStringLiteral("create_training_template"));
}

TEST_F(EventReducerTest, ACallNoOneCanApproveIsRefusedAndNeverRuns)
{
    // Without a manager nothing can decide whether the call may run.
    auto bare = std::make_shared<AgentEventReducer>(notifier);
    // Nobody can answer here, so the call must be refused instead of left waiting, which would
    // block the turn.
    playCall(toolEvent(QStringLiteral("metric_query"), QStringLiteral("q1")), bare);
    EXPECT_TRUE(fakeAgent->toolRuns().empty());
    ASSERT_EQ(fakeAgent->rejections().size(), 1u);
    EXPECT_EQ(fakeAgent->rejections()[0].toolCallId, QStringLiteral("q1"));

    // Without an id neither an answer nor a result could be matched to the call.
    SSEEvent anonymous = toolEvent(QStringLiteral("metric_query"), QString());
    // toolEvent() was given an empty string as the id; the reset leaves the event with no id at
    // all.
    anonymous.toolCallId.reset();
    EXPECT_THROW(apply(anonymous), std::runtime_error);
    EXPECT_TRUE(fakeAgent->toolRuns().empty());
    // The failure must come before a card is made, because a card without an id could not be
    // answered.
    EXPECT_TRUE(current().pendingToolCalls.empty());
}

TEST_F(EventReducerTest, AfterACancelTheRestOfTheStreamChangesNothing)
{
    apply(startEvent());
    apply(deltaEvent(QStringLiteral("So far")));
    // Cancelling works on the message the notifier names as being processed. The events were
    // applied directly, so the test names it itself.
    notifier->setCurrentProcessingMessageId(turn->messageId);
    service->cancelCurrentStreamingRequest();
    const AgentMessage cancelled = current();
    EXPECT_EQ(cancelled.status, AgentMessageStatus::cancelled);

    // A fresh turn record: the message's own status alone must stop the events.
    const QString messageId = turn->messageId;
    // Only the message id is carried over, so nothing in the record can tell the reducer about the
    // cancel.
    turn = std::make_shared<AgentTurnRecord>();
    turn->messageId = messageId;
    apply(deltaEvent(QStringLiteral(" more")));
    playCall(toolEvent(QStringLiteral("list_metrics"), QStringLiteral("c1")));
    apply(doneEvent());
    // Compares the whole message, so even a new thinking step or tool result would be noticed.
    EXPECT_EQ(current(), cancelled);
    EXPECT_TRUE(fakeAgent->toolRuns().empty());
}

TEST_F(EventReducerTest, ACodeRunIsCompactedForTheModelAndItsChartsFollowAsBlocks)
{
    // The hook turns the result of a code run into content blocks, here one widget per chart name.
    // A result without charts gives an empty list.
    auto withCharts = std::make_shared<AgentEventReducer>(
        notifier, RunCodeVisualizationHook{[](const Json &result) {
            std::vector<AssistantContentBlock> blocks;
            for (const Json &chart : result.value("charts", Json::array()))
                blocks.emplace_back(AssistantWidgetContentBlock{
                    QString::fromStdString(chart.get<std::string>()), std::nullopt});
            return blocks;
        }});
    // A reducer built by hand has no manager and would refuse the call, as the test with the bare
    // one shows.
    withCharts->setToolApprovalManager(service->approvals());
    // Replaces the fake's usual answer. The two strings in the inner braces form an array, so the
    // result is {"charts": ["c1", "c2"]} and the hook makes two blocks.
    fakeAgent->answerTool = [](const testing::FakeAgent::ToolRun &run) {
        agent::ToolExecutionResult result;
        result.toolName = run.toolName;
        result.result = Json{{"charts", {"c1", "c2"}}};
        return result;
    };
    playCall(toolEvent(QStringLiteral("run_code"), QStringLiteral("r1")), withCharts);
    const AgentMessage after = current();
    EXPECT_EQ(textsOf(after.assistantContentBlocks),
              (std::vector<QString>{QStringLiteral("<widget>"), QStringLiteral("<widget>")}));
    // With blocks to show, the message is back to streaming, whereas after "list_metrics" it stays
    // in tool progress.
    EXPECT_EQ(after.status, AgentMessageStatus::streaming);
    ASSERT_EQ(after.toolResults.size(), 1u);
    EXPECT_TRUE(after.toolResults[0].success);
}

} // namespace
} // namespace tavrolo::agent_chat
