// The assistant where other screens embed it, with stored data, signed in and answered by the
// scripted model service: the widget editor's AI tab, the template editor's assistant, the
// metrics page's chat, a widget drawn in the palette's Ask window, and the narrow layout's new
// chats beside its "Tavrolo AI" tab.
#include "features/agent_chat/agent_chat_provider.h"
#include "features/agent_chat/agent_chat_session_store.h"
#include "features/agent_chat/agent_chat_state.h"
#include "navigation/command_entry_points.h"
#include "navigation/window_manager_controller.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/metrics_page/metrics_page_controller.h"
#include "support/llm_preset.h"
#include "tests/e2e/agent_chat_steps.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/journey_steps.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

#include <optional>

namespace tavrolo::e2e {
namespace {

using tavrolo::testing::OpenAiStreamBuilder;

using AssistantHostJourney = AssistantJourney;

std::shared_ptr<agent_chat::AgentChatSessionStore> sessions()
{
    return runtime::ServiceRegistry::instance().find<agent_chat::AgentChatSessionStore>();
}

/// The context of the conversation the chat page shows.
nlohmann::ordered_json shownContext(QWidget *chat)
{
    // A missing session, conversation or context gives a null value, which the callers' checks
    // refuse. The result is a copy, so it stays as it was while the chat goes on.
    const auto session = sessionOf(chat);
    if (!session || !session->state().currentConversation
        || !session->state().currentConversation->context())
        return {};
    return *session->state().currentConversation->context();
}

// Follows one embedded chat through its life: opened in a widget's editor, asked once, answered by
// a tool call and a text, and dropped on closing. The tool call takes the first scripted reply and
// the closing text the second, so request 0 carries the user's message and request 1 the tool's
// result.
TEST_F(AssistantHostJourney, TheWidgetEditorsAiTabChatsInEmbedModeAndClosingClearsItsSession)
{
    ASSERT_TRUE(haveHealthDaysDashboard());
    QWidget *editor =
        openWidgetEditorOfType(QStringLiteral("Health days"), QStringLiteral("Graph"));
    ASSERT_NE(editor, nullptr) << describeVisible();
    QWidget *tabs = waitForWidget(QStringLiteral("widgetEditorTabs"));
    ASSERT_NE(tabs, nullptr) << describeVisible(editor);
    ASSERT_TRUE(clickSegment(tabs, QStringLiteral("AI chat")));
    QWidget *chat = chatPageIn(editor);
    ASSERT_NE(chat, nullptr) << describeVisible(editor);

    // The chat's widget mode stands last in the conversation's context, over the host's entry.
    const auto context = shownContext(chat);
    ASSERT_TRUE(context.is_object()) << context.dump();
    EXPECT_EQ(context["modules"], nlohmann::ordered_json::array({"dashboard"})) << context.dump();
    // Stepping back from end() needs at least one entry, so an empty context must stop the test
    // here.
    ASSERT_FALSE(context.empty());
    // ordered_json keeps its keys in the order they were added, so the last key is the latest
    // addition; a sorted object would say nothing about that.
    EXPECT_EQ((--context.end()).key(), "widget_mode") << context.dump();
    EXPECT_EQ(context["widget_mode"], "embed") << context.dump();

    // The assistant's widget tool answers in the editor: its widget becomes the editor's.
    m_ai->llm.enqueueStream(
        OpenAiStreamBuilder()
            .toolCall(0,
                      QStringLiteral("call_widget"),
                      QStringLiteral("create_or_update_dashboard_widget"),
                      QStringLiteral(
                          R"({"tavrolo_widget":{"version":2,"title":"Weekly steps note",)"
                          R"("kind":"visualization","data":{"type":"staticContent"},)"
                          R"("content":{"text":"Steps by week"},"presentation":{"view":"note"}}})"))
            .done()
            .bytes());
    // Its answer draws the widget too, as the editor's instructions ask.
    const QString done =
        QStringLiteral("The editor shows a weekly steps note now.\n\n@@widget[e2e-steps-note] "
                       R"({"version":2,"title":"Weekly steps note","kind":"visualization",)"
                       R"("data":{"type":"staticContent"},"content":{"text":"Steps by week"},)"
                       R"("presentation":{"view":"note"}})");
    queueAnswer(done);
    ASSERT_TRUE(sendFromChatField(chat, QStringLiteral("Make it a note of my weekly steps")));
    ASSERT_TRUE(answered(chat, done)) << describeVisible(editor);
    // The message went with the widget as it stood; the tool's result went back to the model.
    const QString asked = askedText(m_ai->llm.requestBody(0));
    EXPECT_TRUE(asked.contains(QStringLiteral("Make it a note of my weekly steps")))
        << asked.toStdString();
    EXPECT_EQ(m_ai->llm.requestBody(1)["messages"].back()["role"], "tool");
    // The editor now edits the assistant's note.
    EXPECT_TRUE(waitUntil([editor] {
        return editor->findChild<QWidget *>(QStringLiteral("widget_type_dropdown_note"));
    })) << describeVisible(editor);
    shoot(QStringLiteral("assistant_hosts_widget_editor"));

    const agent_chat::AgentChatProvider *scope = agent_chat::AgentChatProvider::maybeOf(chat);
    ASSERT_NE(scope, nullptr);
    const QString key = scope->sessionKey();
    EXPECT_TRUE(key.startsWith(QStringLiteral("agent_chat_widget_add_"))) << key.toStdString();
    const auto held = sessionOf(chat);
    ASSERT_TRUE(clickWhenShown(QStringLiteral("widgetEditorClose")));
    // The prompt may or may not come, so a short wait without it is no failure. Left unanswered,
    // it could keep the dialog visible and fail the wait below.
    if (QWidget *discard = waitForWidget(QStringLiteral("discardChanges"), 2s))
        click(discard);
    ASSERT_TRUE(waitUntil([] { return !visibleWidget(QStringLiteral("addEditWidgetDialog")); }))
        << describeVisible();
    // A new session stands under the key now: the editor's went with it.
    const auto after = sessions()->getOrCreate(key);
    // getOrCreate would hand back the held session if it were still in the store, so a different
    // notifier with no conversations shows that it was cleared.
    EXPECT_NE(after->notifier, held);
    EXPECT_TRUE(after->notifier->state().conversations.empty());
    // The check itself put a session under the key; it is taken out again so that none is left for
    // later journeys.
    sessions()->clear(key);
}

TEST_F(AssistantHostJourney, TheTemplateEditorsAssistantAnswersAboutTheTemplate)
{
    const StoredRunTemplate stored(QStringLiteral("e2e-assistant-host-template"),
                                   QStringLiteral("Easy run"));
    QWidget *editor = openTemplateEditorOf(stored.id());
    ASSERT_NE(editor, nullptr) << describeVisible();
    ASSERT_TRUE(clickWhenShown(QStringLiteral("templateAssistantToggle")))
        << describeVisible(editor);
    QWidget *chat = chatPageIn(editor);
    ASSERT_NE(chat, nullptr) << describeVisible(editor);
    EXPECT_EQ(shownContext(chat)["modules"],
              nlohmann::ordered_json::array({"training", "scheduling"}))
        << shownContext(chat).dump();

    queueAnswer(QStringLiteral("A 10 minute warm-up fits before the easy run."));
    ASSERT_TRUE(sendFromChatField(chat, QStringLiteral("Add 10min warm-up")));
    ASSERT_TRUE(answered(chat, QStringLiteral("A 10 minute warm-up fits before the easy run.")))
        << describeVisible(editor);
    // The working copy goes with the message.
    const QString asked = askedText(m_ai->llm.requestBody(0));
    EXPECT_TRUE(asked.contains(QStringLiteral("Add 10min warm-up"))) << asked.toStdString();
    // The typed message does not name the run, so these words have to come from the template sent
    // along with it.
    EXPECT_TRUE(asked.contains(QStringLiteral("Easy run"))) << asked.toStdString();
    shoot(QStringLiteral("assistant_hosts_template_editor"));
}

// Runs in three stages: the panel is opened and asked, its width is checked, and the page is left
// with the chat still open to see that the window can then narrow.
TEST_F(AssistantHostJourney, TheMetricsPagesChatAnswersBesideTheGraphs)
{
    QWidget *entry = exploreGroupEntry(QStringLiteral("Metrics"));
    ASSERT_NE(entry, nullptr) << sidebarEntries().join(u',').toStdString();
    click(entry);
    QWidget *page = waitForWidget(QStringLiteral("metrics-page"));
    ASSERT_NE(page, nullptr) << describeVisible();
    ASSERT_TRUE(clickWhenShown(QStringLiteral("metrics-assistant"))) << describeVisible(page);
    QWidget *panel = waitForWidget(QStringLiteral("metrics-chat-panel"));
    ASSERT_NE(panel, nullptr);
    QWidget *chat = chatPageIn(panel);
    ASSERT_NE(chat, nullptr) << describeVisible(panel);
    // The journeys after this one meet the page with its chat closed.
    const auto cleanUp = qScopeGuard([panel] {
        const auto metrics =
            runtime::ServiceRegistry::instance().find<metrics_page::MetricsPageController>();
        // toggleChatPanel would open a closed panel, so it is called just when the panel shows.
        // Being in a scope guard, this also runs after an assertion has left the test early.
        if (metrics->chatPanelVisible())
            metrics->toggleChatPanel();
        waitUntil([panel] { return panel->width() == 0; });
        openSidebarPage(QStringLiteral("Home"));
    });
    // A fresh conversation of its own: the metrics chat shares the main chat's session.
    sessionOf(chat)->createConversation(QStringLiteral("New Chat"));

    queueAnswer(QStringLiteral("Your resting heart rate fell this month."));
    ASSERT_TRUE(sendFromChatField(chat, QStringLiteral("What changed this month?")));
    ASSERT_TRUE(answered(chat, QStringLiteral("Your resting heart rate fell this month.")))
        << describeVisible(panel);
    // Equality, not a search: the text sent for this chat is the typed question and nothing more.
    EXPECT_EQ(askedText(m_ai->llm.requestBody(0)), QStringLiteral("What changed this month?"));
    // The panel has to be wider than 600 for the narrowing check below to mean something: a window
    // of 500 could not hold it at that width.
    ASSERT_TRUE(waitUntil([panel] { return panel->width() > 600; }));
    shoot(QStringLiteral("assistant_hosts_metrics_page"));

    // Left with its chat open, the page keeps the window from narrowing no more.
    ASSERT_TRUE(openSidebarPage(QStringLiteral("Home")));
    {
        const ResizedWindow narrow(QSize(500, 900));
        // A window can refuse the 500 asked for when its content sets a larger minimum width;
        // staying under 600 shows that the panel left open no longer holds it wide.
        EXPECT_LT(RunningApp::instance().window()->width(), 600);
        EXPECT_NE(waitForWidget(QStringLiteral("mobileTabBar")), nullptr) << describeVisible();
    }
    waitForStillScreen();
}

// The question travels with the entry point, so the test types nothing. The reply is queued first
// because the question may go out as soon as the window opens.
TEST_F(AssistantHostJourney, AWidgetInAnAnswerIsDrawnInThePalettesAskWindow)
{
    const QString answer = QStringLiteral(
        "Here is your week:\n\n@@widget[e2e-week-note] "
        R"({"version":2,"title":"Week note","kind":"visualization",)"
        R"("data":{"type":"staticContent"},"content":{"text":"Four rides and a long run"},)"
        R"("presentation":{"view":"note"}})");
    queueAnswer(answer);
    closeDetailWindows();
    runtime::fireAndForget(
        navigation::runEntryPoint(QString::fromLatin1(navigation::entry_points::agentChat),
                                  RunningApp::instance().window(),
                                  {QStringLiteral("Sum up my week")},
                                  runtime::ServiceRegistry::instance()));
    // The Ask window's page, not that of another screen's chat.
    QWidget *chat = nullptr;
    // Several chat pages can be visible at once. The one wanted has an ancestor with
    // agentChatProperty set, found by climbing from each page through its parents; should several
    // match, the last is kept.
    ASSERT_TRUE(waitUntil([&chat] {
        for (QWidget *page : visibleWidgets(QStringLiteral("agent_chat_page")))
            for (QWidget *up = page; up; up = up->parentWidget())
                if (up->property(navigation::TavroloWindowManagerController::agentChatProperty)
                        .toBool())
                    chat = page;
        return chat != nullptr;
    })) << describeVisible();
    ASSERT_TRUE(answered(chat, answer)) << describeVisible(chat);
    QWidget *widget = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // The object name ends in the id from the answer's @@widget[e2e-week-note] marker, so this
        // finds the widget drawn for that block.
        widget = chat->findChild<QWidget *>(QStringLiteral("rendered_widget_e2e-week-note"));
        // Existing is not enough: the widget must also be shown and laid out higher than 40
        // pixels, so a collapsed frame does not pass.
        return widget && widget->isVisible() && widget->height() > 40;
    })) << describeVisible(chat);
    EXPECT_TRUE(waitUntil([widget] {
        return showsText(widget, QStringLiteral("Four rides and a long run"));
    })) << describeVisible(widget);
    waitForStillScreen();
    shoot(QStringLiteral("assistant_hosts_widget_in_answer"));
}

