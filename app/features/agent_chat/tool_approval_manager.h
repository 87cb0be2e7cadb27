#pragma once

#include "features/agent_chat/chat_message.h"
#include "runtime/one_shot.h"
#include "runtime/runtime_fwd.h"

#include <QHash>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavrolo::settings {
class SettingsModel;
}

namespace tavrolo::agent_chat {

struct ToolApprovalResult
{
    bool approved = false;
    /// Only for a rejection.
    std::optional<QString> userInstructions{};

    bool operator==(const ToolApprovalResult &) const = default;
};

/// Decides which tool calls of a chat wait for the user, and turns the user's answer on the
/// approval card into the result the waiting turn resumes with. One per chat service.
class ToolApprovalManager final
{
public:
    /// Whether a screen answers calls of the tool itself (a widget shown for the user to accept
    /// or cancel), so that the card does not ask as well.
    using AskedElsewhere = std::function<bool(const QString &toolName)>;

    /// The settings are read from, and "don't ask again" handed to, the SettingsNotifier of
    /// `registry` at each use.
    explicit ToolApprovalManager(runtime::ServiceRegistry &registry,
                                 AskedElsewhere askedElsewhere = {});
    ~ToolApprovalManager();
    ToolApprovalManager(const ToolApprovalManager &) = delete;
    ToolApprovalManager &operator=(const ToolApprovalManager &) = delete;

    /// The data queries and every tool that writes stored data, by any name or alias, in any
    /// letter case, unless tool calls are allowed by default or a screen asks about the call
    /// itself. A call the loop's own confirmation would have asked about, reaching the chat
    /// unasked, waits whatever the setting.
    [[nodiscard]] bool requiresApproval(const QString &toolName) const;
    PendingToolCall
    createPendingToolCall(Json arguments, const QString &toolCallId, const QString &toolName);
    /// Resumes on a later loop turn with the user's answer; at once rejected for an unknown id.
    QCoro::Task<ToolApprovalResult> waitForApproval(QString id);

    void approveToolCall(const QString &id);
    void rejectToolCall(const QString &id, std::optional<QString> userInstructions = std::nullopt);
    /// Approves and switches on tool calls by default for the running application.
    void approveAndDontAskAgain(const QString &id);
    /// Every waiting call continues as rejected without instructions.
    void clearAllPending();

    [[nodiscard]] static QString describeTool(const QString &toolName);

private:
    using Answer = runtime::OneShot<ToolApprovalResult>;

    [[nodiscard]] std::optional<settings::SettingsModel> readSettings() const;
    bool answer(const QString &id, ToolApprovalResult result, const char *verb);

    runtime::ServiceRegistry &m_registry;
    AskedElsewhere m_askedElsewhere;
    QHash<QString, std::shared_ptr<Answer>> m_pending;
};

} // namespace tavrolo::agent_chat
