#pragma once

#include "common/result.h"
#include "features/agent_chat/chat_conversation.h"

#include <QString>

#include <optional>
#include <vector>

// The file work of the stored chat history, run on a worker: plain functions over values, so
// nothing of the GUI thread is touched. Failures are values; nothing throws out of them.
namespace tavrolo::agent_chat::history_files {

using Summaries = std::vector<ConversationMetadata>;

inline constexpr auto indexFileName = "_index.json";

/// The chats folder inside the application folder, created when missing, with the documents
/// folder's legacy "chats" moved into it. The move's failure, if any, is in `legacyFailure`.
struct PreparedFolder
{
    QString chatsFolder;
    std::optional<QString> legacyFailure;
};

[[nodiscard]] common::Result<PreparedFolder, QString>
prepareChatsFolder(const QString &applicationFolder, const QString &documentsFolder);

/// The conversation's file, or none when its id cannot be a file name of the folder.
[[nodiscard]] std::optional<QString> conversationFilePath(const QString &chatsFolder,
                                                          const QString &id);

/// The two-space layout of the stored files, without a final line feed.
[[nodiscard]] QByteArray encodePretty(const Json &value);

/// Writes the file and updates its index entry; the index is not touched when the file fails.
[[nodiscard]] common::Result<Summaries, QString>
saveConversation(const QString &chatsFolder, const AgentConversation &conversation);
/// None when there is no such file (or the id is refused).
[[nodiscard]] common::Result<std::optional<AgentConversation>, QString>
loadConversation(const QString &chatsFolder, const QString &id);
/// The index, rebuilt when unreadable or, when `checkStaleness`, when it no longer matches
/// the folder.
[[nodiscard]] common::Result<Summaries, QString> allSummaries(const QString &chatsFolder,
                                                              bool checkStaleness);
/// Removes the file and every index entry of the id.
[[nodiscard]] common::Result<Summaries, QString> deleteConversation(const QString &chatsFolder,
                                                                    const QString &id);
/// A new index from the readable conversation files, written and returned.
[[nodiscard]] common::Result<Summaries, QString> rebuildIndex(const QString &chatsFolder);

} // namespace tavrolo::agent_chat::history_files
