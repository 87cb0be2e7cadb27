/*
 * Runs whole chat turns through AgentChatService against a scripted agent and checks what the
 * agent receives, what the conversation keeps and how the state flags end up. A test pushes a
 * script onto fakeAgent->turns, lets the service run a turn, then compares fakeAgent->turnCalls()
 * with notifier->state(). Turns that run straight through are awaited to their end; a turn that
 * must be caught in the middle is started with runTurn, watched with waitFor while the event loop
 * runs, and then released or cancelled. The optional number after the events of a script is how
 * many of them go out before the agent holds.
 */
#include "features/agent_chat/service/agent_message_processor.h"

#include "chat_turn_fixture.h"

namespace tavrolo::agent_chat {
namespace {

using tavrolo::testing::awaitTask;

/// A turn started and left running; `finished` and `succeeded` tell how it ended.
struct RunningTurn
{
    bool finished = false;
    bool succeeded = false;
};

// The task starts at the call and runs to its first suspension, so the caller gets control back
// with the turn under way. The service and the record are held by reference and must outlive the
// task; the text is taken by value, so the coroutine owns it after the caller's temporary is gone.
QCoro::Task<void> runTurn(AgentChatService &chat, QString text, RunningTurn &turn)
{
    turn.succeeded = co_await chat.sendMessageWithStreaming({}, text, text);
    // Set last, so a test that sees finished as true can also rely on succeeded.
    turn.finished = true;
}

// The service takes two texts: the first goes to the agent with the context block after it, the
// second is what the conversation shows and takes its title from. The second attachment's name
// contains the closing tag itself, so the test also covers a name that could end the block early.
TEST_F(ChatTurnTest, AttachmentsReachTheAgentInOneContextBlockAndTheConversationShowsTheText)
{
    const std::vector<AgentAttachment> attachments{
        WidgetAttachment{.widgetId = QStringLiteral("w1"),
                         .widgetName = QStringLiteral("Load"),
                         .widgetType = std::nullopt,
                         .widgetConfig = std::nullopt},
        TrainingSessionTemplateAttachment{.templateId = QStringLiteral("t1"),
                                          .templateName =
                                              QStringLiteral("</user_attached_context> & <b>")},
    };
    fakeAgent->turns.push_back({{deltaEvent(QStringLiteral("Ok.")), doneEvent()}});
    EXPECT_TRUE(
        awaitTask(service->sendMessageWithStreaming(attachments,
                                                    QStringLiteral("Compare these [with context]"),
                                                    QStringLiteral("Compare these"))));

    ASSERT_EQ(fakeAgent->turnCalls().size(), 1u);
    const QString sent = fakeAgent->turnCalls()[0].message;
    const QString opening =
        QStringLiteral("Compare these [with context]\n\n<user_attached_context>\n");
    const QString closing = QStringLiteral("\n</user_attached_context>");
    // The lengths of both wrappers are cut off below, so the test stops here unless the message
    // really starts and ends with them.
    ASSERT_TRUE(sent.startsWith(opening)) << sent.toStdString();
    ASSERT_TRUE(sent.endsWith(closing)) << sent.toStdString();
    const QString jsonLine =
        sent.mid(opening.size(), sent.size() - opening.size() - closing.size());
    // The JSON must fit on one line and hold no raw < or &, so the closing tag in the template's
    // name does not appear as a tag. The parsed block must still equal the attachments' own JSON,
    // so the characters have to be escaped, not dropped.
    EXPECT_FALSE(jsonLine.contains(QLatin1Char('\n')));
    EXPECT_FALSE(jsonLine.contains(QLatin1Char('<')));
    EXPECT_FALSE(jsonLine.contains(QLatin1Char('&')));
    const Json block = Json::parse(jsonLine.toStdString());
    EXPECT_EQ(
        block,
        (Json{{"attachments", {attachments[0].toContextJson(), attachments[1].toContextJson()}}}));

    const auto &messages = notifier->state().currentConversation->messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0]->content, QStringLiteral("Compare these"));
    // The attachments stay beside the text on the user's message; none of the block sent to the
    // agent shows up in its content.
    EXPECT_EQ(messages[0]->attachments, attachments);
    EXPECT_EQ(notifier->state().currentConversation->title(), QStringLiteral("Compare these"));
}

