/*
 * Drives two chat controllers, one that generates a widget and one that copies a widget with
 * additions, against a single fake of both use cases. The controllers find the fake through the
 * service registry, and a test queues its results before it submits a prompt. Outcomes show in the
 * parameters the fake recorded, in the callbacks given to the controller and in the errorRaised
 * signal, which carries a title and a text.
 */
#include "features/home/ai_widget_chat_controllers.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavrolo::home {
namespace {

using tavrolo::testing::awaitTask;
using widget_spec::TavroloWidgetSpecV2;

TavroloWidgetSpecV2 chatWidget(const QString &id)
{
    return TavroloWidgetSpecV2{}.copyWith({.id = id, .title = id});
}

/// Answers with the queued result; an empty queue throws.
class FakeWidgetUseCases final : public agent::GenerateWidgetUseCase,
                                 public agent::CopyWidgetWithAdditionsUseCase
{
public:
    // Taken from the front, one for each call. A queued Failure is returned like any other answer,
    // while an empty queue makes the call throw, so tests can tell the two error paths apart.
    std::vector<agent::WidgetCreationResult> answers;
    std::vector<agent::GenerateWidgetParams> generateCalls;
    std::vector<agent::CopyWidgetParams> copyCalls;

    QCoro::Task<agent::WidgetCreationResult> call(agent::GenerateWidgetParams params) override
    {
        // Recorded before next() can throw, so a failing call is logged too.
        generateCalls.push_back(params);
        co_return next();
    }

    QCoro::Task<agent::WidgetCreationResult> call(agent::CopyWidgetParams params) override
    {
        copyCalls.push_back(params);
        co_return next();
    }

private:
    agent::WidgetCreationResult next()
    {
        if (answers.empty())
            throw std::runtime_error("boom");
        auto answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
};

class AiWidgetChatsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // One object serves both interfaces, so answers are queued in the same place whichever
        // controller is tested.
        registry.put<agent::GenerateWidgetUseCase>(useCases);
        registry.put<agent::CopyWidgetWithAdditionsUseCase>(useCases);
    }

    runtime::ServiceRegistry registry;
    std::shared_ptr<FakeWidgetUseCases> useCases = std::make_shared<FakeWidgetUseCases>();
    std::vector<TavroloWidgetSpecV2> delivered;
};

TEST_F(AiWidgetChatsTest, AFailedGenerationKeepsTheAttachmentsAndASuccessEmptiesThem)
{
    int editModeEntered = 0;
    GenerateWidgetChatController chat(
        registry,
        {.laneIndex = 1,
         .sectionIndex = 2,
         .onWidgetGenerated = [&](TavroloWidgetSpecV2 widget) { delivered.push_back(widget); },
         .insertPosition = [] { return std::optional<int>(4); },
         .onEnterEditMode = [&] { ++editModeEntered; },
         .widgetsForAttachment = {chatWidget("a")}});
    QSignalSpy errors(&chat, &AiWidgetChatEvents::errorRaised);
    // Attaching the same widget again must not add a second entry.
    chat.attachWidget(chatWidget("a"));
    chat.attachWidget(chatWidget("a"));
    ASSERT_EQ(chat.attachments().size(), 1u);

    // A prompt of nothing but spaces is dropped before the use case is reached.
    awaitTask(chat.submit(QStringLiteral("   ")));
    EXPECT_TRUE(useCases->generateCalls.empty());

    // A returned Failure is shown with its reason, and the attachment stays for the next attempt.
    useCases->answers = {common::Failure{agent::WidgetCreationFailure{QStringLiteral("quota")}}};
    awaitTask(chat.submit(QStringLiteral("weekly distance")));
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors[0][0].toString() + ": " + errors[0][1].toString(),
              "Failed to generate widget: quota");
    EXPECT_EQ(chat.attachments().size(), 1u);
    EXPECT_FALSE(chat.busy());

    useCases->answers = {chatWidget("new")};
    awaitTask(chat.submit(QStringLiteral("weekly distance")));
    EXPECT_TRUE(chat.attachments().empty());
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].id(), "new");
    // Three prompts were submitted so far, but the blank one does not enter edit mode; the failed
    // and the successful one each do.
    EXPECT_EQ(editModeEntered, 2);
    const auto &params = useCases->generateCalls.back();
    EXPECT_EQ(params.laneIndex, 1);
    EXPECT_EQ(params.sectionIndex, 2);
    EXPECT_EQ(params.insertPosition, 4);
    // The call still carries the attachment although the controller's own list is empty by now, so
    // the list is emptied only after its content went into the parameters.
    EXPECT_EQ(params.attachments.size(), 1u);

    // The queue is used up, so the fake throws. The controller catches this and shows the
    // exception's text under a different title than a returned Failure gets.
    awaitTask(chat.submit(QStringLiteral("again")));
    EXPECT_EQ(errors.last()[0].toString(), "Unexpected error");
    EXPECT_EQ(errors.last()[1].toString(), "boom");
    // Nothing is attached any more, so this removes an id that is not in the list, which has to be
    // tolerated.
    chat.removeAttachment(QStringLiteral("a"));
}

