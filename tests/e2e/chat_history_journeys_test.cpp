// The stored chat history in the application's own composition: a conversation file in the
// home's application folder is listed with its title and preview; the "Tavrolo AI" window's
// header lists the stored chats, opens one and deletes another.
#include "common/date_time.h"
#include "features/agent_chat/chat_conversation.h"
#include "features/agent_chat/chat_history_provider.h"
#include "features/agent_chat/chat_history_repository.h"
#include "features/settings/tavrolo_directories.h"
#include "platform/preferences_store.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "runtime/worker_pool.h"
#include "screens/agent_chat/ui/chat_history_dropdown.h"
#include "screens/agent_chat/ui/chat_history_sheet.h"
#include "tests/e2e/agent_chat_steps.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/journey_steps.h"

#include <QDir>
#include <QFile>
#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace tavrolo::e2e {
namespace {

using namespace std::chrono_literals;

// A conversation as an earlier run of the application stored it.
constexpr auto storedChatId = "1767225600000";
constexpr auto storedChat = R"({
  "schemaVersion": 2,
  "id": "1767225600000",
  "title": "Marathon taper",
  "messages": [
    {
      "id": "user_1767225600000_0_42",
      "type": "user",
      "content": "How should I taper for my marathon?",
      "status": "sent",
      "timestamp": "2026-01-01T00:00:00.000",
      "toolResults": [],
      "assistantContentBlocks": [],
      "pendingToolCalls": [],
      "processingTime": null,
      "currentToolName": null,
      "currentToolIndex": null,
      "totalTools": null,
      "progressPercentage": null,
      "streamingContent": null,
      "isStreaming": false,
      "interpretingResults": false,
      "attachments": [],
      "thinkingSteps": [],
      "currentToolMessage": null,
      "planSteps": []
    }
  ],
  "createdAt": "2026-01-01T00:00:00.000",
  "updatedAt": "2026-01-01T00:00:00.000",
  "isActive": true,
  "conversationRevision": 1,
  "lastHydratedAt": null,
  "lastHydratedRevision": null,
  "lastHydratedSessionId": null
})";

/// The chats folder of the home's application folder.
QDir chatsFolder()
{
    auto &registry = runtime::ServiceRegistry::instance();
    return QDir(
        QDir(settings::getTavroloSettingsDirectory(*registry.find<platform::PreferencesStore>()))
            .filePath(QStringLiteral("chats")));
}

bool isListed(const agent_chat::ChatHistoryProvider &history, const QString &id)
{
    return std::ranges::find(history.conversations(), id, &agent_chat::ConversationMetadata::id)
           != history.conversations().end();
}

