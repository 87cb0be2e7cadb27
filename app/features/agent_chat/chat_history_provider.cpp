/*
 * Keeps a list of chat summaries in memory in step with the repository. The coroutines that change
 * the list wait for the repository first, alter the list only on success and then notify.
 * Searching works on that list alone, and loading a conversation passes through to the repository
 * without touching it.
 */
#include "features/agent_chat/chat_history_provider.h"

#include "features/agent_chat/chat_history_repository.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>

namespace tavrolo::agent_chat {

ChatHistoryProvider::ChatHistoryProvider(std::shared_ptr<ChatHistoryRepository> repository,
                                         QObject *parent)
    : QObject(parent)
    , m_repository(std::move(repository))
{}

ChatHistoryProvider::~ChatHistoryProvider() = default;

void ChatHistoryProvider::notify()
{
    if (!m_disposed)
        emit changed();
}

void ChatHistoryProvider::dispose()
{
    // Only the signal stops; operations still running go on to update the list.
    m_disposed = true;
}

// The repository is held by a copy across each wait, and the provider through a QPointer
// checked after it.
QCoro::Task<void> ChatHistoryProvider::initialize()
{
    // The flag is set before the first wait, so a second call made meanwhile returns at once and
    // does not wait for the running load to end.
    if (m_isLoading)
        co_return;
    m_isLoading = true;
    notify();
    const QPointer<ChatHistoryProvider> self(this);
    const auto repository = m_repository;
    auto summaries = co_await repository->getAllMetadata();
    if (!self)
        co_return;
    if (summaries)
        m_conversations = std::move(summaries).value();
    else
        qDebug().noquote() << "ChatHistoryProvider.initialize error: " + summaries.error();
    // Reached after a failure too; otherwise no later refresh could start.
    m_isLoading = false;
    notify();
}

QCoro::Task<std::optional<AgentConversation>> ChatHistoryProvider::loadConversation(QString id)
{
    // No QPointer is needed here, since nothing of the provider is used after the wait.
    const auto repository = m_repository;
    auto loaded = co_await repository->loadConversation(std::move(id));
    if (!loaded) {
        qDebug().noquote() << "ChatHistoryProvider.loadConversation error: " + loaded.error();
        co_return std::nullopt;
    }
    co_return std::move(loaded).value();
}

QCoro::Task<common::Result<void, QString>>
ChatHistoryProvider::saveConversation(AgentConversation conversation)
{
    const QPointer<ChatHistoryProvider> self(this);
    const auto repository = m_repository;
    // Taken before the conversation is moved into the save call.
    ConversationMetadata summary = ConversationMetadata::fromConversation(conversation);
    auto saved = co_await repository->saveConversation(std::move(conversation));
    // The result is a local of the coroutine, so it can be returned even when the provider is
    // gone.
    if (!saved || !self)
        co_return saved;
    // A known id is replaced in place, so the list holds no second entry for it. A new one goes to
    // the front, and the stable sort then keeps it ahead of entries with the same time.
    const auto same = std::ranges::find(m_conversations, summary.id, &ConversationMetadata::id);
    if (same != m_conversations.end())
        *same = std::move(summary);
    else
        m_conversations.insert(m_conversations.begin(), std::move(summary));
    sortNewestFirst(m_conversations);
    notify();
    co_return saved;
}

QCoro::Task<common::Result<void, QString>> ChatHistoryProvider::deleteConversation(QString id)
{
    const QPointer<ChatHistoryProvider> self(this);
    const auto repository = m_repository;
    // Passed without a move, because the id is needed again to filter the list.
    auto deleted = co_await repository->deleteConversation(id);
    if (!deleted) {
        qDebug().noquote() << "ChatHistoryProvider.deleteConversation error: " + deleted.error();
        co_return deleted;
    }
    if (!self)
        co_return deleted;
    std::erase_if(m_conversations,
                  [&](const ConversationMetadata &summary) { return summary.id == id; });
    notify();
    co_return deleted;
}

std::vector<ConversationMetadata>
ChatHistoryProvider::searchConversations(const QString &query) const
{
    if (query.isEmpty())
        return m_conversations;
    // The preview is the shortened last message, so text further back in a chat is not found.
    // Matches keep the order of the list.
    const QString needle = query.toLower();
    std::vector<ConversationMetadata> found;
    for (const ConversationMetadata &summary : m_conversations) {
        if (summary.title.toLower().contains(needle)
            || (summary.preview && summary.preview->toLower().contains(needle)))
            found.push_back(summary);
    }
    return found;
}

} // namespace tavrolo::agent_chat