TEST_F(AssistantHostJourney, TheAddSheetsNewChatAddsAConversationEachTimeAndTheTabKeepsItsOwn)
{
    ASSERT_TRUE(openSidebarPage(QStringLiteral("Home")));
    // Held in an optional so that reset() can end the narrow window at a chosen point instead of
    // at the end of the test; in_place builds it without a copy.
    std::optional<ResizedWindow> narrow(std::in_place, QSize(500, 900));
    waitForStillScreen();
    const auto main =
        sessions()->getOrCreate(QString::fromLatin1(agent_chat::kPrimaryChatSessionKey));
    // Earlier journeys may have left conversations in this session, so the counts are relative:
    // from 3, the first round expects 4, the second 5, and the end of the test still 5.
    const std::size_t before = main->notifier->state().conversations.size();

    for (std::size_t pushed = 1; pushed <= 2; ++pushed) {
        ASSERT_TRUE(clickWhenShown(QStringLiteral("mobileAddButton"))) << describeVisible();
        ASSERT_TRUE(clickWhenShown(QStringLiteral("addSheetNewChat"))) << describeVisible();
        ASSERT_TRUE(waitUntil([&] {
            return main->notifier->state().conversations.size() == before + pushed;
        })) << main->notifier->state().conversations.size();
        QWidget *chat = waitForWidget(QStringLiteral("agent_chat_page"));
        ASSERT_NE(chat, nullptr) << describeVisible();
        // The pushed page works on the primary session instead of one of its own, which is why its
        // new conversation is counted in main.
        ASSERT_EQ(sessionOf(chat), main->notifier);
        EXPECT_TRUE(sessionOf(chat)->state().currentConversation->messages().empty());
        // Its bar carries the chat header's actions, as the tab's does.
        EXPECT_TRUE(waitUntil([] {
            return visibleWidget(QStringLiteral("agent-chat-app-bar-actions")) != nullptr;
        })) << describeVisible();
        if (pushed == 2)
            shoot(QStringLiteral("assistant_hosts_new_chat_pushed"));
        goBackPages(1);
        // The old page must be gone before the next round, or the wait for a chat page there could
        // pick it up instead of the new one.
        ASSERT_TRUE(waitUntil([] { return !visibleWidget(QStringLiteral("agent_chat_page")); }))
            << describeVisible();
    }

    // The tab's chat, left and opened again, shows the conversation it showed.
    QWidget *tab = openAssistantTab();
    ASSERT_NE(tab, nullptr) << describeVisible();
    ASSERT_TRUE(sessionOf(tab)->state().currentConversation.has_value());
    const QString shown = sessionOf(tab)->state().currentConversation->id();
    ASSERT_TRUE(clickMobileTab(QStringLiteral("Home")));
    tab = openAssistantTab();
    ASSERT_NE(tab, nullptr) << describeVisible();
    EXPECT_EQ(sessionOf(tab)->state().currentConversation->id(), shown);
    // Opening the tab twice has added no conversation beyond the two pushed ones.
    EXPECT_EQ(main->notifier->state().conversations.size(), before + 2);
    shoot(QStringLiteral("assistant_hosts_tab_reopened"));
    // The narrow window is given up before the sidebar is used to go Home, as the sidebar steps in
    // this test run outside the narrow layout.
    narrow.reset();
    waitForStillScreen();
    openSidebarPage(QStringLiteral("Home"));
}

} // namespace
} // namespace tavrolo::e2e
