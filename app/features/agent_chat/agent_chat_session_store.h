#pragma once

#include <QString>

#include <memory>

namespace tavrolo::agent_chat {

/// The conversations and composer state of one chat key; opaque outside the chat.
class AgentChatSessionState
{
public:
    virtual ~AgentChatSessionState() = default;
};

/// Chat states by key, shared by every chat view of that key; registered by the chat page when
/// it lands.
class AgentChatSessionStore
{
public:
    virtual ~AgentChatSessionStore() = default;

    /// The state under key, or a new empty one kept under it.
    virtual std::shared_ptr<AgentChatSessionState> getOrCreate(const QString &key) = 0;
    /// Removes the state under key and disposes it; nothing when there is none.
    virtual void clear(const QString &key) = 0;
};

} // namespace tavrolo::agent_chat
