// A stored training session attached to a chat message in the application's own composition:
// the composer's attach chip opens the picker, the ticked ride goes to the composer and the
// message to the model carries it.
#include "features/agent_chat/agent_chat_state.h"
#include "screens/agent_chat/ui/agent_attachment_list.h"
#include "support/fixtures.h"
#include "support/llm_preset.h"
#include "tests/e2e/agent_chat_steps.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/journey_steps.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace tavrolo::e2e {
namespace {

using tavrolo::testing::OpenAiStreamBuilder;

/// Ticks the picker's row of the item with that id with a click, once the list shows it and has
/// settled (a finished load lays the rows out anew); false when no such row showed.
bool tickRowOf(QWidget *picker, const QString &id)
{
    QPointer<agent_chat::AgentAttachmentListItem> found;
    const auto find = [&] {
        found = nullptr;
        for (auto *row : picker->findChildren<agent_chat::AgentAttachmentListItem *>())
            if (row->isVisible() && row->attachmentId() == id)
                found = row;
        return found != nullptr;
    };
    if (!waitUntil(find))
        return false;
    waitForStillScreen();
    if (!find())
        return false;
    // The press lands on what lies under the row's middle, as a user's does.
    QWidget *under = found->childAt(found->rect().center());
    click(under ? under : found.data());
    return waitUntil([&] { return find() && found->isSelected(); });
}

class ChatAttachmentJourney : public AgentChatJourney
{};

TEST_F(ChatAttachmentJourney, AStoredRidePickedFromTheAttachChipGoesWithTheMessageToTheModel)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    const auto ride = storedRideOfYesterday();
    ASSERT_TRUE(ride.has_value());
    ASSERT_TRUE(signInWithTheModel());
    acceptCloudAi();
    const QString answer = QStringLiteral("That ride was evenly paced.");
    m_llm.enqueueStream(OpenAiStreamBuilder().text(answer).done().bytes());

    QWidget *page = openAskWindow();
    ASSERT_NE(page, nullptr) << describeVisible();
    QWidget *chip = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        chip = visibleChild(page, QStringLiteral("agent_chat_attach"));
        return chip != nullptr;
    })) << describeVisible(page);
    click(chip);
    QWidget *picker = waitForWidget(QStringLiteral("attachment-picker-popup"));
    ASSERT_NE(picker, nullptr) << describeVisible();
    ASSERT_NE(visibleChild(picker, QStringLiteral("attachment-no-kind")), nullptr)
        << "opening asks for a kind and searches nothing";
    ASSERT_TRUE(chooseFromDropdown(visibleChild(picker, QStringLiteral("attachment-kind")),
                                   QStringLiteral("Training")));
    ASSERT_TRUE(tickRowOf(picker, ride->first)) << visibleTexts(picker).join(u'|').toStdString()
                                                << " has no row of " << ride->first.toStdString();
    QWidget *attach = visibleChild(picker, QStringLiteral("attachment-attach"));
    ASSERT_NE(attach, nullptr);
    EXPECT_TRUE(showsText(picker, QStringLiteral("Attach (1)")))
        << visibleTexts(picker).join(u'|').toStdString();
    shoot(QStringLiteral("chat_attachment_picker"));

    click(attach);
    ASSERT_TRUE(
        waitUntil([] { return !visibleWidget(QStringLiteral("attachment-picker-popup")); }));
    ASSERT_NE(waitForWidget(QStringLiteral("agent_chat_attachment_chip")), nullptr)
        << describeVisible(page);
    shoot(QStringLiteral("chat_attachment_in_composer"));

    ASSERT_TRUE(sendFromChatField(page, QStringLiteral("How was this ride?")));
    ASSERT_TRUE(answered(page, answer)) << describeVisible(page);
    const auto session = sessionOf(page);
    const auto &messages = session->state().currentConversation->messages();
    ASSERT_EQ(messages.size(), 2U);
    ASSERT_EQ(messages.front()->attachments.size(), 1U);
    EXPECT_EQ(messages.front()->attachments.front().id(), ride->first);
    const auto sent = m_llm.requestBody(0)["messages"].back()["content"];
    ASSERT_TRUE(sent.is_string()) << sent.dump();
    const std::string text = sent.get<std::string>();
    EXPECT_NE(text.find("How was this ride?"), std::string::npos) << text;
    EXPECT_NE(text.find("<user_attached_context>"), std::string::npos) << text;
    EXPECT_NE(text.find(ride->first.toStdString()), std::string::npos) << text;
    shoot(QStringLiteral("chat_attachment_sent"));
}

} // namespace
} // namespace tavrolo::e2e
