#pragma once

#include "data/storage/icloud_config_sync_service.h"
#include "features/agent_chat/chat_history_provider.h"
#include "features/agent_chat/chat_history_repository.h"
#include "runtime/clock.h"

#include <QTemporaryDir>

#include <memory>
#include <utility>

namespace tavrolo::agent_chat {

/// A cloud configuration sync on the clock that merges nothing.
inline std::shared_ptr<storage::ICloudConfigSyncService>
inertCloudSync(std::shared_ptr<runtime::ManualClock> clock)
{
    return storage::ICloudConfigSyncService::create({.mergeService = nullptr,
                                                     .settingsDirectoryResolver = {},
                                                     .iCloudSettingsDirectoryResolver = {},
                                                     .storageLocationResolver = {},
                                                     .clock = std::move(clock)});
}

/// A chat history stored in the application folder of a temporary home, on a manual clock, with
/// a cloud sync that merges nothing.
struct ChatHistoryInTempHome
{
    QTemporaryDir home;
    QString appFolder = home.filePath(QStringLiteral("documents/tavrolo"));
    std::shared_ptr<runtime::ManualClock> clock = std::make_shared<runtime::ManualClock>();
    std::shared_ptr<storage::ICloudConfigSyncService> sync = inertCloudSync(clock);
    std::shared_ptr<ChatHistoryProvider> history = unreadProvider();

    /// Another list over the same stored history that has not read it yet, as at a start.
    [[nodiscard]] std::shared_ptr<ChatHistoryProvider> unreadProvider()
    {
        return std::make_shared<ChatHistoryProvider>(std::make_shared<ChatHistoryRepository>(
            ChatHistoryDependencies{.applicationFolder = [folder = appFolder] { return folder; },
                                    .documentsFolder = home.filePath(QStringLiteral("documents")),
                                    .clock = clock,
                                    .pool = nullptr,
                                    .cloudSync = [s = sync] { return s; }}));
    }
};

} // namespace tavrolo::agent_chat
