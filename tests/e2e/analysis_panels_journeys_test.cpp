// The AI analysis of a stored session, night and day, from their pages' buttons: the panel sends
// its prepared request once with the item attached, streams the answer of the scripted model
// service, and shows the same conversation when it is opened again.
#include "features/agent_chat/agent_chat_state.h"
#include "support/fixtures.h"
#include "support/llm_preset.h"
#include "tests/e2e/agent_chat_steps.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/journey_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace tavrolo::e2e {
namespace {

const QString nightPrompt =
    QStringLiteral("Analyze this night's sleep: how it compares to my baseline, what may have "
                   "affected it, and what it means for today.");
const QString sleepSkillLine = QStringLiteral(
    "Load the `sleep-analysis` skill with get_skill and follow its instructions for this "
    "analysis.");

using AnalysisPanelJourney = AssistantJourney;

/// The object names of a page's analysis controls.
struct AnalysisKeys
{
    QString button;
    QString panel;
    QString close;
};

const AnalysisKeys sessionKeys{QStringLiteral("session_ai_analysis_button"),
                               QStringLiteral("session_ai_analysis_panel"),
                               QStringLiteral("session_ai_analysis_close_button")};
const AnalysisKeys nightKeys{QStringLiteral("sleep_ai_analysis_button"),
                             QStringLiteral("ai_analysis_panel"),
                             QStringLiteral("ai_analysis_close_button")};
const AnalysisKeys dayKeys{QStringLiteral("activity_ai_analysis_button"),
                           QStringLiteral("ai_analysis_panel"),
                           QStringLiteral("ai_analysis_close_button")};

QWidget *shownChild(QWidget *root, const QString &name)
{
    QWidget *shown = nullptr;
    waitUntil([&] {
        shown = root->findChild<QWidget *>(name);
        return shown && shown->isVisible();
    });
    return shown && shown->isVisible() ? shown : nullptr;
}

/// Presses the page's analysis button; the chat of the panel it opens, or null.
QWidget *openAnalysisChat(QWidget *page, const AnalysisKeys &keys)
{
    QWidget *open = shownChild(page, keys.button);
    if (!open)
        return nullptr;
    scrollIntoView(open);
    click(open);
    QWidget *panel = shownChild(page, keys.panel);
    if (!panel)
        return nullptr;
    scrollIntoView(panel);
    return chatPageIn(panel);
}

/// Closes the page's panel with its close button and opens it again; its chat, or null.
QWidget *reopenAnalysisChat(QWidget *page, const AnalysisKeys &keys)
{
    QWidget *panel = page->findChild<QWidget *>(keys.panel);
    QWidget *close = panel ? panel->findChild<QWidget *>(keys.close) : nullptr;
    if (!close)
        return nullptr;
    click(close);
    if (!waitUntil([&] {
            QWidget *left = page->findChild<QWidget *>(keys.panel);
            return !left || !left->isVisible();
        }))
        return nullptr;
    QWidget *chat = openAnalysisChat(page, keys);
    waitForStillScreen();
    return chat;
}

/// Whether the text sent is the prompt that starts so, asking for the skill after it.
::testing::AssertionResult
asksWithSkill(const QString &asked, const QString &promptStart, const QString &skill)
{
    const QString line = QStringLiteral("\n\nLoad the `") + skill
                         + QStringLiteral("` skill with get_skill and follow its instructions "
                                          "for this analysis.");
    if (asked.startsWith(promptStart) && asked.endsWith(line))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << asked.toStdString();
}

/// The conversation's messages as the panel's chat holds them: who wrote what.
QStringList shownMessages(QWidget *chat)
{
    QStringList shown;
    const auto session = sessionOf(chat);
    if (!session || !session->state().currentConversation)
        return shown;
    for (const auto &message : session->state().currentConversation->messages())
        shown << (message->type == agent_chat::AgentMessageType::user ? QStringLiteral("user: ")
                                                                      : QStringLiteral("ai: "))
                     + message->content;
    return shown;
}

TEST_F(AnalysisPanelJourney, AStoredSessionsAnalysisSendsOnceWithTheSessionAndStreamsTheAnswer)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    const QDate yesterday = QDate::currentDate().addDays(-1);
    ASSERT_TRUE(haveRideYesterday());
    const auto ride = storedSessionOn(yesterday);
    ASSERT_TRUE(ride.has_value());
    queueAnswer(QStringLiteral("A steady ride, well within your recovery."));
    QWidget *page = openStoredRide(yesterday);
    ASSERT_NE(page, nullptr) << describeVisible();

