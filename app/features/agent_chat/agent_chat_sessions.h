#pragma once

#include "features/agent_chat/agent_chat_session_store.h"
#include "runtime/clock.h"

#include <QHash>
#include <QObject>

namespace tavrolo::agent_chat {

/// The application's chat sessions. Clearing a key, and quitting, write the pending automatic
/// saves of the holders rather than dropping them.
class AgentChatSessions final : public QObject, public AgentChatSessionStore
{
    Q_OBJECT
public:
    explicit AgentChatSessions(std::shared_ptr<runtime::Clock> clock = runtime::Clock::shared());
    ~AgentChatSessions() override;

    std::shared_ptr<AgentChatSession> getOrCreate(const QString &key) override;
    [[nodiscard]] std::shared_ptr<AgentChatStateNotifier> primaryNotifier() const override;
    void clear(const QString &key) override;
    [[nodiscard]] bool shouldAutoSendInitialMessage(const QString &key,
                                                    const QString &message) const override;
    void recordAutoSentMessage(const QString &key, const QString &message) override;

private:
    void flushAll();

    std::shared_ptr<runtime::Clock> m_clock;
    QHash<QString, std::shared_ptr<AgentChatSession>> m_sessions;
};

} // namespace tavrolo::agent_chat
