// The stored chat history in the application's own composition: a conversation file in the
// home's application folder is listed with its title and preview.
#include "features/agent_chat/chat_history_provider.h"
#include "features/settings/tavrolo_directories.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/journey_steps.h"

#include <QDir>
#include <QFile>
#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

namespace tavrolo::e2e {
namespace {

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

bool chatListLoaded(const agent_chat::ChatHistoryProvider &provider)
{
    return !provider.isLoading() && !provider.conversations().empty();
}

TEST_F(Journey, AStoredConversationIsListedWithItsTitleAndPreview)
{
    auto &registry = runtime::ServiceRegistry::instance();
    const auto provider = registry.tryFind<agent_chat::ChatHistoryProvider>();
    ASSERT_NE(provider, nullptr) << "the start-up registers the chat history";

    const QString appFolder =
        settings::getTavroloSettingsDirectory(*registry.find<platform::PreferencesStore>());
    ASSERT_FALSE(appFolder.isEmpty());
    const QDir chats(QDir(appFolder).filePath(QStringLiteral("chats")));
    ASSERT_TRUE(QDir().mkpath(chats.path()));
    QFile file(chats.filePath(QLatin1String(storedChatId) + QStringLiteral(".json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(storedChat);
    file.close();

    QCoro::Task<void> loading = provider->initialize();
    ASSERT_TRUE(waitUntil([&] { return chatListLoaded(*provider); }));
    const auto &listed = provider->conversations();
    const auto found = std::ranges::find(
        listed, QString::fromLatin1(storedChatId), &agent_chat::ConversationMetadata::id);
    ASSERT_NE(found, listed.end());
    EXPECT_EQ(found->title, QStringLiteral("Marathon taper"));
    EXPECT_EQ(found->preview, QStringLiteral("How should I taper for my marathon?"));
    EXPECT_EQ(found->messageCount, 1);
    EXPECT_TRUE(QFileInfo::exists(chats.filePath(QStringLiteral("_index.json"))))
        << "the index is built from the file";
}

} // namespace
} // namespace tavrolo::e2e