    QWidget *chat = openAnalysisChat(page, sessionKeys);
    ASSERT_NE(chat, nullptr) << describeVisible(page);
    ASSERT_TRUE(answered(chat, QStringLiteral("A steady ride, well within your recovery.")))
        << describeVisible(page);
    ASSERT_EQ(m_ai->asked(), 1U);
    EXPECT_TRUE(asksWithSkill(askedText(m_ai->llm.requestBody(0)),
                              QStringLiteral("Analyze this training session: how it went"),
                              QStringLiteral("session-analysis")));
    // The session goes with the request; the chat shows the prompt as the user's message.
    EXPECT_NE(m_ai->llm.requestBody(0).dump().find(ride->first.toStdString()), std::string::npos);
    const QStringList messages = shownMessages(chat);
    ASSERT_EQ(messages.size(), 2) << messages.join(u'|').toStdString();
    EXPECT_EQ(messages[0],
              QStringLiteral("user: Analyze this training session: how it went, how it compares "
                             "to my recovery state and to similar recent sessions."));
    shoot(QStringLiteral("analysis_session_answered"));

    // Closed and opened again: the same conversation, nothing sent again.
    chat = reopenAnalysisChat(page, sessionKeys);
    ASSERT_NE(chat, nullptr) << describeVisible(page);
    EXPECT_EQ(shownMessages(chat), messages);
    EXPECT_EQ(m_ai->asked(), 1U);
}

TEST_F(AnalysisPanelJourney, ANightsAnalysisSendsOnceAndAHandTypedPromptAsksForTheSleepSkill)
{
    storeRecentActivity();
    queueAnswer(QStringLiteral("You slept deeply, above your baseline."));
    ASSERT_TRUE(
        runPaletteCommand(QStringLiteral("Sleep session"), QStringLiteral("oura-readiness-3")))
        << describeVisible();
    QWidget *page = waitForWidget(QStringLiteral("sleep_details"));
    ASSERT_NE(page, nullptr) << describeVisible();

    QWidget *chat = openAnalysisChat(page, nightKeys);
    ASSERT_NE(chat, nullptr) << describeVisible(page);
    ASSERT_TRUE(answered(chat, QStringLiteral("You slept deeply, above your baseline.")))
        << describeVisible(page);
    ASSERT_EQ(m_ai->asked(), 1U);
    EXPECT_EQ(askedText(m_ai->llm.requestBody(0)),
              nightPrompt + QStringLiteral("\n\n") + sleepSkillLine);
    EXPECT_NE(m_ai->llm.requestBody(0).dump().find("oura-readiness-3"), std::string::npos);
    // The chat area takes 60 % of the window's height, between 320 and 560 px.
    QWidget *panel = page->findChild<QWidget *>(nightKeys.panel);
    QWidget *area = chat;
    while (area && area->parentWidget() != panel)
        area = area->parentWidget();
    ASSERT_NE(area, nullptr);
    const int windowHeight = panel->window()->height();
    EXPECT_EQ(area->height(), std::clamp(windowHeight * 6 / 10, 320, 560)) << windowHeight;
    shoot(QStringLiteral("analysis_night_answered"));

    // The same night opened again sends nothing.
    chat = reopenAnalysisChat(page, nightKeys);
    ASSERT_NE(chat, nullptr) << describeVisible(page);
    EXPECT_EQ(shownMessages(chat).size(), 2);
    EXPECT_EQ(m_ai->asked(), 1U);

    // The prompt typed by hand reaches the model with the skill line too.
    queueAnswer(QStringLiteral("Same night, same answer."));
    ASSERT_TRUE(sendFromChatField(chat, nightPrompt));
    ASSERT_TRUE(answered(chat, QStringLiteral("Same night, same answer.")))
        << describeVisible(page);
    ASSERT_EQ(m_ai->asked(), 2U);
    EXPECT_TRUE(askedText(m_ai->llm.requestBody(1)).endsWith(sleepSkillLine))
        << askedText(m_ai->llm.requestBody(1)).toStdString();
    EXPECT_EQ(shownMessages(chat).at(2), QStringLiteral("user: ") + nightPrompt);
    shoot(QStringLiteral("analysis_night_follow_up"));
}

TEST_F(AnalysisPanelJourney, ADaysAnalysisSendsTheDayAndStreamsTheAnswer)
{
    storeRecentActivity();
    queueAnswer(QStringLiteral("An active day, a good fit for your training."));
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Activity"), QStringLiteral("oura-activity-1")))
        << describeVisible();
    QWidget *page = waitForWidget(QStringLiteral("activity_details"));
    ASSERT_NE(page, nullptr) << describeVisible();

    QWidget *chat = openAnalysisChat(page, dayKeys);
    ASSERT_NE(chat, nullptr) << describeVisible(page);
    ASSERT_TRUE(answered(chat, QStringLiteral("An active day, a good fit for your training.")))
        << describeVisible(page);
    ASSERT_EQ(m_ai->asked(), 1U);
    EXPECT_TRUE(asksWithSkill(askedText(m_ai->llm.requestBody(0)),
                              QStringLiteral("Analyze this day's activity:"),
                              QStringLiteral("daily-activity-analysis")));
    // The day goes with the request.
    const QDate day = QDate::currentDate().addDays(-1);
    EXPECT_NE(m_ai->llm.requestBody(0).dump().find(day.toString(Qt::ISODate).toStdString()),
              std::string::npos);
    shoot(QStringLiteral("analysis_day_answered"));
}

} // namespace
} // namespace tavrolo::e2e