TEST_F(AiWidgetChatsTest, AttachingWithoutWidgetsExplainsWhy)
{
    GenerateWidgetChatController chat(registry, {});
    QSignalSpy errors(&chat, &AiWidgetChatEvents::errorRaised);
    // Asking is not a silent query: with no widgets to choose from, canAttach() itself raises the
    // explanation.
    EXPECT_FALSE(chat.canAttach());
    EXPECT_EQ(errors[0][0].toString(), "No widgets available");
    EXPECT_EQ(errors[0][1].toString(), "Add widgets to the dashboard first.");
}

TEST_F(AiWidgetChatsTest, WithoutTheGenerationServiceTheFailureIsShown)
{
    runtime::ServiceRegistry empty;
    GenerateWidgetChatController chat(empty, {});
    QSignalSpy errors(&chat, &AiWidgetChatEvents::errorRaised);
    // A missing service has to surface as an error signal and not as an exception from submit().
    // The detail text is left open and only has to be there.
    awaitTask(chat.submit(QStringLiteral("a chart")));
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors[0][0].toString(), "Failed to generate widget");
    EXPECT_FALSE(errors[0][1].toString().isEmpty());
}

TEST_F(AiWidgetChatsTest, ACopyIsDeliveredThenTheChatCloses)
{
    // Both callbacks write into one list, so the test sees their order and not just that each ran.
    std::vector<QString> order;
    CopyWithAdditionsChatController chat(
        registry,
        {.sourceWidget = chatWidget("source"),
         .laneIndex = 3,
         .sectionIndex = 1,
         .onWidgetCreated = [&](TavroloWidgetSpecV2 widget) { order.push_back(widget.id()); },
         .insertPosition = [] { return std::optional<int>{}; },
         .onClose = [&] { order.push_back(QStringLiteral("closed")); }});
    QSignalSpy errors(&chat, &AiWidgetChatEvents::errorRaised);

    useCases->answers = {common::Failure{agent::WidgetCreationFailure{QStringLiteral("bad")}}};
    awaitTask(chat.submit(QStringLiteral("add heart rate")));
    EXPECT_EQ(errors[0][0].toString(), "Failed to copy widget");
    // A failure frees the chat for another prompt and runs neither callback.
    EXPECT_FALSE(chat.busy());
    EXPECT_TRUE(order.empty());

    useCases->answers = {chatWidget("copy")};
    awaitTask(chat.submit(QStringLiteral("add heart rate")));
    EXPECT_EQ(order, (std::vector<QString>{"copy", "closed"}));
    // After a delivered copy the chat stays busy, unlike after a failure, since it has already
    // asked to be closed.
    EXPECT_TRUE(chat.busy());
    EXPECT_EQ(useCases->copyCalls.back().sourceWidget.id(), "source");
    EXPECT_EQ(useCases->copyCalls.back().laneIndex, 3);
}

} // namespace
} // namespace tavrolo::home
