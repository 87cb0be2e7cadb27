#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace tavrolo::agent_chat {

class AgentChatStateNotifier;

/// One chat key's state holder and the initial message its chat last sent on its own.
struct AgentChatSession
{
    std::shared_ptr<AgentChatStateNotifier> notifier{};
    std::optional<QString> lastAutoSentMessage{};
};

/// The key of the chat page's own session, which chats outside any scope fall back to.
inline constexpr auto kPrimaryChatSessionKey = "agent_chat";

/// Chat sessions by key, shared by every chat view of that key, so a chat closed and opened
/// again finds its conversation where it left it.
class AgentChatSessionStore
{
public:
    virtual ~AgentChatSessionStore() = default;

    /// The session under key, or a new empty one kept under it.
    virtual std::shared_ptr<AgentChatSession> getOrCreate(const QString &key) = 0;
    /// The holder of the primary session, when it exists.
    [[nodiscard]] virtual std::shared_ptr<AgentChatStateNotifier> primaryNotifier() const = 0;
    /// Removes the session under key and disposes its holder; nothing when there is none.
    virtual void clear(const QString &key) = 0;
    /// False exactly when the key's session last sent this very message on its own.
    [[nodiscard]] virtual bool shouldAutoSendInitialMessage(const QString &key,
                                                            const QString &message) const = 0;
    virtual void recordAutoSentMessage(const QString &key, const QString &message) = 0;
};

} // namespace tavrolo::agent_chat