TEST_F(Journey, AStoredConversationIsListedWithItsTitleAndPreview)
{
    auto &registry = runtime::ServiceRegistry::instance();
    const auto provider = registry.tryFind<agent_chat::ChatHistoryProvider>();
    ASSERT_NE(provider, nullptr) << "the start-up registers the chat history";

    const QString home =
        settings::getTavroloSettingsDirectory(*registry.find<platform::PreferencesStore>());
    ASSERT_FALSE(home.isEmpty());
    const QDir chats = chatsFolder();
    ASSERT_TRUE(QDir().mkpath(chats.path()));
    QFile file(chats.filePath(QLatin1String(storedChatId) + QStringLiteral(".json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(storedChat);
    file.close();

    // The history of the next start over this home, made as the start-up makes it: the running
    // one looks at the folder again only after its pause, and other journeys may have made it
    // look already.
    const auto started = std::make_shared<agent_chat::ChatHistoryProvider>(
        std::make_shared<agent_chat::ChatHistoryRepository>(
            agent_chat::ChatHistoryDependencies{.applicationFolder = [home] { return home; },
                                                .documentsFolder = {},
                                                .clock = runtime::Clock::shared(),
                                                .pool = registry.tryFind<runtime::WorkerPool>(),
                                                .cloudSync = {}}));
    QCoro::Task<void> loading = started->initialize();
    ASSERT_TRUE(waitUntil([&] {
        return !started->isLoading() && isListed(*started, QString::fromLatin1(storedChatId));
    }));
    const auto &listed = started->conversations();
    const auto found = std::ranges::find(
        listed, QString::fromLatin1(storedChatId), &agent_chat::ConversationMetadata::id);
    ASSERT_NE(found, listed.end());
    EXPECT_EQ(found->title, QStringLiteral("Marathon taper"));
    EXPECT_EQ(found->preview, QStringLiteral("How should I taper for my marathon?"));
    EXPECT_EQ(found->messageCount, 1);
    EXPECT_TRUE(QFileInfo::exists(chats.filePath(QStringLiteral("_index.json"))))
        << "the index is built from the file";
}

/// A conversation of one question, last changed `ago` before now.
agent_chat::AgentConversation
chatOf(const QString &title, const QString &question, std::chrono::minutes ago = {})
{
    const agent_chat::AgentConversation made =
        agent_chat::AgentConversation::create(title).addMessage(
            agent_chat::AgentMessage::user(question));
    return made.copyWith({.updatedAt = made.updatedAt().subtract(ago)});
}

/// A conversation of one question, last changed `later` after the newest chat the history
/// holds (or after now): the recent chats list it among their first rows, however many chats
/// were stored a moment ago.
agent_chat::AgentConversation chatAfterTheStoredOnes(const agent_chat::ChatHistoryProvider &history,
                                                     const QString &title,
                                                     const QString &question,
                                                     std::chrono::minutes later)
{
    const agent_chat::AgentConversation made = chatOf(title, question);
    common::DateTime newest = made.updatedAt();
    for (const agent_chat::ConversationMetadata &stored : history.conversations())
        newest = std::max(newest, stored.updatedAt);
    return made.copyWith({.updatedAt = newest.add(later)});
}

QCoro::Task<void> save(std::shared_ptr<agent_chat::ChatHistoryProvider> history,
                       agent_chat::AgentConversation conversation,
                       std::shared_ptr<bool> saved)
{
    const auto result = co_await history->saveConversation(std::move(conversation));
    *saved = static_cast<bool>(result);
}

/// A conversation of one question, stored as an earlier chat left it; listed once saved.
::testing::AssertionResult stored(const std::shared_ptr<agent_chat::ChatHistoryProvider> &history,
                                  const agent_chat::AgentConversation &conversation)
{
    const auto saved = std::make_shared<bool>(false);
    runtime::fireAndForget(save(history, conversation, saved), QStringLiteral("store a chat"));
    if (!waitUntil([&] { return *saved && isListed(*history, conversation.id()); }))
        return ::testing::AssertionFailure() << conversation.title().toStdString();
    return ::testing::AssertionSuccess();
}

/// The visible history entry titled so below `root` (its accessible name is its title).
QWidget *entryTitled(QWidget *root, const QString &title)
{
    for (const char *name : {"history-entry", "history-entry-open"})
        for (QWidget *entry : root->findChildren<QWidget *>(QString::fromLatin1(name)))
            if (entry->isVisible() && entry->accessibleName() == title)
                return entry;
    return nullptr;
}

/// The entry once the dialog shows it: a dialog opened again lists its entries after it shows.
QWidget *waitForEntryTitled(QWidget *root, const QString &title)
{
    QWidget *found = nullptr;
    waitUntil([&] { return (found = entryTitled(root, title)) != nullptr; });
    return found;
}

/// Opens the header's recent chats popup; its content, or null when it did not show.
agent_chat::RecentChatsPopupContent *openRecentChats(QWidget *page)
{
    QWidget *button = visibleChild(page, QStringLiteral("chat-history-button"));
    if (!button)
        return nullptr;
    click(button);
    return qobject_cast<agent_chat::RecentChatsPopupContent *>(
        waitForWidget(QStringLiteral("recent-chats-popup")));
}

/// From the header's popup, "View all N chats" into the chat history dialog; its content.
agent_chat::ChatHistoryDialogContent *openHistoryDialog(QWidget *page)
{
    agent_chat::RecentChatsPopupContent *popup = openRecentChats(page);
    if (!popup)
        return nullptr;
    click(visibleChild(popup, QStringLiteral("recent-chats-view-all")));
    return qobject_cast<agent_chat::ChatHistoryDialogContent *>(
        waitForWidget(QStringLiteral("chat-history-dialog")));
}

class ChatHistoryJourney : public AgentChatJourney
{};

TEST_F(ChatHistoryJourney, TheAskWindowsHeaderListsTheStoredChatsOpensOneAndDeletesAnother)
{
    const SignedInBackend signedIn(m_backend.baseUrl());
    const auto history =
        runtime::ServiceRegistry::instance().find<agent_chat::ChatHistoryProvider>();
    ASSERT_TRUE(finishes(history->initialize()));
    // The two newest chats: the popup lists only the latest few, and other chats may have
    // been stored just before.
    const agent_chat::AgentConversation taper =
        chatAfterTheStoredOnes(*history,
                               QStringLiteral("Marathon taper plan"),
                               QStringLiteral("How should I taper for the marathon?"),
                               1min);
    const agent_chat::AgentConversation recovery =
        chatAfterTheStoredOnes(*history,
                               QStringLiteral("Recovery after the long ride"),
                               QStringLiteral("How long should I rest after a long ride?"),
                               2min);
    ASSERT_TRUE(stored(history, taper));
    ASSERT_TRUE(stored(history, recovery));

    QWidget *page = openAskWindow();
    ASSERT_NE(page, nullptr) << describeVisible();
    // The window's one top bar carries the wide header: history, copy, information, options.
    QWidget *window = page->parentWidget();
    while (window && !window->objectName().startsWith(QLatin1String("window_window_")))
        window = window->parentWidget();
    ASSERT_NE(window, nullptr) << "the page shows in a detail window";
    EXPECT_EQ(visibleWidgets(QStringLiteral("agent-chat-app-bar-actions")).size(), 1);
    for (const char *control :
         {"chat-history-button", "chat-copy-button", "chat-info-button", "chat-options-button"})
        EXPECT_NE(visibleChild(window, QString::fromLatin1(control)), nullptr) << control;
    waitForStillScreen();
    shootBothThemes(QStringLiteral("chat_history_ask_window"));

    agent_chat::RecentChatsPopupContent *popup = openRecentChats(page);
    ASSERT_NE(popup, nullptr) << describeVisible();
    const QStringList recent = popup->listedTitles();
    EXPECT_TRUE(recent.contains(taper.title())) << recent.join(u'|').toStdString();
    EXPECT_TRUE(recent.contains(recovery.title())) << recent.join(u'|').toStdString();
    EXPECT_LT(recent.indexOf(recovery.title()), recent.indexOf(taper.title())) << "newest first";
    const QString viewAll =
        QStringLiteral("View all %1 chats").arg(history->conversations().size());
    EXPECT_TRUE(showsText(popup, viewAll)) << visibleTexts(popup).join(u'|').toStdString();
    shoot(QStringLiteral("chat_history_popup"));
    dismissOverlays();

    agent_chat::ChatHistoryDialogContent *dialog = openHistoryDialog(page);
    ASSERT_NE(dialog, nullptr) << describeVisible();
    EXPECT_TRUE(dialog->listedTitles().contains(taper.title()));
    EXPECT_TRUE(dialog->listedTitles().contains(recovery.title()));
    EXPECT_EQ(dialog->groupLabels().value(0), QStringLiteral("Today"));
    shoot(QStringLiteral("chat_history_dialog"));

    // Opening an entry closes the dialog and shows its messages in the page.
    QWidget *entry = waitForEntryTitled(dialog, taper.title());
    ASSERT_NE(entry, nullptr);
    click(entry);
    const auto session = sessionOf(page);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        return session->state().currentConversation
               && session->state().currentConversation->id() == taper.id();
    }));
    EXPECT_TRUE(waitUntil([] { return !visibleWidget(QStringLiteral("chat-history-dialog")); }));
    const QString question = QStringLiteral("agent_message_") + taper.messages().front()->id;
    ASSERT_NE(waitForWidget(question), nullptr) << describeVisible(page);
    EXPECT_TRUE(showsText(page, QStringLiteral("How should I taper for the marathon?")));
    shoot(QStringLiteral("chat_history_opened"));

    // The open one is highlighted; the other is deleted through the confirmation.
    dialog = openHistoryDialog(page);
    ASSERT_NE(dialog, nullptr) << describeVisible();
    QWidget *open = waitForEntryTitled(dialog, taper.title());
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->objectName(), QStringLiteral("history-entry-open"));
    QWidget *other = entryTitled(dialog, recovery.title());
    ASSERT_NE(other, nullptr);
    click(visibleChild(other, QStringLiteral("history-entry-delete")));
    QWidget *confirm = waitForWidget(QStringLiteral("dialog-destructive"));
    ASSERT_NE(confirm, nullptr) << describeVisible();
    EXPECT_TRUE(
        showsText(confirm->window(),
                  QStringLiteral("Are you sure you want to delete \"Recovery after the long "
                                 "ride\"? This action cannot be undone.")));
    shoot(QStringLiteral("chat_history_delete_confirmation"));
    click(confirm);
    ASSERT_TRUE(waitUntil([&] { return !dialog->listedTitles().contains(recovery.title()); }))
        << dialog->listedTitles().join(u'|').toStdString();
    EXPECT_TRUE(dialog->listedTitles().contains(taper.title()));
    EXPECT_FALSE(isListed(*history, recovery.id()));
    EXPECT_FALSE(QFileInfo::exists(chatsFolder().filePath(recovery.id() + QStringLiteral(".json"))))
        << "gone from the store";
    shoot(QStringLiteral("chat_history_deleted"));
}

