#pragma once

#include "features/agent_chat/chat_message.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace tavrolo::agent_chat {

/// The count sentence above the calls: "The following 2 tools require your approval before
/// execution.".
[[nodiscard]] QString approvalCountSentence(int pendingCount);

/// The name a tool call is shown under: the known tools' own names, any other in capitals with
/// blanks for underscores.
[[nodiscard]] QString toolDisplayName(const QString &toolName);

struct ToolCallApprovalCallbacks
{
    std::function<void(
        const QString &toolCallId, bool approved, const std::optional<QString> &userInstructions)>
        onToolCallDecision;
    std::function<void(const QString &toolCallId)> onApproveAndDontAskAgain;
    std::function<void()> onApproveAll;
    std::function<void()> onRejectAll;
};

/// The card above the composer that lists a message's calls waiting for approval. It changes
/// nothing itself: each decision goes out through its callbacks, and the owner syncs it with
/// the calls still pending. What the user opened or typed per call is kept by the call's id.
class ToolCallApprovalWidget final : public QWidget
{
    Q_OBJECT

public:
    explicit ToolCallApprovalWidget(ToolCallApprovalCallbacks callbacks, QWidget *parent = nullptr);

    void setToolCalls(std::vector<PendingToolCall> toolCalls);

    void toggleExpanded(const QString &toolCallId);
    void toggleRawJson(const QString &toolCallId);

    [[nodiscard]] bool isExpanded(const QString &toolCallId) const;
    [[nodiscard]] bool isRejecting(const QString &toolCallId) const;
    [[nodiscard]] QString instructions(const QString &toolCallId) const;

    [[nodiscard]] int shownCallCount() const { return m_shownCalls; }

private:
    struct CallState
    {
        bool expanded = false;
        bool rejecting = false;
        bool rawJson = false;
        QString instructions;
    };

    void rebuild();
    [[nodiscard]] QWidget *buildHeader(int pendingCount);
    [[nodiscard]] QWidget *buildCallCard(const PendingToolCall &call);
    [[nodiscard]] QWidget *buildCallHeader(const PendingToolCall &call);
    [[nodiscard]] QWidget *buildParameters(const PendingToolCall &call);
    [[nodiscard]] QWidget *buildDecision(const PendingToolCall &call);
    void setRejecting(const QString &toolCallId, bool rejecting);
    void copyArguments(const PendingToolCall &call);

    ToolCallApprovalCallbacks m_callbacks;
    std::vector<PendingToolCall> m_toolCalls;
    QHash<QString, CallState> m_state;
    QVBoxLayout *m_column;
    QPointer<QWidget> m_body;
    int m_shownCalls = 0;
};

} // namespace tavrolo::agent_chat
