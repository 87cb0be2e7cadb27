#pragma once

#include "features/agent_chat/chat_content_blocks.h"
#include "features/agent_chat/chat_json.h"
#include "features/agent_chat/chat_message.h"

#include <QString>

#include <functional>
#include <vector>

namespace tavrolo::agent_chat {

/// What one running turn collects while its events are applied: the assistant message it
/// streams into, its tool results, and whether it was cancelled. Shared by the turn and the
/// cancel, so a turn whose message is no longer on screen still learns that it must stop.
struct AgentTurnRecord
{
    QString messageId;
    QString conversationId;
    std::vector<AgentToolResult> toolResults;
    /// The calls of the turn that wait for the user's approval.
    std::vector<QString> pendingCallIds;
    bool cancelled = false;
};

/// The chart blocks of a code run's result. The code tool registers it; without it a code run
/// adds no blocks.
struct RunCodeVisualizationHook
{
    std::function<std::vector<AssistantContentBlock>(const Json &result)> build;
};

} // namespace tavrolo::agent_chat
