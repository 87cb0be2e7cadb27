/*
 * Exercises the chat header's action row in its wide and narrow forms, together with what its
 * actions do: start, copy and delete a conversation, and open the privacy page. The row works on
 * services supplied by the fixture, and the tests read the outcome from the notifier, the history,
 * the clipboard, the URL launcher and the toast. Deleting and the privacy dialog run as coroutines
 * that wait for a click, so a test starts them without awaiting and then operates the dialog
 * itself.
 */
#include "screens/agent_chat/ui/agent_chat_app_bar_actions.h"

#include "chat_views_fixture.h"
#include "config/tavrolo_config.h"
#include "runtime/tasks.h"
#include "screens/agent_chat/ui/chat_history_dropdown.h"
#include "screens/agent_chat/ui/conversation_transcript.h"
#include "support/texts_of.h"
#include "support/toast_texts.h"
#include "ui_kit/kit/notice/toaster.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

using tavrolo::testing::awaitTask;
using tavrolo::testing::waitFor;

QStringList labelsOf(const std::vector<kit::TavroloMenuItem> &items)
{
    return tavrolo::testing::textsOf(items, &kit::TavroloMenuItem::label);
}

class AgentChatAppBarActionsTest : public ChatViewsFixture
{
protected:
    // Each call builds another row, owned by the window. A test that needs several steps on one
    // row has to keep the reference.
    AgentChatAppBarActions &actions(bool isMobile)
    {
        auto *row = new AgentChatAppBarActions(services(), isMobile, &window);
        row->move(700, 10);
        row->show();
        return *row;
    }

    QString toastText() { return tavrolo::testing::shownToastText(&window); }

    // Stores a conversation with one question, refreshes the history so that it is listed, then
    // loads it as the current one. A failed assertion here ends only this helper; the calling test
    // goes on.
    void openStoredConversation(const QString &title)
    {
        const AgentConversation stored = store(title, QStringLiteral("How was my week?"));
        awaitTask(history->refresh());
        ASSERT_TRUE(awaitTask(notifier->loadConversationFromHistory(stored.id())));
    }
};

TEST_F(AgentChatAppBarActionsTest, TheWideMenuHoldsOnlyDeleteTheNarrowOneAllFiveInOrder)
{
    // The wide layout has its own buttons for the other entries, so its menu is left with
    // deletion.
    EXPECT_EQ(labelsOf(actions(false).menuItems()), QStringList{"Delete conversation"});
    EXPECT_EQ(labelsOf(actions(true).menuItems()),
              QStringList({"New chat",
                           "Chat history",
                           "Copy conversation",
                           "Information",
                           "Delete conversation"}));
}

TEST_F(AgentChatAppBarActionsTest, TheWideLayoutShowsHistoryCopyInformationAndOptions)
{
    AgentChatAppBarActions &wide = actions(false);
    EXPECT_NE(wide.findChild<ChatHistoryDropdown *>(), nullptr);
    EXPECT_NE(wide.findChild<QWidget *>(QStringLiteral("chat-copy-button")), nullptr);
    EXPECT_NE(wide.findChild<QWidget *>(QStringLiteral("chat-info-button")), nullptr);
    EXPECT_NE(wide.findChild<QWidget *>(QStringLiteral("chat-options-button")), nullptr);
    // Both rows now live in the same window, so each lookup goes through its own row and not
    // through the window.
    AgentChatAppBarActions &narrow = actions(true);
    EXPECT_EQ(narrow.findChild<ChatHistoryDropdown *>(), nullptr);
    EXPECT_EQ(narrow.findChild<QWidget *>(QStringLiteral("chat-copy-button")), nullptr);
    EXPECT_NE(narrow.findChild<QWidget *>(QStringLiteral("chat-options-button")), nullptr);
}

TEST_F(AgentChatAppBarActionsTest, ANewConversationFromTheHeaderIsTitledNewChat)
{
    actions(false).startNewConversation();
    ASSERT_TRUE(notifier->state().currentConversation.has_value());
    EXPECT_EQ(notifier->state().currentConversation->title(), "New Chat");
}

TEST_F(AgentChatAppBarActionsTest, CopyPutsTheTranscriptOnTheClipboardOrSaysThereIsNone)
{
    AgentChatAppBarActions &row = actions(false);
    // Three states in turn: no conversation, one without messages, and one with a message. The
    // first two must leave the clipboard empty, which also shows that nothing was written before
    // the check.
    row.copyCurrentConversationToClipboard();
    EXPECT_TRUE(clipboard->text().isEmpty());
    EXPECT_EQ(toastText(), "No conversation available to copy");

    row.startNewConversation();
    row.copyCurrentConversationToClipboard();
    EXPECT_TRUE(clipboard->text().isEmpty()) << "a conversation without messages is not copied";

    openStoredConversation(QStringLiteral("Weekly review"));
    row.copyCurrentConversationToClipboard();
    // Compared with the transcript function's own output, so this test fixes where the text comes
    // from and only the heading line of its format.
    EXPECT_EQ(clipboard->text(), conversationToPlainText(*notifier->state().currentConversation));
    EXPECT_TRUE(clipboard->text().startsWith("Conversation: Weekly review\n"));
    EXPECT_EQ(toastText(), "Conversation copied to clipboard");
}

