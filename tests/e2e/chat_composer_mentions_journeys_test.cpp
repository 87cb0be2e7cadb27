// The chat composer's "@" mentions in the application's own composition: a stored session looked
// up after "@training/", picked from the suggestions with the keyboard, drawn as a chip in the
// draft and sent to the language model as an attachment of the message.
#include "screens/agent_chat/ui/agent_chat_input_widget.h"
#include "screens/agent_chat/ui/composer_text_field.h"
#include "screens/agent_chat/ui/mention_suggestion_list.h"
#include "support/fake_http_server.h"
#include "support/fixtures.h"
#include "support/llm_preset.h"
#include "tests/e2e/agent_chat_steps.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/journey_steps.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::e2e {
namespace {

using agent_chat::AgentChatInputWidget;
using agent_chat::MentionSuggestionCard;
using agent_chat::MentionSuggestionRows;
using tavrolo::testing::FakeHttpServer;
using tavrolo::testing::LlmPreset;
using tavrolo::testing::OpenAiStreamBuilder;

/// The ids the open suggestion list offers, top row first.
QStringList offeredIds(const MentionSuggestionCard *card)
{
    QStringList ids;
    for (const auto &suggestion : card->rows()->suggestions())
        ids << suggestion.id;
    return ids;
}

/// Types the text as key presses into the widget that holds the keyboard focus.
void typeAtFocus(const QString &text)
{
    for (const QChar character : text) {
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << "nothing holds the keyboard focus";
        QTest::keyClicks(focused, QString(character));
    }
    letQueuedEventsRun();
}

class ChatComposerMentionJourney : public Journey
{
protected:
    /// Over two stored rides, the one of yesterday and an older one, signed in, the model
    /// scripted to answer once.
    void SetUp() override
    {
        Journey::SetUp();
        TAVROLO_REQUIRE_FIXTURE(recordedRide);
        const QDate yesterday = QDate::currentDate().addDays(-1);
        ASSERT_TRUE(haveRideOn(yesterday.addDays(-4)) && haveRideOn(yesterday));
        const auto ride = storedSessionOn(yesterday.addDays(-4));
        ASSERT_TRUE(ride.has_value());
        m_rideId = ride->first;
        answerTheUserRecord(m_backend);
        acceptCloudAi();
        m_signedIn.emplace(m_backend.baseUrl());
        m_relay.emplace(m_llm.rootUrl());
        ASSERT_TRUE(m_relay->ready());
        m_llm.enqueueStream(
            OpenAiStreamBuilder().text(QStringLiteral("That ride was steady.")).done().bytes());
    }

    void TearDown() override
    {
        m_relay.reset();
        m_signedIn.reset();
        forgetCloudAi();
        Journey::TearDown();
    }

