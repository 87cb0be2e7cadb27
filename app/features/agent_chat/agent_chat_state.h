#pragma once

#include "features/agent_chat/chat_conversation.h"
#include "runtime/clock.h"
#include "runtime/debouncer.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::agent_chat {

class ChatHistoryProvider;

/// What one chat session shows: its conversations, the open one and the running turn.
struct AgentChatState
{
    std::vector<AgentConversation> conversations;
    std::optional<AgentConversation> currentConversation;
    bool isLoading = false;
    std::optional<QString> error;
    std::optional<QString> currentProcessingMessageId;

    bool operator==(const AgentChatState &) const = default;

    /// Fields not given keep their value; the optional ones may be given as none to clear them.
    struct Changes
    {
        std::optional<std::vector<AgentConversation>> conversations{};
        std::optional<std::optional<AgentConversation>> currentConversation{};
        std::optional<bool> isLoading{};
        std::optional<std::optional<QString>> error{};
        std::optional<QString> currentProcessingMessageId{};
        /// Wins over a given id.
        bool clearCurrentProcessingMessageId = false;
    };

    [[nodiscard]] AgentChatState copyWith(Changes changes) const;
    /// The error set and the turn no longer running.
    [[nodiscard]] AgentChatState setError(const QString &text) const;
};

/// A conversation's title from its first user message: the trimmed text, or for a longer one
/// its first 50 characters (cut again before a late blank) and "...".
[[nodiscard]] QString titleFromFirstMessage(const QString &content);

/// The state holder of one chat session. Keeps the open conversation in the chat history with
/// a save 500 ms after the last change. Notifies `changed()` only when the state changes.
class AgentChatStateNotifier final : public QObject
{
    Q_OBJECT
public:
    explicit AgentChatStateNotifier(
        std::shared_ptr<runtime::Clock> clock = runtime::Clock::shared());
    /// Writes a pending save at once rather than losing it.
    ~AgentChatStateNotifier() override;

    [[nodiscard]] const AgentChatState &state() const { return m_state; }

    [[nodiscard]] const std::shared_ptr<ChatHistoryProvider> &historyProvider() const
    {
        return m_historyProvider;
    }

    /// Without one, nothing is loaded from or saved to the history.
    void setHistoryProvider(std::shared_ptr<ChatHistoryProvider> provider);

    [[nodiscard]] bool autoSaveEnabled() const { return m_autoSaveEnabled; }

    void setAutoSaveEnabled(bool enabled) { m_autoSaveEnabled = enabled; }

    [[nodiscard]] bool hasPendingSave() const { return m_autoSave.isPending(); }

    /// Keeps the state; notifies nobody.
    void initialize() {}

    void createConversation(const QString &title, std::optional<Json> context = std::nullopt);
    // The message operations change the open conversation; nothing without one.
    void addMessage(AgentMessage message);
    void updateMessage(const QString &messageId, AgentMessage message);
    void removeMessagesAfterPoint(const QString &messageId);
    void removeUserMessageAndResponse(const QString &messageId);
    void setLoading(bool loading);
    void setError(const QString &text);
    /// No turn running and no error, in one change.
    void clearLoadingAndError();
    /// None clears it.
    void setCurrentProcessingMessageId(const std::optional<QString> &id);

    /// Saves the open conversation now, dropping a pending automatic save.
    QCoro::Task<void> persistCurrentConversationNow();
    /// Opens a stored conversation, storing it again when interrupted turns were marked; false
    /// when it is missing or fails to load, the state unchanged.
    QCoro::Task<bool> loadConversationFromHistory(QString conversationId);
    /// Drops the conversation from the session; the last remaining one opens when it was open.
    void deleteConversation(const QString &conversationId);
    /// Drops it from the session and from the history; a history failure is only logged.
    QCoro::Task<void> deleteConversationFromHistory(QString conversationId);

    /// Starts the pending automatic save at once, if there is one.
    void flushPendingSave();
    /// Writes a pending save and stops any later one.
    void dispose();

signals:
    void changed();

private:
    void updateState(AgentChatState state);
    void updateConversation(const AgentConversation &conversation);
    void scheduleAutoSave(const AgentConversation &conversation);
    void changeCurrent(AgentConversation (*change)(const AgentConversation &, const QString &),
                       const QString &messageId);

    AgentChatState m_state;
    std::shared_ptr<ChatHistoryProvider> m_historyProvider;
    runtime::Debouncer m_autoSave;
    std::optional<AgentConversation> m_pendingSave;
    bool m_autoSaveEnabled = true;
    bool m_disposed = false;
};

} // namespace tavrolo::agent_chat
