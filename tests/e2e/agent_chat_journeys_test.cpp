// The assistant's chat page in the application's own composition: reached from the narrow
// layout's "Tavrolo AI" tab and from the palette's "Ask Tavrolo AI" window, signed in against a
// fake backend, its answers streamed by a fake language-model service through the cloud relay.
#include "features/agent/cloud_ai_consent.h"
#include "features/agent_chat/agent_chat_state.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "support/fake_http_server.h"
#include "support/llm_preset.h"
#include "support/widget_clicks.h"
#include "tests/e2e/agent_chat_steps.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/journey_steps.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::e2e {
namespace {

using namespace std::chrono_literals;
using tavrolo::testing::FakeHttpServer;
using tavrolo::testing::LlmPreset;
using tavrolo::testing::OpenAiStreamBuilder;
using tavrolo::testing::ScriptedResponse;

QWidget *shownDialog(const char *name)
{
    QWidget *found = nullptr;
    waitUntil([&found, name] {
        for (QWidget *widget : QApplication::allWidgets())
            if (widget->objectName() == QLatin1String(name) && widget->isVisible())
                found = widget;
        return found != nullptr;
    });
    return found;
}

void clickInside(QWidget *root, const char *name)
{
    auto *button = root->findChild<QWidget *>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    tavrolo::testing::clickCentre(button);
}

/// Whether the user message sent to the model is the query: as typed, or wrapped with the
/// integrations and sport types of the stored data when there is some.
::testing::AssertionResult asks(const nlohmann::json &content, const std::string &query)
{
    const std::string text = content.is_string() ? content.get<std::string>() : content.dump();
    if (text == query || text.starts_with("<user_query>" + query + "</user_query>"))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << text;
}

TEST_F(AgentChatJourney, TheTavroloAiTabAsksForConsentOnceThenStreamsTheAnswer)
{
    ASSERT_TRUE(signInWithTheModel());
    m_llm.enqueueStream(OpenAiStreamBuilder()
                            .text(QStringLiteral("Your sleep "))
                            .text(QStringLiteral("was steady all week."))
                            .done()
                            .bytes(),
                        24,
                        20ms);
    std::optional<ResizedWindow> narrow(std::in_place, QSize(500, 900));
    QWidget *page = openAssistantTab();
    ASSERT_NE(page, nullptr) << describeVisible();
    const auto session = sessionOf(page);
    ASSERT_NE(session, nullptr);
    session->createConversation(QStringLiteral("New Chat"));
    // The tab's bar carries the chat header's actions.
    EXPECT_NE(waitForWidget(QStringLiteral("agent-chat-app-bar-actions")), nullptr)
        << describeVisible();
    shootBothThemes(QStringLiteral("agent_chat_empty_narrow"));

    // Declining the disclosure sends nothing.
    ASSERT_TRUE(sendFromChatField(page, QStringLiteral("How did I sleep?")));
    QWidget *dialog = shownDialog("cloud_ai_consent_dialog");
    ASSERT_NE(dialog, nullptr);
    clickInside(dialog, "cloud_ai_consent_decline");
    ASSERT_TRUE(waitUntil([&dialog] { return !dialog->isVisible(); }));
    EXPECT_TRUE(m_model.requests().empty());
    EXPECT_TRUE(session->state().currentConversation->messages().empty());

    // Accepting sends; the answer streams into the list.
    ASSERT_TRUE(sendFromChatField(page, QStringLiteral("How did I sleep?")));
    dialog = shownDialog("cloud_ai_consent_dialog");
    ASSERT_NE(dialog, nullptr);
    clickInside(dialog, "cloud_ai_consent_accept");
    ASSERT_TRUE(answered(page, QStringLiteral("Your sleep was steady all week.")))
        << describeVisible(page);
    EXPECT_TRUE(asks(m_llm.requestBody(0)["messages"].back()["content"], "How did I sleep?"));
    const auto &messages = session->state().currentConversation->messages();
    ASSERT_EQ(messages.size(), 2U);
    EXPECT_NE(page->findChild<QWidget *>(QStringLiteral("agent_message_") + messages.back()->id),
              nullptr);
    shootBothThemes(QStringLiteral("agent_chat_answer_narrow"));
    narrow.reset();
    waitForStillScreen();
    openSidebarPage(QStringLiteral("Home"));
}

TEST_F(AgentChatJourney, ThePalettesAskWindowSendsTheQueryAndAnApprovedToolCallRuns)
{
    ASSERT_TRUE(signInWithTheModel());
    m_preferences->setValue(QString::fromLatin1(agent::cloudAiConsentKey),
                            agent::currentCloudAiConsentVersion);
    m_llm.enqueueStream(OpenAiStreamBuilder()
                            .toolCall(0,
                                      QStringLiteral("call_steps"),
                                      QStringLiteral("tavrolo_query"),
                                      QStringLiteral(R"({"metrics":["activity.steps"]})"))
                            .done()
                            .bytes());
    m_llm.enqueueStream(OpenAiStreamBuilder()
                            .text(QStringLiteral("You walked more than last week."))
                            .done()
                            .bytes());

    QWidget *page = openAskWindow(QStringLiteral("How many steps did I take?"));
    ASSERT_NE(page, nullptr) << describeVisible();
    QWidget *card = waitForWidget(QStringLiteral("tool_approval_card"));
    ASSERT_NE(card, nullptr) << describeVisible(page);
    waitForStillScreen();
    shootBothThemes(QStringLiteral("agent_chat_approval"));
    EXPECT_TRUE(
        asks(m_llm.requestBody(0)["messages"].back()["content"], "How many steps did I take?"));
    ASSERT_TRUE(clickWhenShown(QStringLiteral("tool_approve_call_steps")));
    ASSERT_TRUE(answered(page, QStringLiteral("You walked more than last week.")))
        << describeVisible(page);
    // The tool ran: its result went back to the model with the second request.
    const auto second = m_llm.requestBody(1)["messages"];
    EXPECT_EQ(second.back()["role"], "tool");
    EXPECT_FALSE(visibleWidget(QStringLiteral("tool_approval_card")));
}

// An answer that names a stored ride shows its record card; the card's tap opens the ride's page.
TEST_F(AgentChatJourney, ARideNamedInAnAnswerShowsItsCardWhichOpensTheRidesPage)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    const auto ride = storedRideOfYesterday();
    ASSERT_TRUE(ride.has_value());
    ASSERT_TRUE(signInWithTheModel());
    m_preferences->setValue(QString::fromLatin1(agent::cloudAiConsentKey),
                            agent::currentCloudAiConsentVersion);
    const QString answer =
        QStringLiteral("Your longest ride: @@training_session[") + ride->first + u']';
    m_llm.enqueueStream(OpenAiStreamBuilder().text(answer).done().bytes());

    closeDetailWindows();
    QWidget *page = openAskWindow(QStringLiteral("Which ride was my longest?"));
    ASSERT_NE(page, nullptr) << describeVisible();
    ASSERT_TRUE(answered(page, answer)) << describeVisible(page);
    // The card reads the ride from the store: its chevron shows once it is loaded.
    QWidget *card = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        card = page->findChild<QWidget *>(QStringLiteral("entity_embed_card"));
        return card && card->isVisible()
               && card->findChild<QWidget *>(QStringLiteral("entity_card_chevron"));
    })) << describeVisible(page);
    waitForStillScreen();
    shoot(QStringLiteral("agent_chat_record_card"));

    click(card);
    ASSERT_TRUE(waitUntil([] {
        for (QWidget *widget : QApplication::allWidgets())
            if (widget->inherits("tavrolo::training_details_view::TrainingSessionDetails")
                && widget->isVisible())
                return true;
        return false;
    })) << describeVisible();
    waitForStillScreen();
    shoot(QStringLiteral("agent_chat_record_card_opened"));
    closeDetailWindows();
}

} // namespace
} // namespace tavrolo::e2e