// On a narrow window "Ask Tavrolo AI" pushes a new chat whose bar holds the narrow header: its
// menu's "Chat history" opens the sheet, and a stored chat picked there opens in the page.
TEST_F(ChatHistoryJourney, TheNarrowAskPagesMenuOpensTheHistorySheetAndAStoredChatFromIt)
{
    const SignedInBackend signedIn(m_backend.baseUrl());
    const auto history =
        runtime::ServiceRegistry::instance().find<agent_chat::ChatHistoryProvider>();
    ASSERT_TRUE(finishes(history->initialize()));
    const agent_chat::AgentConversation intervals = chatOf(
        QStringLiteral("Hill intervals"), QStringLiteral("Which hill session suits a base week?"));
    ASSERT_TRUE(stored(history, intervals));

    std::optional<ResizedWindow> narrow(std::in_place, QSize(500, 900));
    waitForStillScreen();
    QWidget *page = openAskWindow();
    ASSERT_NE(page, nullptr) << describeVisible();
    QWidget *header = waitForWidget(QStringLiteral("agent-chat-app-bar-actions"));
    ASSERT_NE(header, nullptr) << describeVisible();
    EXPECT_EQ(visibleWidgets(QStringLiteral("agent-chat-app-bar-actions")).size(), 1);
    EXPECT_EQ(visibleChild(header, QStringLiteral("chat-history-button")), nullptr)
        << "the narrow header holds its menu alone";
    click(visibleChild(header, QStringLiteral("chat-options-button")));
    EXPECT_EQ(visibleMenuEntries(),
              (QStringList{"New chat",
                           "Chat history",
                           "Copy conversation",
                           "Information",
                           "Delete conversation"}));
    ASSERT_TRUE(pickMenuEntry(QStringLiteral("Chat history")));
    auto *sheet = qobject_cast<agent_chat::AllChatsBottomSheet *>(
        waitForWidget(QStringLiteral("chat-history-sheet")));
    ASSERT_NE(sheet, nullptr) << describeVisible();
    EXPECT_TRUE(sheet->listedTitles().contains(intervals.title()))
        << sheet->listedTitles().join(u'|').toStdString();
    waitForStillScreen();
    shoot(QStringLiteral("chat_history_sheet_narrow"));

    QWidget *entry = waitForEntryTitled(sheet, intervals.title());
    ASSERT_NE(entry, nullptr);
    click(entry);
    EXPECT_TRUE(waitUntil([] { return !visibleWidget(QStringLiteral("chat-history-sheet")); }));
    const auto session = sessionOf(page);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        return session->state().currentConversation
               && session->state().currentConversation->id() == intervals.id();
    }));
    EXPECT_NE(waitForWidget(QStringLiteral("agent_message_") + intervals.messages().front()->id),
              nullptr)
        << describeVisible(page);
    shoot(QStringLiteral("chat_history_sheet_opened_narrow"));
    goBackPages(1);
    narrow.reset();
    waitForStillScreen();
}

} // namespace
} // namespace tavrolo::e2e
