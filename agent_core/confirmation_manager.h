#pragma once

#include "agent_core/agent_seams.h"
#include "agent_core/agent_tool_config.h"

#include <QSet>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace tavrolo::agent_core {

/// The one gate of tool calls that need the user's approval: a compiled-in floor (every tool
/// that writes stored data; the loop itself asks for creating templates and deleting templates
/// or planned sessions) plus the configuration's rules, which can only add to it. A configured rule
/// for a floor tool is tried first and brings its own texts; when its pattern does not match, the
/// floor rule applies. A call is guarded under its own name and under its canonical name by the
/// current and by the built-in aliases, so that a configured alias cannot launder a guarded name.
class LocalConfirmationManager final : public ConfirmationGate
{
public:
    /// Remote input patterns longer than this count as invalid, and their rule applies.
    static constexpr int maxInputPatternLength = 512;

    explicit LocalConfirmationManager(std::vector<ConfirmationRule> rules = {});

    /// The first rule that applies to a call of the tool for this message, else the floor's;
    /// none for the other tools, whose writes the chat's approval card asks about, and for the
    /// dashboard widget tool, which the card or the side panel's own dialog approves.
    [[nodiscard]] std::optional<ConfirmationRule>
    matchForToolCall(const QString &toolName, const QString &userMessage) const;
    /// Remembers a pending request for the rule in the conversation and gives what the chat shows.
    [[nodiscard]] ConfirmationRequestData createConfirmation(const ConfirmationRule &rule,
                                                             const QString &sessionId);
    /// Whether sandboxed code must be refused this call: it writes stored data or a rule guards
    /// it, and a program cannot ask the user itself.
    [[nodiscard]] bool guardsSandboxedCall(const QString &toolName,
                                           const QString &userMessage) const;

    std::optional<ConfirmationRequestData> requestFor(const QString &canonicalToolName,
                                                      const QString &userMessage,
                                                      const QString &conversationId) override;
    /// An invalid answer leaves the request as it was.
    ConfirmationResolution resolve(const ConfirmationResponsePayload &response,
                                   const QString &conversationId) override;

private:
    struct PendingConfirmation
    {
        QString sessionId;
        QString purpose;
        std::vector<ConfirmationOption> options;
        QString cancelOptionId;
        bool answered = false;
    };

    [[nodiscard]] QString nextConfirmationId();

    std::vector<ConfirmationRule> m_rules;
    std::map<QString, PendingConfirmation> m_pending;
    std::int64_t m_lastIdMicros = 0;
};

} // namespace tavrolo::agent_core
