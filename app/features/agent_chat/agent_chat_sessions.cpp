/*
 * Keeps one chat session per key in a hash and makes it on first request, all holders sharing one
 * clock. Callers share ownership of a session, so a holder can outlive its entry here. Pending
 * saves are started when a key is cleared, when the application is about to quit and when the
 * store is destroyed.
 */
#include "features/agent_chat/agent_chat_sessions.h"

#include "features/agent_chat/agent_chat_state.h"

#include <QCoreApplication>

namespace tavrolo::agent_chat {

AgentChatSessions::AgentChatSessions(std::shared_ptr<runtime::Clock> clock)
    : m_clock(std::move(clock))
{
    // The application object must exist by now for the quit signal to be connected.
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &AgentChatSessions::flushAll);
}

AgentChatSessions::~AgentChatSessions()
{
    flushAll();
}

std::shared_ptr<AgentChatSession> AgentChatSessions::getOrCreate(const QString &key)
{
    if (const auto found = m_sessions.constFind(key); found != m_sessions.constEnd())
        return *found;
    auto session = std::make_shared<AgentChatSession>(
        AgentChatSession{.notifier = std::make_shared<AgentChatStateNotifier>(m_clock),
                         .lastAutoSentMessage = std::nullopt});
    m_sessions.insert(key, session);
    return session;
}

std::shared_ptr<AgentChatStateNotifier> AgentChatSessions::primaryNotifier() const
{
    const auto found = m_sessions.constFind(QString::fromLatin1(kPrimaryChatSessionKey));
    return found == m_sessions.constEnd() ? nullptr : (*found)->notifier;
}

void AgentChatSessions::clear(const QString &key)
{
    // The entry leaves the hash first, so a view still holding the old session keeps a disposed
    // holder while getOrCreate makes a fresh one. For an unknown key take gives null.
    const std::shared_ptr<AgentChatSession> session = m_sessions.take(key);
    if (session)
        session->notifier->dispose();
}

bool AgentChatSessions::shouldAutoSendInitialMessage(const QString &key,
                                                     const QString &message) const
{
    const auto found = m_sessions.constFind(key);
    // An empty optional differs from any string, so a session that has sent nothing yet answers
    // true even for an empty message.
    return found == m_sessions.constEnd() || (*found)->lastAutoSentMessage != message;
}

void AgentChatSessions::recordAutoSentMessage(const QString &key, const QString &message)
{
    getOrCreate(key)->lastAutoSentMessage = message;
}

void AgentChatSessions::flushAll()
{
    for (const std::shared_ptr<AgentChatSession> &session : std::as_const(m_sessions))
        session->notifier->flushPendingSave();
}

} // namespace tavrolo::agent_chat
