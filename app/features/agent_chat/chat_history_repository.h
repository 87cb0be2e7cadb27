#pragma once

#include "common/result.h"
#include "features/agent_chat/chat_conversation.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::storage {
class ICloudConfigSyncService;
}

namespace tavrolo::agent_chat {

struct ChatHistoryDependencies
{
    /// The application folder (the settings folder of the stored settings); empty when it
    /// cannot be determined, and then the documents folder is used.
    std::function<QString()> applicationFolder;
    /// The user's documents folder: the fallback, and the home of the legacy "chats" folder.
    QString documentsFolder;
    /// For the 30 s pause between staleness checks; Clock::shared() when null.
    std::shared_ptr<runtime::Clock> clock;
    /// Where files are read and written; the caller's thread when null.
    std::shared_ptr<runtime::WorkerPool> pool;
    /// The cloud-drive mirror, looked up at each write; none when not registered.
    std::function<std::shared_ptr<storage::ICloudConfigSyncService>()> cloudSync;
};

/// The stored conversations: one JSON file each in the folder "chats" of the application
/// folder, and an index "_index.json" of their summaries, newest first. The folder is resolved
/// at the first operation and kept. All file work runs one step at a time, off the GUI thread.
/// Ids that cannot be file names of the folder are refused. GUI thread only.
class ChatHistoryRepository final
{
public:
    explicit ChatHistoryRepository(ChatHistoryDependencies dependencies);
    ~ChatHistoryRepository();

    ChatHistoryRepository(const ChatHistoryRepository &) = delete;
    ChatHistoryRepository &operator=(const ChatHistoryRepository &) = delete;

    /// Writes the conversation's file and its index entry.
    [[nodiscard]] QCoro::Task<common::Result<void, QString>>
    saveConversation(AgentConversation conversation);
    /// None when there is no such file.
    [[nodiscard]] QCoro::Task<common::Result<std::optional<AgentConversation>, QString>>
    loadConversation(QString id);
    /// The index, newest first; rebuilt first when it no longer matches the folder (checked
    /// at most once per 30 s).
    [[nodiscard]] QCoro::Task<common::Result<std::vector<ConversationMetadata>, QString>>
    getAllMetadata();
    [[nodiscard]] QCoro::Task<common::Result<void, QString>> deleteConversation(QString id);

    /// The pause between two looks at the folder.
    static constexpr std::chrono::seconds stalenessPause{30};

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace tavrolo::agent_chat