    /// In the page's composer: "@training/" typed after a word, the older ride picked from the
    /// suggestions with the keyboard (below yesterday's), a few more words and Enter; the model's
    /// answer awaited.
    /// The open list and the drawn chip are shot as `<shots>_suggestions` and `<shots>_chip`.
    void mentionTheRideAndSend(QWidget *page, const QString &shots)
    {
        auto *composer =
            page->findChild<AgentChatInputWidget *>(QStringLiteral("agent_chat_input"));
        ASSERT_NE(composer, nullptr);
        // A page that shows no field (its sign-in prompt, say) reads so in the message.
        ASSERT_TRUE(typeIntoChatField(page, QStringLiteral("Compare @training/")))
            << describeVisible(page);

        // The list under the field offers the stored sessions, both rides among them.
        QPointer<MentionSuggestionCard> card;
        ASSERT_TRUE(waitUntil([&] {
            card = composer->suggestionCard();
            return card && card->isVisible() && offeredIds(card).size() >= 2
                   && offeredIds(card).contains(m_rideId);
        })) << (card ? offeredIds(card).join(u',').toStdString() : std::string("no list"));
        shoot(shots + QStringLiteral("_suggestions"));

        // Down to the ride, as a user reads the list, and Enter takes it.
        ASSERT_TRUE(card) << "the list closed while it was shot";
        const MentionSuggestionRows *offered = card->rows();
        const auto highlightedId = [offered] {
            return offered->suggestions()[std::size_t(offered->highlighted())].id;
        };
        for (int step = 0; step < int(offered->suggestions().size()) && highlightedId() != m_rideId;
             ++step)
            pressKey(Qt::Key_Down);
        ASSERT_EQ(highlightedId(), m_rideId);
        pressKey(Qt::Key_Return);

        const QString token = QStringLiteral("@training/") + m_rideId;
        EXPECT_EQ(composer->draft(), QStringLiteral("Compare ") + token);
        EXPECT_EQ(composer->field()->chipCount(), 1);

        // A blank ends the mention: the list closes and the toolbar shows the attachment.
        typeAtFocus(QStringLiteral(" with last week"));
        EXPECT_TRUE(waitUntil([&] {
            return !composer->suggestionCard()
                   && visibleChild(composer, QStringLiteral("agent_chat_attachment_chip"));
        })) << describeVisible(composer);
        EXPECT_EQ(composer->field()->chipCount(), 1);
        shoot(shots + QStringLiteral("_chip"));

        // Enter sends the draft with the ride attached.
        pressKey(Qt::Key_Return);
        ASSERT_TRUE(answered(page, QStringLiteral("That ride was steady.")))
            << describeVisible(page);
        const auto sent = m_llm.requestBody(0)["messages"].back()["content"];
        ASSERT_TRUE(sent.is_string()) << sent.dump();
        const QString content = QString::fromStdString(sent.get<std::string>());
        EXPECT_TRUE(content.contains(QStringLiteral("Compare ") + token + u" with last week"))
            << content.toStdString();
        EXPECT_TRUE(content.contains(QStringLiteral("<user_attached_context>")))
            << content.toStdString();
        EXPECT_TRUE(content.contains(QStringLiteral(R"({"type":"training_session","id":")")
                                     + m_rideId + u'"'))
            << content.toStdString();
        // Sending empties the composer, its chips and attachments with it.
        EXPECT_TRUE(composer->draft().isEmpty());
        EXPECT_EQ(visibleChild(composer, QStringLiteral("agent_chat_attachment_chip")), nullptr);
    }

    FakeHttpServer m_backend;
    FakeHttpServer m_model;
    LlmPreset m_llm{m_model};
    std::optional<SignedInBackend> m_signedIn;
    std::optional<RelayAt> m_relay;
    /// The older ride.
    QString m_rideId;
};

TEST_F(ChatComposerMentionJourney, ARidePickedInThePalettesAskWindowGoesWithTheMessage)
{
    closeDetailWindows();
    // The palette's row without a query opens an empty chat.
    const QStringList rows = paletteRows();
    const auto ask = rows.indexOf(QStringLiteral("Ask Tavrolo AI"));
    ASSERT_GE(ask, 0) << rows.join(u',').toStdString();
    ASSERT_TRUE(runPaletteRow(int(ask)));
    QWidget *page = waitForWidget(QStringLiteral("agent_chat_page"));
    ASSERT_NE(page, nullptr) << describeVisible();
    mentionTheRideAndSend(page, QStringLiteral("chat_composer_mention"));
}

TEST_F(ChatComposerMentionJourney, ARidePickedOnTheNarrowTavroloAiTabGoesWithTheMessage)
{
    std::optional<ResizedWindow> narrow(std::in_place, QSize(500, 900));
    QWidget *page = openAssistantTab();
    ASSERT_NE(page, nullptr) << describeVisible();
    mentionTheRideAndSend(page, QStringLiteral("chat_composer_mention_narrow"));
    narrow.reset();
    waitForStillScreen();
    openSidebarPage(QStringLiteral("Home"));
}

} // namespace
} // namespace tavrolo::e2e
