#pragma once

#include "features/agent_chat/chat_message.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::agent_chat {

/// Messages are shared immutable values: a change of a conversation copies pointers, not texts.
using SharedMessage = std::shared_ptr<const AgentMessage>;

/// One chat thread. Immutable: every change returns a new conversation, and every change of the
/// message list also stamps the update time and raises the revision.
class AgentConversation final
{
public:
    /// A new conversation: its id from the current time in milliseconds (raised past the last
    /// id this process made, so two made in one millisecond differ), version 2, revision 0.
    [[nodiscard]] static AgentConversation create(const QString &title,
                                                  std::optional<Json> context = std::nullopt);

    [[nodiscard]] const QString &id() const { return m_id; }

    [[nodiscard]] const QString &title() const { return m_title; }

    [[nodiscard]] const std::vector<SharedMessage> &messages() const { return m_messages; }

    [[nodiscard]] const common::DateTime &createdAt() const { return m_createdAt; }

    [[nodiscard]] const common::DateTime &updatedAt() const { return m_updatedAt; }

    [[nodiscard]] bool isActive() const { return m_isActive; }

    [[nodiscard]] const std::optional<Json> &context() const { return m_context; }

    [[nodiscard]] std::int64_t schemaVersion() const { return m_schemaVersion; }

    [[nodiscard]] std::int64_t conversationRevision() const { return m_conversationRevision; }

    [[nodiscard]] const std::optional<common::DateTime> &lastHydratedAt() const
    {
        return m_lastHydratedAt;
    }

    [[nodiscard]] const std::optional<std::int64_t> &lastHydratedRevision() const
    {
        return m_lastHydratedRevision;
    }

    [[nodiscard]] const std::optional<QString> &lastHydratedSessionId() const
    {
        return m_lastHydratedSessionId;
    }

    struct Changes
    {
        std::optional<QString> title{};
        std::optional<std::vector<SharedMessage>> messages{};
        std::optional<common::DateTime> updatedAt{};
        std::optional<std::int64_t> conversationRevision{};
    };

    /// Every field not given, the id, creation time, context, version and hydration marks
    /// included, is kept.
    [[nodiscard]] AgentConversation copyWith(Changes changes) const;

    [[nodiscard]] AgentConversation addMessage(AgentMessage message) const;
    /// Every message with that id replaced; with none, the list stays but the update time and
    /// revision still change.
    [[nodiscard]] AgentConversation updateMessage(const QString &messageId,
                                                  AgentMessage message) const;
    /// Keeps the message with that id and those before it; unchanged when none has the id.
    [[nodiscard]] AgentConversation removeMessagesAfterPoint(const QString &messageId) const;
    /// Removes a user message and the assistant answer right after it; unchanged when the id is
    /// not a user message's.
    [[nodiscard]] AgentConversation removeUserMessageAndResponse(const QString &messageId) const;
    /// Marks every interrupted turn; unchanged when none needed it.
    [[nodiscard]] AgentConversation markInterruptedTurns() const;

    [[nodiscard]] Json toJson() const;
    /// Raises ChatDataError on a missing or mistyped key or a message that fails to read.
    [[nodiscard]] static AgentConversation fromJson(const Json &map);

    /// Messages compare by value.
    bool operator==(const AgentConversation &other) const;

private:
    AgentConversation() = default;
    [[nodiscard]] AgentConversation withMessages(std::vector<SharedMessage> messages) const;

    QString m_id;
    QString m_title;
    std::vector<SharedMessage> m_messages;
    common::DateTime m_createdAt;
    common::DateTime m_updatedAt;
    bool m_isActive = true;
    std::optional<Json> m_context;
    std::int64_t m_schemaVersion = 2;
    std::int64_t m_conversationRevision = 0;
    std::optional<common::DateTime> m_lastHydratedAt;
    std::optional<std::int64_t> m_lastHydratedRevision;
    std::optional<QString> m_lastHydratedSessionId;
};

/// The short summary of a conversation that the history index keeps and the lists show.
struct ConversationMetadata
{
    QString id;
    QString title;
    common::DateTime createdAt;
    common::DateTime updatedAt;
    /// The last message's text, cut to 100 characters and "..." (never inside a surrogate
    /// pair); none without messages.
    std::optional<QString> preview;
    std::int64_t messageCount = 0;

    bool operator==(const ConversationMetadata &) const = default;

    [[nodiscard]] static ConversationMetadata
    fromConversation(const AgentConversation &conversation);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] static ConversationMetadata fromJson(const Json &map);
};

/// Newest updatedAt first; a stable sort.
void sortNewestFirst(std::vector<ConversationMetadata> &summaries);

} // namespace tavrolo::agent_chat