TEST_F(AgentChatAppBarActionsTest, DeletingTheOpenConversationAsksFirst)
{
    AgentChatAppBarActions &row = actions(false);
    // With no conversation open there is nothing to confirm, so a toast appears. The call is not
    // awaited, because in the later steps it would wait for a click that only this test can make.
    runtime::fireAndForget(ChatMenuActions::confirmDeleteCurrentConversation(&row, services()));
    ASSERT_TRUE(waitFor([&] { return toastText() == "No conversation available to delete"; }));

    openStoredConversation(QStringLiteral("Old plan"));
    ASSERT_EQ(history->conversations().size(), 1U);
    runtime::fireAndForget(ChatMenuActions::confirmDeleteCurrentConversation(&row, services()));
    clickInTopSurface(QStringLiteral("dialog-cancel"));
    // Lets the cancelled coroutine run to its end, so that a deletion wrongly started would show
    // in the count.
    tavrolo::testing::settleEvents();
    EXPECT_EQ(history->conversations().size(), 1U);

    runtime::fireAndForget(ChatMenuActions::confirmDeleteCurrentConversation(&row, services()));
    clickInTopSurface(QStringLiteral("dialog-destructive"));
    // Deletion continues after the click, so the empty history is waited for and not read at once.
    ASSERT_TRUE(waitFor([&] { return history->conversations().empty(); }));
}

TEST_F(AgentChatAppBarActionsTest, ThePrivacyLinkOpensTheWebOriginsPageOrSaysItCouldNot)
{
    AgentChatAppBarActions &row = actions(false);
    runtime::fireAndForget(row.showPrivacyInfo());
    clickWhenShown(QStringLiteral("privacy-policy-link"));
    ASSERT_EQ(launcher->launched.size(), 1U);
    EXPECT_EQ(launcher->launched[0], QUrl(QStringLiteral("https://tavrolo.test/privacy-policy")));
    // No toast on success; the message is kept for the failures below.
    EXPECT_TRUE(toastText().isEmpty());

    struct Case
    {
        const char *name;
        bool canOpen;
        bool launchFails;
    };

    // Opening can fail in two ways: the launcher says beforehand that it cannot open the address,
    // or it agrees and the launch itself fails. Both must end in the same message.
    for (const Case &c : {Case{"no browser", false, false}, Case{"browser fails", true, true}}) {
        SCOPED_TRACE(c.name);
        // Clears the toast of the round before; otherwise the second case could pass on the first
        // one's text.
        kit::Toaster::of(&window)->hideToast();
        launcher->canOpen = c.canOpen;
        launcher->launchFails = c.launchFails;
        row.launchPrivacyPolicy();
        EXPECT_EQ(toastText(), "Could not open privacy policy link");
    }
}

TEST_F(AgentChatAppBarActionsTest, TheRegisteredServicesPointAtTheBuildsPrivacyPage)
{
    auto &registry = runtime::ServiceRegistry::instance();
    registry.put<platform::UrlLauncher>(launcher);
    registry.put<ChatHistoryProvider>(history);
    const AgentChatHeaderServices registered = AgentChatHeaderServices::registered(registry);
    // The services were already collected, so removing the entries now does not affect them, and
    // the registry is clean before any expectation is checked.
    registry.remove<platform::UrlLauncher>();
    registry.remove<ChatHistoryProvider>();
    // The address is the production website plus a path, unlike the test origin that the fixture's
    // services use.
    EXPECT_EQ(registered.privacyPolicyUrl,
              config::TavroloConfig::production().websiteUrl + QStringLiteral("/privacy-policy"));
    EXPECT_EQ(registered.urlLauncher, launcher);
    EXPECT_EQ(registered.history, history);
}

TEST_F(AgentChatAppBarActionsTest, TheOptionsButtonOpensItsMenuUnderIt)
{
    AgentChatAppBarActions &row = actions(false);
    tavrolo::testing::clickCentre(row.findChild<QWidget *>(QStringLiteral("chat-options-button")));
    // The menu entry is waited for, since it need not be on screen when the click returns.
    ASSERT_TRUE(waitFor(
        [&] { return shown(QStringLiteral("menu-item"), QStringLiteral("Delete conversation")); }));
}

} // namespace
} // namespace tavrolo::agent_chat
