#pragma once

#include "features/agent/sse_event.h"
#include "features/agent_chat/service/turn_record.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace tavrolo::agent {
class Agent;
}

namespace tavrolo::agent_chat {

class AgentChatStateNotifier;
class ToolApprovalManager;

/// Folds the events of a turn into its assistant message: text into content blocks, thinking
/// into steps, tool calls run (after the user's approval where needed) with their results
/// attached, and the end of the turn into the message's final status. Every change is a new
/// message value handed to the state holder.
class AgentEventReducer final : public std::enable_shared_from_this<AgentEventReducer>
{
public:
    AgentEventReducer(std::shared_ptr<AgentChatStateNotifier> notifier,
                      std::shared_ptr<agent::Agent> agent,
                      RunCodeVisualizationHook visualizations = {});

    /// Without a manager every tool call is refused: no one could say whether it may run.
    void setToolApprovalManager(std::shared_ptr<ToolApprovalManager> manager);

    /// Lets the approval card be drawn before its wait begins; a later loop turn by default.
    void setFrameWait(std::function<QCoro::Task<void>()> wait);

    /// Completes when the event's whole effect is done, tool runs and approval waits included.
    /// Nothing changes once the turn or its message is cancelled. Throws for a tool call
    /// without an id, which cannot be run.
    QCoro::Task<void> apply(agent::SSEEvent event, std::shared_ptr<AgentTurnRecord> turn);

private:
    [[nodiscard]] const AgentMessage *find(const QString &messageId) const;
    void change(const QString &messageId,
                const std::function<AgentMessageChanges(const AgentMessage &)> &changes);
    [[nodiscard]] bool stopped(const AgentTurnRecord &turn) const;

    void startMessage(const QString &messageId);
    void appendDelta(const QString &messageId, const QString &delta);
    void addThinking(const QString &messageId, const agent::SSEEvent &event);
    void addThinkingStep(const QString &messageId, ThinkingStep step);
    void withdrawProvisionalText(const QString &messageId);
    void showToolRunning(const QString &messageId,
                         const QString &text,
                         const QString &tool,
                         const std::optional<QString> &toolMessage);
    void attachToolResults(const AgentTurnRecord &turn);
    void removePendingCall(const QString &messageId, const QString &callId);
    void finish(const AgentTurnRecord &turn);
    void fail(const QString &messageId, const agent::SSEEvent &event);

    QCoro::Task<void> handleToolInstruction(agent::SSEEvent event,
                                            std::shared_ptr<AgentTurnRecord> turn);
    QCoro::Task<void> handleToolApproval(agent::SSEEvent event,
                                         std::shared_ptr<AgentTurnRecord> turn);
    QCoro::Task<void> runTool(agent::SSEEvent event,
                              std::shared_ptr<AgentTurnRecord> turn,
                              QString defaultMessageToUser);

    std::shared_ptr<AgentChatStateNotifier> m_notifier;
    std::shared_ptr<agent::Agent> m_agent;
    std::shared_ptr<ToolApprovalManager> m_approvals;
    RunCodeVisualizationHook m_visualizations;
    std::function<QCoro::Task<void>()> m_frameWait;
};

} // namespace tavrolo::agent_chat
