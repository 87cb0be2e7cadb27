#pragma once

#include "features/agent/agent.h"
#include "features/agent/sse_event.h"
#include "features/agent_chat/service/turn_record.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace tavrolo::agent_chat {

class AgentChatStateNotifier;
class ToolApprovalManager;

/// Folds the events of a turn into its assistant message: text into content blocks, thinking
/// into steps, a tool call's start and result (the agent runs the call), and the end of the
/// turn into the message's final status. It also answers the agent's approval questions, with
/// the user's card where a call needs it. Every change is a new message value handed to the
/// state holder.
class AgentEventReducer final : public std::enable_shared_from_this<AgentEventReducer>
{
public:
    explicit AgentEventReducer(std::shared_ptr<AgentChatStateNotifier> notifier,
                               RunCodeVisualizationHook visualizations = {});

    /// Without a manager every tool call is refused: no one could say whether it may run.
    void setToolApprovalManager(std::shared_ptr<ToolApprovalManager> manager);

    /// Lets the approval card be drawn before its wait begins; a later loop turn by default.
    void setFrameWait(std::function<QCoro::Task<void>()> wait);

    /// Folds one event into the turn's message. Nothing changes once the turn or its message
    /// is cancelled. Throws for a tool call without an id, which cannot be run.
    QCoro::Task<void> apply(agent::SSEEvent event, std::shared_ptr<AgentTurnRecord> turn);

    /// Whether the toolInstruction event's call may run: refused without a manager; at once
    /// when it needs no approval; else once the user answered its card. A call of a stopped
    /// turn comes back stopped.
    QCoro::Task<agent::ToolApproval> askApproval(agent::SSEEvent call,
                                                 std::shared_ptr<AgentTurnRecord> turn);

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

    void announceTool(const agent::SSEEvent &event, const QString &messageId);
    void startTool(const agent::SSEEvent &event, const QString &messageId);
    void finishTool(const agent::SSEEvent &event, AgentTurnRecord &turn);
    QCoro::Task<agent::ToolApproval> askUser(agent::SSEEvent call,
                                             std::shared_ptr<AgentTurnRecord> turn);

    std::shared_ptr<AgentChatStateNotifier> m_notifier;
    std::shared_ptr<ToolApprovalManager> m_approvals;
    RunCodeVisualizationHook m_visualizations;
    std::function<QCoro::Task<void>()> m_frameWait;
};

/// The approvals of one turn's calls, asked of the chat's reducer; the turn holds it.
class TurnApprovals final : public agent::ApprovalAsker
{
public:
    TurnApprovals(std::shared_ptr<AgentEventReducer> reducer,
                  std::shared_ptr<AgentTurnRecord> turn);

    QCoro::Task<agent::ToolApproval> askApproval(agent::SSEEvent call) override;

private:
    std::shared_ptr<AgentEventReducer> m_reducer;
    std::shared_ptr<AgentTurnRecord> m_turn;
};

} // namespace tavrolo::agent_chat
