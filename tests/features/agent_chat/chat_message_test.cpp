/*
 * Checks the chat message model purely in memory: how messages are written to JSON and read back,
 * which damaged fields are refused and which fall back to a default, and how a turn that was cut
 * off is marked. Most tests start from a valid message, often after a trip through JSON, and
 * change only the part in question. `fullMessage()` and `pendingRequest` supply those starting
 * values, and operations such as `copyWith`, `markInterrupted` or `expire` return changed copies.
 * The rest covers content blocks, thinking and plan steps, and generated ids.
 */
#include "features/agent_chat/chat_message.h"

#include <gtest/gtest.h>

#include <set>

namespace tavrolo::agent_chat {
namespace {

using common::DateTime;
using namespace std::chrono_literals;

// Malformed text throws, so a typing error in a test's JSON ends that test instead of passing as
// an empty value.
Json jsonOf(const char *text)
{
    return Json::parse(text);
}

// Shared by several tests. It is constant, and its `with...` methods and `expire()` give copies,
// so no test can affect another through it. The second option has no description, which covers the
// unset case.
const ConfirmationRequestData pendingRequest{
    "c1",
    "create_training_template",
    "Create the template?",
    {{"confirm", "Create", "Adds it to your templates"}, {"cancel", "Cancel", std::nullopt}},
    std::nullopt,
    ConfirmationRequestStatus::pending};

// A message with every field set, for the round trip.
AgentMessage fullMessage()
{
    AgentMessage message = AgentMessage::assistant();
    // The parts below the second matter: a reader that dropped them would give another text on the
    // second write.
    const DateTime at = DateTime::local(2025, 3, 5, 7, 30, 1, 2, 3);
    message.content = QStringLiteral("Here is your plan — ✓");
    message.status = AgentMessageStatus::completed;
    message.isStreaming = false;
    // The first result fills every optional field and the second leaves them unset apart from its
    // error. These lists are filled by position, so a change in the order of the struct's fields
    // has to be followed here.
    message.toolResults = {{"query",
                            true,
                            jsonOf(R"({"rows":[1,2]})"),
                            std::nullopt,
                            at,
                            jsonOf(R"({"ms":5})"),
                            "Done",
                            jsonOf(R"({"q":"x"})"),
                            "call-1"},
                           {"fail",
                            false,
                            nullptr,
                            "boom",
                            at,
                            std::nullopt,
                            std::nullopt,
                            std::nullopt,
                            std::nullopt}};
    QuestionPromptStyle style{0xFFFF0000u, 0x80112233u, 8.0, QuestionPromptPadding{1, 2, 3, 4}};
    // Includes a widget block both with and without a configuration, as the two are written
    // differently.
    message.assistantContentBlocks = {
        AssistantTextContentBlock{"Hello"},
        AssistantWidgetContentBlock{"w1", jsonOf(R"({"view":"chart"})")},
        AssistantWidgetContentBlock{"w2", std::nullopt},
        AssistantQuestionPromptContentBlock{"q1", {"Why?", "Tell me why", style}}};
    message.pendingToolCalls = {{"p1",
                                 "delete_planned_session",
                                 jsonOf(R"({"id":"x"})"),
                                 ToolCallApprovalStatus::approved,
                                 at,
                                 "Deletes it",
                                 jsonOf(R"({"k":1})"),
                                 "call-2"}};
    // Deliberately not a whole number of milliseconds, to show what writing does with the rest.
    message.processingTime = 1500us;
    message.metadata = jsonOf(R"({"source":"test","nested":{"a":[1,"b"]}})");
    message.currentToolName = "query";
    message.currentToolIndex = 1;
    message.totalTools = 3;
    message.progressPercentage = 0.5;
    message.elicitationData = AgentElicitationData{
        "e1",
        "Your weight?",
        {{"weight", "Weight", "number", "kg", true, QStringList{"60", "70"}, "65"}},
        "Profile",
        30,
        jsonOf(R"({"weight":"65"})"),
        true,
        false};
    message.streamingContent = "partial";
    message.interpretingResults = true;
    message.attachments = {DailyActivityAttachment{at, "garmin", 10}};
    message.tokenUsage = TokenUsage{{10, 20, 30}, {1, 2, 3}, 1000, 3.5, 970};
    message.thinkingSteps = {{ThinkingType::agentStep, "Looking", "at data", at, "plan.start"}};
    message.currentToolMessage = "Querying";
    message.planSteps = {{"s1", "Read", PlanStepStatus::completed},
                         {"s2", "Write", PlanStepStatus::inProgress}};
    // Submitting also records the chosen option, so the selection takes part in the round trip
    // too.
    message.confirmationRequest = pendingRequest.withSubmitting("confirm");
    return message;
}

// The comparison is between the first and the second JSON, not between the messages: 1.5 ms is
// written as 1, so the message that was read is not equal to the one that was written.
TEST(ChatMessageTest, WritingAReadMessageGivesTheSameJson)
{
    const Json first = fullMessage().toJson();
    EXPECT_EQ(first.at("processingTime"), 1) << "1.5 ms is written as whole milliseconds";
    const AgentMessage read = AgentMessage::fromJson(first);
    EXPECT_EQ(read.toJson(), first);
    EXPECT_EQ(read.toJson().dump(), first.dump()) << "keys keep their order";

    // Unset fields are written in two ways: `metadata` and `confirmationRequest` are left out,
    // while `currentToolName` stays as a null. Reading must accept both.
    const Json bare = AgentMessage::user(QStringLiteral("hi")).toJson();
    EXPECT_EQ(AgentMessage::fromJson(bare).toJson(), bare);
    EXPECT_FALSE(bare.contains("metadata"));
    EXPECT_FALSE(bare.contains("confirmationRequest"));
    EXPECT_TRUE(bare.at("currentToolName").is_null());
}

TEST(ChatMessageTest, AMessageWithABadPartFailsToReadAsAWhole)
{
    const Json good = AgentMessage::user(QStringLiteral("hi")).toJson();
    // Each case breaks one place and names the exact error text. A missing field gets the same
    // message as one of the wrong type, as with the erased `status`, and a block without a `type`
    // is reported as type null.
    const std::vector<std::pair<std::function<void(Json &)>, QString>> cases{
        {[](Json &m) { m["type"] = "robot"; }, QStringLiteral("Unknown AgentMessageType: robot")},
        {[](Json &m) { m.erase("status"); }, QStringLiteral("\"status\" must be a text")},
        {[](Json &m) { m["timestamp"] = "yesterday"; },
         QStringLiteral("\"timestamp\" must be an ISO 8601 text")},
        {[](Json &m) { m["attachments"] = jsonOf(R"([{"type":"foo"}])"); },
         QStringLiteral("Unknown attachment type: foo")},
        {[](Json &m) { m["assistantContentBlocks"] = jsonOf(R"([{"type":"video"}])"); },
         QStringLiteral("Unknown AssistantContentBlock type: video")},
        {[](Json &m) { m["assistantContentBlocks"] = jsonOf(R"([{"text":"x"}])"); },
         QStringLiteral("Unknown AssistantContentBlock type: null")},
        {[](Json &m) { m["tokenUsage"] = jsonOf(R"({"session":{}})"); },
         QStringLiteral("\"input\" must be an integer")},
        {[](Json &m) { m["toolResults"] = jsonOf(R"([1])"); },
         QStringLiteral("\"toolResults\" must be a list of objects")},
    };
    for (const auto &[spoil, message] : cases) {
        // A new copy each time, so the damage of one case does not carry over to the next.
        Json spoiled = good;
        spoil(spoiled);
        try {
            (void)AgentMessage::fromJson(spoiled);
            // Reached only if the spoiled message was read without an error. An exception of
            // another type is not caught below and fails the test as well.
            ADD_FAILURE() << spoiled.dump() << " was read";
        } catch (const ChatDataError &error) {
            EXPECT_EQ(QString::fromUtf8(error.what()), message);
        }
    }
}

TEST(ChatMessageTest, LenientFieldsFallBack)
{
    Json message = AgentMessage::user(QStringLiteral("hi")).toJson();
    // "maybe" is no known approval status. The call is kept and read as pending, so it counts as
    // not yet approved.
    message["pendingToolCalls"] = jsonOf(
        R"([{"id":"p","toolName":"t","arguments":{},"status":"maybe","timestamp":"2025-03-05T07:00:00"}])");
    message["thinkingSteps"] = jsonOf(R"([{"title":"t","timestamp":"2025-03-05T07:00:00"}])");
    // Three forms of a plan step status: "in_progress" is understood but written back as
    // "inProgress", the unknown "done" becomes pending, and so does a missing one.
    message["planSteps"] = jsonOf(
        R"([{"id":"a","title":"A","status":"in_progress"},{"id":"b","title":"B","status":"done"},{"id":"c","title":"C"}])");
    // A whole number where a fraction is usual: the integer 1 has to be read as 1.0.
    message["progressPercentage"] = 1;
    message.erase("isStreaming");
    const AgentMessage read = AgentMessage::fromJson(message);
    EXPECT_EQ(read.pendingToolCalls.at(0).status, ToolCallApprovalStatus::pending);
    EXPECT_EQ(read.thinkingSteps.at(0).type, ThinkingType::reasoning);
    EXPECT_EQ(read.planSteps.at(0).status, PlanStepStatus::inProgress);
    EXPECT_EQ(read.planSteps.at(0).toJson().at("status"), "inProgress");
    EXPECT_EQ(read.planSteps.at(1).status, PlanStepStatus::pending);
    EXPECT_EQ(read.planSteps.at(2).status, PlanStepStatus::pending);
    EXPECT_EQ(read.progressPercentage, 1.0);
    EXPECT_FALSE(read.isStreaming);
}

TEST(ChatMessageTest, AnInterruptedTurnIsCancelledWithItsMarks)
{
    // A new assistant message starts out streaming, so no status has to be set to make this an
    // unfinished turn.
    AgentMessage streaming =
        AgentMessage::assistant().copyWith({.content = QStringLiteral("Half")});
    streaming.pendingToolCalls = {{"p1",
                                   "t",
                                   Json::object(),
                                   ToolCallApprovalStatus::pending,
                                   DateTime::now(),
                                   std::nullopt,
                                   std::nullopt,
                                   std::nullopt},
                                  {"p2",
                                   "t",
                                   Json::object(),
                                   ToolCallApprovalStatus::approved,
                                   DateTime::now(),
                                   std::nullopt,
                                   std::nullopt,
                                   std::nullopt}};
    // Marking normally meets messages that were loaded from a file, so this one goes through JSON
    // first.
    const AgentMessage stored = AgentMessage::fromJson(streaming.toJson());
    ASSERT_TRUE(stored.needsInterruptionMarker());
    const AgentMessage marked = stored.markInterrupted();
    EXPECT_EQ(marked.status, AgentMessageStatus::cancelled);
    // The notice is added after the partial answer, with a blank line between them, so what had
    // already arrived is kept.
    EXPECT_EQ(
        marked.content,
        QStringLiteral("Half\n\nThis turn was interrupted before completion. Retry to continue."));
    EXPECT_FALSE(marked.isStreaming);
    EXPECT_FALSE(marked.streamingContent);
    ASSERT_TRUE(marked.metadata);
    EXPECT_EQ(marked.metadata->at("wasInterrupted"), true);
    EXPECT_EQ(marked.metadata->at("previousStatus"), "streaming");
    // Only the call still waiting for approval is rejected; the decision already made on the other
    // one stays.
    EXPECT_EQ(marked.pendingToolCalls.at(0).status, ToolCallApprovalStatus::rejected);
    EXPECT_EQ(marked.pendingToolCalls.at(1).status, ToolCallApprovalStatus::approved);
    EXPECT_FALSE(marked.needsInterruptionMarker());
    EXPECT_EQ(marked.markInterrupted(), marked) << "a second mark changes nothing";

    // Without any content the notice stands alone, with no blank lines before it.
    const AgentMessage empty = AgentMessage::assistant().markInterrupted();
    EXPECT_EQ(empty.content,
              QStringLiteral("This turn was interrupted before completion. Retry to continue."));
}

// Only a confirmation that still waits for its answer marks a finished turn; an expired one no
// longer waits, so reopening a conversation leaves it alone.
TEST(ChatMessageTest, OnlyAWaitingConfirmationMarksAFinishedTurn)
{
    // Both fields are needed, since a new assistant message is streaming and would ask for a mark
    // whatever its confirmation says.
    const AgentMessage completed = AgentMessage::assistant().copyWith(
        {.status = AgentMessageStatus::completed, .isStreaming = false});
    // Pending, submitting and failed requests still wait for an answer; answered and expired ones
    // do not, and neither does a message without a request.
    const std::vector<std::pair<std::optional<ConfirmationRequestData>, bool>> cases{
        {std::nullopt, false},
        {pendingRequest, true},
        {pendingRequest.withSubmitting("confirm"), true},
        {pendingRequest.withFailure("confirm"), true},
        {pendingRequest.withAnswered("confirm"), false},
        {pendingRequest.expire(), false},
    };
    for (const auto &[request, marks] : cases) {
        // `request` is itself an optional, so even the empty one is passed as a given value and
        // sets the field to none.
        const AgentMessage message = completed.copyWith({.confirmationRequest = request});
        EXPECT_EQ(message.needsInterruptionMarker(), marks);
        if (marks) {
            const AgentMessage marked = message.markInterrupted();
            EXPECT_EQ(marked.confirmationRequest->status, ConfirmationRequestStatus::expired);
            // Expiring keeps the choice: none for the untouched request, "confirm" for the
            // submitted and the failed one.
            EXPECT_EQ(marked.confirmationRequest->selectedOptionId, request->selectedOptionId);
        }
    }
}

TEST(ChatMessageTest, CopyWithClearsOnlyWhatIsGivenAsNone)
{
    const AgentMessage message = fullMessage();
    const AgentMessage kept = message.copyWith({.content = QStringLiteral("new")});
    EXPECT_EQ(kept.currentToolName, message.currentToolName);
    EXPECT_EQ(kept.confirmationRequest, message.confirmationRequest);
    // The two arguments look alike but differ. An empty `std::optional<QString>` is a given value
    // that says "none" and clears the field; a bare `std::nullopt` leaves the outer optional
    // empty, which means "not given" and keeps it.
    const AgentMessage cleared = message.copyWith(
        {.currentToolName = std::optional<QString>(), .confirmationRequest = std::nullopt});
    EXPECT_FALSE(cleared.currentToolName);
    EXPECT_EQ(cleared.confirmationRequest, message.confirmationRequest)
        << "an absent argument keeps the field";
    // Clearing the confirmation therefore takes an empty optional of its own type.
    const AgentMessage noConfirmation =
        message.copyWith({.confirmationRequest = std::optional<ConfirmationRequestData>()});
    EXPECT_FALSE(noConfirmation.confirmationRequest);
    EXPECT_EQ(noConfirmation.id, message.id);
}

TEST(ChatMessageTest, ContentBlocksReadTheirLenientForms)
{
    // A null configuration counts as a missing one and is left out when the block is written
    // again.
    const auto widget =
        contentBlockFromJson(jsonOf(R"({"type":"widget","widgetId":"w","widgetConfig":null})"));
    EXPECT_EQ(contentBlockToJson(widget), jsonOf(R"({"type":"widget","widgetId":"w"})"));
    // A prompt without a model gets one with an empty text, and writing then includes it.
    const auto question =
        contentBlockFromJson(jsonOf(R"({"type":"question_prompt","promptId":"q"})"));
    EXPECT_EQ(contentBlockToJson(question),
              jsonOf(R"({"type":"question_prompt","promptId":"q","model":{"text":""}})"));
    EXPECT_EQ(contentBlockFromJson(jsonOf(R"({"type":"text","text":"a"})")),
              AssistantContentBlock(AssistantTextContentBlock{"a"}));
    // Blocks of different kinds are unequal even when both hold just an empty text.
    EXPECT_NE(AssistantContentBlock(AssistantTextContentBlock{""}),
              AssistantContentBlock(AssistantWidgetContentBlock{"", std::nullopt}));

    // The colour 4294901760 is 0xFFFF0000, above the largest signed 32-bit number, 2147483647. It
    // must be read and written as unsigned to come back unchanged. Sides missing from the padding
    // are 0.
    const auto red = QuestionPromptStyle::fromMap(
        jsonOf(R"({"backgroundColor":4294901760,"padding":{"left":2}})"));
    EXPECT_EQ(red.backgroundColor, 0xFFFF0000u);
    EXPECT_EQ(red.toMap().at("backgroundColor"), 4294901760U);
    EXPECT_EQ(red.padding, (QuestionPromptPadding{2, 0, 0, 0}));
}

TEST(ChatMessageTest, AConfirmationWithoutStatusReadsItFromItsSelection)
{
    // Without a status the selection decides: an option chosen means answered, none means pending.
    // An unknown status without a selection is pending too, while a known one wins over the
    // selection, so the last case stays expired.
    const std::vector<std::pair<const char *, ConfirmationRequestStatus>> cases{
        {R"({"confirmationId":"c","selectedOptionId":"ok"})", ConfirmationRequestStatus::answered},
        {R"({"confirmationId":"c"})", ConfirmationRequestStatus::pending},
        {R"({"confirmationId":"c","status":"odd"})", ConfirmationRequestStatus::pending},
        {R"({"confirmationId":"c","status":"expired","selectedOptionId":"ok"})",
         ConfirmationRequestStatus::expired},
    };
    for (const auto &[text, status] : cases)
        EXPECT_EQ(ConfirmationRequestData::fromJson(jsonOf(text)).status, status) << text;
    EXPECT_EQ(pendingRequest.withSubmitting("confirm").expire().selectedOptionId,
              QStringLiteral("confirm"));
}

TEST(ChatMessageTest, ThinkingAndPlanStepOperations)
{
    const auto step = [](std::optional<QString> key) {
        return ThinkingStep{ThinkingType::reasoning, "t", std::nullopt, DateTime::now(), key};
    };
    // The group is the text before the dot. A key that starts with the dot, has no dot or is not
    // set has no group.
    EXPECT_EQ(step("tools.running").statusKeyGroup(), QStringLiteral("tools"));
    EXPECT_FALSE(step(".running").statusKeyGroup());
    EXPECT_FALSE(step("running").statusKeyGroup());
    EXPECT_FALSE(step(std::nullopt).statusKeyGroup());
    // Heartbeat is recognised as the part after a dot; the word alone is an ordinary key.
    EXPECT_TRUE(step("x.heartbeat").isHeartbeat());
    EXPECT_FALSE(step("heartbeat").isHeartbeat());

    const std::vector<PlanStep> steps{{"a", "A", PlanStepStatus::completed},
                                      {"b", "B", PlanStepStatus::inProgress},
                                      {"c", "C", PlanStepStatus::pending}};
    // Cancelling sets the running step B back to pending and keeps the finished A, so the plan
    // shows what was really done. Finishing, below, completes every step, including C, which had
    // not started.
    EXPECT_EQ(freezeUnfinishedPlanStepsOnUserCancel(steps),
              (std::vector<PlanStep>{{"a", "A", PlanStepStatus::completed},
                                     {"b", "B", PlanStepStatus::pending},
                                     {"c", "C", PlanStepStatus::pending}}));
    for (const PlanStep &done : finalizePlanStepsOnDone(steps))
        EXPECT_EQ(done.status, PlanStepStatus::completed);
    EXPECT_TRUE(freezeUnfinishedPlanStepsOnUserCancel({}).empty());
}

TEST(ChatMessageTest, IdsMadeTogetherDifferInTheirSequence)
{
    std::set<QString> ids;
    // The ids are made in quick succession, so a time alone could not tell them apart. The set
    // drops duplicates, and 50 entries mean that no two were equal.
    for (int i = 0; i < 50; ++i)
        ids.insert(AgentIdGenerator::userId());
    EXPECT_EQ(ids.size(), 50U);
    // An id has four parts joined by underscores, with the role first and a number below 9999
    // last. An underscore inside any part would break this split.
    const QStringList parts = AgentIdGenerator::assistantId().split(u'_');
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[0], QStringLiteral("assistant"));
    EXPECT_LT(parts[3].toInt(), 9999);
}

} // namespace
} // namespace tavrolo::agent_chat