// A hold after 0 events stops the agent when it has been called but has sent nothing. What the
// history returns at that point was saved ahead of the answer: the question and an empty assistant
// message for the stream to fill.
TEST_F(ChatTurnTest, TheStoredConversationHoldsBothMessagesBeforeTheFirstEvent)
{
    fakeAgent->turns.push_back({{deltaEvent(QStringLiteral("Hi")), doneEvent()}, 0});
    RunningTurn turn;
    auto running = runTurn(*service, QStringLiteral("Hello"), turn);
    ASSERT_TRUE(waitFor([&] { return fakeAgent->isHolding(); }));

    const QString id = notifier->state().currentConversation->id();
    // Loaded through the history provider and not read from the notifier, so the check covers what
    // a later load gives back.
    const std::optional<AgentConversation> stored = awaitTask(history->loadConversation(id));
    ASSERT_TRUE(stored.has_value());
    ASSERT_EQ(stored->messages().size(), 2u);
    EXPECT_EQ(stored->messages()[0]->content, QStringLiteral("Hello"));
    EXPECT_EQ(stored->messages()[1]->type, AgentMessageType::assistant);
    EXPECT_TRUE(stored->messages()[1]->content.isEmpty());
    EXPECT_TRUE(notifier->state().isLoading);

    fakeAgent->release();
    ASSERT_TRUE(waitFor([&] { return turn.finished; }));
    EXPECT_TRUE(turn.succeeded);
    EXPECT_FALSE(notifier->state().isLoading);
}

TEST_F(ChatTurnTest, TheHistoryHoldsTheNewQuestionButNoEmptyAnswer)
{
    EXPECT_TRUE(play({deltaEvent(QStringLiteral("42 km")), doneEvent()}, QStringLiteral("Km?")));
    // An answer made of a tool result only still counts for the model.
    AgentMessage toolOnly = AgentMessage::assistant();
    AgentToolResult result;
    result.toolName = QStringLiteral("list_metrics");
    result.success = true;
    result.toolCallId = QStringLiteral("c1");
    toolOnly.toolResults.push_back(result);
    notifier->addMessage(toolOnly.copyWith({.status = AgentMessageStatus::completed}));
    // This message has neither text nor tool results, so it must not reach the model. The same
    // goes for the empty message that the next turn adds for its own answer.
    notifier->addMessage(AgentMessage::assistant());
    play({deltaEvent(QStringLiteral("Fine")), doneEvent()}, QStringLiteral("And sleep?"));

    // Index 1 is the second turn. By then the conversation holds six messages: "Km?", "42 km", the
    // tool-only answer, the empty one, "And sleep?" and the new empty answer. Four are expected
    // here, because both empty ones are left out.
    const agent::ChatHistory &history = fakeAgent->turnCalls()[1].history;
    std::vector<std::string> roles;
    for (const Json &entry : history)
        roles.push_back(entry["role"].get<std::string>() + ":"
                        + entry["content"].get<std::string>());
    EXPECT_EQ(
        roles,
        (std::vector<std::string>{"user:Km?", "assistant:42 km", "assistant:", "user:And sleep?"}));
    // Entry 2 is the tool-only answer. Its content is empty, so the tool results are all it has to
    // tell the model, and toolCallId names the call they belong to.
    ASSERT_TRUE(history[2].contains("toolResults"));
    EXPECT_EQ(history[2]["toolResults"][0]["toolCallId"], "c1");
    EXPECT_EQ(history[2]["toolResults"][0]["success"], true);
    // The new question goes out twice: as the last entry of the history and as the message of the
    // call.
    EXPECT_EQ(fakeAgent->turnCalls()[1].message, QStringLiteral("And sleep?"));
}

TEST_F(ChatTurnTest, CancellingKeepsTheStreamedTextAndIgnoresTheRestOfTheStream)
{
    // Text that has already arrived is kept, and the notice follows it after a blank line with a
    // warning sign. With no text the notice stands alone and without the sign.
    const struct
    {
        const char *name;
        std::vector<SSEEvent> before;
        QString content;
    } cases[] = {
        {"after text",
         {deltaEvent(QStringLiteral("So far"))},
         QStringLiteral("So far\n\n⚠️ Streaming request cancelled by user")},
        {"before text", {}, QStringLiteral("Streaming request cancelled by user")},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SSEEvent> events = c.before;
        // Measured before the two late events are added, so the agent holds right after the events
        // in before: after 1 in the first case, after 0 in the second. " more" is then still to
        // come when the cancel happens.
        const std::size_t hold = events.size();
        events.push_back(deltaEvent(QStringLiteral(" more")));
        events.push_back(doneEvent());
        fakeAgent->turns.push_back({events, hold});
        RunningTurn turn;
        auto running = runTurn(*service, QStringLiteral("Tell me"), turn);
        ASSERT_TRUE(waitFor([&] { return fakeAgent->isHolding(); }));
        // Copied while the turn runs, because the state need not keep the id once the turn is
        // over.
        const QString messageId = *notifier->state().currentProcessingMessageId;

        service->cancelCurrentStreamingRequest();
        // The flag must fall inside the cancel call itself, before the event loop runs again and
        // before the turn's coroutine has ended.
        EXPECT_FALSE(notifier->state().isLoading);
        ASSERT_TRUE(waitFor([&] { return turn.finished; }));
        const AgentMessage answer = *message(messageId);
        EXPECT_EQ(answer.status, AgentMessageStatus::cancelled);
        EXPECT_EQ(answer.content, c.content);
        EXPECT_FALSE(answer.isStreaming);
    }
    // Both cases use the same fake agent, so the count is one cancel for each of them.
    EXPECT_EQ(fakeAgent->cancelCount(), 2);
}

