#pragma once

#include "features/agent_chat/chat_message.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace tavrolo::agent_chat {

/// What of one message the message list redraws for.
struct MessageState
{
    QString content;
    AgentMessageStatus status = AgentMessageStatus::sent;
    std::size_t toolResultCount = 0;
    std::size_t contentBlockCount = 0;
    std::size_t thinkingStepCount = 0;
    std::optional<QString> currentToolName;
    std::optional<double> progressPercentage;
    std::optional<std::int64_t> currentToolIndex;
    std::optional<std::int64_t> totalTools;

    bool operator==(const MessageState &) const = default;

    [[nodiscard]] static MessageState fromMessage(const AgentMessage &message);
};

/// Tells the message list a change that matters (scroll to the newest message) from a rebuild
/// that changes nothing.
class MessageChangeTracker final
{
public:
    /// True when a message came, went or changed since the last call; remembers this list.
    bool hasSignificantChanges(const std::vector<AgentMessage> &messages);

    void clear() { m_states.clear(); }

private:
    QHash<QString, MessageState> m_states;
};

} // namespace tavrolo::agent_chat
