/*
 * Keeps a digest of each message by id and tells whether a new list differs from the one seen at
 * the call before. The digests are updated during the comparison, so asking also moves the
 * baseline and a change is not reported again by the next call with distinct ids.
 */
#include "features/agent_chat/message_change_tracker.h"

#include <QSet>

namespace tavrolo::agent_chat {

MessageState MessageState::fromMessage(const AgentMessage &message)
{
    // Lists enter the digest by their size alone, so a tool result replaced in place goes
    // unnoticed.
    return {.content = message.content,
            .status = message.status,
            .toolResultCount = message.toolResults.size(),
            .contentBlockCount = message.assistantContentBlocks.size(),
            .thinkingStepCount = message.thinkingSteps.size(),
            .currentToolName = message.currentToolName,
            .progressPercentage = message.progressPercentage,
            .currentToolIndex = message.currentToolIndex,
            .totalTools = message.totalTools};
}

bool MessageChangeTracker::hasSignificantChanges(const std::vector<AgentMessage> &messages)
{
    QSet<QString> ids;
    for (const AgentMessage &message : messages)
        ids.insert(message.id);
    // Taken before the loop inserts new ids, so the last pass walks just the ids remembered from
    // earlier calls.
    const QList<QString> known = m_states.keys();
    bool changed = ids != QSet<QString>(known.begin(), known.end());
    for (const AgentMessage &message : messages) {
        MessageState digest = MessageState::fromMessage(message);
        const auto found = m_states.constFind(message.id);
        if (found != m_states.constEnd() && *found == digest)
            continue;
        m_states.insert(message.id, std::move(digest));
        changed = true;
    }
    for (const QString &id : known) {
        if (!ids.contains(id))
            m_states.remove(id);
    }
    return changed;
}

} // namespace tavrolo::agent_chat