// The script needs no hold count: the turn stops by itself at the tool call, which waits for the
// user's approval. The text and the done event behind it are there to show that nothing more is
// taken in after the cancel.
TEST_F(ChatTurnTest, ACancelRejectsTheWaitingCallSoItNeverRunsAndTheMessageStaysCancelled)
{
    fakeAgent->turns.push_back({{toolEvent(QStringLiteral("metric_query"), QStringLiteral("q1")),
                                 deltaEvent(QStringLiteral("late")),
                                 doneEvent()}});
    RunningTurn turn;
    auto running = runTurn(*service, QStringLiteral("Weekly km?"), turn);
    ASSERT_TRUE(waitFor([&] { return lastMessage().pendingToolCalls.size() == 1; }));
    const QString messageId = lastMessage().id;

    service->cancelCurrentStreamingRequest();
    EXPECT_TRUE(message(messageId)->pendingToolCalls.empty()) << "the approval card stays";
    // A late answer on the card must no longer run the call.
    service->approveToolCall(messageId, QStringLiteral("q1"));
    ASSERT_TRUE(waitFor([&] { return turn.finished; }));

    EXPECT_TRUE(fakeAgent->toolRuns().empty());
    // The stopped turn hears nothing more of the call, not even a rejection by the user.
    EXPECT_TRUE(fakeAgent->rejections().empty());
    const AgentMessage answer = *message(messageId);
    EXPECT_EQ(answer.status, AgentMessageStatus::cancelled);
    EXPECT_EQ(answer.content, QStringLiteral("Streaming request cancelled by user"));
    EXPECT_TRUE(answer.toolResults.empty());
    EXPECT_FALSE(notifier->state().isLoading);
}

// A failure shows in two places, each with its own prefix: an error message in the conversation,
// after the question and the assistant's message, and the error in the state. The turn also has to
// clear isLoading and the id of the message in progress.
TEST_F(ChatTurnTest, AFailureWhileProcessingAddsAnErrorMessageAndSetsTheError)
{
    SSEEvent anonymous = toolEvent(QStringLiteral("list_metrics"), QString());
    // toolEvent fills in the id even when the string is empty, so it is reset here to make it
    // absent.
    anonymous.toolCallId.reset();
    EXPECT_FALSE(play({anonymous, doneEvent()}, QStringLiteral("Go")));

    const auto &messages = notifier->state().currentConversation->messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[1]->type, AgentMessageType::assistant);
    EXPECT_EQ(messages[2]->type, AgentMessageType::error);
    EXPECT_TRUE(
        messages[2]->content.startsWith(QStringLiteral("Failed to process streaming message: ")));
    // Absent metadata is replaced by an empty object, so the lookup yields an empty string and the
    // check fails instead of throwing.
    EXPECT_EQ(messages[2]->metadata.value_or(Json::object()).value("originalMessage", ""), "Go");
    EXPECT_FALSE(notifier->state().isLoading);
    ASSERT_TRUE(notifier->state().error.has_value());
    EXPECT_TRUE(
        notifier->state().error->startsWith(QStringLiteral("Failed to send streaming message: ")));
    EXPECT_FALSE(notifier->state().currentProcessingMessageId.has_value());

    // A new conversation lets the composer send again.
    service->startNewConversation(QStringLiteral("New Chat"));
    EXPECT_FALSE(notifier->state().error.has_value());
    // The failed conversation keeps its place at index 0 with its three messages; the new one is
    // added beside it.
    EXPECT_EQ(notifier->state().conversations.size(), 2u);
    EXPECT_EQ(notifier->state().conversations[0].messages().size(), 3u);
}

