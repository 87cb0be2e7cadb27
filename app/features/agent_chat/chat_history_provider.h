#pragma once

#include "features/agent_chat/chat_conversation.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::agent_chat {

class ChatHistoryRepository;

/// The list of stored conversations that the chat and the history screens show, over the
/// repository: summaries newest first, a loading flag, and the operations that keep the list
/// in step. Emits changed() after every change of either. GUI thread only.
class ChatHistoryProvider final : public QObject
{
    Q_OBJECT

public:
    explicit ChatHistoryProvider(std::shared_ptr<ChatHistoryRepository> repository,
                                 QObject *parent = nullptr);
    ~ChatHistoryProvider() override;

    [[nodiscard]] const std::vector<ConversationMetadata> &conversations() const
    {
        return m_conversations;
    }

    [[nodiscard]] bool isLoading() const { return m_isLoading; }

    /// Loads the summaries; while a load runs, does nothing. A failure keeps the list.
    QCoro::Task<void> initialize();

    QCoro::Task<void> refresh() { return initialize(); }

    /// None when there is none or it cannot be read.
    QCoro::Task<std::optional<AgentConversation>> loadConversation(QString id);
    /// Saves, then puts the conversation's summary into the list; a failure reaches the
    /// caller and leaves the list.
    QCoro::Task<common::Result<void, QString>> saveConversation(AgentConversation conversation);
    /// Deletes, then drops the id from the list; a failure reaches the caller.
    QCoro::Task<common::Result<void, QString>> deleteConversation(QString id);
    /// Entries whose title or preview holds the query, ignoring case; all for an empty one.
    [[nodiscard]] std::vector<ConversationMetadata> searchConversations(const QString &query) const;
    /// Stops the notifications.
    void dispose();

signals:
    void changed();

private:
    void notify();

    std::shared_ptr<ChatHistoryRepository> m_repository;
    std::vector<ConversationMetadata> m_conversations;
    bool m_isLoading = false;
    bool m_disposed = false;
};

} // namespace tavrolo::agent_chat
