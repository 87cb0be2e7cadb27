/*
 * Plays scripted agent turns through the whole chat service and checks what the user is asked,
 * what runs and what the model is told. A test queues the events of a turn on the fake agent,
 * starts a message with ask() and polls until a tool call shows up as pending. It then answers
 * through the service and waits for the turn to finish. The fake agent records tool runs and
 * refusals separately, and those two lists carry most of the checks. Later tests cover tool
 * overrides, answering a whole message at once, the composer hook and a missing agent.
 */
#include "features/agent_chat/service/agent_chat_service.h"

#include "chat_turn_fixture.h"
#include "features/agent_chat/tool_approval_manager.h"

namespace tavrolo::agent_chat {
namespace {

using tavrolo::testing::awaitTask;

// The service and the flag are held by reference, so both must outlive the coroutine. The text is
// taken by value because it has to survive the suspensions.
QCoro::Task<void> ask(AgentChatService &chat, QString text, bool &finished)
{
    co_await chat.sendMessageWithStreaming({}, text, text);
    // Reached only when the whole turn is over, so a call that is still waiting keeps the flag
    // false.
    finished = true;
}

TEST_F(ChatTurnTest, DisposingTheServiceResumesAWaitingApprovalAsRejected)
{
    fakeAgent->turns.push_back({{toolEvent(QStringLiteral("metric_query"), QStringLiteral("q1")),
                                 deltaEvent(QStringLiteral("Without the data, then.")),
                                 doneEvent()}});
    bool finished = false;
    auto running = ask(*service, QStringLiteral("Weekly km?"), finished);
    // The service must be disposed while the call is waiting; any earlier and there would be no
    // approval to resume.
    ASSERT_TRUE(waitFor([&] { return lastMessage().pendingToolCalls.size() == 1; }));

    service->dispose();
    // If disposing left the approval unanswered, the turn would stay suspended and this wait would
    // fail.
    ASSERT_TRUE(waitFor([&] { return finished; }));
    ASSERT_EQ(fakeAgent->rejections().size(), 1u);
    EXPECT_EQ(fakeAgent->rejections()[0].toolCallId, QStringLiteral("q1"));
    // No instructions are attached, which tells this refusal apart from one where the user typed
    // something.
    EXPECT_FALSE(fakeAgent->rejections()[0].userInstructions.has_value());
    EXPECT_TRUE(fakeAgent->toolRuns().empty());
    // The text comes after the tool call in the script, so its arrival shows that the turn went on
    // past the refusal.
    EXPECT_EQ(lastMessage().content, QStringLiteral("Without the data, then."));
}

/// The tools a model can write stored data with, and one that only reads.
const char *const writingTools[] = {"create_training_template",
                                    "update_training_template",
                                    "delete_training_template",
                                    "schedule_training_session",
                                    "update_planned_session",
                                    "delete_planned_session",
                                    "create_tag",
                                    "assign_tag",
                                    "remove_tag",
                                    "untag",
                                    "create_or_update_dashboard_widget"};

// Each write uses its tool name as its call id, so a test can find and answer a card by the name
// alone. The read comes last and has the id "read", so it is reached only after the writes have
// been answered.
std::vector<SSEEvent> everyWriteThenARead()
{
    std::vector<SSEEvent> events;
    for (const char *tool : writingTools)
        events.push_back(toolEvent(QString::fromUtf8(tool), QString::fromUtf8(tool)));
    events.push_back(toolEvent(QStringLiteral("list_tags"), QStringLiteral("read")));
    events.push_back(deltaEvent(QStringLiteral("Nothing was changed.")));
    events.push_back(doneEvent());
    return events;
}

TEST_F(ChatTurnTest, EveryWriteWaitsForTheCardAndRefusalsRunNone)
{
    fakeAgent->turns.push_back({everyWriteThenARead()});
    bool finished = false;
    auto running = ask(*service, QStringLiteral("What does my last note say?"), finished);

    // The turn stops at each waiting call, so the cards turn up one at a time in the order of the
    // script. Each has to be refused before the next can appear.
    for (const char *tool : writingTools) {
        SCOPED_TRACE(tool);
        ASSERT_TRUE(waitFor([&] { return waitsFor(QString::fromUtf8(tool)); }));
        // Waiting on the card, nothing has run.
        EXPECT_TRUE(fakeAgent->toolRuns().empty());
        // Refusing resumes the turn, which then moves on to the next event.
        service->rejectToolCall(lastMessage().id, QString::fromUtf8(tool));
    }
    ASSERT_TRUE(waitFor([&] { return finished; }));
    // The read ran at once; of the writes none did, and the model was told of each refusal.
    ASSERT_EQ(fakeAgent->toolRuns().size(), 1u);
    EXPECT_EQ(fakeAgent->toolRuns()[0].toolName, QStringLiteral("list_tags"));
    // One refusal per write: with eleven writing tools, eleven are reported.
    EXPECT_EQ(fakeAgent->rejections().size(), std::size(writingTools));
}

TEST_F(ChatTurnTest, AllowedByDefaultWritesRunUnaskedButAnUnaskedDeletionStillWaits)
{
    // Set before the turn starts, so it already holds for the first call.
    settingsNotifier->updateSettings(
        settingsNotifier->settings().copyWith({.allowAiToolCallsByDefault = true}));
    fakeAgent->turns.push_back({everyWriteThenARead()});
    bool finished = false;
    auto running = ask(*service, QStringLiteral("Tidy my plan"), finished);

    // The loop asks before creating templates and deleting; arriving unasked, they wait here.
    for (const char *tool :
         {"create_training_template", "delete_training_template", "delete_planned_session"}) {
        SCOPED_TRACE(tool);
        ASSERT_TRUE(waitFor([&] { return waitsFor(QString::fromUtf8(tool)); }));
        service->rejectToolCall(lastMessage().id, QString::fromUtf8(tool));
    }
    // The other writes are never answered here, so the turn can finish only if they did not wait.
    ASSERT_TRUE(waitFor([&] { return finished; }));
    EXPECT_EQ(fakeAgent->rejections().size(), 3u);
    // Eleven writes less the three refused leaves eight, and the read makes nine.
    EXPECT_EQ(fakeAgent->toolRuns().size(), std::size(writingTools) - 3 + 1);
}

TEST_F(ChatTurnTest, AWidgetAScreenAsksAboutItselfNeedsNoCard)
{
    // The side panel shows the widget for the user to accept; the card would ask twice.
    service->setToolOverrides(
        ToolOverrides{{QStringLiteral("create_or_update_dashboard_widget"),
                       [](ToolMap) -> QCoro::Task<ToolMap> { co_return ToolMap::object(); }}});
    // The widget call has an override and the tag removal has none, so the two calls of the same
    // turn must be treated differently.
    fakeAgent->turns.push_back(
        {{toolEvent(QStringLiteral("create_or_update_dashboard_widget"), QStringLiteral("w")),
          toolEvent(QStringLiteral("remove_tag"), QStringLiteral("t")),
          doneEvent()}});
    bool finished = false;
    auto running = ask(*service, QStringLiteral("Add a chart"), finished);

    // The turn can only reach "t" once "w" is done, so the run list can be checked now without
    // another wait.
    ASSERT_TRUE(waitFor([&] { return waitsFor(QStringLiteral("t")); }));
    ASSERT_EQ(fakeAgent->toolRuns().size(), 1u);
    EXPECT_EQ(fakeAgent->toolRuns()[0].toolName,
              QStringLiteral("create_or_update_dashboard_widget"));
    // Answered only so that the turn can end before the local flag goes out of scope.
    service->rejectToolCall(lastMessage().id, QStringLiteral("t"));
    ASSERT_TRUE(waitFor([&] { return finished; }));
}

TEST_F(ChatTurnTest, EachServiceInstallsAndClearsOnlyItsOwnOverrides)
{
    // Built on the same notifier and registry as the fixture's service, so both install into the
    // same set of overrides.
    AgentChatService other(notifier, registry);
    EXPECT_NE(other.overrideOwner(), service->overrideOwner());
    // Makes a handler that returns the name it was given, which later tells whose handler was
    // found.
    const auto answering = [](const char *who) {
        return ToolOverrides{{QStringLiteral("create_or_update_dashboard_widget"),
                              [who](ToolMap) -> QCoro::Task<ToolMap> {
                                  co_return ToolMap{{"by", who}};
                              }}};
    };
    // Both services register the same tool name, so only the owner tells the two entries apart.
    service->setToolOverrides(answering("first"));
    other.setToolOverrides(answering("second"));
    EXPECT_TRUE(overrides->hasOwner(service->overrideOwner()));
    EXPECT_TRUE(overrides->hasOwner(other.overrideOwner()));

    // Disposing must take away this service's entry and leave the other one in place.
    other.dispose();
    EXPECT_FALSE(overrides->hasOwner(other.overrideOwner()));
    const std::optional<ToolHandler> handler =
        overrides->find(QStringLiteral("create_or_update_dashboard_widget"));
    ASSERT_TRUE(handler.has_value());
    // The answer is {"by": "first"}: the lookup gives the handler of the service that is still in
    // use.
    EXPECT_EQ(awaitTask((*handler)(ToolMap::object())), (ToolMap{{"by", "first"}}));
}

TEST_F(ChatTurnTest, ApproveAndDontAskAgainSaysSoAndLetsTheNextCallRunWithoutACard)
{
    fakeAgent->turns.push_back({{toolEvent(QStringLiteral("metric_query"), QStringLiteral("q1")),
                                 toolEvent(QStringLiteral("metric_query"), QStringLiteral("q2")),
                                 deltaEvent(QStringLiteral("Done.")),
                                 doneEvent()}});
    bool finished = false;
    auto running = ask(*service, QStringLiteral("Weekly km?"), finished);
    ASSERT_TRUE(waitFor([&] { return lastMessage().pendingToolCalls.size() == 1; }));

    // Answers q1 and turns the setting on in one step. q2 is never answered below, so the turn
    // finishes only if the new setting already covers it.
    service->approveAndDontAskAgain(lastMessage().id, QStringLiteral("q1"));
    ASSERT_TRUE(waitFor([&] { return finished; }));
    EXPECT_TRUE(settingsNotifier->settings().allowAiToolCallsByDefault());
    EXPECT_EQ(fakeAgent->toolRuns().size(), 2u);
    EXPECT_TRUE(lastMessage().pendingToolCalls.empty());
    // The notice is waited for separately, because the end of the turn does not promise that it
    // has been shown.
    ASSERT_TRUE(waitFor([&] { return !navigation->shown.empty(); }));
    // Comparing the whole list also shows that the notice appears once, not once per call.
    EXPECT_EQ(navigation->shown,
              (std::vector<QString>{QStringLiteral(
                  "info|Auto-approval Enabled: AI tool calls will now be approved automatically. "
                  "You can change this in Settings.")}));
}

TEST_F(ChatTurnTest, AllCallsOfAMessageAreAnsweredInTheirOrder)
{
    const QString unknown = QStringLiteral("no-such-message");
    // An id that matches no message must be harmless, whether approving or rejecting.
    service->approveAllToolCalls(unknown);
    service->rejectAllToolCalls(unknown);

    notifier->createConversation(QStringLiteral("Calls"));
    AgentMessage waiting = AgentMessage::assistant();
    for (const char *id : {"a", "b"}) {
        // Creating the call registers it with the manager and returns the entry for the message.
        // Both are needed: the service finds the calls through the message, and the waiting tasks
        // hang on the manager.
        waiting.pendingToolCalls.push_back(service->approvals()->createPendingToolCall(
            Json::object(), QString::fromUtf8(id), QStringLiteral("metric_query")));
    }
    notifier->addMessage(waiting);
    auto first = service->approvals()->waitForApproval(QStringLiteral("a"));
    auto second = service->approvals()->waitForApproval(QStringLiteral("b"));
    // One request by message id has to complete both waits; a call left out would keep its task
    // from finishing.
    service->rejectAllToolCalls(waiting.id);
    EXPECT_FALSE(awaitTask(std::move(first)).approved);
    EXPECT_FALSE(awaitTask(std::move(second)).approved);
}

TEST_F(ChatTurnTest, TextReachesTheComposerOnlyThroughItsHook)
{
    // With no composer attached the text is dropped with a warning. It is not kept for later, as
    // the list of received texts below shows.
    service->injectTextIntoInput(QStringLiteral("lost"));
    EXPECT_TRUE(
        log.messages(logging::LogLevel::Warning)
            .contains(QStringLiteral("Could not find AgentChatInputWidget to inject text")));

    QStringList received;
    // Only the address of this variable matters; it serves as the identity of whoever installed
    // the hook.
    int owner = 0;
    service->setInputHook(ComposerInputHook{
        .owner = &owner,
        .injectText = [&](const QString &text) { received << text; },
        .setDraftText = {},
    });
    service->injectTextIntoInput(QStringLiteral("@sleep"));
    EXPECT_EQ(received, QStringList{QStringLiteral("@sleep")});

    int stranger = 0;
    // Clearing with another address is ignored, so a composer that goes away late cannot remove
    // the hook of its successor.
    service->clearInputHook(&stranger);
    EXPECT_TRUE(service->hasInputHook());
    service->clearInputHook(&owner);
    EXPECT_FALSE(service->hasInputHook());
}

TEST_F(ChatTurnTest, TheServiceNeedsTheAgent)
{
    // An empty registry holds no agent. Construction must fail at once and also log the reason.
    runtime::ServiceRegistry empty;
    EXPECT_THROW(AgentChatService(notifier, empty), std::runtime_error);
    EXPECT_TRUE(
        log.messages(logging::LogLevel::Error)
            .contains(QStringLiteral("Agent not found, ensure initializeMCP() was called")));
}

} // namespace
} // namespace tavrolo::agent_chat