// Two turns leave four messages. Retrying the first question removes the three after it and adds
// one new answer, so two remain. The question keeps its id, which shows that it was not added a
// second time.
TEST_F(ChatTurnTest, RetryingAQuestionDropsEverythingAfterItAndStreamsANewAnswer)
{
    play({deltaEvent(QStringLiteral("First answer")), doneEvent()}, QStringLiteral("One"));
    play({deltaEvent(QStringLiteral("Second answer")), doneEvent()}, QStringLiteral("Two"));
    // A copy, because the retry changes the message list it is read from.
    const AgentMessage question = *notifier->state().currentConversation->messages()[0];

    fakeAgent->turns.push_back({{deltaEvent(QStringLiteral("Better answer")), doneEvent()}});
    EXPECT_TRUE(awaitTask(service->retryTurn(question)));
    const auto &messages = notifier->state().currentConversation->messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0]->id, question.id);
    EXPECT_EQ(messages[1]->content, QStringLiteral("Better answer"));
    EXPECT_EQ(fakeAgent->turnCalls().back().message, QStringLiteral("One"));
    // The one entry is the retried question itself, so nothing of the two old answers reaches the
    // model.
    EXPECT_EQ(fakeAgent->turnCalls().back().history.size(), 1u);
}

// Each case plays two turns. The first ends with a confirmation request in the chat; the second
// sends the chosen option's label as the user's message and the ids in the call's confirmation.
// The end of the second turn decides the request's status: answered after done, failed after an
// error.
TEST_F(ChatTurnTest, AChosenOptionIsSentAsTheUsersMessageAndMarksTheRequest)
{
    ConfirmationRequestData request;
    request.confirmationId = QStringLiteral("confirm-1");
    request.confirmationPrompt = QStringLiteral("Create the template?");
    request.confirmationOptions = {{QStringLiteral("yes"), QStringLiteral("Yes, create it"), {}},
                                   {QStringLiteral("no"), QStringLiteral("No"), {}}};

    const struct
    {
        const char *name;
        SSEEvent ending;
        ConfirmationRequestStatus status;
    } cases[] = {
        {"turn succeeds", doneEvent(), ConfirmationRequestStatus::answered},
        {"turn fails",
         {.type = SSEEventType::error, .message = QStringLiteral("boom")},
         ConfirmationRequestStatus::failed},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        play({SSEEvent{.type = SSEEventType::confirmationRequest, .confirmationRequest = request},
              doneEvent()});
        const QString asking = lastMessage().id;
        fakeAgent->turns.push_back({{deltaEvent(QStringLiteral("Created.")), c.ending}});
        awaitTask(service->handleConfirmationOptionSelected(
            request, asking, request.confirmationOptions[0]));

        const auto &messages = notifier->state().currentConversation->messages();
        // Counted from the end because both cases run in one conversation. One message follows the
        // label in either case, so the label is the last but one.
        const AgentMessage &label = *messages[messages.size() - 2];
        EXPECT_EQ(label.type, AgentMessageType::user);
        EXPECT_EQ(label.content, QStringLiteral("Yes, create it"));
        EXPECT_EQ(message(asking)->confirmationRequest->status, c.status);
        const auto &call = fakeAgent->turnCalls().back();
        EXPECT_EQ(call.confirmation,
                  (agent::ConfirmationResponsePayload{QStringLiteral("confirm-1"),
                                                      QStringLiteral("yes")}));
        EXPECT_EQ(call.message, QStringLiteral("Yes, create it"));
    }
}

// The loop builds its ids at run time, so the chat, the answer it sends and the agent share
// their strings: each copy must give back only its own hold on them.
TEST_F(ChatTurnTest, AnAnsweredConfirmationLeavesItsStringsWholeWhenTheChatCloses)
{
    // Joined at run time so that the string gets a counted buffer of its own. A plain
    // QStringLiteral points at static data, and isDetached would tell nothing about copies of it.
    const QString confirmationId = QStringLiteral("local_") + QString::number(1767100000);
    const QString optionId = QStringLiteral("delete_planned_sessions") + QStringLiteral(".confirm");
    ConfirmationRequestData request;
    request.confirmationId = confirmationId;
    request.confirmationPrompt = QStringLiteral("Delete the planned session?");
    request.confirmationOptions = {
        {optionId, QStringLiteral("Delete sessions"), {}},
        {QStringLiteral("delete_planned_sessions.cancel"), QStringLiteral("Not now"), {}}};
    play({SSEEvent{.type = SSEEventType::confirmationRequest, .confirmationRequest = request},
          doneEvent()});
    const QString asking = lastMessage().id;
    // The approved call ran in the agent; the turn ends with no card waiting.
    fakeAgent->turns.push_back({{deltaEvent(QStringLiteral("Deleted.")), doneEvent()}});
    awaitTask(
        service->handleConfirmationOptionSelected(request, asking, request.confirmationOptions[0]));
    // These two must hold before the teardown means anything: the answer was recorded, and the
    // option's id has reached the chat's state.
    ASSERT_EQ(message(asking)->confirmationRequest->status, ConfirmationRequestStatus::answered);
    ASSERT_EQ(message(asking)->confirmationRequest->selectedOptionId, optionId);

    // The app closes: the chat, its state and the agent go; only the test's copies are left.
    service.reset();
    notifier->dispose();
    // The fixture's destructor calls dispose through this pointer, so a new notifier takes the old
    // one's place.
    notifier = std::make_shared<AgentChatStateNotifier>(clock);
    registry.deleteAll();
    fakeAgent.reset();
    // The test's own request shares the same strings, so it is emptied before the two ids are
    // checked.
    request = {};
    // True only while no other QString shares the buffer, so a single copy left behind fails the
    // test. The comparison after it checks that the text is still intact.
    EXPECT_TRUE(optionId.isDetached());
    EXPECT_EQ(optionId, QStringLiteral("delete_planned_sessions.confirm"));
    EXPECT_TRUE(confirmationId.isDetached());
    EXPECT_EQ(confirmationId, QStringLiteral("local_1767100000"));
}

TEST_F(ChatTurnTest, OpeningAnotherConversationStopsTheRunningTurn)
{
    fakeAgent->turns.push_back({{deltaEvent(QStringLiteral("unseen")), doneEvent()}, 0});
    RunningTurn first;
    auto running = runTurn(*service, QStringLiteral("Long question"), first);
    ASSERT_TRUE(waitFor([&] { return fakeAgent->isHolding(); }));
    const QString firstConversation = notifier->state().currentConversation->id();

    // Any way the open conversation changes, here one created beside the service.
    notifier->createConversation(QStringLiteral("Other"));
    // The service was not called, yet the cancel has already reached the agent when
    // createConversation returns: the service follows changes of the open conversation by itself.
    EXPECT_EQ(fakeAgent->cancelCount(), 1);
    ASSERT_TRUE(waitFor([&] { return first.finished; }));

    // The stopped turn's end leaves the next turn's state alone.
    fakeAgent->turns.push_back({{deltaEvent(QStringLiteral("seen")), doneEvent()}, 1});
    RunningTurn second;
    auto next = runTurn(*service, QStringLiteral("Short one"), second);
    ASSERT_TRUE(waitFor([&] { return fakeAgent->isHolding(); }));
    // The first turn has ended by now, so the flag belongs to the second. It would be false here
    // if the end of the first turn had cleared it.
    EXPECT_TRUE(notifier->state().isLoading);
    fakeAgent->release();
    ASSERT_TRUE(waitFor([&] { return second.finished; }));
    EXPECT_EQ(lastMessage().content, QStringLiteral("seen"));
    // The first conversation is found by its id, since it is no longer the open one. Its last
    // message must not hold the text that the agent was still keeping back.
    for (const AgentConversation &conversation : notifier->state().conversations) {
        if (conversation.id() == firstConversation) {
            EXPECT_NE(conversation.messages().back()->content, QStringLiteral("unseen"));
        }
    }
}

// The agent holds after one event, so the turn is in the middle of its answer. That message has to
// end as cancelled in the old conversation, while the new one starts empty and idle.
TEST_F(ChatTurnTest, StartingANewConversationCancelsTheRunningTurnFirst)
{
    fakeAgent->turns.push_back({{deltaEvent(QStringLiteral("partial")), doneEvent()}, 1});
    RunningTurn turn;
    auto running = runTurn(*service, QStringLiteral("Question"), turn);
    ASSERT_TRUE(waitFor([&] { return fakeAgent->isHolding(); }));
    const QString messageId = *notifier->state().currentProcessingMessageId;

    service->startNewConversation(QStringLiteral("New Chat"));
    EXPECT_EQ(fakeAgent->cancelCount(), 1);
    ASSERT_TRUE(waitFor([&] { return turn.finished; }));
    // The old conversation stays in front, as the new one is added behind it. The id proves that
    // the cancelled message is the one that was being streamed.
    const AgentConversation &previous = notifier->state().conversations.front();
    EXPECT_EQ(previous.messages().back()->id, messageId);
    EXPECT_EQ(previous.messages().back()->status, AgentMessageStatus::cancelled);
    EXPECT_TRUE(notifier->state().currentConversation->messages().empty());
    EXPECT_FALSE(notifier->state().isLoading);
}

} // namespace
} // namespace tavrolo::agent_chat
